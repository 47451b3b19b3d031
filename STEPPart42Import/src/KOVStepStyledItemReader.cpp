// The styled-item walk: point, curve and surface styles of the presentation representations into the colour table.
#include "KOVStepStyledItemReader.h"

#include <algorithm>
#include <cmath>

#include "KOVStepAttrCurveStyleImp.h"
#include "KOVStepAttrPointStyle.h"
#include "KOVStepColourImported.h"
#include "KOVStepOptions.h"
#include "KOVStepPresentationModel.h"
#include "KOVStepSdaiReaders.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"

namespace {

KOVTrace* Trace() { return GetStepTrace(); }

int Id(const DXSdaiAppInstance* instance) { return instance ? static_cast<int>(instance->GetId()) : 0; }

bool HasTypeName(const DXSdaiAppInstance* instance) { return instance && !instance->GetTypeName().empty(); }

const KOVUnicodeString& Continuous() {
  static const KOVUnicodeString text("continuous");
  return text;
}

const KOVUnicodeString& Cross() {
  static const KOVUnicodeString text("x");
  return text;
}

KOVUnicodeString LowerName(const DXSdaiAppInstance* instance) {
  KOVUnicodeString name;
  ReadAttrStringOfSdaiInstance(instance, "NAME", name);
  return name.ToLower();
}

// The instance a write goes to for a member of a set: a trimmed curve gives its basis.
DXSdaiAppInstance* SetMemberTarget(DXSdaiAppInstance* element) {
  if (!HasTypeName(element)) return nullptr;
  if (element->GetTypeName() == "TRIMMED_CURVE") return KOVStepInstanceAt(element, "BASIS_CURVE");
  return element;
}

}  // namespace

void KOVStepStyledItemReader::Read() {
  if (!KOVStepSchemaHas(_model, "MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION")) return;
  std::vector<DXSdaiAppInstance*> representations =
      KOVStepInstancesOf(_model, "MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION");
  if (representations.empty()) representations = KOVStepInstancesOf(_model, "DRAUGHTING_MODEL");
  Trace()->TraPut(3, "Nombre de MDGPR = %d\n", static_cast<int>(representations.size()));
  for (DXSdaiAppInstance* representation : representations) {
    for (DXSdaiAppInstance* member : KOVStepMembersOf(representation, "ITEMS")) {
      if (!member) continue;
      const std::string& type = member->GetTypeName();
      if (type == "STYLED_ITEM" || type == "OVER_RIDING_STYLED_ITEM") ReadStyledItem(member);
    }
  }
}

void KOVStepStyledItemReader::ReadStyledItem(DXSdaiAppInstance* styledItem) {
  if (!_seen.insert(styledItem).second) {
    Trace()->TraPut(2, "<W> Styled item #%d listed again: skipped\n", Id(styledItem));
    return;
  }
  DXSdaiAppInstance* item = KOVStepInstanceAt(styledItem, "ITEM");
  if (!HasTypeName(item)) return;
  Target target{item, static_cast<std::uint32_t>(item->GetId()), 1};
  if (!styledItem->GetAttribute("STYLES").GetAggregate()) return;
  for (DXSdaiAppInstance* assignment : KOVStepMembersOf(styledItem, "STYLES")) {
    if (!assignment) {
      Trace()->TraPut(2, "<W> Styled item #%d: a style assignment cannot be read: skipped\n", Id(styledItem));
      continue;
    }
    if (assignment->IsKindOf("PRESENTATION_STYLE_BY_CONTEXT")) {
      KOVStepOptions* options = KOVStepTools::GetStepOptions();
      if (!options || options->InstanceStyling() == 0) continue;
      ReadContext(assignment, styledItem, target);
    }
    if (!assignment->GetAttribute("STYLES").GetAggregate()) continue;
    for (DXSdaiAppInstance* style : KOVStepMembersOf(assignment, "STYLES")) {
      if (!HasTypeName(style)) continue;
      const std::string& type = style->GetTypeName();
      if (type == "POINT_STYLE")
        ReadPointStyle(style, target);
      else if (type == "CURVE_STYLE")
        ReadCurveStyle(style, target);
      else
        ReadSurfaceStyle(style, target);
    }
  }
}

void KOVStepStyledItemReader::ReadContext(DXSdaiAppInstance* assignment, DXSdaiAppInstance* styledItem,
                                          Target& target) {
  DXSdaiAppInstance* context = nullptr;
  ReadAttrSdaiInstanceOfSdaiInstance(assignment, "STYLE_CONTEXT", context);
  if (context)
    if (DXSdaiAppInstance* definition = DefinitionUsing(context)) target.id = static_cast<std::uint32_t>(definition->GetId());
  if (ListedAsInvisible(styledItem)) target.visibility = 0;
}

void KOVStepStyledItemReader::ReadPointStyle(DXSdaiAppInstance* style, Target& target) {
  DXSdaiAppInstance* colour = KOVStepInstanceAt(style, "MARKER_COLOUR");
  if (!HasTypeName(colour)) return;
  // A marker given as an enumeration value is no instance: the style gives nothing.
  DXSdaiAppInstance* marker = style->GetAttribute("MARKER").GetInstance();
  if (!marker) return;
  const KOVUnicodeString pointType = LowerName(marker);
  double rgb[3];
  if (!ResolveColour(colour, style, rgb)) return;
  Write(target.id, rgb, target.visibility, Continuous(), 0.13, pointType);
}

void KOVStepStyledItemReader::ReadCurveStyle(DXSdaiAppInstance* style, Target& target) {
  DXSdaiAppInstance* item = target.item;
  // Edge styles of solids and faces are not taken.
  if (item->IsKindOf("SHELL_BASED_SURFACE_MODEL") || item->IsKindOf("SOLID_MODEL") || item->IsKindOf("FACE") ||
      item->IsKindOf("CONNECTED_FACE_SET"))
    return;
  DXSdaiAppInstance* colour = KOVStepInstanceAt(style, "CURVE_COLOUR");
  if (!HasTypeName(colour)) return;
  DXSdaiAppInstance* font = KOVStepInstanceAt(style, "CURVE_FONT");
  if (!font) return;
  const KOVUnicodeString fontName = LowerName(font);
  double width = 0.13;
  if (!ReadAttrValueDoubleOfSdaiInstance(style, "CURVE_WIDTH", width) || !std::isfinite(width)) width = 0.13;
  if (item->GetTypeName() == "TRIMMED_CURVE") {
    DXSdaiAppInstance* basis = KOVStepInstanceAt(item, "BASIS_CURVE");
    if (!basis) return;
    target.id = static_cast<std::uint32_t>(basis->GetId());
  }
  double rgb[3];
  if (!ResolveColour(colour, style, rgb)) return;
  Write(target.id, rgb, target.visibility, fontName, width, Cross());
  const std::string& type = item->GetTypeName();
  if (type != "GEOMETRIC_SET" && type != "GEOMETRIC_CURVE_SET") return;
  for (DXSdaiAppInstance* element : KOVStepMembersOf(item, "ELEMENTS"))
    if (DXSdaiAppInstance* member = SetMemberTarget(element))
      Write(member->GetId(), rgb, target.visibility, fontName, width, Cross());
}

void KOVStepStyledItemReader::ReadSurfaceStyle(DXSdaiAppInstance* style, Target& target) {
  // Only positive-side and both-sides styles are used.
  std::string side;
  if (style->GetAttribute("SIDE").GetEnum(side) && side == "NEGATIVE") return;
  DXSdaiAppInstance* sideStyle = KOVStepInstanceAt(style, "STYLE");
  if (!sideStyle) return;
  for (DXSdaiAppInstance* member : KOVStepMembersOf(sideStyle, "STYLES")) {
    if (!HasTypeName(member)) continue;
    const std::string& type = member->GetTypeName();
    if (type == "SURFACE_STYLE_FILL_AREA")
      ReadFillArea(member, style, target);
    else if (type == "SURFACE_STYLE_RENDERING_WITH_PROPERTIES")
      ReadRendering(member, style, target);
    else
      Trace()->TraPut(3, "On ne traite pas les : %s\n", type.c_str());
  }
}

void KOVStepStyledItemReader::ReadFillArea(DXSdaiAppInstance* member, DXSdaiAppInstance* style, Target& target) {
  DXSdaiAppInstance* fillArea = KOVStepInstanceAt(member, "FILL_AREA");
  if (!fillArea) return;
  const bool shellModel = target.item->GetTypeName() == "SHELL_BASED_SURFACE_MODEL";
  for (DXSdaiAppInstance* fillStyle : KOVStepMembersOf(fillArea, "FILL_STYLES")) {
    DXSdaiAppInstance* colour = KOVStepInstanceAt(fillStyle, "FILL_COLOUR");
    if (!HasTypeName(colour)) continue;
    double rgb[3];
    if (!ResolveColour(colour, style, rgb)) continue;
    Write(target.id, rgb, target.visibility, Continuous(), 0.13, Cross());
    if (!shellModel) continue;
    for (DXSdaiAppInstance* shell : KOVStepMembersOf(target.item, "SBSM_BOUNDARY"))
      if (shell) Write(shell->GetId(), rgb, target.visibility, Continuous(), 0.13, Cross());
  }
}

void KOVStepStyledItemReader::ReadRendering(DXSdaiAppInstance* member, DXSdaiAppInstance* style, Target& target) {
  const bool shellModel = target.item->GetTypeName() == "SHELL_BASED_SURFACE_MODEL";
  for (DXSdaiAppInstance* property : KOVStepMembersOf(member, "PROPERTIES")) {
    if (!property || property->GetTypeName() != "SURFACE_STYLE_TRANSPARENT") continue;
    double transparency = 0.0;
    if (!ReadAttrValueDoubleOfSdaiInstance(property, "TRANSPARENCY", transparency) || !std::isfinite(transparency)) {
      Trace()->TraPut(2, "<W> Transparency #%d of style #%d cannot be read: skipped\n", Id(property), Id(style));
      continue;
    }
    transparency = std::clamp(transparency, 0.0, 1.0);
    _table.UpdateAlpha(target.id, transparency);
    if (!shellModel) continue;
    for (DXSdaiAppInstance* shell : KOVStepMembersOf(target.item, "SBSM_BOUNDARY"))
      if (shell) _table.UpdateAlpha(shell->GetId(), transparency);
  }
}

bool KOVStepStyledItemReader::ResolveColour(DXSdaiAppInstance* colour, DXSdaiAppInstance* style, double rgb[3]) {
  rgb[0] = rgb[1] = rgb[2] = 1.0;
  if (colour->GetTypeName() != "COLOUR_RGB") {
    KOVUnicodeString name;
    ReadAttrStringOfSdaiInstance(colour, "NAME", name);
    KOVStepColourImported::PredifineToRGB(name.str().c_str(), &rgb[0], &rgb[1], &rgb[2]);
    return true;
  }
  const char* const components[3] = {"RED", "GREEN", "BLUE"};
  for (int k = 0; k < 3; ++k) {
    if (!ReadAttrValueDoubleOfSdaiInstance(colour, components[k], rgb[k]) || !std::isfinite(rgb[k])) {
      Trace()->TraPut(2, "<W> Colour #%d of style #%d cannot be read: skipped\n", Id(colour), Id(style));
      return false;
    }
    rgb[k] = std::clamp(rgb[k], 0.0, 1.0);
  }
  return true;
}

void KOVStepStyledItemReader::Write(std::uint32_t id, const double rgb[3], int visibility, const KOVUnicodeString& font,
                                    double width, const KOVUnicodeString& pointType) {
  const int had = _table.SetPropertieImport(id, rgb[0], rgb[1], rgb[2], visibility);
  KOVStepAttrCurveStyleImp* curves = _table.StepAttrCurveStyle();
  if (had == 0) {
    if (curves) curves->SetLineTypeAndWidth(font, width, 0);
    if (KOVStepAttrPointStyle* points = _table.StepAttrPointStyle()) points->SetPointTypeImp(pointType);
    return;
  }
  if (curves)
    curves->UpdateLineTypeAndWidth(_table.GetPropertieImport(static_cast<int>(id), nullptr, nullptr, nullptr, nullptr,
                                                             nullptr),
                                   font, width, 0);
}

DXSdaiAppInstance* KOVStepStyledItemReader::DefinitionUsing(DXSdaiAppInstance* representation) {
  if (!_definitionsRead) {
    _definitionsRead = true;
    // In extent order, so that the last shape definition representation of a representation wins.
    for (DXSdaiAppInstance* sdr : KOVStepInstancesOf(_model, "SHAPE_DEFINITION_REPRESENTATION")) {
      DXSdaiAppInstance* used = KOVStepInstanceAt(sdr, "USED_REPRESENTATION");
      DXSdaiAppInstance* shape = KOVStepInstanceAt(sdr, "DEFINITION");
      DXSdaiAppInstance* definition = KOVStepInstanceAt(shape, "DEFINITION");
      if (used && definition) _definitions[used] = definition;
    }
  }
  auto it = _definitions.find(representation);
  return it == _definitions.end() ? nullptr : it->second;
}

bool KOVStepStyledItemReader::ListedAsInvisible(DXSdaiAppInstance* styledItem) {
  if (!_invisibleRead) {
    _invisibleRead = true;
    for (DXSdaiAppInstance* invisibility : KOVStepInstancesOf(_model, "INVISIBILITY"))
      for (DXSdaiAppInstance* member : KOVStepMembersOf(invisibility, "INVISIBLE_ITEMS"))
        if (member) _invisible.insert(member);
  }
  return _invisible.count(styledItem) != 0;
}
