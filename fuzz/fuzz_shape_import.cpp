// Fuzz target: any bytes read as a Part 21 file, the shape elements of its representations built, and their bases,
// members and parents followed a few levels deep as a host would.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DXSdaiModel.h"
#include "DXSdaiSession.h"
#include "KOVIExchangeCompositeCurve.h"
#include "KOVIExchangeCompositeCurveSegment.h"
#include "KOVIExchangeCurve.h"
#include "KOVIExchangeEdge.h"
#include "KOVIExchangeOffsetSurface.h"
#include "KOVIExchangeSurfaceOfRevolution.h"
#include "KOVIExchangeTabulatedCylinder.h"
#include "KOVIExchangeTrimmedSurface.h"
#include "KOVSTEPImportInterface.h"

namespace {

// The input bytes fill a model, the import interface is initialised from that model, and each
// listed element, up to 2000, is handed to Follow. Follow tries an element against one interface
// after another by assigning it to typed handles. The tests are independent, so an element that
// answers several interfaces is followed through each of them. What the getters return serves only
// to reach the next element.
void Follow(const KOVBaseUnknown_var& element, int depth) {
  // The start element has depth 0 and elements at depth 4 are still examined, so five levels are
  // visited. The cap also ends the walk on elements that refer back to each other.
  if (!element || depth > 4) return;
  KOVBaseUnknown_var support;
  if (KOVIExchangeOffsetSurface_var offset = element) Follow(offset->GetOffsetSurfaceBasicSurface(support), depth + 1);
  if (KOVIExchangeTrimmedSurface_var bounded = element) Follow(bounded->GetSurface(), depth + 1);
  double a[3], b[3], first = 0, second = 0;
  KOVIExchangeCurve_var curve;
  if (KOVIExchangeSurfaceOfRevolution_var revolution = element) {
    revolution->GetSurfaceOfRevolutionData(a, b, &first, &second, curve);
    Follow(curve, depth + 1);
  }
  if (KOVIExchangeTabulatedCylinder_var extrusion = element) {
    extrusion->GetTabulatedCylinderData(a, &first, &second, curve);
    Follow(curve, depth + 1);
  }
  if (KOVIExchangeCompositeCurve_var composite = element) {
    KOVListValKOVIExchangeCompositeCurveSegment_var* segments = nullptr;
    composite->GetListOfSegments(segments);
    // The list stays null when the getter supplies none, hence the test in the loop condition; its
    // elements count from 1.
    for (int k = 1; segments && k <= segments->Size() && k <= 8; ++k) {
      KOVIExchangeCurve_var parent;
      if ((*segments)[k] && (*segments)[k]->GetParentCurve(parent) == S_OK) Follow(parent, depth + 1);
    }
    // The caller owns the list of segments and frees it here.
    delete segments;
  }
  if (KOVIExchangeEdge_var edge = element) Follow(edge->GetCurve(), depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DXSdaiErrorEvent::SetErrorHandler(nullptr);  // faults stay in the model; the trace would only grow
  DXSdaiModel model("fuzz", "");
  model.ReadBuffer(std::string_view(reinterpret_cast<const char*>(data), size), 1);
  KOVVar<KOVSTEPImportInterface> shapes;
  shapes.Attach(new KOVSTEPImportInterface);
  if (shapes->InitializeAsInput(&model, "fuzz", "stp") == S_OK)
    if (KOVListValKOVBaseUnknown_var* elements = shapes->GetListOfElements())
      for (int k = 1; k <= elements->Size() && k <= 2000; ++k) Follow((*elements)[k], 0);
  shapes->Clean();
  return 0;
}
