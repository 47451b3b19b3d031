// The colour table of a file: a palette shared by the styled instances, one record per instance.
#include "KOVStepColourImported.h"

#include <bit>
#include <string_view>

#include "KOVStepAttrCurveStyleImp.h"
#include "KOVStepAttrPointStyle.h"
#include "KOVStepStyledItemReader.h"

namespace {

// Holds the colour, visibility and transparency of styled instances by id. Equal colours share one
// palette entry, and each record keeps its palette number and the order in which it was made.
// InitTabEntiteAndColor allocates the tables and lets the styled item reader fill them; writing
// does nothing before allocation. DeleteColourImported empties everything at once.
struct NamedColour {
  std::string_view name;
  double red, green, blue;
};
constexpr NamedColour kPredefined[] = {{"red", 1, 0, 0},     {"green", 0, 1, 0},   {"blue", 0, 0, 1},
                                       {"yellow", 1, 1, 0},  {"magenta", 1, 0, 1}, {"cyan", 0, 1, 1},
                                       {"white", 1, 1, 1},   {"black", 0, 0, 0}};

// Equal components must hash alike: -0.0 and 0.0 compare equal.
std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value); }

}  // namespace

size_t KOVStepColourImported::PaletteHash::operator()(const PaletteEntry& e) const {
  std::uint64_t h = Bits(e.red);
  // Multiplying between components makes their order count, so that red 1, 0, 0 and green 0, 1, 0
  // do not simply combine to the same value.
  h = h * 0x9E3779B97F4A7C15ULL ^ Bits(e.green);
  h = h * 0x9E3779B97F4A7C15ULL ^ Bits(e.blue);
  h = h * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(e.visibility);
  return static_cast<size_t>(h ^ (h >> 29));
}

KOVStepColourImported::KOVStepColourImported() = default;

KOVStepColourImported::~KOVStepColourImported() { DeleteColourImported(); }

void KOVStepColourImported::AllocateColourImported() {
  DeleteColourImported();
  _allocated = true;
  // Ready for writing, so that every record made from now on has its style entries.
  _curveStyles = std::make_unique<KOVStepAttrCurveStyleImp>();
  _curveStyles->InitTabCurveStyleImport();
  _pointStyles = std::make_unique<KOVStepAttrPointStyle>();
}

void KOVStepColourImported::DeleteColourImported() {
  _allocated = false;
  std::vector<PaletteEntry>().swap(_palette);
  // The index stores palette numbers, so it must be emptied together with the palette.
  _paletteIndex.clear();
  _order = 0;
  _records.clear();
  _curveStyles.reset();
  _pointStyles.reset();
}

void KOVStepColourImported::InitTabEntiteAndColor(DXSdaiModel* model) {
  AllocateColourImported();
  _curveStyles->InitTabCurveStyleImport();
  _pointStyles->InitTabPointStyleImport();
  KOVStepStyledItemReader(*this, model).Read();
}

// Returns 1 when an existing record was recoloured, and 0 both for a new record and for a table
// that is not allocated.
int KOVStepColourImported::SetPropertieImport(unsigned int id, double red, double green, double blue, int visibility) {
  if (!_allocated) return 0;
  const PaletteEntry entry{red, green, blue, visibility};
  // Palette numbers start at 1. Two visible red instances share number 1, while a hidden red one
  // gets number 2, because visibility is part of the key.
  auto [found, added] = _paletteIndex.try_emplace(entry, static_cast<std::uint32_t>(_palette.size() + 1));
  if (added) _palette.push_back(entry);
  const std::uint32_t palette = found->second;
  auto record = _records.find(id);
  if (record == _records.end()) {
    ++_order;
    _records.emplace(id, Record{palette, static_cast<std::uint32_t>(_order), 0.0});
    return 0;
  }
  // Recolouring keeps the record's order and alpha.
  record->second.palette = palette;
  return 1;
}

// Returns the order of the record, from 1, or 0 for an unknown id. Any output pointer may be null;
// the others then hold white, alpha 0 and visible when there is no record.
int KOVStepColourImported::GetPropertieImport(int id, double* red, double* green, double* blue, double* alpha,
                                              int* visibility) {
  if (red) *red = 1.0;
  if (green) *green = 1.0;
  if (blue) *blue = 1.0;
  if (alpha) *alpha = 0.0;
  if (visibility) *visibility = 1;
  auto it = _records.find(static_cast<std::uint32_t>(id));
  if (it == _records.end()) return 0;
  const Record& record = it->second;
  const PaletteEntry& entry = _palette[record.palette - 1];
  if (red) *red = entry.red;
  if (green) *green = entry.green;
  if (blue) *blue = entry.blue;
  if (visibility) *visibility = entry.visibility;
  if (alpha) *alpha = record.alpha;
  return static_cast<int>(record.order);
}

void KOVStepColourImported::UpdateAlpha(unsigned int id, double alpha) {
  if (!_allocated) return;
  if (!_records.count(id)) {
    // A record made only to carry an alpha gets components of -1, outside the 0 to 1 of the named
    // colours. Default curve and point styles are added with it, so it has style entries too.
    SetPropertieImport(id, -1.0, -1.0, -1.0, 1);
    if (_curveStyles) _curveStyles->SetLineTypeAndWidth(KOVUnicodeString("continuous"), 0.13, 0);
    if (_pointStyles) _pointStyles->SetPointTypeImp(KOVUnicodeString("x"));
  }
  _records.find(id)->second.alpha = alpha;
}

// A null or unknown name leaves the outputs as they were, so the caller must set them beforehand.
// The match is case-sensitive.
void KOVStepColourImported::PredifineToRGB(const char* name, double* red, double* green, double* blue) {
  if (!name) return;
  for (const NamedColour& colour : kPredefined) {
    if (colour.name != name) continue;
    if (red) *red = colour.red;
    if (green) *green = colour.green;
    if (blue) *blue = colour.blue;
    return;
  }
}
