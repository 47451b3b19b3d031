// import-summary FILE: opens a STEP file through the library's input document and prints its products, their
// instances and the faces of each part's solids. A starting point for a program of your own:
//   cmake: find_package(Ravelin) and target_link_libraries(... Ravelin::Ravelin)
//   pkg-config: c++ -std=c++20 import-summary.cpp $(pkg-config --cflags --libs ravelin)
#include <cstdio>
#include <string>
#include <unordered_set>

#include "KOVComponentRegistry.h"
#include "KOVIExchangeBoundaryRepresentation.h"
#include "KOVIExchangeCylinder.h"
#include "KOVIExchangeFace.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangePlane.h"
#include "KOVIExchangeProduct.h"
#include "KOVIExchangeProductInstance.h"
#include "KOVIExchangeProductRepresentation.h"
#include "KOVIExchangeProperty.h"
#include "KOVIExchangeShell.h"
#include "KOVIExchangeVolume.h"

namespace {

std::string Indent(int depth) { return std::string(2 * static_cast<size_t>(depth), ' '); }

const char* SurfaceKind(const KOVIExchangeSurface_var& surface) {
  if (!surface) return "no surface";
  if (KOVIExchangePlane_var plane = surface) return "plane";
  if (KOVIExchangeCylinder_var cylinder = surface) return "cylinder";
  return "other surface";
}

// The solids of a part's boundary representation, each with its faces.
void PrintFaces(const KOVIExchangeInputDocument_var& document, int depth) {
  KOVIExchangeRepresentation_var rep;
  if (document->GetRepresentation(KOVUnicodeString("BoundaryRepresentation"), rep) != S_OK) return;
  KOVIExchangeBoundaryRepresentation_var brep = rep;
  KOVListValKOVBaseUnknown_var* elements = brep ? brep->GetListOfElements() : nullptr;
  if (!elements) return;
  for (const KOVBaseUnknown_var& element : *elements) {
    KOVIExchangeVolume_var volume = element;
    if (!volume) continue;
    std::printf("%ssolid\n", Indent(depth).c_str());
    KOVListValKOVIExchangeShell_var* shells = volume->EnumShells();
    if (!shells) continue;
    for (const KOVIExchangeShell_var& shell : *shells) {
      KOVListValKOVIExchangeFace_var* faces = shell->EnumFaces();
      if (!faces) continue;
      for (const KOVIExchangeFace_var& face : *faces) {
        int id = 0;
        if (KOVIExchangeProperty_var property = face) property->GetId(id);
        std::printf("%sface #%d: %s\n", Indent(depth + 1).c_str(), id, SurfaceKind(face->GetSurface()));
      }
    }
  }
}

// A product, its part's faces and, one level down, each of its instances with the product it places.
void PrintProduct(const KOVIExchangeProduct_var& product, int depth, std::unordered_set<int>& printed) {
  KOVUnicodeString id, version, name, description, external;
  KOVIExchangeProduct::SourceTypes source{};
  product->GetProductAttributes(id, version, name, description, external, source);
  int uid = 0;
  product->GetUID(uid);
  std::printf("%sproduct %s \"%s\"\n", Indent(depth).c_str(), id.str().c_str(), name.str().c_str());
  // A product placed several times is described once.
  if (!printed.insert(uid).second) return;
  KOVIExchangeInputDocument_var part;
  if (product->GetDocument(part) == S_OK && part) {
    PrintFaces(part, depth + 1);
    part->Close();
  }
  KOVListValKOVIExchangeProductInstance_var instances;
  if (FAILED(product->GetInstanceList(instances))) return;
  for (const KOVIExchangeProductInstance_var& instance : instances) {
    KOVUnicodeString instanceName, instanceDescription;
    instance->GetNameAndDescription(instanceName, instanceDescription);
    std::printf("%sinstance \"%s\"\n", Indent(depth + 1).c_str(), instanceName.str().c_str());
    KOVIExchangeProduct_var child;
    if (instance->GetReferenceProduct(child) == S_OK && child) PrintProduct(child, depth + 2, printed);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  // "Input_stp" is the library's Part 21 input document.
  KOVIExchangeInputDocument_var document;
  if (KOVInstantiateComponent("Input_stp", IID_KOVIExchangeInputDocument, document.Out()) != S_OK || !document) {
    std::fputs("the library's input document \"Input_stp\" is not registered\n", stderr);
    return 1;
  }
  if (document->Initialize(KOVUnicodeString(argv[1])) != S_OK) {
    std::fprintf(stderr, "cannot import %s\n", argv[1]);
    return 1;
  }
  KOVIExchangeRepresentation_var rep;
  KOVListValKOVIExchangeProduct_var roots;
  if (document->GetRepresentation(KOVUnicodeString("ProductStructureRepresentation"), rep) == S_OK)
    if (KOVIExchangeProductRepresentation_var structure = rep) structure->GetRootProducts(roots);
  std::printf("%s: %d root product(s)\n", argv[1], roots.Size());
  std::unordered_set<int> printed;
  for (const KOVIExchangeProduct_var& root : roots)
    if (root) PrintProduct(root, 1, printed);
  // A file without a product structure is one part.
  if (roots.Size() == 0) PrintFaces(document, 1);
  document->Close();
  return 0;
}
