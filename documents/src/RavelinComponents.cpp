// The library's static registration objects: loading libRavelin registers its components.
#include "KOVComponentRegistry.h"
#include "KOVStepInputDocument.h"

namespace {

KOVBaseUnknown* CreateInputStp() { return static_cast<KOVIExchangeInputDocument*>(new KOVStepInputDocument()); }

const KOVComponentRegistration InputStp("Input_stp", CreateInputStp, {"stp", "step"});

}  // namespace
