// The curve-style table: line type and width by style entry.
#include "KOVStepAttrCurveStyleImp.h"

void KOVStepAttrCurveStyleImp::GetLineTypeAndWidth(int entry, int& lineType, double& width) const {
  if (entry >= 1 && entry <= static_cast<int>(_lineTypes.size()) && entry <= static_cast<int>(_widths.size())) {
    lineType = _lineTypes[entry - 1];
    width = _widths[entry - 1];
    return;
  }
  lineType = 1;
  width = 0.13;
}

void KOVStepAttrCurveStyleImp::AddStyle(std::int32_t lineType, double width) {
  _lineTypes.push_back(lineType);
  _widths.push_back(width);
}
