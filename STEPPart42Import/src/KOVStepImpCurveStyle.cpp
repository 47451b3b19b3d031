// KOVStepImpCurveStyle: line type and width looked up in the curve-style table of the current link.
#include "KOVStepImpCurveStyle.h"

#include "KOVStepAttrCurveStyleImp.h"
#include "KOVStepColourImported.h"
#include "KOVStepSdaiLink.h"

void KOVStepImpCurveStyle::Get(int entry, int& type, double& width) {
  type = 1;
  width = 0.13;
  KOVStepSdaiLink* link = KOVStepSdaiLink::CurrentStepSdaiLink();
  if (!link || !link->StepColourImported()) return;
  if (KOVStepAttrCurveStyleImp* styles = link->StepColourImported()->StepAttrCurveStyle())
    styles->GetLineTypeAndWidth(entry, type, width);
}
