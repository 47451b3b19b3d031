// KOVSTEPToolsUnit: unit factors of representation contexts and values of measures with units.
#pragma once
#include "KOVExport.h"
#include "KOVTypes.h"
#include "KOVUnicodeString.h"

class DXSdaiAppInstance;

class KOV_EXPORT KOVSTEPToolsUnit {
 public:
  // Writes 1.0 to both factors, then the context's plane-angle unit in radians and length unit in
  // millimetres. Answers 1 when the context gives either, 0 otherwise (a null context included).
  static int GetUnitOfContext(DXSdaiAppInstance* context, double& angleFactor, double& lengthFactor);

  // Value of a measure with unit (MEASURE_WITH_UNIT or an item holding one) in the unit system "MKS"
  // (SI base units: 25 mm gives 0.025) or "MILLI" (lengths, areas and volumes in mm, mm2, mm3; other
  // kinds as in "MKS"), and the kind of its unit ("length", "area", "volume", "mass", "angle", ...).
  // A unit without a known factor gives the kind "UNKNOWN" and the value as written, answering S_FALSE;
  // no numeric value or an unknown system answers E_FAIL with the kind "UNKNOWN".
  static HRESULT ReadSdaiMeasureWithUnit(DXSdaiAppInstance* item, const char* unitSystem, double& value,
                                         KOVUnicodeString& kind);

  // Kind of a unit, and its factor to the unit system ("MKS" or "MILLI") written to factor when known;
  // "UNKNOWN" leaves factor untouched.
  static KOVUnicodeString GetFactorConversion(DXSdaiAppInstance* unit, const char* unitSystem, double& factor);

  // True for the unit kinds measures carry; false for "string", "integer", "real", "boolean", "UNKNOWN"
  // and any other text. Exact comparison.
  static bool IsAMagnitude(const KOVUnicodeString& kind);
};
