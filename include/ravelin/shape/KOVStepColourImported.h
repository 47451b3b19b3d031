// KOVStepColourImported: per-file table of colours, transparency and visibility of styled entities.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

class DXSdaiModel;
class KOVStepAttrCurveStyleImp;
class KOVStepAttrPointStyle;

class KOVStepColourImported {
 public:
  KOVStepColourImported();
  virtual ~KOVStepColourImported();
  KOVStepColourImported(const KOVStepColourImported&) = delete;
  KOVStepColourImported& operator=(const KOVStepColourImported&) = delete;

  void InitTabEntiteAndColor(DXSdaiModel* model);
  void DeleteColourImported();
  // Writes white, opaque, visible first; answers the entry's order value (> 0) or 0 when the id has none.
  int GetPropertieImport(int id, double* red, double* green, double* blue, double* alpha, int* visibility);
  KOVStepAttrCurveStyleImp* StepAttrCurveStyle() const { return _curveStyles.get(); }
  KOVStepAttrPointStyle* StepAttrPointStyle() const { return _pointStyles.get(); }

 private:
  struct Entry {
    int palette;  // 0-based in the palette lists
    double alpha;
    int order;
  };
  std::vector<double> _red, _green, _blue;
  std::vector<int> _visibility;
  std::unordered_map<int, Entry> _entities;
  std::unique_ptr<KOVStepAttrCurveStyleImp> _curveStyles;
  std::unique_ptr<KOVStepAttrPointStyle> _pointStyles;
};
