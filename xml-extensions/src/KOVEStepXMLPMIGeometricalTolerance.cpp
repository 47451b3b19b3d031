// KOVEStepXMLPMIGeometricalTolerance: a tolerance and its elements, read on first use.
#include "KOVEStepXMLPMIGeometricalTolerance.h"

#include "KOVEStepXMLPMIGeometricalToleranceElement.h"
#include "KOVStepXMLNode.h"
#include "KOVStepXMLPMIRegistry.h"
#include "KOVStepXMLUniqueNodeId.h"

// Turns a tolerance node into cached fields and a list of elements, all gathered by Initialize on
// the first getter call. The tolerance makes its own element and gives it the same node; when a
// relationship names another tolerance, that one's list is asked for and appended, which may start
// its own reading. The getters then copy from the fields. The node must have been given through
// the setter first, and a failed reading is tried again on the next call.
HRESULT KOVEStepXMLPMIGeometricalTolerance::QueryInterface(const KOVIID& iid, void** out) {
  if (_setter.Answer(this, iid, out) || _pmi.Answer(this, iid, out) || _presentation.Answer(this, iid, out))
    return S_OK;
  return KOVQueryInterfaceOf<KOVEStepXMLPMIGeometricalTolerance, KOVIExchangePMIGeometricalTolerance>(this, iid, out);
}

HRESULT KOVEStepXMLPMIGeometricalTolerance::Initialize() {
  if (_initialised) return S_FALSE;
  // If A relates to B and B to A, reading A asks B for its list, B asks A, and A answers E_FAIL
  // here instead of recursing without end. B then fails, and so does A.
  if (_initialising) return E_FAIL;
  KOVStepXMLNode* node = KOVEStepXMLPMISetter::NodeOf(this);
  if (!node) return E_FAIL;
  const KOVStepXMLNode* applied = node->GetFirstChildNamed("AppliedTo");
  if (!applied) return E_FAIL;
  // Clears the flag on every way out, early returns included; a flag left set would make all later
  // calls fail as re-entered.
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(_initialising);

  KOVUnicodeString note = node->GetAttribute("QualifyingNote");
  // The attribute wins; the child element is looked at only when the attribute is null.
  if (note.IsNull())
    if (const KOVStepXMLNode* child = node->GetFirstChildNamed("QualifyingNote"))
      note = child->GetAttribute("QualifyingNote");

  std::vector<KOVIExchangePMIGeometricalToleranceElem_var> elements;
  KOVIExchangePMIGeometricalToleranceElem_var element;
  element.Attach(new KOVEStepXMLPMIGeometricalToleranceElement());
  // The element reads its value and zones from this same node, and only when first asked, so a bad
  // value does not show here.
  if (FAILED(KOVEStepXMLPMISetter::GiveNode(element.get(), node))) return E_FAIL;
  elements.push_back(element);

  KOVDXUnicodeString relationType;
  if (const KOVStepXMLNode* relationship = node->GetFirstChildNamed("GeometricToleranceRelationship")) {
    relationType = relationship->GetAttribute("RelationType");
    const KOVStepXMLNode* related = relationship->GetFirstChildNamed("Related");
    if (!related) return E_FAIL;
    // The related tolerance is reached through the object cached on its node, so that object must
    // exist and answer the interface before this reading.
    KOVIExchangePMIGeometricalTolerance_var other(related->cachedObject);
    if (!other) return E_FAIL;
    std::vector<KOVIExchangePMIGeometricalToleranceElem_var> others;
    if (FAILED(other->GetToleranceElementList(others))) return E_FAIL;
    elements.insert(elements.end(), others.begin(), others.end());
  }

  // Nothing below can return early, so the fields are either all set or all left as they were.
  _setId = node->GetAttribute("SetID");
  _type = node->GetType();
  _qualifyingNote = note;
  _relationType = relationType;
  // The same cached object is asked for both interfaces. Neither answer is checked, so the reading
  // succeeds even when one reference is null.
  _appliedPMI = KOVIExchangePMI_var(applied->cachedObject);
  _appliedShapeAspect = KOVIExchangePMIShapeAspect_var(applied->cachedObject);
  _appliedId = GetUniqueNodeId(applied);
  _elements = std::move(elements);
  _initialised = true;
  return S_OK;
}

HRESULT KOVEStepXMLPMIGeometricalTolerance::GetQualifyingNote(KOVUnicodeString& note) {
  if (FAILED(Initialize())) return E_FAIL;
  note = _qualifyingNote;
  return S_OK;
}

HRESULT KOVEStepXMLPMIGeometricalTolerance::GetToleranceFlag(bool& flag) {
  if (FAILED(Initialize())) return E_FAIL;
  flag = _flag;
  return S_OK;
}

HRESULT KOVEStepXMLPMIGeometricalTolerance::GetToleranceType(KOVUnicodeString& type) {
  if (FAILED(Initialize())) return E_FAIL;
  type = _type;
  return S_OK;
}

HRESULT KOVEStepXMLPMIGeometricalTolerance::GetToleranceElementList(
    std::vector<KOVIExchangePMIGeometricalToleranceElem_var>& elements) {
  if (FAILED(Initialize())) return E_FAIL;
  elements = _elements;
  return S_OK;
}

HRESULT KOVEStepXMLPMIGeometricalTolerance::GetAppliedTo(KOVIExchangePMIShapeAspect_var& shapeAspect,
                                                         KOVIExchangePMI_var& pmi) {
  if (FAILED(Initialize())) return E_FAIL;
  shapeAspect = _appliedShapeAspect;
  pmi = _appliedPMI;
  return S_OK;
}

HRESULT KOVEStepXMLPMIGeometricalTolerance::GetAppliedToWithContext(KOVIExchangePMIShapeAspect_var& shapeAspect,
                                                                    KOVIExchangePMI_var& pmi, KOVUnicodeString& name,
                                                                    KOVUnicodeString& description,
                                                                    KOVUnicodeString& identifier,
                                                                    KOVUnicodeString& key) {
  if (FAILED(Initialize())) return E_FAIL;
  shapeAspect = _appliedShapeAspect;
  pmi = _appliedPMI;
  // The two references are already set at this point, so a caller that gets S_FALSE can still use
  // them.
  if (SUCCEEDED(KOVStepXMLPMIRegistry::ResolveItem(_setId, _appliedId, name, description, identifier, key)))
    return S_OK;
  name = description = identifier = key = KOVUnicodeString();
  return S_FALSE;
}
