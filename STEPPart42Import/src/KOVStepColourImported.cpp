// The colour table of a file: until styled items are read, every entity answers the defaults.
#include "KOVStepColourImported.h"

#include "KOVStepAttrCurveStyleImp.h"
#include "KOVStepAttrPointStyle.h"

KOVStepColourImported::KOVStepColourImported() = default;

KOVStepColourImported::~KOVStepColourImported() { DeleteColourImported(); }

void KOVStepColourImported::InitTabEntiteAndColor(DXSdaiModel*) {}

void KOVStepColourImported::DeleteColourImported() {
  _red.clear();
  _green.clear();
  _blue.clear();
  _visibility.clear();
  _entities.clear();
  _curveStyles.reset();
  _pointStyles.reset();
}

int KOVStepColourImported::GetPropertieImport(int id, double* red, double* green, double* blue, double* alpha,
                                              int* visibility) {
  if (red) *red = 1.0;
  if (green) *green = 1.0;
  if (blue) *blue = 1.0;
  if (alpha) *alpha = 0.0;
  if (visibility) *visibility = 1;
  auto it = _entities.find(id);
  if (it == _entities.end()) return 0;
  const Entry& entry = it->second;
  if (entry.palette >= 0 && entry.palette < static_cast<int>(_red.size())) {
    if (red) *red = _red[entry.palette];
    if (green) *green = _green[entry.palette];
    if (blue) *blue = _blue[entry.palette];
    if (visibility) *visibility = _visibility[entry.palette];
  }
  if (alpha) *alpha = entry.alpha;
  return entry.order;
}
