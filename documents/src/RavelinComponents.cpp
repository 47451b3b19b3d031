// The library's static registration objects: loading libRavelin registers its components.
#include "KOVComponentRegistry.h"
#include "KOVStepInputDocument.h"

namespace {
const KOVComponentRegistration InputStp("Input_stp", [] { return static_cast<KOVIExchangeInputDocument*>(new KOVStepInputDocument()); },
                                        {"stp", "step"});
}  // namespace
