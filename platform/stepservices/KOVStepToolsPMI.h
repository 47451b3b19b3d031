// KOVStepToolsPMI: tests on annotation items that belong to an annotation placeholder.
#pragma once
#include "KOVExport.h"

class DXSdaiAppInstance;

class KOV_EXPORT KOVStepToolsPMI {
 public:
  // Non-zero when the callout's CONTENTS hold an ANNOTATION_PLACEHOLDER_OCCURRENCE.
  static int IsDraughtingCalloutOfPlaceHolder(const DXSdaiAppInstance* callout);
  // Non-zero when the plane's ELEMENTS hold a placeholder occurrence or a callout of one.
  static int IsAnnotationPlaneOfPlaceHolder(const DXSdaiAppInstance* plane);
};
