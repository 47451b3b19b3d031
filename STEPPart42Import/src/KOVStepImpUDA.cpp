// The user-defined-attribute reader of a file and the counters of what was delivered.
#include "KOVStepImpUDA.h"

KOVStepImpUDA* KOVStepImpUDA::_CurrentStepImpUDA = nullptr;
DXSdaiAppInstance* KOVStepImpUDA::_CurrentStepPD = nullptr;

KOVStepImpUDA::KOVStepImpUDA() = default;

KOVStepImpUDA::~KOVStepImpUDA() {
  _CurrentStepImpUDA = nullptr;
  _CurrentStepPD = nullptr;
}

void KOVStepImpUDA::InitializeImportUDA(DXSdaiModel*) { _attributes.clear(); }

void KOVStepImpUDA::GetUDA(int ownerId, KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                           KOVListValKOVUnicodeString& types, KOVRawCollint& kinds) const {
  for (const Attribute& attribute : _attributes) {
    if (attribute.ownerId != ownerId) continue;
    names.Append(attribute.name);
    values.Append(attribute.value);
    types.Append(attribute.type);
    kinds.Append(attribute.kind);
  }
}

void KOVStepImpUDA::StoreUDA_VPcomputed(KOVUnicodeString& ownerType, KOVUnicodeString& attributeType, int) {
  if (!_CurrentStepPD) return;
  ++_computed[_CurrentStepPD].counts[{ownerType.str(), attributeType.str()}];
}

KOVStpUDA* KOVStepImpUDA::Get_Current_VP_Computed(DXSdaiAppInstance* productDefinition) {
  auto it = _computed.find(productDefinition);
  return it == _computed.end() ? nullptr : &it->second;
}

void KOVStepImpUDA::Check_VP(DXSdaiModel*, DXSdaiAppInstance*, KOVUnicodeString&) {}
