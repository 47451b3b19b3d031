// KOVStepXMLProductInstance: the three placement forms of a relationship, in millimetres.
#include "KOVStepXMLProductInstance.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "KOVStepXMLLifeCycle.h"
#include "KOVStepXMLProduct.h"
#include "KOVStepXMLServices.h"
#include "KOVStepXMLUniqueNodeId.h"
#include "KOVTime.h"

namespace {

// Views into the text: every placement of a large assembly is read, and its numbers need no copies.
std::vector<std::string_view> Tokens(const KOVUnicodeString& text) {
  // The views point into the string behind the text, so they may only be used while that text
  // lives; both readers below turn them into numbers before they return.
  std::vector<std::string_view> out;
  out.reserve(9);
  const std::string& s = text.str();
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    size_t j = i;
    while (j < s.size() && !(s[j] == ' ' || s[j] == '\t' || s[j] == '\n' || s[j] == '\r')) ++j;
    // Trailing blanks leave j equal to i, so no empty token is added: " 1  2 " gives two tokens,
    // and a blank text gives none.
    if (j > i) out.push_back(std::string_view(s).substr(i, j - i));
    i = j;
  }
  return out;
}

// Unreadable or not finite gives 0; a number followed by other characters gives the number.
double StringToDouble(std::string_view token) {
  double v = 0.0;
  const char* begin = token.data();
  // std::from_chars does not accept a leading plus sign, so "+1.5" would otherwise be read as 0.
  if (!token.empty() && token[0] == '+') ++begin;
  auto [end, ec] = std::from_chars(begin, token.data() + token.size(), v);
  (void)end;
  // std::from_chars accepts "inf" and "nan", hence the finite test; a number out of range such as
  // "1e999" sets an error code and also gives 0.
  return ec == std::errc() && std::isfinite(v) ? v : 0.0;
}

double Length(const KOVMathVector& v) { return std::sqrt(v.GetX() * v.GetX() + v.GetY() * v.GetY() + v.GetZ() * v.GetZ()); }

KOVMathVector Scaled(const KOVMathVector& v, double f) { return KOVMathVector(v.GetX() * f, v.GetY() * f, v.GetZ() * f); }

double Dot(const KOVMathVector& a, const KOVMathVector& b) {
  return a.GetX() * b.GetX() + a.GetY() * b.GetY() + a.GetZ() * b.GetZ();
}

KOVMathVector Cross(const KOVMathVector& a, const KOVMathVector& r) {
  return KOVMathVector(a.GetY() * r.GetZ() - a.GetZ() * r.GetY(), a.GetZ() * r.GetX() - a.GetX() * r.GetZ(),
                       a.GetX() * r.GetY() - a.GetY() * r.GetX());
}

constexpr double kTiny = 1e-12;
const char* const kPlacementForm = "GeometricRepresentationRelationshipWithPlacementTransformation";
const char* const kCartesianForm = "GeometricRepresentationRelationshipWithCartesianTransformation";

// The relationship of that form: a child of that name, or a referenced relationship of that type.
KOVStepXMLNode* Relationship(KOVStepXMLNode* node, const char* form) {
  // A direct child wins; the containers are searched only without one, and there the first
  // relationship whose type equals the form is taken.
  if (KOVStepXMLNode* direct = node->GetFirstChild(form)) return direct;
  std::vector<KOVStepXMLNode*> containers, relationships;
  node->GetChildren("GRRContainer", containers);
  for (KOVStepXMLNode* container : containers)
    if (container) container->GetChildren("GeometricRepresentationRelationship", relationships);
  for (KOVStepXMLNode* relationship : relationships)
    if (relationship && relationship->GetType().str() == form) return relationship;
  return nullptr;
}

bool InRelatedRepresentation(KOVStepXMLNode* relationship, const KOVStepXMLNode* item) {
  KOVStepXMLNode* items = nullptr;
  // A relationship without related items counts as not containing the item. The search below
  // compares node pointers, so only the very same node matches, not an equal copy.
  if (FAILED(KOVStepXMLServices::GetNodeByPath(relationship, {"Related", "Items"}, items)) || !items) return false;
  std::vector<KOVStepXMLNode*> list;
  items->GetChildren("RepresentationItem", list);
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

KOVStepXMLProductInstance::KOVStepXMLProductInstance(KOVStepXMLNode* node) : KOVStepXMLObject(node) {}

KOVStepXMLProductInstance::~KOVStepXMLProductInstance() { _referenceProduct = nullptr; }

KOVStepXMLProductInstance* KOVStepXMLProductInstance::GetOrCreateXMLProductInstance(KOVStepXMLNode* node) {
  KOVBaseUnknown_var candidate;
  if (node && node->cachedObject) {
    candidate = node->cachedObject;
  } else {
    // Attach takes over the reference the new object starts with. For a null node an object is
    // made as well, so each such call returns a different one.
    candidate.Attach(static_cast<KOVIExchangeProductInstance*>(new KOVStepXMLProductInstance(node)));
    KOVStepXMLObject::CacheOnNode(node, candidate.get());
  }
  // A node that already caches an object of another class gives null here, and callers must expect
  // that.
  auto* instance = dynamic_cast<KOVStepXMLProductInstance*>(candidate ? candidate->GetImpl() : nullptr);
  // The handle drops its reference when the function ends, so the caller's own reference has to be
  // added before that.
  if (instance) instance->AddRef();
  return instance;
}

// Follows the relationship to the placed occurrence, then up to its view and part version. Null
// for a null relationship or when a step of the path fails.
KOVStepXMLNode* KOVStepXMLProductInstance::PlacedPartVersion(KOVStepXMLNode* relationship) {
  KOVStepXMLNode* partVersion = nullptr;
  if (!relationship || FAILED(KOVStepXMLServices::GetNodeByPath(
                           relationship, {"Related", "OccurrenceContainer", "PartView", "PartVersion"}, partVersion)))
    return nullptr;
  return partVersion;
}

// The handle is consumed: the caller's product is null afterwards. From then on
// GetReferenceProduct returns this product without looking at the tree.
void KOVStepXMLProductInstance::SetReferenceProduct(KOVIExchangeProduct_var& product) {
  _referenceProduct = product;
  product = nullptr;
}

// A transformation set here is returned by GetPlacement as it stands, with no unit scaling, so its
// translation must already be in millimetres. Setting null makes the next GetPlacement compute it
// from the node.
void KOVStepXMLProductInstance::SetTransformation(std::unique_ptr<KOVMathTransformation> transformation) {
  _transformation = std::move(transformation);
}

HRESULT KOVStepXMLProductInstance::GetReferenceProduct(KOVIExchangeProduct_var& product) {
  if (_referenceProduct) {
    product = _referenceProduct;
    return S_OK;
  }
  if (!GetNode()) return E_UNEXPECTED;
  KOVStepXMLNode* partVersion = PlacedPartVersion(GetNode());
  if (!partVersion) return E_FAIL;
  KOVVar<KOVStepXMLProduct> found;
  // GetOrCreateXMLProduct already hands over one reference, so it is attached rather than
  // assigned; assigning would add a second one that nobody releases. The product found is not
  // stored in the instance, and each call resolves it again.
  found.Attach(KOVStepXMLProduct::GetOrCreateXMLProduct(partVersion));
  if (!found) return E_FAIL;
  product = KOVIExchangeProduct_var(static_cast<KOVIExchangeProduct*>(found.get()));
  return S_OK;
}

HRESULT KOVStepXMLProductInstance::GetNameAndDescription(KOVUnicodeString& name, KOVUnicodeString& description) {
  KOVStepXMLNode* node = GetNode();
  if (!node) return S_OK;
  // Without a related occurrence the name keeps the caller's value, while the description is
  // overwritten whenever there is a node.
  if (KOVStepXMLNode* related = node->GetFirstChild("Related")) name = related->GetIdentifier();
  description = node->GetAttribute("Description");
  return S_OK;
}

KOVMathVector KOVStepXMLProductInstance::ReadThreeReals(const KOVUnicodeString& text) {
  const std::vector<std::string_view> t = Tokens(text);
  // The count must match exactly: "1 2" or "1 2 3 4" gives the zero vector, not a partly filled
  // one. ReadFrame relies on this to recognise a missing direction.
  if (t.size() != 3) return KOVMathVector(0, 0, 0);
  return KOVMathVector(StringToDouble(t[0]), StringToDouble(t[1]), StringToDouble(t[2]));
}

KOVMath3x3Matrix KOVStepXMLProductInstance::ReadNineReals(const KOVUnicodeString& text) {
  KOVMath3x3Matrix m;
  const std::vector<std::string_view> t = Tokens(text);
  // Any other count returns the matrix as constructed, the same start value that
  // ComputeTransformation uses for its rotation.
  if (t.size() != 9) return m;
  double v[9];
  for (int i = 0; i < 9; ++i) v[i] = StringToDouble(t[static_cast<size_t>(i)]);
  // The text is regrouped by taking every third number: the first three arguments are numbers 1, 4
  // and 7 of the text. Passing v[0] to v[8] in plain order would transpose the rotation, which for
  // a rotation means turning the opposite way.
  m.SetCoef(v[0], v[3], v[6], v[1], v[4], v[7], v[2], v[5], v[8]);
  return m;
}

// Builds an orthonormal frame from axis and reference direction. Axis "0 0 2" with RefDirection "1
// 0 1" gives a = (0,0,1); the part along a is 1, which leaves r = (1,0,0), and the cross product
// gives (0,1,0). The placement must not be null.
KOVMath3x3Matrix KOVStepXMLProductInstance::ReadFrame(const KOVStepXMLNode* placement) {
  KOVMathVector a = ReadThreeReals(placement->GetAttribute("Axis"));
  // A missing or zero axis becomes Z; this must come before the division by its length.
  if (Length(a) < kTiny) a = KOVMathVector(0, 0, 1);
  a = Scaled(a, 1.0 / Length(a));
  // The reference direction is made orthogonal to the axis; a missing or parallel one is replaced.
  const KOVMathVector given = ReadThreeReals(placement->GetAttribute("RefDirection"));
  // X and Y cannot both be parallel to the axis, so one of the fallbacks always serves. With axis
  // X and no reference direction, the given vector and X both leave nothing, and Y is taken.
  const KOVMathVector choices[] = {given, KOVMathVector(1, 0, 0), KOVMathVector(0, 1, 0)};
  KOVMathVector r(1, 0, 0);
  for (const KOVMathVector& choice : choices) {
    const double along = Dot(choice, a);
    KOVMathVector p(choice.GetX() - along * a.GetX(), choice.GetY() - along * a.GetY(),
                    choice.GetZ() - along * a.GetZ());
    const double length = Length(p);
    // The limit grows with the length of the candidate, because what remains of a long, nearly
    // parallel vector is mostly rounding error and would give a random direction.
    if (length > 1e-9 * std::max(1.0, Length(choice))) {
      r = Scaled(p, 1.0 / length);
      break;
    }
  }
  return KOVMath3x3Matrix(a, r, Cross(a, r));
}

// Tries the three forms in order and uses the first one present, without falling back to a later
// form when that one is incomplete. A transformation is stored in every case, with the start
// values when nothing was read. The node must not be null; GetPlacement checks this.
void KOVStepXMLProductInstance::ComputeTransformation() {
  KOVStepXMLNode* node = GetNode();
  KOVMathVector t(0, 0, 0);
  KOVMath3x3Matrix r;
  const KOVUnicodeString translation = node->GetAttribute("TranslationVector");
  const KOVUnicodeString rotation = node->GetAttribute("RotationMatrix");
  // Both attributes are needed; with only one of them the relationship forms are tried instead.
  if (!translation.IsNull() && !rotation.IsNull()) {
    t = ReadThreeReals(translation);
    r = ReadNineReals(rotation);
  } else if (KOVStepXMLNode* grr = Relationship(node, kPlacementForm)) {
    KOVStepXMLNode* origin = grr->GetFirstChild("Origin");
    KOVStepXMLNode* target = grr->GetFirstChild("Target");
    if (origin && target) {
      // The frame of the placed part's own representation is the one mapped onto the other; written files
      // keep it as the target, inside the related representation.
      if (InRelatedRepresentation(grr, target) && !InRelatedRepresentation(grr, origin)) std::swap(origin, target);
      // The frames are orthonormal: the inverse is the transpose.
      r = ReadFrame(target) * ReadFrame(origin).Transpose();
      // The origin point lands on the target point; a missing position is the frame's origin.
      const KOVMathVector po = ReadThreeReals(origin->GetAttribute("Position"));
      const KOVMathVector pt = ReadThreeReals(target->GetAttribute("Position"));
      // The rotation is applied before the difference is taken. If r turns X into Y, origin point
      // (1,0,0) becomes (0,1,0); with target point (5,5,0) the translation is (5,4,0), and the
      // origin point lands on (5,5,0).
      const KOVMathVector rpo = r * po;
      t = KOVMathVector(pt.GetX() - rpo.GetX(), pt.GetY() - rpo.GetY(), pt.GetZ() - rpo.GetZ());
    }
  } else if (KOVStepXMLNode* cartesian = Relationship(node, kCartesianForm)) {
    KOVStepXMLNode* transformation = cartesian->GetFirstChild("Transformation");
    if (transformation) {
      const KOVUnicodeString tr = transformation->GetAttribute("TranslationVector");
      const KOVUnicodeString ro = transformation->GetAttribute("RotationMatrix");
      if (!tr.IsNull() && !ro.IsNull()) {
        t = ReadThreeReals(tr);
        r = ReadNineReals(ro);
      }
    }
  }
  // The length unit comes from the view that holds the relationship. Only the translation is
  // scaled, since a rotation has no unit: with a factor of 1000, 0.5 becomes 500. If the view or
  // its unit cannot be read, the numbers stay as they are.
  KOVStepXMLNode* view = nullptr;
  KOVUnicodeString prefix;
  if (SUCCEEDED(KOVStepXMLServices::GetNodeByPath(node, {"NAOUContainer", "PartView"}, view)) && view &&
      SUCCEEDED(KOVStepXMLServices::ReadUnitPrefix(view, "metre", prefix)))
    t = Scaled(t, KOVStepXMLServices::GetPrefixFactor(prefix, "milli"));
  _transformation = std::make_unique<KOVMathTransformation>(r, t);
}

HRESULT KOVStepXMLProductInstance::GetPlacement(double (&matrix)[9], double (&translation)[3]) {
  // Computed on the first request and kept, so later changes to the node do not show. Without a
  // node and without a set transformation the call fails and leaves both arrays untouched.
  if (!_transformation && GetNode()) ComputeTransformation();
  if (!_transformation) return E_FAIL;
  const KOVMathVector& t = _transformation->GetDataVector();
  translation[0] = t.GetX();
  translation[1] = t.GetY();
  translation[2] = t.GetZ();
  _transformation->GetDataMatrix().GetCoef(matrix);
  return S_OK;
}

HRESULT KOVStepXMLProductInstance::GetEffectivities(KOVListValKOVIExchangeEffectivityElement_var& elements) {
  if (!GetNode()) return E_UNEXPECTED;
  // Read into a local list first, so a failed read leaves the caller's list unchanged; on success
  // the elements are added to what it already holds.
  KOVListValKOVIExchangeEffectivityElement_var read;
  const HRESULT hr = KOVStepXMLServices::ReadEffectivities(GetNode(), read);
  if (SUCCEEDED(hr)) elements.Append(read);
  return hr;
}

HRESULT KOVStepXMLProductInstance::GetOwnerInformation(KOVListValKOVUnicodeString& names,
                                                       KOVListValKOVUnicodeString& values) {
  if (!GetNode()) return E_FAIL;
  // Both lists are emptied before reading, so earlier entries are lost even when no owner is found
  // and the call returns E_FAIL.
  names.RemoveAll();
  values.RemoveAll();
  KOVStepXMLLifeCycle::AppendOwners(GetNode(), GetNode(), names, values);
  return values.IsEmpty() ? E_FAIL : S_OK;
}

HRESULT KOVStepXMLProductInstance::GetPLMObjectAttributes(KOVListValKOVUnicodeString& names,
                                                          KOVListValKOVUnicodeString& values,
                                                          KOVListValKOVUnicodeString& types) {
  if (!GetNode()) return E_FAIL;
  return KOVStepXMLLifeCycle::ReadAttributes(GetNode(), "customized PDM property", names, values, types);
}

HRESULT KOVStepXMLProductInstance::GetPLMObjectType(KOVUnicodeString& type, KOVListValKOVUnicodeString&) {
  if (!GetNode()) return E_FAIL;
  return KOVStepXMLServices::ReadCustomizedType(GetNode(), type);
}

HRESULT KOVStepXMLProductInstance::GetUserProperties(KOVListValKOVUnicodeString& names,
                                                     KOVListValKOVUnicodeString& values,
                                                     KOVListValKOVUnicodeString& types,
                                                     KOVListValKOVUnicodeString& valuesWithUnit,
                                                     KOVListValKOVUnicodeString& unitNames) {
  // No node is a success with nothing added here, unlike the attribute and type queries above,
  // which return E_FAIL.
  if (!GetNode()) return S_OK;
  std::vector<KOVStepXMLNode*> properties;
  const HRESULT hr = KOVStepXMLServices::ReadPropertyValueNodes(GetNode(), properties);
  if (FAILED(hr)) return hr;
  for (const KOVStepXMLNode* property : properties) {
    if (!property) continue;
    KOVUnicodeString name = property->GetAttribute("PropertyDefinitionString");
    // The name written on the property wins; the identifier of its definition is used only when
    // that is missing.
    if (name.IsNull())
      if (KOVStepXMLNode* definition = property->GetFirstChild("PropertyDefinition")) name = definition->GetIdentifier();
    if (name.IsNull()) continue;
    const KOVUnicodeString value = property->GetAttribute("ValueComponent");
    if (value.IsNull()) continue;
    // The five lists run in parallel, so a property is added to all of them or, by the checks
    // above, to none. Entries already in the lists stay.
    names.Append(name);
    values.Append(value);
    types.Append("string");
    valuesWithUnit.Append(value);
    unitNames.Append("string");
  }
  return S_OK;
}

HRESULT KOVStepXMLProductInstance::GetVersionIdentifiers(KOVListValKOVUnicodeString& values,
                                                         KOVListValKOVUnicodeString& roles,
                                                         KOVListValKOVUnicodeString& contexts) {
  if (!GetNode()) return E_FAIL;
  if (KOVStepXMLNode* related = GetNode()->GetFirstChild("Related")) {
    // The identifier is that of the related occurrence, not of the relationship. Without one
    // nothing is added and the result is still S_OK.
    const KOVUnicodeString id = GetUniqueNodeId(related);
    if (!id.IsNull()) {
      values.Append(id);
      roles.Append("InternalMapping");
      contexts.Append(KOVStepXMLLifeCycle::MappingContext());
    }
  }
  return S_OK;
}

HRESULT KOVStepXMLProductInstance::GetProductName(KOVUnicodeString& name) {
  if (!GetNode()) return E_UNEXPECTED;
  if (KOVStepXMLNode* related = GetNode()->GetFirstChild("Related")) name = related->GetIdentifier();
  return S_OK;
}

HRESULT KOVStepXMLProductInstance::GetCreationDate(KOVUnicodeString& date) {
  // The container is checked first, so a relationship without one fails before any date is read.
  if (!GetNode() || !GetNode()->GetFirstChild("DTAContainer")) return E_FAIL;
  return KOVStepXMLServices::ReadDate(GetNode(), "creation", date);
}

HRESULT KOVStepXMLProductInstance::GetModificationDate(KOVUnicodeString& date) {
  if (!GetNode()) return E_FAIL;
  if (GetNode()->GetFirstChild("DTAContainer"))
    return KOVStepXMLServices::ReadDate(GetNode(), "update", date);
  if (!GetNode()->GetFirstChild("EffectivityAssignment")) return E_FAIL;
  // This is the local time of the call, not a value from the file, so two calls can give different
  // dates. It is used only when there is an effectivity assignment but no DTAContainer.
  date = KOVTime::GetCurrentLocalTime().ConvertToString("%Y-%m-%dT%H:%M:%S");
  return S_OK;
}
