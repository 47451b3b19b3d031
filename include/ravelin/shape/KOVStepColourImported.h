// KOVStepColourImported: per-file table of colours, transparency and visibility of styled entities, with their
// curve and point styles.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "KOVExport.h"

class DXSdaiModel;
class KOVStepAttrCurveStyleImp;
class KOVStepAttrPointStyle;

class KOV_EXPORT KOVStepColourImported {
 public:
  KOVStepColourImported();
  virtual ~KOVStepColourImported();
  KOVStepColourImported(const KOVStepColourImported&) = delete;
  KOVStepColourImported& operator=(const KOVStepColourImported&) = delete;

  // Empties the table, then makes it ready for writing, with new empty style tables.
  void AllocateColourImported();
  // Empties the table: lookups answer the defaults and writes are ignored until the next allocation.
  void DeleteColourImported();
  // Allocates the table and fills it from the styled items of the model's presentation representations.
  void InitTabEntiteAndColor(DXSdaiModel* model);

  // The colour and visibility of an instance; the last write wins, the order stays that of the first.
  // 0 when the record is new or the table is not allocated, 1 when the instance already had one.
  int SetPropertieImport(unsigned int id, double red, double green, double blue, int visibility);
  // Writes white, opaque, visible first; answers the record's order (1 or more) or 0 when the id has none.
  int GetPropertieImport(int id, double* red, double* green, double* blue, double* alpha, int* visibility);
  // The transparency of an instance; an instance without a record gets one with components -1 and the
  // default style entries.
  void UpdateAlpha(unsigned int id, double alpha);
  // The components of a pre-defined colour name; any other name leaves them as they are.
  static void PredifineToRGB(const char* name, double* red, double* green, double* blue);

  KOVStepAttrCurveStyleImp* StepAttrCurveStyle() const { return _curveStyles.get(); }
  KOVStepAttrPointStyle* StepAttrPointStyle() const { return _pointStyles.get(); }
  int GetNbRecords() const { return static_cast<int>(_records.size()); }
  int GetNbPaletteEntries() const { return static_cast<int>(_palette.size()); }

 private:
  struct PaletteEntry {
    double red, green, blue;
    int visibility;
    bool operator==(const PaletteEntry& o) const {
      return red == o.red && green == o.green && blue == o.blue && visibility == o.visibility;
    }
  };
  struct PaletteHash {
    size_t operator()(const PaletteEntry& e) const;
  };
  struct Record {
    std::uint32_t palette;  // 1-based
    std::uint32_t order;
    double alpha;
  };

  bool _allocated = false;
  std::vector<PaletteEntry> _palette;
  // Palette entries by value, so that a write finds its entry without scanning the palette.
  std::unordered_map<PaletteEntry, std::uint32_t, PaletteHash> _paletteIndex;
  std::int32_t _order = 0;
  std::unordered_map<std::uint32_t, Record> _records;
  std::unique_ptr<KOVStepAttrPointStyle> _pointStyles;
  std::unique_ptr<KOVStepAttrCurveStyleImp> _curveStyles;
};
