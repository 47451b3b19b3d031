// KOVStepAttrPointStyle: the table of point markers met in a file's point styles, as host marker codes.
#pragma once
#include <vector>

#include "KOVExport.h"
#include "KOVUnicodeString.h"

class KOV_EXPORT KOVStepAttrPointStyle {
 public:
  KOVStepAttrPointStyle() = default;
  ~KOVStepAttrPointStyle() = default;

  // Empties the table.
  void InitTabPointStyleImport();
  // Appends one entry for a marker name ("x", "dot", "plus", "asterisk", "ring", "square", "triangle").
  void SetPointTypeImp(const KOVUnicodeString& markerName);
  // Host marker code of the 1-based entry: 1 for "x" and for unknown names, 2..7 for the others above;
  // -1 out of range.
  int GetPointTypeImp(int entry) const;
  int GetNbPointStyles() const { return static_cast<int>(_types.size()); }

 private:
  std::vector<int> _types;
};
