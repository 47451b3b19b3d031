// The curve-style table: line type and width by style entry, and the curve font names of the presentation resources.
#include "KOVStepAttrCurveStyleImp.h"

#include <array>
#include <string_view>

namespace {

// Keeps a table of line values and widths, reached by 1-based index, and translates curve font
// names into either a line type or a bit pattern. InitTabCurveStyleImport has to run before
// entries are added; until then, and again after FreeTabCurveStyleImport, additions are dropped
// and lookups give the defaults.
struct Font {
  std::string_view name;
  int lineType;
  std::uint16_t pattern;
};
constexpr std::array<Font, 5> kFonts{{{"continuous", 1, 0xFFFF},
                                      {"dotted", 2, 0x3333},
                                      {"dashed", 3, 0x7777},
                                      {"chain", 4, 0x0C3F},
                                      {"chain double dash", 5, 0x5757}}};

// The match is exact, including case. Both translations treat an unknown name as "continuous":
// line type 1, pattern 0xFFFF.
const Font* FindFont(const KOVUnicodeString& fontName) {
  for (const Font& font : kFonts)
    if (fontName.str() == font.name) return &font;
  return nullptr;
}

// The same table field holds either form: "dashed" is stored as 3 when patternForm is 0 and as
// 0x7777 otherwise. A reader of the table must know which form was written.
int LineValue(const KOVUnicodeString& fontName, short patternForm) {
  return patternForm ? KOVStepAttrCurveStyleImp::MappingStrPattern(fontName)
                     : KOVStepAttrCurveStyleImp::LineTypeToInt(fontName);
}

}  // namespace

KOVStepAttrCurveStyleImp::~KOVStepAttrCurveStyleImp() { FreeTabCurveStyleImport(); }

void KOVStepAttrCurveStyleImp::InitTabCurveStyleImport() {
  FreeTabCurveStyleImport();
  _initialised = true;
}

void KOVStepAttrCurveStyleImp::FreeTabCurveStyleImport() {
  // Swapping with an empty vector also gives the memory back, which clear() would not do.
  std::vector<Entry>().swap(_entries);
  _initialised = false;
}

void KOVStepAttrCurveStyleImp::SetLineTypeAndWidth(const KOVUnicodeString& fontName, double width, short patternForm) {
  const int value = LineValue(fontName, patternForm);
  if (_initialised) _entries.push_back({value, width});
}

void KOVStepAttrCurveStyleImp::UpdateLineTypeAndWidth(int index, const KOVUnicodeString& fontName, double width,
                                                      short patternForm) {
  const int value = LineValue(fontName, patternForm);
  // With three entries the indexes 1 to 3 are accepted; anything else changes nothing.
  if (!_initialised || index < 1 || index > GetNbCurveStyles()) return;
  _entries[static_cast<size_t>(index - 1)] = {value, width};
}

void KOVStepAttrCurveStyleImp::GetLineTypeAndWidth(int index, int& lineType, double& width) const {
  if (_initialised && index >= 1 && index <= GetNbCurveStyles()) {
    const Entry& entry = _entries[static_cast<size_t>(index - 1)];
    lineType = entry.lineType;
    width = entry.width;
    return;
  }
  lineType = 1;
  width = 0.13;
}

int KOVStepAttrCurveStyleImp::LineTypeToInt(const KOVUnicodeString& fontName) {
  const Font* font = FindFont(fontName);
  return font ? font->lineType : 1;
}

std::uint16_t KOVStepAttrCurveStyleImp::MappingStrPattern(const KOVUnicodeString& fontName) {
  const Font* font = FindFont(fontName);
  return font ? font->pattern : 0xFFFF;
}
