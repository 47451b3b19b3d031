// Registration of the XML side's components with the component registry.
#include "KOVComponentRegistry.h"
#include "KOVStepXMLInputDocument.h"

namespace {
const KOVComponentRegistration kStpImpXml("stpimpxml", [] {
  return static_cast<KOVBaseUnknown*>(static_cast<KOVIExchangeInputDocument*>(new KOVStepXMLInputDocument()));
});
}  // namespace
