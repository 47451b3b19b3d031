// KOVStepSdaiPVN: the PMI type and subtype of a presentation set's name.
#include <algorithm>
#include <cctype>
#include <string>

#include "KOVStepSdaiPVN.h"

namespace {
// Translates the name of a presentation set into a PMI type, a subtype and a numeric code through
// a fixed table. ComputeAnnoType lower-cases the name and scans the rows in order until one is
// equal. The code groups the rows more coarsely than the type does: form, orientation, position
// and run-out rows all share one value.
struct CalloutType {
  const char* name;
  const char* type;
  const char* subType;
  // 1 for dimensions, 2 for datums, 3 for the form, orientation, position and run-out rows, and 0
  // for the non-semantic ones.
  int code;
};

// The recommended callout names, compared whole after lower-casing, first match first.
const CalloutType kCalloutTypes[] = {
    {"datum", "VURN_PVN_Datum", "VURN_PVN_SUBTYPE_DatumSimple", 2},
    {"datum target", "VURN_PVN_Datum", "VURN_PVN_SUBTYPE_DatumTarget", 2},
    {"linear dimension", "VURN_PVN_SizeAndDimension", "VURN_PVN_SUBTYPE_LinearDimension", 1},
    {"radial dimension", "VURN_PVN_SizeAndDimension", "VURN_PVN_SUBTYPE_LinearDimension", 1},
    {"diameter dimension", "VURN_PVN_SizeAndDimension", "VURN_PVN_SUBTYPE_LinearDimension", 1},
    {"curve dimension", "VURN_PVN_SizeAndDimension", "VURN_PVN_SUBTYPE_LinearDimension", 1},
    {"angular dimension", "VURN_PVN_SizeAndDimension", "VURN_PVN_SUBTYPE_AngularDimension", 1},
    {"general dimension", "VURN_PVN_SizeAndDimension", "VURN_PVN_SUBTYPE_BasicDim", 1},
    {"ordinate dimension", "VURN_PVN_SizeAndDimension", "VURN_PVN_SUBTYPE_BasicDim", 1},
    {"straightness", "VURN_PVN_Form", "VURN_PVN_SUBTYPE_Straightness", 3},
    {"flatness", "VURN_PVN_Form", "VURN_PVN_SUBTYPE_Flatness", 3},
    {"circularity", "VURN_PVN_Form", "VURN_PVN_SUBTYPE_Circularity", 3},
    {"cylindricity", "VURN_PVN_Form", "VURN_PVN_SUBTYPE_Cylindricity", 3},
    {"profile of line", "VURN_PVN_Form", "VURN_PVN_SUBTYPE_ProfileOfAnyLine", 3},
    {"profile of surface", "VURN_PVN_Form", "VURN_PVN_SUBTYPE_ProfileOfASurface", 3},
    {"angularity", "VURN_PVN_Orientation", "VURN_PVN_SUBTYPE_Angularity", 3},
    {"perpendicularity", "VURN_PVN_Orientation", "VURN_PVN_SUBTYPE_Perpendicularity", 3},
    {"parallelism", "VURN_PVN_Orientation", "VURN_PVN_SUBTYPE_Parallelism", 3},
    {"position", "VURN_PVN_Position", "VURN_PVN_SUBTYPE_Position", 3},
    {"concentricity", "VURN_PVN_Position", "VURN_PVN_SUBTYPE_Concentricity", 3},
    {"symmetry", "VURN_PVN_Position", "VURN_PVN_SUBTYPE_Symmetry", 3},
    {"total runout", "VURN_PVN_RunOut", "VURN_PVN_SUBTYPE_TotalRunOut", 3},
    {"circular runout", "VURN_PVN_RunOut", "VURN_PVN_SUBTYPE_CircularRunOut", 3},
    {"surface roughness", "VURN_PVN_NonSemantic", "VURN_PVN_SUBTYPE_Roughness", 0},
    {"weld symbol", "VURN_PVN_NonSemantic", "VURN_PVN_SUBTYPE_Weld", 0},
    {"label", "VURN_PVN_NonSemantic", "VURN_PVN_SUBTYPE_Text", 0},
    {"note", "VURN_PVN_NonSemantic", "VURN_PVN_SUBTYPE_FlagNote", 0},
    {"general tolerance", "VURN_PVN_NonSemantic", "VURN_PVN_SUBTYPE_GeometricalTolerance", 0},
    {"general note", "VURN_PVN_NonSemantic", "VURN_PVN_SUBTYPE_Noa", 0},
};
}  // namespace

int KOVStepSdaiPVN::ComputeAnnoType(const KOVUnicodeString& name, KOVUnicodeString& type, KOVUnicodeString& subType) {
  std::string lower = name.str();
  // Only the copy is lower-cased, and the cast to unsigned char keeps tolower defined for bytes
  // above 127.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const CalloutType& row : kCalloutTypes) {
    // "Linear Dimension" becomes "linear dimension" and returns 1 with the linear subtype. Whole
    // comparison keeps "datum target" from matching "datum", but an extra blank also prevents a
    // match.
    if (lower != row.name) continue;
    type = KOVUnicodeString(row.type);
    subType = KOVUnicodeString(row.subType);
    return row.code;
  }
  // An unknown name leaves type and subType as the caller set them. The value -1 must stay
  // distinct from 0, which known non-semantic names return.
  return -1;
}
