// KOVStepAttrCurveStyleImp: per-file table of curve line types and widths, entry n for the colour record of order n.
#pragma once
#include <cstdint>
#include <vector>

#include "KOVExport.h"
#include "KOVUnicodeString.h"

class KOV_EXPORT KOVStepAttrCurveStyleImp {
 public:
  KOVStepAttrCurveStyleImp() = default;
  ~KOVStepAttrCurveStyleImp();
  KOVStepAttrCurveStyleImp(const KOVStepAttrCurveStyleImp&) = delete;
  KOVStepAttrCurveStyleImp& operator=(const KOVStepAttrCurveStyleImp&) = delete;

  // Frees any entries, then makes the table ready for writing.
  void InitTabCurveStyleImport();
  // Frees the entries: writes are ignored until the next InitTabCurveStyleImport.
  void FreeTabCurveStyleImport();
  // Appends one entry; patternForm non-zero stores the dash pattern of the font, else its line-type number.
  void SetLineTypeAndWidth(const KOVUnicodeString& fontName, double width, short patternForm);
  // Replaces entry index (1-based) when it exists; nothing otherwise.
  void UpdateLineTypeAndWidth(int index, const KOVUnicodeString& fontName, double width, short patternForm);
  // Entry index (1-based); line type 1 and width 0.13 when the table has no such entry.
  void GetLineTypeAndWidth(int index, int& lineType, double& width) const;
  int GetNbCurveStyles() const { return static_cast<int>(_entries.size()); }

  // Curve font names, lower case: "continuous" 1, "dotted" 2, "dashed" 3, "chain" 4, "chain double dash" 5;
  // any other text 1.
  static int LineTypeToInt(const KOVUnicodeString& fontName);
  // The same fonts as 16-bit dash patterns; any other text 0xFFFF.
  static std::uint16_t MappingStrPattern(const KOVUnicodeString& fontName);

 private:
  struct Entry {
    int lineType;
    double width;
  };
  bool _initialised = false;
  std::vector<Entry> _entries;
};
