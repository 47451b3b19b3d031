// KOVDXSTEPTessellatedRepresentation: the node walk and node geometry of the tessellated shape representations.
#include "KOVDXSTEPTessellatedRepresentation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVDXSdaiHelper.h"
#include "KOVDXTvp.h"
#include "KOVEnvironment.h"
#include "KOVExchangeErr.h"
#include "KOVSTEPToolsUnit.h"
#include "KOVStepAttrCurveStyleImp.h"
#include "KOVStepAttrPointStyle.h"
#include "KOVStepColourImported.h"
#include "KOVStepImpGVP.h"
#include "KOVStepImportServices.h"
#include "KOVStepReadGeometry.h"
#include "KOVStepReadTessellated.h"
#include "KOVStepSdaiLink.h"
#include "KOVStepSdaiReaders.h"
#include "KOVStepTools.h"
#include "KOVStpAsmProd.h"

namespace {

using namespace KOVDXSdaiHelper;

// The type name of a complex instance, its partial types joined by "+" in alphabetical order. It
// is compared as a whole, so an instance with one more partial type does not match.
constexpr std::string_view kRepositioned =
    "GEOMETRIC_REPRESENTATION_ITEM+REPOSITIONED_TESSELLATED_ITEM+REPRESENTATION_ITEM+TESSELLATED_GEOMETRIC_SET+"
    "TESSELLATED_ITEM";

// Read once at program start: setting the variable later has no effect. The faceted switch
// differs, being read again at each GetNbRepresentations.
const bool kEdgeValidation = KOVGetEnv("KOVDXGPEdgeInSTEPTess_Validation") != nullptr;

// Nodes travel through the interface as untyped pointers and are cast back here without a check,
// so callers may pass only pointers this class handed out, or null.
DXSdaiAppInstance* Node(const void* node) { return static_cast<DXSdaiAppInstance*>(const_cast<void*>(node)); }

bool IsOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (name == n) return true;
  return false;
}

// Members of ITEMS, or of CHILDREN when the node has no ITEMS.
std::vector<DXSdaiAppInstance*> ContainerItems(DXSdaiAppInstance* node) {
  if (Instance::HasAttribute(node, "ITEMS")) return Instance::GetInstances(node, "ITEMS");
  return Instance::GetInstances(node, "CHILDREN");
}

// Faces hold thousands of small nested lists (points, normals, triangles): they are read in place, without the
// aggregate objects the model would otherwise make and keep for each of them.
DXSdaiPrimitiveH ListOf(const DXSdaiAppInstance* node, const char* name) {
  if (!node) return {};
  const DXSdaiPrimitiveH value = node->GetAttribute(name);
  // An unset attribute and a null node both end as an empty handle, so callers test the member
  // count instead of a pointer.
  return value.IsSet() ? value.CrossPrimitive() : DXSdaiPrimitiveH();
}

// Exporters write these two by their own names: the exact test spares most nodes the kind test's lookup by name.
bool IsTessellatedFace(const DXSdaiAppInstance* n) {
  const std::string& name = n->GetTypeName();
  return name == "TRIANGULATED_FACE" || name == "COMPLEX_TRIANGULATED_FACE" || n->IsKindOf("TESSELLATED_FACE");
}

// The member count can be negative when there is no list. Here that becomes 0; code that must tell
// a missing list from an empty one asks GetMemberCount itself.
int Count(const DXSdaiPrimitiveH& list) { return std::max(0, list.GetMemberCount()); }

int MemberCount(DXSdaiAppInstance* node, const char* name) { return Count(ListOf(node, name)); }

// The reals of a list, typed ones unwrapped, up to `capacity` of them; answers how many the list holds.
int ReadReals(const DXSdaiPrimitiveH& list, double* out, int capacity) { return std::max(0, list.GetReals(out, capacity)); }

// The integers of a list, typed ones unwrapped, appended to out.
void ReadInts(const DXSdaiPrimitiveH& list, std::vector<int>& out) {
  const int n = Count(list);
  if (n == 0) return;
  const size_t old = out.size();
  out.resize(old + static_cast<size_t>(n));
  const int found = std::max(0, list.GetIntegers(out.data() + old, n));
  // The room made for n values is cut back to those really read, so members that are no integers
  // leave no stray zeros at the end.
  out.resize(old + static_cast<size_t>(std::min(found, n)));
}

// 1-based file indices to offsets into the answered points; false when one names no point.
bool ToOffsets(const std::vector<int>& values, int nPoints, std::vector<int>& out) {
  for (int k : values) {
    if (k < 1 || k > nPoints) return false;
    // Offsets count floats, not points: file index 4 becomes (4 - 1) * 3 = 9, the place of that
    // point's x. When a later index fails, the offsets already appended stay in out, so the caller
    // has to discard them.
    out.push_back((k - 1) * 3);
  }
  return true;
}

unsigned int ToByte(double value) {
  if (value >= 1.0) return 255;
  if (value <= 0.0) return 0;
  // Adding 0.5 before the cast rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. Values
  // outside 0 to 1 were clamped above.
  return static_cast<unsigned int>(value * 255.0 + 0.5);
}

// Indices are float offsets as ToOffsets makes them; with null the points are taken in sequence.
// For (0,0,0), (3,0,0), (3,4,0) the sum is 3 + 4 = 7. Fewer than two points give 0.
double PolylineLength(const float* points, const int* indices, int n) {
  double total = 0.0;
  for (int i = 1; i < n; ++i) {
    const float* a = points + (indices ? indices[i - 1] : 3 * (i - 1));
    const float* b = points + (indices ? indices[i] : 3 * i);
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    total += std::sqrt(static_cast<double>(dx * dx + dy * dy + dz * dz));
  }
  return total;
}

}  // namespace

KOVDXSTEPTessellatedRepresentation::KOVDXSTEPTessellatedRepresentation(KOVUnicodeString name)
    : _name(std::move(name)) {}

KOVDXSTEPTessellatedRepresentation::~KOVDXSTEPTessellatedRepresentation() {
  // The three totals gather over the life of the object, as GetNodeLineStrip and
  // GetNodeConnectingEdge are called, so they are complete only here. Edges that were never asked
  // for are not in them.
  if (KOVExchangeErr* err = kEdgeValidation ? GetExchangeErr() : nullptr) {
    const char* texts[] = {"Length of TESSELLATED_EDGE: ", "Length of TESSELLATED_CONNECTING_EDGE_FROM_FACE1: ",
                           "Length of TESSELLATED_CONNECTING_EDGE_FROM_FACE2: "};
    for (int i = 0; i < 3; ++i)
      err->PutUnicodeMessage(KOVUnicodeString(texts[i]) + KOVUnicodeString::FromNum(_edgeLengths[i], "%g"), 4, 2);
  }
  _link = nullptr;
}

HRESULT KOVDXSTEPTessellatedRepresentation::GetRepresentationType(KOVUnicodeString& type) {
  type = _type;
  return S_OK;
}

HRESULT KOVDXSTEPTessellatedRepresentation::GetRepresentationName(KOVUnicodeString& name) {
  name = _name;
  return S_OK;
}

HRESULT KOVDXSTEPTessellatedRepresentation::InitRepresentation(void* source) {
  _link = static_cast<KOVStepSdaiLink*>(source);
  return E_FAIL;
}

// Finds the representations of the current product and the unit factors that go with them. It has
// to run before GetRepresentationNode, which reads the list filled here, and before any geometry
// is asked for, since coordinates are scaled by _lengthFactor.
HRESULT KOVDXSTEPTessellatedRepresentation::GetNbRepresentations(int& count) {
  _facetedAsTess = KOVGetEnv("KOVDXSTEPFacetedAsTess") != nullptr;
  count = 0;
  DXSdaiModel* model = _link ? _link->GetSdaiModel() : nullptr;
  // A list once filled is kept, so later calls only count it. While it is empty, each call
  // searches the model again.
  if (_representations.empty() && model) {
    if (KOVStepTools::AreAnnotationsImported() && KOVStepTools::IsPreferedTessRep()) _associations = true;
    const char* entity = _facetedAsTess ? "FACETED_BREP_SHAPE_REPRESENTATION" : "TESSELLATED_SHAPE_REPRESENTATION";
    const int rank = _link->GetCurrentProductRank();
    KOVStpAsmProd* product = rank == -1 ? nullptr : _link->GetProd(rank);
    for (DXSdaiAppInstance* representation : KOVSdaiRead::Extent(model, entity)) {
      if (!representation || representation->IsKindOf("DRAUGHTING_MODEL")) continue;
      DXSdaiAppInstance* context = Instance::GetInstance(representation, "CONTEXT_OF_ITEMS");
      // With rank -1 every representation is taken, as it is when the product has no shape
      // representation to compare with. A rank that leads to no product accepts none.
      bool accepted = rank == -1 || (product && product->shapeRepresentations.empty());
      if (!accepted && product && product->shapeRepresentations.front()) {
        DXSdaiAppInstance* expected = Instance::GetInstance(product->shapeRepresentations.front(), "CONTEXT_OF_ITEMS");
        // Otherwise the representation belongs to the product only if both point to the very same
        // context instance; two contexts with equal contents do not match.
        accepted = expected && expected == context;
      }
      if (!accepted) continue;
      KOVSTEPToolsUnit::GetUnitOfContext(context, _angleFactor, _lengthFactor);
      _representations.push_back(representation);
    }
  }
  count = static_cast<int>(_representations.size());
  return count ? S_OK : E_FAIL;
}

HRESULT KOVDXSTEPTessellatedRepresentation::GetRepresentationNode(int index, const void*& node) {
  node = nullptr;
  if (index < 0 || index >= static_cast<int>(_representations.size())) return E_FAIL;
  node = _representations[static_cast<size_t>(index)];
  return S_OK;
}

// Sorts a node by its exact type name: 1 is a container read through Items, 2 to 4 are nodes whose
// children BuildChildren makes, and 6 is a leaf with geometry. The answer for point sets and
// surface sets also depends on _currentParent.
HRESULT KOVDXSTEPTessellatedRepresentation::GetNodeKind(const void* node, int& kind) {
  DXSdaiAppInstance* n = Node(node);
  if (!n) return E_FAIL;
  const std::string& name = n->GetTypeName();
  if (IsOneOf(name, {"TESSELLATED_SHAPE_REPRESENTATION", "FACETED_BREP_SHAPE_REPRESENTATION",
                     "TESSELLATED_SHAPE_REPRESENTATION_WITH_ACCURACY_PARAMETERS", "TESSELLATED_GEOMETRIC_SET",
                     kRepositioned}))
    kind = 1;
  else if (IsOneOf(name, {"TESSELLATED_SOLID", "FACETED_BREP", "TESSELLATED_WIRE"}))
    kind = 2;
  else if (name == "TESSELLATED_SHELL" || (name == "TESSELLATED_POINT_SET" && n != _currentParent))
    kind = 3;
  else if (IsOneOf(name, {"TRIANGULATED_SURFACE_SET", "COMPLEX_TRIANGULATED_SURFACE_SET"}) && n != _currentParent)
    kind = 4;
  else if (IsOneOf(name, {"TESSELLATED_EDGE", "TESSELLATED_CONNECTING_EDGE", "TESSELLATED_VERTEX", "TRIANGULATED_FACE",
                          "COMPLEX_TRIANGULATED_FACE", "FACE_SURFACE", "TESSELLATED_POINT_SET",
                          "TRIANGULATED_SURFACE_SET", "COMPLEX_TRIANGULATED_SURFACE_SET"}))
    kind = 6;
  else
    return E_FAIL;
  return S_OK;
}

// Tells which geometry method fits a node: 1 and 2 go to GetNodeFace, 6 to the edge methods, 7 to
// GetNodeLineStrip and 9 to GetNodePoints. On failure type is left at 11, which callers such as
// GetNodeColor rely on when they ignore the result.
HRESULT KOVDXSTEPTessellatedRepresentation::GetNodeType(const void* node, int& type) {
  DXSdaiAppInstance* n = Node(node);
  if (!n) return E_FAIL;
  type = 11;
  if (IsTessellatedFace(n) || n->IsKindOf("TESSELLATED_SURFACE_SET")) {
    // Exactly one normal means that the whole face shares it, which gives 2. No normals, or
    // several, give 1.
    type = MemberCount(n, "NORMALS") == 1 ? 2 : 1;
  } else if (n->IsKindOf("FACE_SURFACE")) {
    // FacetedFace answers a single normal for such a face, in keeping with type 2.
    type = 2;
  } else if (n->IsKindOf("TESSELLATED_CONNECTING_EDGE")) {
    // Has to be tested before TESSELLATED_EDGE: a connecting edge is also of that kind and would
    // otherwise be typed by its parent.
    type = 6;
  } else if (n->IsKindOf("TESSELLATED_EDGE")) {
    // The same edge is 7 inside a wire or when no parent has been entered yet, and 6 below any
    // other parent. The type is therefore right only while _currentParent is the node it was
    // reached from.
    type = _currentParent && !_currentParent->IsKindOf("TESSELLATED_WIRE") ? 6 : 7;
  } else if (n->IsKindOf("TESSELLATED_VERTEX") || n->IsKindOf("TESSELLATED_POINT_SET")) {
    type = 9;
  } else {
    return E_FAIL;
  }
  return S_OK;
}

// S_OK and S_FALSE both come with a usable name and differ only in the group of types. The name is
// filled in before the type is checked, so it is set even when E_FAIL follows.
HRESULT KOVDXSTEPTessellatedRepresentation::GetNodeTypeName(const void* node, KOVUnicodeString& name) {
  DXSdaiAppInstance* n = Node(node);
  if (!n) return E_FAIL;
  const std::string& type = n->GetTypeName();
  name = KOVUnicodeString(type);
  if (type == kRepositioned) {
    name = KOVUnicodeString("REPOSITIONED_TESSELLATED_ITEM");
    return S_OK;
  }
  if (type == "TESSELLATED_POINT_SET") {
    name = KOVUnicodeString("TESSELLATED_POINT");
    return S_OK;
  }
  if (IsOneOf(type, {"TESSELLATED_SOLID", "TESSELLATED_SHELL", "TESSELLATED_WIRE", "TRIANGULATED_SURFACE_SET",
                     "COMPLEX_TRIANGULATED_SURFACE_SET"}))
    return S_OK;
  if (IsOneOf(type, {"TESSELLATED_SHAPE_REPRESENTATION", "TESSELLATED_GEOMETRIC_SET", "TESSELLATED_EDGE",
                     "TESSELLATED_CONNECTING_EDGE", "TESSELLATED_VERTEX", "TRIANGULATED_FACE",
                     "COMPLEX_TRIANGULATED_FACE"}))
    return S_FALSE;
  return E_FAIL;
}

HRESULT KOVDXSTEPTessellatedRepresentation::GetNodeEntityName(const void* node, KOVUnicodeString& name) {
  DXSdaiAppInstance* n = Node(node);
  if (!n) return E_FAIL;
  name = KOVUnicodeString(n->GetTypeName());
  return S_OK;
}

HRESULT KOVDXSTEPTessellatedRepresentation::GetNodeId(const void* node, KOVUnicodeString& id) {
  DXSdaiAppInstance* n = Node(node);
  // A null node is no failure here: it gets the id "0".
  id = KOVUnicodeString(n ? std::to_string(n->GetId()) : std::string("0"));
  return S_OK;
}

// Fills the child list for kinds 2 to 4 and remembers its owner in _childrenOf, so that GetChild
// can tell whether the list is still the right one. When associations are wanted, it also records
// the links of the node and its members on the way.
void KOVDXSTEPTessellatedRepresentation::BuildChildren(DXSdaiAppInstance* node, int kind) {
  _children.clear();
  _childrenOf = node;
  if (kind == 2 || kind == 3) {
    if (kind == 3 && node->IsKindOf("TESSELLATED_POINT_SET")) {
      // The set becomes its own child, so that its points are reached as a leaf of the walk.
      _children.push_back(node);
      return;
    }
    if (_associations) {
      if (node->IsKindOf("TESSELLATED_SOLID"))
        RecordAssociation(node, "GEOMETRIC_LINK");
      else if (node->IsKindOf("TESSELLATED_SHELL"))
        RecordAssociation(node, "TOPOLOGICAL_LINK");
      else if (node->IsKindOf("TESSELLATED_WIRE"))
        RecordAssociation(node, "GEOMETRIC_MODEL_LINK");
    }
    std::vector<DXSdaiAppInstance*> members;
    if (_facetedAsTess)
      members = Instance::GetInstances(Instance::GetInstance(node, "OUTER"), "CFS_FACES");
    else
      members = Instance::GetInstances(node, "ITEMS");
    // Members of other types are left out. Counts and child indices refer to this filtered list,
    // so they can differ from the positions in ITEMS.
    for (DXSdaiAppInstance* member : members) {
      if (!member) continue;
      if (member->IsKindOf("FACE_SURFACE")) {
        _children.push_back(member);
      } else if (IsTessellatedFace(member) || member->IsKindOf("TESSELLATED_EDGE")) {
        _children.push_back(member);
        if (_associations) RecordAssociation(member, "GEOMETRIC_LINK");
      } else if (member->IsKindOf("TESSELLATED_VERTEX")) {
        _children.push_back(member);
        // A vertex names its exact counterpart in another attribute than faces and edges do.
        if (_associations) RecordAssociation(member, "TOPOLOGICAL_LINK");
      }
    }
  } else if (kind == 4 && node->IsKindOf("TESSELLATED_SURFACE_SET")) {
    _children.push_back(node);
  }
}

const std::vector<DXSdaiAppInstance*>& KOVDXSTEPTessellatedRepresentation::Items(DXSdaiAppInstance* container) {
  // One container is remembered at a time, so a loop over GetChild reads the list once. Asking for
  // another container overwrites _items, and a reference returned earlier then shows the new
  // contents.
  if (_itemsOf != container) {
    _items = ContainerItems(container);
    _itemsOf = container;
  }
  return _items;
}

// A leaf answers 0 children with S_OK; only a null node or an unknown type fails. For kinds 2 to 4
// the list is rebuilt on each call, so recording associations is repeated as well.
HRESULT KOVDXSTEPTessellatedRepresentation::GetNbChildren(const void* node, int& count) {
  count = 0;
  DXSdaiAppInstance* n = Node(node);
  if (!n) return E_FAIL;
  int kind = 0;
  const HRESULT hr = GetNodeKind(node, kind);
  if (hr != S_OK) return hr;
  if (kind == 1) {
    count = static_cast<int>(Items(n).size());
  } else if (kind >= 2 && kind <= 4) {
    BuildChildren(n, kind);
    count = static_cast<int>(_children.size());
  }
  return S_OK;
}

HRESULT KOVDXSTEPTessellatedRepresentation::GetChild(const void* node, int index, const void*& child) {
  child = nullptr;
  DXSdaiAppInstance* n = Node(node);
  if (!n) return E_FAIL;
  int kind = 0;
  const HRESULT hr = GetNodeKind(node, kind);
  if (hr != S_OK) return hr;
  if (index < 0) return E_FAIL;
  if (kind == 1) {
    const std::vector<DXSdaiAppInstance*>& items = Items(n);
    if (index < static_cast<int>(items.size())) child = items[static_cast<size_t>(index)];
  } else if (kind >= 2 && kind <= 4) {
    // The children of the node named, whatever node the last count was asked for.
    if (_childrenOf != n) BuildChildren(n, kind);
    // Entering a node makes it the parent by which GetNodeKind, GetNodeType, GetNodeColor and
    // GetNodeCurveStyle judge the nodes asked for next. A child should therefore be queried before
    // another parent is entered. Containers of kind 1 do not change it. The kind was read above,
    // before this line can alter it.
    _currentParent = n;
    if (index < static_cast<int>(_children.size())) child = _children[static_cast<size_t>(index)];
  }
  return child ? S_OK : E_FAIL;
}

// Answers the x, y and z axes one after another in axes, and the origin in scaled length units.
// Anything but a geometric set with a full placement gets E_FAIL and zeros, so zeros must not be
// used as a placement.
HRESULT KOVDXSTEPTessellatedRepresentation::GetNodePlacement(const void* node, float (&axes)[9], float (&origin)[3]) {
  for (float& a : axes) a = 0.0f;
  for (float& o : origin) o = 0.0f;
  DXSdaiAppInstance* n = Node(node);
  int kind = 0;
  if (!n || GetNodeKind(node, kind) != S_OK || kind != 1 || !n->IsKindOf("TESSELLATED_GEOMETRIC_SET")) return E_FAIL;
  DXSdaiAppInstance* placement = Instance::GetInstance(n, "LOCATION");
  const std::vector<double> location =
      KOVStepReadTessRealList(Instance::GetAggregate(Instance::GetInstance(placement, "LOCATION"), "COORDINATES"));
  const std::vector<double> z =
      KOVStepReadTessRealList(Instance::GetAggregate(Instance::GetInstance(placement, "AXIS"), "DIRECTION_RATIOS"));
  const std::vector<double> x = KOVStepReadTessRealList(
      Instance::GetAggregate(Instance::GetInstance(placement, "REF_DIRECTION"), "DIRECTION_RATIOS"));
  if (location.size() != 3 || z.size() != 3 || x.size() != 3) return E_FAIL;
  // The file gives only z and x; y is their cross product z by x. For z = (0,0,1) and x = (1,0,0)
  // this gives (0,1,0). The directions are not normalised here, so their lengths carry over.
  const double y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
  for (int i = 0; i < 3; ++i) {
    axes[i] = static_cast<float>(x[static_cast<size_t>(i)]);
    axes[3 + i] = static_cast<float>(y[i]);
    axes[6 + i] = static_cast<float>(z[static_cast<size_t>(i)]);
    origin[i] = static_cast<float>(location[static_cast<size_t>(i)] * _lengthFactor);
  }
  return S_OK;
}

// Looks up the colour record by the node's file id. The result is 0 without a record; a positive
// one is also the key by which the curve and point styles are read. Visibility is fetched because
// the call needs it, and dropped.
int KOVDXSTEPTessellatedRepresentation::ColourEntry(DXSdaiAppInstance* node, double rgba[4]) const {
  KOVStepColourImported* colours = _link ? _link->StepColourImported() : nullptr;
  if (!colours || !node) return 0;
  int visibility = 1;
  return colours->GetPropertieImport(static_cast<int>(node->GetId()), &rgba[0], &rgba[1], &rgba[2], &rgba[3],
                                     &visibility);
}

// Tries the node's own record first, then that of the current parent. A result of S_FALSE means no
// colour: red, green and blue are then 9999 and alpha keeps whatever the caller had in it, so the
// result has to be tested before the values are used.
HRESULT KOVDXSTEPTessellatedRepresentation::GetNodeColor(const void* node, unsigned int& red, unsigned int& green,
                                                         unsigned int& blue, unsigned int& alpha) {
  DXSdaiAppInstance* n = Node(node);
  if (!n) return E_FAIL;
  red = green = blue = 9999;
  int type = 11;
  GetNodeType(node, type);
  double rgba[4] = {1.0, 1.0, 1.0, 0.0};
  HRESULT answer = S_OK;
  if (ColourEntry(n, rgba) != 0) {
    red = ToByte(rgba[0]);
    green = ToByte(rgba[1]);
    blue = ToByte(rgba[2]);
    // The fourth value of the record is a transparency and is turned into opacity: 0.25 gives 0.75
    // * 255 + 0.5 = 191.75, stored as 191.
    alpha = ToByte(1.0 - rgba[3]);
  } else if (type != 6) {
    int kind = 0;
    const HRESULT hr = GetNodeKind(node, kind);
    // Kind 1 containers stop here, because _currentParent may be left over from a branch that has
    // nothing to do with them.
    if (hr == S_OK && kind == 1) return S_FALSE;
    // This goes up one level at most: in the inner call the node is _currentParent itself, so the
    // condition fails.
    if (_currentParent && _currentParent != n) return GetNodeColor(_currentParent, red, green, blue, alpha);
    // No colour found anywhere: not a success that would hand 9999 on as a colour.
    return hr == S_OK ? S_FALSE : hr;
  }
  // Connecting edges are drawn black, whatever their colour entry.
  if (type == 6) {
    red = green = blue = 0;
    alpha = 255;
  }
  return answer;
}

// The arrays of the previous node end here; their storage is kept for the next one, which is most often the
// same size, so that a walk over thousands of faces does not allocate for each.
void KOVDXSTEPTessellatedRepresentation::FreeBuffers() {
  for (std::vector<float>* v : {&_points, &_normals}) v->clear();
  for (std::vector<int>* v : {&_indices, &_stripLengths, &_strips, &_fanLengths, &_fans}) v->clear();
}

std::vector<float> KOVDXSTEPTessellatedRepresentation::ReadNodeCoordinates(DXSdaiAppInstance* node) const {
  std::vector<float> out;
  ReadNodeCoordinates(node, out);
  return out;
}

// Fills out with x, y, z for each point the node uses, scaled by _lengthFactor. An empty result is
// the only sign of failure, so callers test for it. The order of the points is the one that
// triangle, strip and vertex indices refer to.
void KOVDXSTEPTessellatedRepresentation::ReadNodeCoordinates(DXSdaiAppInstance* node, std::vector<float>& out) const {
  out.clear();
  const DXSdaiPrimitiveH positions = ListOf(Instance::GetInstance(node, "COORDINATES"), "POSITION_COORDS");
  const int n = positions.GetMemberCount();
  if (n < 0) return;
  const auto append = [&](const DXSdaiPrimitiveH& point) {
    double xyz[3];
    if (ReadReals(point, xyz, 3) != 3) return false;
    for (double v : xyz) out.push_back(static_cast<float>(v * _lengthFactor));
    return true;
  };
  const DXSdaiPrimitiveH pnindex = ListOf(node, "PNINDEX");
  // PNINDEX selects and orders the positions: with (5, 2) the node's point 1 is position 5 and its
  // point 2 is position 2. Indices elsewhere in the node count these selected points, not the
  // positions.
  if (pnindex.GetMemberCount() >= 1) {
    std::vector<int> indices;
    ReadInts(pnindex, indices);
    out.reserve(indices.size() * 3);
    // A position index that names no point would shift every later one: the face is refused.
    for (int k : indices)
      if (k < 1 || k > n || !append(positions.GetMemberValue(k).CrossPrimitive())) {
        out.clear();
        return;
      }
    return;
  }
  // An empty PNINDEX means that all positions are used in their own order, and PNMAX should then
  // equal their number. A difference is only reported; the coordinates are read all the same. A
  // node without the attribute is not checked.
  if (pnindex.GetMemberCount() == 0 && KOVStepReadTessIntAttribute(node, "PNMAX") != n)
    if (KOVExchangeErr* err = GetExchangeErr())
      err->PutUnicodeMessage(KOVUnicodeString("The tessellated entity ") + KOVUnicodeString(node->GetLabel()) +
                                 KOVUnicodeString(" doesn't respect the Recommended Practices. It may impact "
                                                  "conversion performance."),
                             0, 1);
  // A scratch buffer shared with GetNodeFace, which refills it for the normals only after this
  // method has returned.
  std::vector<double>& rows = _rows;
  rows.resize(static_cast<size_t>(n) * 3);
  int fewest = 0, most = 0;
  positions.GetRealRows(rows.data(), 3, fewest, most);
  // Every row must hold exactly three numbers. A shorter or longer one would leave a point
  // incomplete, so no coordinates are answered at all.
  if (n > 0 && (fewest != 3 || most != 3)) return;
  out.resize(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) out[i] = static_cast<float>(rows[i] * _lengthFactor);
}

// Makes one triangle from the first three points of the face's first bound. It expects the buffers
// to be empty, which GetNodeFace sees to, since it appends to them.
HRESULT KOVDXSTEPTessellatedRepresentation::FacetedFace(DXSdaiAppInstance* node, Face& face) {
  DXSdaiAppInstance* bound = Instance::GetInstance(Instance::GetInstances(node, "BOUNDS").empty()
                                                       ? nullptr
                                                       : Instance::GetInstances(node, "BOUNDS").front(),
                                                   "BOUND");
  if (!bound) return E_FAIL;
  int read = 0;
  double p[3][3] = {};
  for (DXSdaiAppInstance* point : Instance::GetInstances(bound, "POLYGON")) {
    if (read == 3) break;
    // An unreadable point ends the loop early, and the count below three then refuses the face.
    if (!point || !KOVStepReadCartesianPoint(point, p[read], _angleFactor, _lengthFactor)) break;
    ++read;
  }
  if (read != 3) return E_FAIL;
  const double a[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
  const double b[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
  double normal[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  // A degenerate triangle has no direction: its normal stays zero.
  for (double& v : normal) v = length > 0.0 ? v / length : 0.0;
  for (int i = 0; i < 3; ++i) {
    for (int m = 0; m < 3; ++m) _points.push_back(static_cast<float>(p[i][m]));
    _normals.push_back(static_cast<float>(normal[i]));
    // The three points are stored in sequence, so the offsets are simply 0, 3 and 6.
    _indices.push_back(3 * i);
  }
  face.nPoints = 3;
  face.points = _points.data();
  face.nNormals = 1;
  face.normals = _normals.data();
  face.nTriangles = 1;
  face.triangles = _indices.data();
  return S_OK;
}

// Reads points, normals, triangles, strips and fans of a face into the member buffers and points
// face at them. The pointers hold only until the next call to this method, GetNodeConnectingEdge,
// GetNodeLineStrip or GetNodePoints, so the caller has to copy what it wants to keep. On failure
// face stays empty.
HRESULT KOVDXSTEPTessellatedRepresentation::GetNodeFace(const void* node, Face& face) {
  FreeBuffers();
  face = Face();
  DXSdaiAppInstance* n = Node(node);
  if (!n) return E_FAIL;
  if (_facetedAsTess && n->IsKindOf("FACE_SURFACE")) return FacetedFace(n, face);
  int type = 11;
  // Lets only face types through: edges (6, 7) and points (9) are refused.
  if (GetNodeType(node, type) != S_OK || type < 1 || type > 5) return E_FAIL;
  ReadNodeCoordinates(n, _points);
  const int nPoints = static_cast<int>(_points.size() / 3);
  if (nPoints < 1) return E_FAIL;
  int fewest = 0, most = 0;
  const DXSdaiPrimitiveH normals = ListOf(n, "NORMALS");
  _rows.resize(static_cast<size_t>(Count(normals)) * 3);
  normals.GetRealRows(_rows.data(), 3, fewest, most);
  // Read as doubles and narrowed here. Unlike the points, normals are directions and are not
  // scaled by the length factor.
  _normals.assign(_rows.begin(), _rows.end());
  const DXSdaiPrimitiveH triangles = ListOf(n, "TRIANGLES");
  _indices.resize(static_cast<size_t>(Count(triangles)) * 3);
  triangles.GetIntegerRows(_indices.data(), 3, fewest, most);
  // A triangle with fewer than three indices makes the whole face unsound. A face without this
  // list is fine, because its triangles may come as strips and fans.
  bool sound = _indices.empty() || fewest >= 3;
  for (int& k : _indices) {
    sound = sound && k >= 1 && k <= nPoints;
    // Converted even after an index has failed, which does no harm since the buffers are then
    // thrown away. The check above uses the 1-based value, so it has to come first.
    k = (k - 1) * 3;
  }
  if (!sound) {
    FreeBuffers();
    return E_FAIL;
  }
  std::vector<int> v;
  const struct {
    const char* name;
    std::vector<int>& lengths;
    std::vector<int>& values;
  } lists[] = {{"TRIANGLE_STRIPS", _stripLengths, _strips}, {"TRIANGLE_FANS", _fanLengths, _fans}};
  for (const auto& list : lists) {
    const DXSdaiPrimitiveH strips = ListOf(n, list.name);
    const int nStrips = Count(strips);
    for (int k = 1; k <= nStrips; ++k) {
      const DXSdaiPrimitiveH strip = strips.GetMemberValue(k).CrossPrimitive();
      v.clear();
      ReadInts(strip, v);
      // A member that is no list, or one index out of range, refuses the whole face, since
      // ToOffsets has by then left part of the run in the array.
      if (strip.GetMemberCount() < 0 || !ToOffsets(v, nPoints, list.values)) {
        FreeBuffers();
        return E_FAIL;
      }
      list.lengths.push_back(static_cast<int>(v.size()));
    }
  }
  face.nPoints = nPoints;
  face.points = _points.data();
  face.nNormals = static_cast<int>(_normals.size() / 3);
  face.normals = _normals.empty() ? nullptr : _normals.data();
  face.nTriangles = static_cast<int>(_indices.size() / 3);
  face.triangles = _indices.empty() ? nullptr : _indices.data();
  face.nStrips = static_cast<int>(_stripLengths.size());
  face.stripLengths = _stripLengths.empty() ? nullptr : _stripLengths.data();
  face.strips = _strips.empty() ? nullptr : _strips.data();
  face.nFans = static_cast<int>(_fanLengths.size());
  face.fanLengths = _fanLengths.empty() ? nullptr : _fanLengths.data();
  face.fans = _fans.empty() ? nullptr : _fans.data();
  return S_OK;
}

// The exact surface behind a face, if it is of the kind asked for. A host can try plane, cylinder,
// cone and sphere in turn: a mismatch gives null, and the getters then return E_FAIL without
// touching their outputs.
DXSdaiAppInstance* KOVDXSTEPTessellatedRepresentation::SurfaceLink(const void* node, const char* entity) const {
  DXSdaiAppInstance* n = Node(node);
  if (!n || !n->IsKindOf("TESSELLATED_FACE")) return nullptr;
  DXSdaiAppInstance* link = Instance::GetInstance(n, "GEOMETRIC_LINK");
  return link && link->IsKindOf(entity) ? link : nullptr;
}

HRESULT KOVDXSTEPTessellatedRepresentation::GetNodePlane(const void* node, double (&origin)[3], double (&normal)[3]) {
  DXSdaiAppInstance* surface = SurfaceLink(node, "PLANE");
  if (!surface) return E_FAIL;
  double ref[3];
  // The reference direction is needed by the reader but not handed on; the getters below treat it
  // in the same way.
  KOVStepReadPlane(surface, origin, normal, ref, _angleFactor, _lengthFactor);
  return S_OK;
}

HRESULT KOVDXSTEPTessellatedRepresentation::GetNodeCylinder(const void* node, double (&origin)[3], double (&axis)[3],
                                                            double& radius) {
  DXSdaiAppInstance* surface = SurfaceLink(node, "CYLINDRICAL_SURFACE");
  if (!surface) return E_FAIL;
  double ref[3];
  KOVStepReadCylindricalSurface(surface, origin, axis, ref, &radius, _angleFactor, _lengthFactor);
  return S_OK;
}

HRESULT KOVDXSTEPTessellatedRepresentation::GetNodeCone(const void* node, double (&origin)[3], double (&axis)[3],
                                                        double& semiAngle) {
  DXSdaiAppInstance* surface = SurfaceLink(node, "CONICAL_SURFACE");
  if (!surface) return E_FAIL;
  // The radius is read along with the angle, but only the semi-angle reaches the caller.
  double ref[3], radius = 0.0;
  KOVStepReadConicalSurface(surface, origin, axis, ref, &radius, &semiAngle, _angleFactor, _lengthFactor);
  return S_OK;
}

HRESULT KOVDXSTEPTessellatedRepresentation::GetNodeSphere(const void* node, double (&centre)[3], double& radius) {
  DXSdaiAppInstance* surface = SurfaceLink(node, "SPHERICAL_SURFACE");
  if (!surface) return E_FAIL;
  double axis[3], ref[3];
  KOVStepReadSphericalSurface(surface, centre, axis, ref, &radius, _angleFactor, _lengthFactor);
  return S_OK;
}

// Answers the edge as offsets into the points of its first face, so that edge and face share the
// same coordinates. The second face is returned only as a node. Here count is the number of
// offsets, not of points.
HRESULT KOVDXSTEPTessellatedRepresentation::GetNodeConnectingEdge(const void* node, const void*& face1,
                                                                  const void*& face2, const float*& points,
                                                                  int& count, const int*& indices) {
  FreeBuffers();
  face1 = face2 = nullptr;
  points = nullptr;
  indices = nullptr;
  count = 0;
  DXSdaiAppInstance* n = Node(node);
  int type = 11;
  if (!n || GetNodeType(node, type) != S_OK || type != 6) return E_FAIL;
  DXSdaiAppInstance* first = Instance::GetInstance(n, "FACE1");
  DXSdaiAppInstance* second = Instance::GetInstance(n, "FACE2");
  // Type 6 also covers plain edges outside a wire. Without two faces they fail here, and
  // GetNodeLineStrip can answer them instead.
  if (!first || !second) return E_FAIL;
  ReadNodeCoordinates(first, _points);
  const int nPoints = static_cast<int>(_points.size() / 3);
  const std::vector<int> strip = KOVStepReadTessIntList(Instance::GetAggregate(n, "LINE_STRIP_FACE1"));
  if (nPoints < 1 || strip.empty() || !ToOffsets(strip, nPoints, _indices)) {
    FreeBuffers();
    return E_FAIL;
  }
  face1 = first;
  face2 = second;
  points = _points.data();
  count = static_cast<int>(_indices.size());
  indices = _indices.data();
  // The insertion succeeds only the first time an id is seen, so asking for an edge again does not
  // add its length twice. GetNodeLineStrip uses the same set, so an edge measured there is not
  // measured here.
  if (kEdgeValidation && _measuredEdges.insert(n->GetId()).second) {
    _edgeLengths[1] += PolylineLength(points, indices, count);
    const std::vector<float> other = ReadNodeCoordinates(second);
    std::vector<int> otherIndices;
    if (!other.empty() && ToOffsets(KOVStepReadTessIntList(Instance::GetAggregate(n, "LINE_STRIP_FACE2")),
                                    static_cast<int>(other.size() / 3), otherIndices))
      _edgeLengths[2] += PolylineLength(other.data(), otherIndices.data(), static_cast<int>(otherIndices.size()));
  }
  return S_OK;
}

// Unlike a connecting edge, the strip is copied out point by point, so points can be drawn in
// sequence without indices. The pointer stays valid until the buffers are next cleared.
HRESULT KOVDXSTEPTessellatedRepresentation::GetNodeLineStrip(const void* node, const float*& points, int& count,
                                                             int& nStrips) {
  FreeBuffers();
  points = nullptr;
  count = 0;
  nStrips = 0;
  DXSdaiAppInstance* n = Node(node);
  int type = 11;
  if (!n || GetNodeType(node, type) != S_OK || (type != 6 && type != 7)) return E_FAIL;
  nStrips = 1;
  const std::vector<float> all = ReadNodeCoordinates(n);
  if (all.empty()) return E_FAIL;
  const std::vector<int> strip = KOVStepReadTessIntList(Instance::GetAggregate(n, "LINE_STRIP"));
  if (strip.size() < 2) return E_FAIL;
  const int c = static_cast<int>(all.size() / 3);
  _points.reserve(strip.size() * 3);
  for (int k : strip) {
    // A bad index ends the strip and keeps the points before it, where a face would be refused as
    // a whole.
    if (k < 1 || k > c) break;
    _points.insert(_points.end(), all.begin() + 3 * (k - 1), all.begin() + 3 * k);
  }
  count = static_cast<int>(_points.size() / 3);
  points = _points.empty() ? nullptr : _points.data();
  if (kEdgeValidation && _measuredEdges.insert(n->GetId()).second)
    _edgeLengths[0] += PolylineLength(_points.data(), nullptr, count);
  return S_OK;
}

// The points go into the caller's own vector and so outlive later calls. The shared buffers are
// cleared all the same, which ends any pointers from an earlier geometry call.
HRESULT KOVDXSTEPTessellatedRepresentation::GetNodePoints(const void* node, std::vector<float>& points, int& count) {
  FreeBuffers();
  DXSdaiAppInstance* n = Node(node);
  if (!n) return E_FAIL;
  int type = 11;
  const HRESULT hr = GetNodeType(node, type);
  if (hr != S_OK || type != 9) return hr == S_OK ? E_FAIL : hr;
  const std::vector<float> all = ReadNodeCoordinates(n);
  // A vertex or point set without coordinates has no point to answer.
  if (all.empty()) return E_FAIL;
  const int c = static_cast<int>(all.size() / 3);
  std::vector<int> wanted;
  if (n->IsKindOf("TESSELLATED_VERTEX")) {
    const int k = KOVStepReadTessIntAttribute(n, "POINT_INDEX");
    // A vertex has only this one index, so a bad one fails. In a point list the loop below stops
    // at the first bad index and answers the points before it.
    if (k < 1 || k > c) return E_FAIL;
    wanted.push_back(k);
  } else {
    wanted = KOVStepReadTessIntList(Instance::GetAggregate(n, "POINT_LIST"));
  }
  points.clear();
  for (int k : wanted) {
    if (k < 1 || k > c) break;
    points.insert(points.end(), all.begin() + 3 * (k - 1), all.begin() + 3 * k);
  }
  count = static_cast<int>(points.size() / 3);
  return S_OK;
}

// Fills tvp with the validation properties stored under the node's id. True means only that the
// node is a solid, shell or wire; with no property store at hand, tvp stays as constructed.
bool KOVDXSTEPTessellatedRepresentation::ReadTvp(const void* node, KOVDXTvp& tvp) const {
  DXSdaiAppInstance* n = Node(node);
  if (!n || !IsOneOf(n->GetTypeName(), {"TESSELLATED_SOLID", "TESSELLATED_SHELL", "TESSELLATED_WIRE"})) return false;
  if (KOVStepImpGVP* gvp = _link ? _link->StepImpGVP() : nullptr) gvp->GetTVP(static_cast<int>(n->GetId()), tvp);
  return true;
}

HRESULT KOVDXSTEPTessellatedRepresentation::GetVPFromNode(void* node, NameProperty property, double& x, double& y,
                                                          double& z) {
  KOVDXTvp tvp;
  if (!ReadTvp(node, tvp)) return E_FAIL;
  double c[3] = {0.0, 0.0, 0.0};
  HRESULT hr = E_FAIL;
  if (property == SolidCentroid) hr = tvp.GetCentroid(c);
  else if (property == WireCentroid) hr = tvp.GetWireCentroid(c);
  // The outputs are written only after success, so a failed query leaves the caller's values
  // alone.
  if (hr != S_OK) return E_FAIL;
  x = c[0];
  y = c[1];
  z = c[2];
  return S_OK;
}

HRESULT KOVDXSTEPTessellatedRepresentation::GetVPFromNode(void* node, NameProperty property, double& value) {
  KOVDXTvp tvp;
  if (!ReadTvp(node, tvp)) return E_FAIL;
  if (property == SolidArea) value = tvp.GetArea();
  else if (property == WireLength) value = tvp.GetLength();
  else return E_FAIL;
  return S_OK;
}

HRESULT KOVDXSTEPTessellatedRepresentation::GetVPFromNode(void* node, NameProperty property, int& value) {
  KOVDXTvp tvp;
  if (!ReadTvp(node, tvp)) return E_FAIL;
  if (static_cast<int>(property) == 7) value = tvp.GetNbFacets();
  else if (static_cast<int>(property) == 9) value = tvp.GetNbSegments();
  else return E_FAIL;
  // A count below 1 is still handed over, but S_FALSE marks it as not usable for comparison.
  return value >= 1 ? S_OK : S_FALSE;
}

// Stores the pair of ids, exact entity first and tessellated one second. A node whose link is
// absent or unreadable is passed over in silence, as the link is optional.
void KOVDXSTEPTessellatedRepresentation::RecordAssociation(DXSdaiAppInstance* node, const char* linkAttribute) const {
  DXSdaiAppInstance* exact = nullptr;
  if (ReadAttrSdaiInstanceOfSdaiInstance(node, linkAttribute, exact) && exact)
    KOVStepTools::InsertExactTessAssociation(static_cast<unsigned int>(exact->GetId()),
                                             static_cast<unsigned int>(node->GetId()));
}

HRESULT KOVDXSTEPTessellatedRepresentation::ListEscapeMethods(KOVListValKOVUnicodeString& names,
                                                              KOVListValKOVUnicodeString& signatures) {
  // Names and signatures are appended in pairs, so both lists keep the same order. The names have
  // to equal the strings CallEscapeMethod compares with.
  names.Append(KOVUnicodeString("GetNodeCurveStyle"));
  signatures.Append(KOVUnicodeString(
      "GetNodeCurveStyle(const void* iNodeID, unsigned int& oPattern, unsigned int& oRatio, float& Thickness)"));
  names.Append(KOVUnicodeString("GetNodePointStyle"));
  signatures.Append(KOVUnicodeString("GetNodePointStyle(const void* iNodeID, unsigned int& oPointType"));
  return S_OK;
}

// Line pattern, ratio and thickness from the node's colour record. Pattern and ratio get their
// defaults at once, but thickness is written only when a record is found, so the caller should
// preset it as CallEscapeMethod does.
HRESULT KOVDXSTEPTessellatedRepresentation::GetNodeCurveStyle(const void* node, unsigned int& pattern,
                                                              unsigned int& ratio, float& thickness) {
  int type = 11;
  const HRESULT result = GetNodeType(node, type);
  ratio = 1;
  pattern = 0xFFFF;
  DXSdaiAppInstance* n = Node(node);
  if (!n) return result;
  double rgba[4] = {1.0, 1.0, 1.0, 0.0};
  const int v = ColourEntry(n, rgba);
  if (v >= 1) {
    int lineType = 1;
    double width = 0.13;
    // The link and the colour table need no test here: ColourEntry answers 1 or more only after
    // going through both.
    if (KOVStepAttrCurveStyleImp* styles = _link->StepColourImported()->StepAttrCurveStyle())
      styles->GetLineTypeAndWidth(v, lineType, width);
    static constexpr unsigned int kPatterns[][2] = {
        {0xFFFF, 1}, {0xFFFF, 1}, {0x3333, 4}, {0x7777, 4}, {0x0C3F, 2}, {0x5757, 8}};
    // Line types 1 to 5 choose their own row, and any other value falls back to row 0. Type 2, for
    // example, gives pattern 0x3333 with ratio 4, while 7 gives 0xFFFF with ratio 1.
    const int row = lineType >= 1 && lineType <= 5 ? lineType : 0;
    pattern = kPatterns[row][0];
    ratio = kPatterns[row][1];
    thickness = static_cast<float>(width);
    return S_OK;
  }
  // An edge of a wire without a record takes the style of its wire. The wire itself is not of type
  // 7, so the search ends there, and without a record the result is the E_FAIL that GetNodeType
  // gives for a wire.
  if (v == 0 && type == 7 && _currentParent && _currentParent->GetId() != n->GetId())
    return GetNodeCurveStyle(_currentParent, pattern, ratio, thickness);
  return result;
}

// Calls one of the listed methods by name, for hosts that know only the general interface. An
// unknown name or an empty argument list gives E_FAIL, and nothing is added to results on failure.
HRESULT KOVDXSTEPTessellatedRepresentation::CallEscapeMethod(KOVUnicodeString method, KOVRawCollPV arguments,
                                                             KOVRawCollPV& results) {
  if (arguments.IsEmpty()) return E_FAIL;
  const void* node = arguments[1];
  if (method.str() == "GetNodeCurveStyle") {
    // The values live on the heap because results carries bare pointers. A failure deletes them
    // here; after success they are left to whoever receives results, in the order of the
    // signature: pattern, ratio, thickness.
    auto* pattern = new unsigned int(0xFFFF);
    auto* ratio = new unsigned int(1);
    auto* thickness = new float(0.13f);
    const HRESULT result = GetNodeCurveStyle(node, *pattern, *ratio, *thickness);
    if (FAILED(result)) {
      delete pattern;
      delete ratio;
      delete thickness;
      return result;
    }
    results.Append(pattern);
    results.Append(ratio);
    results.Append(thickness);
    return result;
  }
  if (method.str() == "GetNodePointStyle") {
    DXSdaiAppInstance* n = Node(node);
    double rgba[4] = {1.0, 1.0, 1.0, 0.0};
    const int v = n ? ColourEntry(n, rgba) : 0;
    // Tested before the allocation, so this way out has nothing to delete.
    if (v < 1) return E_FAIL;
    auto* pointType = new unsigned int(1);
    if (KOVStepAttrPointStyle* styles = _link->StepColourImported()->StepAttrPointStyle()) {
      // A record without a point-style entry keeps the default marker.
      const int marker = styles->GetPointTypeImp(v);
      if (marker >= 1) *pointType = static_cast<unsigned int>(marker);
    }
    results.Append(pointType);
    return S_OK;
  }
  return E_FAIL;
}
