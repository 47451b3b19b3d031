// The library's static registration objects: loading libRavelin registers its components.
#include "KOVComponentRegistry.h"
#include "KOVStepArchiveInputDocument.h"
#include "KOVStepInputDocument.h"
#include "KOVStepXMLInputDocument.h"
#include "KOVStepXMLMechanism.h"

// Defined beside its class in the XML room, whose header is not public.
KOVBaseUnknown* CreateStepXMLAlternateProductRepresentation();
// Defined beside its class, whose header is the XML room's own.
KOVBaseUnknown* CreateKOVStepXMLAnnotationSetRepresentation();

namespace {

KOVBaseUnknown* CreateInputStp() { return static_cast<KOVIExchangeInputDocument*>(new KOVStepInputDocument()); }
KOVBaseUnknown* CreateStpImpArchive() {
  return static_cast<KOVIExchangeInputDocument*>(new KOVStepArchiveInputDocument());
}
KOVBaseUnknown* CreateStpImpXml() { return static_cast<KOVIExchangeInputDocument*>(new KOVStepXMLInputDocument()); }
KOVBaseUnknown* CreateXMLMechanismReader() {
  return static_cast<KOVIExchangeRepresentationInit*>(new KOVStepXMLMechanism());
}

const KOVComponentRegistration InputStp("Input_stp", CreateInputStp, {"stp", "step"});
const KOVComponentRegistration StpImpArchive("stpimparchive", CreateStpImpArchive);
const KOVComponentRegistration StpImpXml("stpimpxml", CreateStpImpXml);
const KOVComponentRegistration AnnotationSet("KOVStepXMLAnnotationSetRepresentation",
                                             CreateKOVStepXMLAnnotationSetRepresentation);
const KOVComponentRegistration XMLMechanismReader("KOVXMLMechanismReader", CreateXMLMechanismReader);
const KOVComponentRegistration XMLAlternateProductRepresentation("KOVStepXMLAlternateProductRepresentation",
                                                                 CreateStepXMLAlternateProductRepresentation);

}  // namespace
