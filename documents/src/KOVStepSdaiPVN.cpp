// The Part 21 PMI reader: no annotation is read yet, so every product answers none.
#include "KOVStepSdaiPVN.h"

int KOVStepSdaiPVN::CreateTableAnno(DXSdaiModel*, DXSdaiAppInstance*) {
  _count = 0;
  return _count;
}

HRESULT KOVStepSdaiPVN::BuildFakeGeometricalSetMapping(std::unordered_map<int, KOVBaseUnknown_var>&) {
  return _count > 0 ? S_OK : E_FAIL;
}
