// KOVStepAttrCurveStyleImp: per-file table of curve line types and widths, by 1-based style entry.
#pragma once
#include <cstdint>
#include <vector>

class KOVStepAttrCurveStyleImp {
 public:
  KOVStepAttrCurveStyleImp() = default;
  virtual ~KOVStepAttrCurveStyleImp() = default;

  // Line type and width of an entry; line type 1 and width 0.13 when the table has no such entry.
  void GetLineTypeAndWidth(int entry, int& lineType, double& width) const;
  void AddStyle(std::int32_t lineType, double width);

 private:
  std::vector<std::int32_t> _lineTypes;
  std::vector<double> _widths;
};
