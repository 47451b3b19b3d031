// KOVStepImpBodyStructure: builders, children and mesh bookkeeping of a geometrical set.
#include "KOVStepImpBodyStructure.h"

#include "DXSdaiAppInstance.h"
#include "KOVStepOptions.h"
#include "KOVStepSdaiReaders.h"
#include "KOVStepTools.h"

// Holds a geometrical set as a tree: handles to sub-sets in one list, handles to direct elements
// in another. The static builders create sets from a name, from another set or from a shape
// aspect, and return a raw pointer whose reference belongs to the caller. AbsorbBody passes such a
// reference on into the tree, while AddBody takes a handle. Adding elements also updates the mesh
// kind when polyhedral data is allowed. The getters without const mostly forward to the const
// ones.
KOVStepImpBodyStructure::KOVStepImpBodyStructure(DXSdaiAppInstance* aspect)
    : KOVStepImpElement(aspect),
      _subSets(std::make_unique<KOVListValKOVIExchangeBodyStructure_var>()),
      _elements(std::make_unique<KOVListValKOVBaseUnknown_var>()) {}

KOVStepImpBodyStructure::~KOVStepImpBodyStructure() {
  if (_subSets) _subSets->RemoveAll();
  if (_elements) _elements->RemoveAll();
}

// The set has no instance behind it, and its type string is not assigned here.
KOVStepImpBodyStructure* KOVStepImpBodyStructure::BuildFakeGeometricalSet(unsigned long long id,
                                                                          const KOVUnicodeString& name, bool shown) {
  auto* set = new KOVStepImpBodyStructure(nullptr);
  set->_id = id;
  set->_name = name;
  set->_shown = shown ? 1 : 0;
  return set;
}

KOVStepImpBodyStructure* KOVStepImpBodyStructure::BuildGeometricalSetCopy(unsigned long long id,
                                                                          const KOVStepImpBodyStructure* source) {
  if (!source) return nullptr;
  auto* set = new KOVStepImpBodyStructure(nullptr);
  set->CopyFrom(*source);
  // Must follow CopyFrom, which also copies the source's id.
  set->_id = id;
  return set;
}

KOVStepImpBodyStructure* KOVStepImpBodyStructure::BuildGeometricalSetFromShapeAspect(unsigned long long id,
                                                                                     DXSdaiAppInstance* const& aspect) {
  if (!aspect) return nullptr;
  KOVUnicodeString description;
  ReadAttrStringOfSdaiInstance(aspect, "DESCRIPTION", description);
  const bool plain = description.Compare(KOVUnicodeString("Halvane Geometric Set")) != 0;
  const bool ordered = description.Compare(KOVUnicodeString("Halvane Ordered Geometric Set")) != 0;
  if (!plain && !ordered) return nullptr;
  auto* set = new KOVStepImpBodyStructure(aspect);
  set->_id = id;
  ReadAttrStringOfSdaiInstance(aspect, "NAME", set->_name);
  set->_shown = 1;
  set->_type = KOVUnicodeString(ordered ? "OGS" : "GS");
  return set;
}

KOVStepImpBodyStructure* KOVStepImpBodyStructure::RetrieveImplementation(const KOVIExchangeBodyStructure_var& handle) {
  if (!handle) return nullptr;
  // Gives null when the handle holds another implementation of the interface. The pointer is
  // borrowed, so the caller must not release it.
  return dynamic_cast<KOVStepImpBodyStructure*>(handle.get());
}

// The lists are copied as handles, so both sets then refer to the same children; a change inside a
// shared sub-set shows in both.
void KOVStepImpBodyStructure::CopyFrom(const KOVStepImpBodyStructure& source) {
  // Copying onto itself would empty the lists before they are read.
  if (this == &source) return;
  _id = source._id;
  _name = source._name;
  _type = source._type;
  _shown = source._shown;
  PutSdaiInstance(source.GetSdaiInstance());
  _meshKind = source._meshKind;
  _hasMesh = source._hasMesh;
  _hasNonMesh = source._hasNonMesh;
  if (_subSets && source._subSets && _elements && source._elements) {
    _subSets->RemoveAll();
    _subSets->Append(*source._subSets);
    _elements->RemoveAll();
    _elements->Append(*source._elements);
  }
}

HRESULT KOVStepImpBodyStructure::AddBody(const KOVIExchangeBodyStructure_var& body, bool nonEmptyOnly) {
  if (!body) return E_INVALIDARG;
  if (nonEmptyOnly) {
    const KOVListValKOVIExchangeBodyStructure_var* subSets = body->EnumDirectBodies();
    const KOVListValKOVBaseUnknown_var* elements = body->EnumDirectGeometricalElements();
    // Only direct content is looked at, and a missing list counts as empty. A body whose sole
    // content is an empty sub-set is therefore accepted.
    if ((!subSets || subSets->IsEmpty()) && (!elements || elements->IsEmpty())) return E_FAIL;
  }
  if (!_subSets) return E_UNEXPECTED;
  _subSets->Append(body);
  return S_OK;
}

// Takes over the caller's reference and clears the pointer whether or not the body is accepted, so
// the caller must not use or release it afterwards. A refused body goes away with the local handle
// if nothing else holds it.
HRESULT KOVStepImpBodyStructure::AbsorbBody(KOVStepImpBodyStructure*& body, bool nonEmptyOnly) {
  if (!body) return E_FAIL;
  // The handle must hold the body before the caller's reference is released, or the body could be
  // destroyed before AddBody sees it.
  const KOVIExchangeBodyStructure_var handle(static_cast<KOVIExchangeBodyStructure*>(body));
  body->Release();
  body = nullptr;
  return AddBody(handle, nonEmptyOnly);
}

HRESULT KOVStepImpBodyStructure::AddGeometricalElement(const KOVBaseUnknown_var& element) {
  if (!element) return E_INVALIDARG;
  if (!_elements) return E_UNEXPECTED;
  _elements->Append(element);
  const KOVStepOptions* options = KOVStepTools::GetStepOptions();
  // The mesh kind is tracked only under this option; otherwise adding an element leaves it
  // unchanged.
  if (options && options->IsPolyhedralAllowed()) {
    const KOVIExchangePropertyOnGeometricalElement_var property = element;
    short kind = 0;
    // Elements without the property interface, or that fail to answer, do not influence the kind.
    if (property && SUCCEEDED(property->IsMeshGeometry(kind))) UpdateGeometryInfo(kind);
  }
  return S_OK;
}

HRESULT KOVStepImpBodyStructure::RemoveGeometricalElement(const KOVBaseUnknown_var& element) {
  if (!element) return E_INVALIDARG;
  if (!_elements) return E_UNEXPECTED;
  return _elements->RemoveValue(element);
}

// One element that is not a mesh decides for the whole set: kinds 1, 1, 0 give 1, 1, 0, and a
// further 1 leaves it at 0. Other values set neither flag.
void KOVStepImpBodyStructure::UpdateGeometryInfo(const short& meshKind) {
  if (meshKind == 0) _hasNonMesh = true;
  if (meshKind == 1) _hasMesh = true;
  if (_hasNonMesh)
    _meshKind = 0;
  else if (_hasMesh)
    _meshKind = 1;
}

// Counts through the whole tree, so an element reachable by two paths counts twice. The recursion
// ends only if no set contains itself, directly or through its sub-sets.
int KOVStepImpBodyStructure::GetNumberOfGeometricalElements() const {
  int count = _elements ? _elements->Size() : 0;
  if (_subSets)
    for (const KOVIExchangeBodyStructure_var& subSet : *_subSets)
      if (subSet) count += subSet->GetNumberOfGeometricalElements();
  return count;
}

HRESULT KOVStepImpBodyStructure::GetId(int* id) const {
  // A null pointer is ignored and the call still succeeds.
  if (id) *id = static_cast<int>(_id);
  return S_OK;
}

HRESULT KOVStepImpBodyStructure::GetName(KOVUnicodeString& name) const {
  name = _name;
  return S_OK;
}

HRESULT KOVStepImpBodyStructure::GetType(KOVUnicodeString* type) const {
  if (!type) return E_INVALIDARG;
  *type = _type;
  // The string is assigned in either case; a null type is signalled by the status alone.
  return _type.IsNull() ? E_FAIL : S_OK;
}

HRESULT KOVStepImpBodyStructure::GetType(short*) const { return E_NOTIMPL; }

// Returns the state after the change: true when the set is now shown.
bool KOVStepImpBodyStructure::ToggleVisibility() {
  _shown = _shown ? 0 : 1;
  return _shown != 0;
}

HRESULT KOVStepImpBodyStructure::GetGeometricProperties(double* const, double&, double&) const { return E_NOTIMPL; }

HRESULT KOVStepImpBodyStructure::GetName(KOVUnicodeString& name) {
  // The cast selects the const overload; without it this method would call itself without end.
  return static_cast<const KOVStepImpBodyStructure*>(this)->GetName(name);
}

// Passing the address selects the pointer overload, which does the work.
HRESULT KOVStepImpBodyStructure::GetType(KOVUnicodeString& type) { return GetType(&type); }
HRESULT KOVStepImpBodyStructure::GetType(short&) { return E_NOTIMPL; }
HRESULT KOVStepImpBodyStructure::GetId(int& id) { return GetId(&id); }
HRESULT KOVStepImpBodyStructure::IsGeometryFromAnnotationSet(unsigned char&) { return E_NOTIMPL; }
HRESULT KOVStepImpBodyStructure::IsFacetedGeometry(unsigned char&) { return E_NOTIMPL; }
HRESULT KOVStepImpBodyStructure::IsReferenceGeometry(unsigned char&) { return E_NOTIMPL; }
HRESULT KOVStepImpBodyStructure::MustComputeVPOnThisGeometry(unsigned char&) { return E_NOTIMPL; }

HRESULT KOVStepImpBodyStructure::IsMeshGeometry(short& kind) {
  kind = _meshKind;
  return S_OK;
}
