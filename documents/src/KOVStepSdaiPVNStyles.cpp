// KOVStepSdaiPVN: colours and line styles of PMI: one per PMI record, one per member of every presented set.
#include <algorithm>
#include <cctype>
#include <string>

#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVStepAttrCurveStyleImp.h"
#include "KOVStepAttrPointStyle.h"
#include "KOVStepColourImported.h"
#include "KOVStepImportServices.h"
#include "KOVStepSdaiLink.h"
#include "KOVStepSdaiPVN.h"
#include "KOVStepSdaiPmiModel.h"

namespace {
// Reads colour, font and width from the styles of annotation occurrences. GetColorAndLineType
// answers for a single instance at once, while InitTabColorForPOLYLINE walks the whole model and
// records one entry per member of the presented sets. Both go through ReadCurveStyles, which lets
// later styles replace earlier ones. The model-wide result is kept in the shared
// KOVStepSdaiPmiModel, so the reading can be skipped on later calls while the entries are still
// applied to the colour table current at that moment.
KOVStepColourImported* CurrentColourTable() {
  KOVStepSdaiLink* link = KOVStepSdaiLink::CurrentStepSdaiLink();
  return link ? link->StepColourImported() : nullptr;
}

// The curve style values of one styled item: every style with a curve font overwrites those before it.
struct CurveStyleValues {
  // These defaults, white, continuous and 0.13 wide, stay in force for whatever a style leaves
  // out.
  double colour[3] = {1, 1, 1};
  KOVUnicodeString font = "continuous";
  double width = 0.13;
  bool found = false;
};

// A COLOUR_RGB with its three components, else a named colour the pre-defined table knows; else unchanged.
void ReadCurveColour(DXSdaiAppInstance* colour, double rgb[3], bool needTable) {
  if (!colour) return;
  // All three components must be set; an incomplete COLOUR_RGB falls through to the lookup by
  // name.
  if (colour->GetTypeName() == "COLOUR_RGB" && colour->IsAttributeSet("RED") && colour->IsAttributeSet("GREEN") &&
      colour->IsAttributeSet("BLUE")) {
    colour->GetAttribute("RED").GetReal(rgb[0]);
    colour->GetAttribute("GREEN").GetReal(rgb[1]);
    colour->GetAttribute("BLUE").GetReal(rgb[2]);
    return;
  }
  KOVUnicodeString name;
  if (!KOVSdaiRead::Text(colour, "NAME", name)) return;
  // The table serves here as a condition alone: the lookup below is static and does not use it.
  if (needTable && !CurrentColourTable()) return;
  KOVStepColourImported::PredifineToRGB(name.c_str(), &rgb[0], &rgb[1], &rgb[2]);
}

void ReadCurveStyles(DXSdaiAppInstance* styled, CurveStyleValues& values, bool needTable) {
  for (DXSdaiAppInstance* assignment : KOVSdaiRead::Members(KOVSdaiRead::Aggregate(styled, "STYLES"))) {
    if (!assignment) continue;
    for (DXSdaiAppInstance* style : KOVSdaiRead::Members(KOVSdaiRead::Aggregate(assignment, "STYLES"))) {
      if (!style) continue;
      DXSdaiAppInstance* font = KOVSdaiRead::Instance(style, "CURVE_FONT");
      // A style without a curve font is skipped whole, including its width and colour.
      if (!font) continue;
      std::string name = KOVSdaiRead::Text(font, "NAME").str();
      // The cast to unsigned char is needed because tolower is undefined for negative char values.
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      values.font = KOVUnicodeString(name);
      values.found = true;
      double width = 0;
      // An unreadable width keeps the one from an earlier style, so the result can combine values
      // of several styles.
      if (style->GetAttribute("CURVE_WIDTH").CrossPrimitive().GetReal(width)) values.width = width;
      ReadCurveColour(KOVSdaiRead::Instance(style, "CURVE_COLOUR"), values.colour, needTable);
    }
  }
}
}  // namespace

void KOVStepSdaiPVN::GetColorAndLineType(DXSdaiAppInstance* instance, double colour[3], std::uint16_t& pattern,
                                         double& width) {
  // The outputs are set before the checks, so a null instance or one without a curve font still
  // yields white, 0.13 and a pattern with all 16 bits set.
  colour[0] = colour[1] = colour[2] = 1;
  width = 0.13;
  pattern = 0xFFFF;
  if (!instance) return;
  CurveStyleValues values;
  ReadCurveStyles(instance, values, true);
  if (!values.found) return;
  std::copy(values.colour, values.colour + 3, colour);
  width = values.width;
  pattern = KOVStepAttrCurveStyleImp::MappingStrPattern(values.font);
}

void KOVStepSdaiPVN::InitTabColorForPOLYLINE(DXSdaiModel* model) {
  if (!model) return;
  static const char* const kStyled[] = {
      "TESSELLATED_ANNOTATION_OCCURRENCE", "ANNOTATION_CURVE_OCCURRENCE",
      "ANNOTATION_OCCURRENCE+CHARACTERIZED_OBJECT+REPRESENTATION_ITEM+STYLED_ITEM",
      "ANNOTATION_CURVE_OCCURRENCE+ANNOTATION_OCCURRENCE+CHARACTERIZED_OBJECT+REPRESENTATION_ITEM+STYLED_ITEM"};
  static const char* const kOverriding[] = {
      "ANNOTATION_OCCURRENCE+OVER_RIDING_STYLED_ITEM+REPRESENTATION_ITEM+STYLED_ITEM",
      "ANNOTATION_CURVE_OCCURRENCE+ANNOTATION_OCCURRENCE+OVER_RIDING_STYLED_ITEM+REPRESENTATION_ITEM+STYLED_ITEM",
      "ANNOTATION_OCCURRENCE+CHARACTERIZED_OBJECT+OVER_RIDING_STYLED_ITEM+REPRESENTATION_ITEM+STYLED_ITEM",
      ("ANNOTATION_OCCURRENCE+OVER_RIDING_STYLED_ITEM+REPRESENTATION_ITEM+STYLED_ITEM+TESSELLATED_ANNOTATION_"
       "OCCURRENCE")};
  struct Pass {
    const char* extent;
    // Overriding items come second, so their writes follow those of the plain styled items in the
    // list.
    const char* const* names;
  } passes[] = {{"STYLED_ITEM", kStyled}, {"OVER_RIDING_STYLED_ITEM", kOverriding}};
  KOVStepSdaiPmiModel& shared = Shared();
  if (!shared.CurveStylesRead()) {
    std::vector<KOVStepSdaiPmiModel::CurveStyleWrite> writes;
    for (const Pass& pass : passes) {
      for (DXSdaiAppInstance* occurrence : KOVSdaiRead::Extent(model, pass.extent)) {
        if (!occurrence) continue;
        const std::string& type = occurrence->GetTypeName();
        // The full type name has to match one of the entries, and the count 4 is fixed for both
        // tables: adding a name to one means changing this bound too.
        if (std::none_of(pass.names, pass.names + 4, [&](const char* name) { return type == name; })) continue;
        CurveStyleValues values;
        if (!KOVSdaiRead::Aggregate(occurrence, "STYLES")) continue;
        // No table is required here, so the stored values do not depend on whether one exists at
        // reading time. Styles without a font still record the defaults.
        ReadCurveStyles(occurrence, values, false);
        DXSdaiAppInstance* set = KOVSdaiRead::Instance(occurrence, "ITEM");
        if (!set || !(set->IsKindOf("GEOMETRIC_CURVE_SET") || set->IsKindOf("TESSELLATED_GEOMETRIC_SET"))) continue;
        DXSdaiAggrInstance* members = KOVSdaiRead::Aggregate(set, "ELEMENTS");
        // The members may be held under either attribute name, so CHILDREN is tried when ELEMENTS
        // is absent.
        if (!members) members = KOVSdaiRead::Aggregate(set, "CHILDREN");
        if (!members) continue;
        for (DXSdaiAppInstance* member : KOVSdaiRead::Members(members)) {
          if (!member) continue;
          writes.push_back({static_cast<unsigned int>(member->GetId()),
                            {values.colour[0], values.colour[1], values.colour[2]},
                            values.font,
                            values.width});
        }
      }
    }
    shared.SetCurveStyles(std::move(writes));
  }
  // Runs on each call with a model, even when the styles were read before, because the current
  // table may have changed.
  shared.ApplyCurveStyles(CurrentColourTable());
}
