// KOVStepSdaiPVN: the reader's table and its small queries.
#include "KOVStepSdaiPVN.h"

KOVStepSdaiPVN::~KOVStepSdaiPVN() { Model = nullptr; }

KOVStpPVN* KOVStepSdaiPVN::GetAnno(int index) {
  return index >= 0 && index < RecordCount ? &Records[static_cast<size_t>(index)] : nullptr;
}

const KOVStpPVN* KOVStepSdaiPVN::GetAnno(int index) const {
  return index >= 0 && index < RecordCount ? &Records[static_cast<size_t>(index)] : nullptr;
}

int KOVStepSdaiPVN::CreateTableAnno(DXSdaiModel* model, DXSdaiAppInstance*) {
  Model = model;
  Records.clear();
  RecordCount = PmiCount = PlaneCount = FirstGroupIndex = GroupCount = 0;
  return 0;
}

HRESULT KOVStepSdaiPVN::BuildFakeGeometricalSetMapping(std::unordered_map<int, KOVBaseUnknown_var>&) {
  return RecordCount > 0 ? S_OK : E_FAIL;
}
