// KOVStepImpElement: identity, name, type, colour, layer, visibility, groups and user attributes of an element.
#include "KOVStepImpElement.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVEnvironment.h"
#include "KOVRawColl.h"
#include "KOVSdaiRead.h"
#include "KOVStepColourImported.h"
#include "KOVStepImpFileManagers.h"
#include "KOVStepImpGroups.h"
#include "KOVStepImpGuard.h"
#include "KOVStepImpUDA.h"
#include "KOVStepImpVisibilityMngr.h"
#include "KOVStepImportLayer.h"
#include "KOVStepSdaiReaders.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"

// Answers for an imported element its identity, name, colour, layer, visibility, groups and user
// attributes. The data comes from the element's SDAI instance or from the managers of the current
// import; an element without an instance goes by a synthetic id. Static members are shared by all
// elements: the live count, the id counter, the naming model and the set of annotation geometry.
// SetSdaiModel has to run before unique ids are asked for under either naming option, and the
// annotation set must be filled before elements are asked whether they belong to it.
int KOVStepImpElement::compteur = 0;
// Highest number of elements alive at the same time: the destructor lowers compteur but leaves
// this one.
int KOVStepImpElement::compteurmax = 0;
int KOVStepImpElement::_IdPolyLoop = 10000000;
DXSdaiModel* KOVStepImpElement::_my_model = nullptr;
std::unordered_set<const DXSdaiAppInstance*> KOVStepImpElement::_TabElemCG;
int KOVStepImpElement::_NbrElemCG = 0;
int KOVStepImpElement::_MaxElemCG = 0;

namespace {

// Both options are read once during static initialisation, so changing the environment later in
// the process has no effect.
const bool kGenericNaming = KOVGetEnv("KOVDXSTEPGenericNaming") != nullptr;
const bool kAnnotationGenericNaming = KOVGetEnv("KOVDXSTEPPVNGenericNaming") != nullptr;

// Both lists hold instances of the naming model only: they are emptied whenever that model changes.
std::vector<DXSdaiAppInstance*>& IdentifiedUsages() {
  static std::vector<DXSdaiAppInstance*> usages;
  return usages;
}
std::vector<DXSdaiAppInstance*>& IdentifierAttributes() {
  static std::vector<DXSdaiAppInstance*> attributes;
  return attributes;
}

bool NamesInstance(DXSdaiAppInstance* holder, DXSdaiAppInstance* instance) {
  DXSdaiAggrInstance* items = holder->GetAttribute("IDENTIFIED_ITEM").GetAggregate();
  // IDENTIFIED_ITEM may hold a single instance or an aggregate; without an aggregate it is
  // compared as a single reference.
  if (!items) return KOVSdaiRead::Instance(holder, "IDENTIFIED_ITEM") == instance;
  for (int k = 1; k <= items->GetMemberCount(); ++k)
    if (items->GetInstanceMember(k) == instance) return true;
  return false;
}

// 1 with the NAME when it is other than empty or one blank; a platform error reaches the caller.
int InstanceName(const DXSdaiAppInstance* instance, KOVUnicodeString& name) {
  if (!instance) return 0;
  KOVUnicodeString value;
  if (!ReadAttrStringOfSdaiInstance(instance, "NAME", value)) return 0;
  // name is written before the tests, so a return of 0 may leave a blank in it. GetName then
  // overwrites it with its fallback.
  name = value;
  if (name.str() == " ") return 0;
  return name.IsNull() ? 0 : 1;
}

}  // namespace

KOVStepImpElement::KOVStepImpElement(DXSdaiAppInstance* instance) : _instance(instance) {
  compteurmax = std::max(compteurmax, ++compteur);
  // Every element takes its group names when it is made, sub-elements of shells and loops too.
  KOVListValKOVUnicodeString* names = nullptr;
  if (instance) KOVStepImpGroups::StaticGetGroupsNames(names, instance);
  // The element owns the list from here on; without an instance it holds none.
  _groupNames.reset(names);
}

// Used for elements that have no STEP entity of their own. The first one gets id 10000000, the
// next 10000001, and GetId returns that number in place of an instance id.
KOVStepImpElement::KOVStepImpElement() : _syntheticId(_IdPolyLoop++) {
  compteurmax = std::max(compteurmax, ++compteur);
}

KOVStepImpElement::~KOVStepImpElement() { --compteur; }

HRESULT KOVStepImpElement::GetElementUniqueId(KOVUnicodeString& id) {
  // The adapter's result is what the caller gets in every case; the naming options below replace
  // only the id.
  const HRESULT result = KOVExchangeIdPropertyAdapter::GetElementUniqueId(id);
  if (!_instance) return result;
  if (kGenericNaming) {
    std::vector<DXSdaiAppInstance*>& attributes = IdentifierAttributes();
    // Filled on first use and then shared by all elements until SetSdaiModel empties it. A list
    // that stays empty is looked up again on the next call.
    if (attributes.empty() && _my_model) CreateListWithNameEntity(_my_model, "Z5_UUID_ATTRIBUTE", attributes);
    for (DXSdaiAppInstance* holder : attributes) {
      KOVUnicodeString identifier;
      // The search does not stop at a match, so when several attributes name the instance the last
      // one with a readable identifier wins.
      if (holder && NamesInstance(holder, _instance) && ReadAttrStringOfSdaiInstance(holder, "IDENTIFIER", identifier))
        id = identifier;
    }
    return result;
  }
  // Reached only when generic naming is off, as that branch returns first.
  if (kAnnotationGenericNaming) {
    for (DXSdaiAppInstance* usage : IdentifiedUsages()) {
      if (!usage) continue;
      // A geometric item usage that refers to one single item does not supply an id; the other
      // usages are tested below.
      if (KOVSdaiRead::Instance(usage, "IDENTIFIED_ITEM") && usage->IsKindOf("GEOMETRIC_ITEM_SPECIFIC_USAGE")) continue;
      if (NamesInstance(usage, _instance))
        id = KOVUnicodeString::FromNum(static_cast<int>(usage->GetId()), "%u");
    }
  }
  return result;
}

int KOVStepImpElement::GetInstanceName(KOVUnicodeString& name) const try {
  return InstanceName(_instance, name);
} catch (const KOVError& error) {
  KOVStepCaught(KOVStepGetter::ElementInstanceName, error);
  return 0;
}

HRESULT KOVStepImpElement::GetName(KOVUnicodeString& name) try {
  // A synthetic element reports success and leaves name as the caller passed it.
  if (!_instance) return S_OK;
  if (InstanceName(_instance, name)) return S_OK;
  // Without a usable NAME, the type name and the label, joined by a blank, stand in for it.
  name = KOVUnicodeString(_instance->GetTypeName()) + " " + KOVUnicodeString(_instance->GetLabel());
  return S_OK;
} catch (const KOVError& error) {
  return KOVStepCaught(KOVStepGetter::ElementName, error);
}

int KOVStepImpElement::GetColourLookup() {
  // -1 means that no lookup has been made yet; the colours fetched here are dropped, as only the
  // result is wanted.
  if (_lookup == -1) {
    double red = 1.0, green = 1.0, blue = 1.0, alpha = 0.0;
    Lookup(&red, &green, &blue, &alpha);
  }
  return _lookup;
}

int KOVStepImpElement::Lookup(double* red, double* green, double* blue, double* alpha) {
  int id = 0;
  GetId(id);
  int value = 0;
  KOVStepImpFileManagers* managers = KOVStepImpFileManagers::Current();
  if (managers && managers->StepColourImported()) {
    int visibility = 1;
    value = managers->StepColourImported()->GetPropertieImport(id, red, green, blue, alpha, &visibility);
  }
  // The first result is frozen. Later calls still refresh the colour outputs, but return this
  // stored value.
  if (_lookup == -1) _lookup = value;
  return _lookup;
}

HRESULT KOVStepImpElement::GetColor(double& red, double& green, double& blue) {
  red = green = blue = 1.0;
  double alpha = 0.0;
  return Lookup(&red, &green, &blue, &alpha) != 0 ? S_OK : S_FALSE;
}

HRESULT KOVStepImpElement::GetTransparency(double& transparency) {
  double red = 1.0, green = 1.0, blue = 1.0;
  transparency = 0.0;
  const int frozen = Lookup(&red, &green, &blue, &transparency);
  // The lookup delivers alpha and the caller gets its complement: 0.25 becomes 0.75. When no
  // colour manager exists, alpha keeps its initial 0 and the caller gets 1.
  transparency = 1.0 - transparency;
  return frozen != 0 ? S_OK : S_FALSE;
}

short KOVStepImpElement::IsShow() {
  int id = 0;
  GetId(id);
  return KOVStepImpVisibilityMngr::IsVisible(id) ? 1 : 0;
}

HRESULT KOVStepImpElement::GetType(KOVUnicodeString& type) {
  // The type is appended, not assigned, so the caller must pass an empty string to get the bare
  // type name, as GetUserProperties does.
  if (_instance) type += KOVUnicodeString(_instance->GetTypeName());
  return S_OK;
}

HRESULT KOVStepImpElement::GetType(short&) { return E_NOINTERFACE; }

KOVUnicodeString KOVStepImpElement::GetInfo() try {
  return _instance ? KOVUnicodeString(_instance->GetLabel()) : KOVUnicodeString();
} catch (const KOVError& error) {
  KOVStepCaught(KOVStepGetter::ElementInfo, error);
  return KOVUnicodeString();
}

HRESULT KOVStepImpElement::GetId(int& id) {
  id = _instance ? static_cast<int>(_instance->GetId()) : _syntheticId;
  return S_OK;
}

int KOVStepImpElement::GetLayerValue() {
  KOVStepImpFileManagers* managers = KOVStepImpFileManagers::Current();
  if (!managers || !managers->StepImportLayer()) return 10000;
  return managers->StepImportLayer()->GetEntityLayer(_instance);
}

HRESULT KOVStepImpElement::GetElemTypeValue(int&) { return S_FALSE; }
HRESULT KOVStepImpElement::GetElemWidthValue(double&) { return S_FALSE; }

HRESULT KOVStepImpElement::GetGroupsNames(KOVListValKOVUnicodeString*& names) {
  // The list remains the element's property: the caller must not delete it, and the pointer ends
  // with the element or the next SetGroupsNames.
  names = _groupNames.get();
  return S_OK;
}

void KOVStepImpElement::SetGroupsNames(KOVListValKOVUnicodeString*& names) {
  // Takes ownership and deletes the previous list. The caller's pointer is then cleared so that
  // the list is not released twice.
  _groupNames.reset(names);
  names = nullptr;
}

HRESULT KOVStepImpElement::IsGeometryFromAnnotationSet(unsigned char& flag) {
  flag = _instance && _TabElemCG.count(_instance) ? 1 : 0;
  return S_OK;
}

HRESULT KOVStepImpElement::IsFacetedGeometry(unsigned char& flag) {
  flag = 0;
  if (!_instance) return E_FAIL;
  // The || binds tighter than the conditional, so either the entity type or the _faceted mark is
  // enough for 1.
  flag = _instance->IsKindOf("FACETED_BREP") || _faceted ? 1 : 0;
  return S_OK;
}

HRESULT KOVStepImpElement::IsReferenceGeometry(unsigned char&) { return E_NOTIMPL; }

HRESULT KOVStepImpElement::MustComputeVPOnThisGeometry(unsigned char& flag) {
  // The tests build up with the version: below 1 the flag stays 1, from 1 on annotation geometry
  // gets 0, and from 2 on hidden geometry gets 0 as well. The second test can only lower the flag,
  // never raise it again.
  flag = 1;
  const int version = KOVStepTools::GetSTEPInternalVersion();
  if (version >= 1) {
    unsigned char fromAnnotation = 0;
    IsGeometryFromAnnotationSet(fromAnnotation);
    flag = fromAnnotation ? 0 : 1;
  }
  if (version >= 2) {
    int id = 0;
    GetId(id);
    if (IsShow() == 0 || KOVStepImpVisibilityMngr::IsGSVisible(id) == 0) flag = 0;
  }
  return S_OK;
}

HRESULT KOVStepImpElement::IsMeshGeometry(short&) { return E_NOTIMPL; }
HRESULT KOVStepImpElement::IsNeutralFiberOfComposite(unsigned char&) { return E_NOTIMPL; }
HRESULT KOVStepImpElement::SetNeutralFiberOfComposite(const unsigned char&) { return E_NOTIMPL; }

HRESULT KOVStepImpElement::GetUserProperties(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                                             KOVListValKOVUnicodeString& types, KOVListValKOVUnicodeString&,
                                             KOVListValKOVUnicodeString&) {
  int id = 0;
  GetId(id);
  KOVStepImpFileManagers* managers = KOVStepImpFileManagers::Current();
  if (!managers || !managers->StepImpUDA()) return E_FAIL;
  KOVRawCollint flags;
  // The lists count from 1. With two entries already in types and three appended, the loop pairs
  // types[3] to types[5] with flags[1] to flags[3].
  const int before = types.Size();
  managers->StepImpUDA()->GetUDA(id, names, values, types, flags);
  KOVUnicodeString ownerType;
  GetType(ownerType);
  // Only what this call appended is counted: the caller's lists may hold entries of their own.
  for (int i = 1; before + i <= types.Size() && i <= flags.Size(); ++i)
    managers->StepImpUDA()->StoreUDA_VPcomputed(ownerType, types[before + i], flags[i]);
  return S_OK;
}

HRESULT KOVStepImpElement::GetEdgeColor(double*, double*, double*) { return E_NOTIMPL; }
HRESULT KOVStepImpElement::GetId64(long long*) { return E_NOTIMPL; }
HRESULT KOVStepImpElement::GetBehaviorAttributes(int&, int&, int&) { return E_NOTIMPL; }

void KOVStepImpElement::SetConversionFactors(double angle, double length) {
  _angle = angle;
  _length = length;
}

HRESULT KOVStepImpElement::GetConversionFactors(double* angle, double* length) const {
  // Either pointer may be null when the caller wants just one of the factors.
  if (angle) *angle = _angle;
  if (length) *length = _length;
  return S_OK;
}

void KOVStepImpElement::SetSdaiModel(DXSdaiModel* model) {
  _my_model = model;
  IdentifiedUsages().clear();
  IdentifierAttributes().clear();
  // The usages are collected at once, whereas the identifier attributes wait for the first
  // GetElementUniqueId. A null model leaves both lists empty.
  if (model && kAnnotationGenericNaming)
    CreateListWithNameEntity(model, "ITEM_IDENTIFIED_REPRESENTATION_USAGE", IdentifiedUsages());
}

void KOVStepImpElement::SetGeometryFromAnnotationSet(DXSdaiAppInstance* instance) {
  if (_NbrElemCG == _MaxElemCG) _MaxElemCG = _MaxElemCG == 0 ? 10 : 2 * _MaxElemCG;
  ++_NbrElemCG;
  // A trimmed curve is entered as its basis curve. The set is searched by an element's own
  // instance, so the flag is raised for the element made from the basis curve, not for one made
  // from the trimmed curve.
  if (instance && instance->IsKindOf("TRIMMED_CURVE")) instance = KOVSdaiRead::Instance(instance, "BASIS_CURVE");
  if (instance) _TabElemCG.insert(instance);
}

void KOVStepImpElement::CloseGeometryFromAnnotationSet() {
  // Swapping with a temporary also gives back the table's memory, which clear() need not do.
  std::unordered_set<const DXSdaiAppInstance*>().swap(_TabElemCG);
  _NbrElemCG = 0;
  _MaxElemCG = 0;
}
