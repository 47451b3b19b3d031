// The library's static registration objects: loading libRavelin registers its components.
#include "KOVComponentRegistry.h"
#include "KOVStepInputDocument.h"
#include "KOVStepXMLInputDocument.h"

namespace {

KOVBaseUnknown* CreateInputStp() { return static_cast<KOVIExchangeInputDocument*>(new KOVStepInputDocument()); }
KOVBaseUnknown* CreateStpImpXml() { return static_cast<KOVIExchangeInputDocument*>(new KOVStepXMLInputDocument()); }

const KOVComponentRegistration InputStp("Input_stp", CreateInputStp, {"stp", "step"});
const KOVComponentRegistration StpImpXml("stpimpxml", CreateStpImpXml);

}  // namespace
