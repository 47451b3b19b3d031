// KOVStepImpCurveStyle: line type and width looked up in the curve-style table of the file being read.
#include "KOVStepImpCurveStyle.h"

#include "KOVStepAttrCurveStyleImp.h"
#include "KOVStepColourImported.h"
#include "KOVStepImpFileManagers.h"

void KOVStepImpCurveStyle::Get(int entry, int& type, double& width) {
  type = 1;
  width = 0.13;
  KOVStepImpFileManagers* managers = KOVStepImpFileManagers::Current();
  if (!managers || !managers->StepColourImported()) return;
  if (KOVStepAttrCurveStyleImp* styles = managers->StepColourImported()->StepAttrCurveStyle())
    styles->GetLineTypeAndWidth(entry, type, width);
}
