// The styled-item walk: point, curve and surface styles of the presentation representations into the colour table.
#include "KOVStepStyledItemReader.h"

#include <algorithm>
#include <cmath>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVSdaiRead.h"
#include "KOVStepAttrCurveStyleImp.h"
#include "KOVStepAttrPointStyle.h"
#include "KOVStepColourImported.h"
#include "KOVStepOptions.h"
#include "KOVStepSdaiReaders.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"

namespace {

KOVTrace* Trace() { return GetStepTrace(); }

// For trace messages, where a missing instance shows as 0.
int Id(const DXSdaiAppInstance* instance) { return instance ? static_cast<int>(instance->GetId()) : 0; }

bool HasTypeName(const DXSdaiAppInstance* instance) { return instance && !instance->GetTypeName().empty(); }

const KOVUnicodeString& Continuous() {
  // Built once and returned by reference, as the same default goes into many writes.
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
  if (element->GetTypeName() == "TRIMMED_CURVE") return KOVSdaiRead::Instance(element, "BASIS_CURVE");
  return element;
}

}  // namespace

void KOVStepStyledItemReader::Read() {
  // Stops everything, the draughting models and the unlisted items included, when the model does
  // not know this entity.
  if (!KOVSdaiRead::Knows(_model, "MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION")) return;
  KOVStepOptions* options = KOVStepTools::GetStepOptions();
  // Without an options object instance styling counts as off, and ReadStyledItem then passes over
  // assignments made by context.
  _instanceStyling = options && options->InstanceStyling() != 0;
  std::vector<DXSdaiAppInstance*> representations =
      KOVSdaiRead::Extent(_model, "MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION");
  // Draughting models are walked only when no presentation representation of the first kind
  // exists; the two are never mixed in this walk.
  if (representations.empty()) representations = KOVSdaiRead::Extent(_model, "DRAUGHTING_MODEL");
  Trace()->TraPut(3, "Nombre de MDGPR = %d\n", static_cast<int>(representations.size()));
  for (DXSdaiAppInstance* representation : representations) {
    for (DXSdaiAppInstance* member : KOVSdaiRead::Members(representation, "ITEMS")) {
      if (!member) continue;
      // Exact names are compared, so members of other types, further subtypes of styled items
      // included, are passed over.
      const std::string& type = member->GetTypeName();
      if (type == "STYLED_ITEM" || type == "OVER_RIDING_STYLED_ITEM") ReadStyledItem(member);
    }
  }
  // Must come after the walk, because Writable protects whatever the table holds by then.
  ReadUnlisted();
}

void KOVStepStyledItemReader::ReadUnlisted() {
  // A styled item either kind of representation lists is the walk's to read or to leave.
  std::unordered_set<const DXSdaiAppInstance*> listed;
  // Both kinds are gathered, although Read walks only one of them. An item listed only in a
  // draughting model is thus left alone when the other kind exists.
  for (const char* entity : {"MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION", "DRAUGHTING_MODEL"})
    for (DXSdaiAppInstance* representation : KOVSdaiRead::Extent(_model, entity))
      for (DXSdaiAppInstance* member : KOVSdaiRead::Members(representation, "ITEMS"))
        if (member) listed.insert(member);
  std::vector<DXSdaiAppInstance*> unlisted;
  for (DXSdaiAppInstance* styledItem : KOVSdaiRead::Extent(_model, "STYLED_ITEM")) {
    const std::string& type = styledItem->GetTypeName();
    if ((type == "STYLED_ITEM" || type == "OVER_RIDING_STYLED_ITEM") && !listed.count(styledItem))
      unlisted.push_back(styledItem);
  }
  if (unlisted.empty()) return;
  Trace()->TraPut(2, "<W> %d styled items that no presentation representation lists are read last\n",
                  static_cast<int>(unlisted.size()));
  // The flag makes Writable strict for this loop only; it must be cleared again afterwards so that
  // later writes are not held back.
  _unlisted = true;
  for (DXSdaiAppInstance* styledItem : unlisted) ReadStyledItem(styledItem);
  _unlisted = false;
}

bool KOVStepStyledItemReader::Writable(std::uint32_t id) {
  // During the walk every id may be written. In the unlisted pass an id that this pass has already
  // written stays open, so one item can receive its colour and then its transparency.
  if (!_unlisted || _unlistedWrites.count(id)) return true;
  // What the representations gave an instance stays: unlisted styled items only fill what they left.
  if (_table.GetPropertieImport(static_cast<int>(id), nullptr, nullptr, nullptr, nullptr, nullptr) != 0) return false;
  // Noted before the write happens: that write gives the id an entry in the table, and without
  // this note the next write of the pass would be refused as if the walk had made the entry.
  _unlistedWrites.insert(id);
  return true;
}

void KOVStepStyledItemReader::ReadStyledItem(DXSdaiAppInstance* styledItem) {
  // One set serves the walk and the unlisted pass, so an item named by several representations is
  // applied only at its first place.
  if (!_seen.insert(styledItem).second) {
    Trace()->TraPut(2, "<W> Styled item #%d listed again: skipped\n", Id(styledItem));
    return;
  }
  DXSdaiAppInstance* item = KOVSdaiRead::Instance(styledItem, "ITEM");
  if (!HasTypeName(item)) return;
  // Writes start out aimed at the item itself, and visible. The target is shared by all
  // assignments of this styled item, so a change of id or visibility made by one also holds for
  // those after it.
  Target target{item, static_cast<std::uint32_t>(item->GetId()), 1};
  if (!styledItem->GetAttribute("STYLES").GetAggregate()) return;
  for (DXSdaiAppInstance* member : KOVSdaiRead::Members(styledItem, "STYLES")) {
    if (!member) {
      Trace()->TraPut(2, "<W> Styled item #%d: a style assignment cannot be read: skipped\n", Id(styledItem));
      continue;
    }
    const Assignment& assignment = AssignmentOf(member);
    if (assignment.byContext) {
      // With instance styling off the whole assignment is dropped, its styles as well as its
      // context.
      if (!_instanceStyling) continue;
      // Must run before the writes below, as it may change the id and visibility they use.
      ReadContext(member, styledItem, target);
    }
    for (const Write& write : assignment.writes) Apply(write, target);
  }
}

const KOVStepStyledItemReader::Assignment& KOVStepStyledItemReader::AssignmentOf(DXSdaiAppInstance* instance) {
  // Assignments are parsed once and kept by instance, so those shared by many styled items cost
  // one read. Only facts that do not depend on the item belong in here; the item comes in later,
  // through Apply.
  auto [it, added] = _assignments.try_emplace(instance);
  if (!added) return it->second;
  Assignment& assignment = it->second;
  assignment.byContext = instance->IsKindOf("PRESENTATION_STYLE_BY_CONTEXT");
  for (DXSdaiAppInstance* style : KOVSdaiRead::Members(instance, "STYLES")) {
    if (!HasTypeName(style)) continue;
    // A style that yields nothing gives an empty list, so the assignment's other styles still
    // count. The order of STYLES is kept and is the order in which Apply runs.
    const std::vector<Write>& writes = WritesOf(style);
    assignment.writes.insert(assignment.writes.end(), writes.begin(), writes.end());
  }
  return assignment;
}

const std::vector<KOVStepStyledItemReader::Write>& KOVStepStyledItemReader::WritesOf(DXSdaiAppInstance* style) {
  auto [it, added] = _styles.try_emplace(style);
  if (!added) return it->second;
  // Types other than the two named here are read as surface styles; one without a readable STYLE
  // adds no writes.
  const std::string& type = style->GetTypeName();
  if (type == "POINT_STYLE")
    ReadPointStyle(style, it->second);
  else if (type == "CURVE_STYLE")
    ReadCurveStyle(style, it->second);
  else
    ReadSurfaceStyle(style, it->second);
  return it->second;
}

void KOVStepStyledItemReader::ReadContext(DXSdaiAppInstance* assignment, DXSdaiAppInstance* styledItem,
                                          Target& target) {
  DXSdaiAppInstance* context = nullptr;
  ReadAttrSdaiInstanceOfSdaiInstance(assignment, "STYLE_CONTEXT", context);
  // The id moves only when a definition uses the context representation. If item #40 is styled in
  // a context used by definition #12, the writes go to 12; otherwise they stay on 40.
  if (context)
    if (DXSdaiAppInstance* definition = DefinitionUsing(context))
      target.id = static_cast<std::uint32_t>(definition->GetId());
  // Invisibility is looked up only for assignments by context; other styled items keep visibility
  // 1.
  if (ListedAsInvisible(styledItem)) target.visibility = 0;
}

void KOVStepStyledItemReader::ReadPointStyle(DXSdaiAppInstance* style, std::vector<Write>& writes) {
  DXSdaiAppInstance* colour = KOVSdaiRead::Instance(style, "MARKER_COLOUR");
  if (!HasTypeName(colour)) return;
  // A marker given as an enumeration value is no instance: the style gives nothing.
  DXSdaiAppInstance* marker = KOVSdaiRead::Instance(style, "MARKER");
  if (!marker) return;
  // Only the marker name and the colour come from the style. Line font and width get defaults
  // because Put hands over all fields for every kind of write.
  Write write{Write::Point, {}, true, Continuous(), 0.13, LowerName(marker), 0.0};
  if (ResolveColour(colour, style, write.rgb)) writes.push_back(write);
}

void KOVStepStyledItemReader::ReadCurveStyle(DXSdaiAppInstance* style, std::vector<Write>& writes) {
  DXSdaiAppInstance* colour = KOVSdaiRead::Instance(style, "CURVE_COLOUR");
  if (!HasTypeName(colour)) return;
  DXSdaiAppInstance* font = KOVSdaiRead::Instance(style, "CURVE_FONT");
  if (!font) return;
  double width = 0.13;
  // The default is set again on failure, since a value that was read but is not finite has already
  // replaced it.
  if (!ReadAttrValueDoubleOfSdaiInstance(style, "CURVE_WIDTH", width) || !std::isfinite(width)) width = 0.13;
  Write write{Write::Curve, {}, true, LowerName(font), width, Cross(), 0.0};
  // Unlike points and fills, a curve write is kept even with an unreadable colour: Apply must
  // still move the target of a trimmed curve to its basis.
  write.readable = ResolveColour(colour, style, write.rgb);
  writes.push_back(write);
}

void KOVStepStyledItemReader::ReadSurfaceStyle(DXSdaiAppInstance* style, std::vector<Write>& writes) {
  // Only positive-side and both-sides styles are used.
  std::string side;
  // Only the value NEGATIVE rules a style out; one whose SIDE cannot be read as an enumeration is
  // still used.
  if (style->GetAttribute("SIDE").GetEnum(side) && side == "NEGATIVE") return;
  DXSdaiAppInstance* sideStyle = KOVSdaiRead::Instance(style, "STYLE");
  if (!sideStyle) return;
  for (DXSdaiAppInstance* member : KOVSdaiRead::Members(sideStyle, "STYLES")) {
    if (!HasTypeName(member)) continue;
    const std::string& type = member->GetTypeName();
    if (type == "SURFACE_STYLE_FILL_AREA") {
      DXSdaiAppInstance* fillArea = KOVSdaiRead::Instance(member, "FILL_AREA");
      if (!fillArea) continue;
      for (DXSdaiAppInstance* fillStyle : KOVSdaiRead::Members(fillArea, "FILL_STYLES")) {
        DXSdaiAppInstance* colour = KOVSdaiRead::Instance(fillStyle, "FILL_COLOUR");
        if (!HasTypeName(colour)) continue;
        Write write{Write::Fill, {}, true, Continuous(), 0.13, Cross(), 0.0};
        // Each fill style with a readable colour adds its own write, so one fill area may give
        // several, applied in list order.
        if (ResolveColour(colour, style, write.rgb)) writes.push_back(write);
      }
    } else if (type == "SURFACE_STYLE_RENDERING_WITH_PROPERTIES") {
      for (DXSdaiAppInstance* property : KOVSdaiRead::Members(member, "PROPERTIES")) {
        if (!property || property->GetTypeName() != "SURFACE_STYLE_TRANSPARENT") continue;
        double transparency = 0.0;
        // The finite test matters because clamping a NaN would return NaN and carry it into the
        // table.
        if (!ReadAttrValueDoubleOfSdaiInstance(property, "TRANSPARENCY", transparency) ||
            !std::isfinite(transparency)) {
          Trace()->TraPut(2, "<W> Transparency #%d of style #%d cannot be read: skipped\n", Id(property), Id(style));
          continue;
        }
        // Values outside the range are pulled to its ends, so 1.4 becomes 1.0. Apply uses only the
        // transparency of such a write, hence the empty font and zero width.
        writes.push_back({Write::Transparency, {}, true, {}, 0.0, {}, std::clamp(transparency, 0.0, 1.0)});
      }
    } else {
      Trace()->TraPut(3, "On ne traite pas les : %s\n", type.c_str());
    }
  }
}

void KOVStepStyledItemReader::Apply(const Write& write, Target& target) {
  // The type tests and the loops over parts use the styled item's own item, even when a context
  // has moved target.id to a definition.
  DXSdaiAppInstance* item = target.item;
  const std::string& type = item->GetTypeName();
  switch (write.kind) {
    case Write::Point:
      Put(target.id, write.rgb, target.visibility, write.font, write.width, write.pointType);
      return;
    case Write::Curve: {
      // Edge styles of solids and faces are not taken.
      if (item->IsKindOf("SHELL_BASED_SURFACE_MODEL") || item->IsKindOf("SOLID_MODEL") || item->IsKindOf("FACE") ||
          item->IsKindOf("CONNECTED_FACE_SET"))
        return;
      if (type == "TRIMMED_CURVE") {
        DXSdaiAppInstance* basis = KOVSdaiRead::Instance(item, "BASIS_CURVE");
        if (!basis) return;
        // The target is passed by reference, so later writes of the same styled item, a
        // transparency for example, also go to the basis curve.
        target.id = static_cast<std::uint32_t>(basis->GetId());
      }
      // Stands after the move to the basis curve on purpose: an unreadable colour writes nothing
      // but still leaves the id moved.
      if (!write.readable) return;
      Put(target.id, write.rgb, target.visibility, write.font, write.width, write.pointType);
      // For a set, the colour goes to the set first and then to each element under its own id,
      // with trimmed curves replaced by their basis.
      if (type != "GEOMETRIC_SET" && type != "GEOMETRIC_CURVE_SET") return;
      for (DXSdaiAppInstance* element : KOVSdaiRead::Members(item, "ELEMENTS"))
        if (DXSdaiAppInstance* member = SetMemberTarget(element))
          Put(static_cast<std::uint32_t>(member->GetId()), write.rgb, target.visibility, write.font, write.width,
              write.pointType);
      return;
    }
    case Write::Fill:
      // The model gets the colour first, then each of its shells under its own id, with the same
      // visibility as the target.
      Put(target.id, write.rgb, target.visibility, write.font, write.width, write.pointType);
      if (type == "SHELL_BASED_SURFACE_MODEL")
        for (DXSdaiAppInstance* shell : KOVSdaiRead::Members(item, "SBSM_BOUNDARY"))
          if (shell)
            Put(static_cast<std::uint32_t>(shell->GetId()), write.rgb, target.visibility, write.font, write.width,
                write.pointType);
      return;
    case Write::Transparency:
      // This does not go through Put, so it asks Writable itself, and again for each shell below.
      if (Writable(target.id)) _table.UpdateAlpha(target.id, write.transparency);
      if (type == "SHELL_BASED_SURFACE_MODEL")
        for (DXSdaiAppInstance* shell : KOVSdaiRead::Members(item, "SBSM_BOUNDARY"))
          if (shell && Writable(static_cast<std::uint32_t>(shell->GetId())))
            _table.UpdateAlpha(static_cast<std::uint32_t>(shell->GetId()), write.transparency);
      return;
  }
}

bool KOVStepStyledItemReader::ResolveColour(DXSdaiAppInstance* colour, DXSdaiAppInstance* style, double rgb[3]) {
  // All three components start at 1.0, so rgb holds defined values before either branch fills it.
  rgb[0] = rgb[1] = rgb[2] = 1.0;
  // Any other colour type is resolved by its name, and this branch always answers true.
  if (colour->GetTypeName() != "COLOUR_RGB") {
    KOVUnicodeString name;
    ReadAttrStringOfSdaiInstance(colour, "NAME", name);
    KOVStepColourImported::PredifineToRGB(name.str().c_str(), &rgb[0], &rgb[1], &rgb[2]);
    return true;
  }
  const char* const components[3] = {"RED", "GREEN", "BLUE"};
  for (int k = 0; k < 3; ++k) {
    // One bad component rejects the colour. Components before it are already stored, so callers
    // must not use rgb after a false answer.
    if (!ReadAttrValueDoubleOfSdaiInstance(colour, components[k], rgb[k]) || !std::isfinite(rgb[k])) {
      Trace()->TraPut(2, "<W> Colour #%d of style #%d cannot be read: skipped\n", Id(colour), Id(style));
      return false;
    }
    // Brings each component into range: 1.2 becomes 1.0 and -0.1 becomes 0.0.
    rgb[k] = std::clamp(rgb[k], 0.0, 1.0);
  }
  return true;
}

void KOVStepStyledItemReader::Put(std::uint32_t id, const double rgb[3], int visibility, const KOVUnicodeString& font,
                                    double width, const KOVUnicodeString& pointType) {
  // Every colour write passes here, so in the unlisted pass this one test keeps the walk's results
  // from being replaced.
  if (!Writable(id)) return;
  const int had = _table.SetPropertieImport(id, rgb[0], rgb[1], rgb[2], visibility);
  KOVStepAttrCurveStyleImp* curves = _table.StepAttrCurveStyle();
  // The answer of SetPropertieImport chooses the path: 0 sets line style and point type anew,
  // while any other value only updates the line style and leaves the point type alone.
  if (had == 0) {
    if (curves) curves->SetLineTypeAndWidth(font, width, 0);
    if (KOVStepAttrPointStyle* points = _table.StepAttrPointStyle()) points->SetPointTypeImp(pointType);
    return;
  }
  // The line style to change is found by the value GetPropertieImport answers for this id.
  if (curves)
    curves->UpdateLineTypeAndWidth(_table.GetPropertieImport(static_cast<int>(id), nullptr, nullptr, nullptr, nullptr,
                                                             nullptr),
                                   font, width, 0);
}

DXSdaiAppInstance* KOVStepStyledItemReader::DefinitionUsing(DXSdaiAppInstance* representation) {
  // The map is built on the first call and kept, so a model whose styles use no context never pays
  // for reading these representations.
  if (!_definitionsRead) {
    _definitionsRead = true;
    // In extent order, so that the last shape definition representation of a representation wins.
    for (DXSdaiAppInstance* sdr : KOVSdaiRead::Extent(_model, "SHAPE_DEFINITION_REPRESENTATION")) {
      DXSdaiAppInstance* used = KOVSdaiRead::Instance(sdr, "USED_REPRESENTATION");
      DXSdaiAppInstance* shape = KOVSdaiRead::Instance(sdr, "DEFINITION");
      // A shape definition representation names a property, and that property's own DEFINITION is
      // the instance wanted, hence two steps with the same attribute name.
      DXSdaiAppInstance* definition = KOVSdaiRead::Instance(shape, "DEFINITION");
      if (used && definition) _definitions[used] = definition;
    }
  }
  auto it = _definitions.find(representation);
  // A null answer tells ReadContext to leave the target id as it is.
  return it == _definitions.end() ? nullptr : it->second;
}

bool KOVStepStyledItemReader::ListedAsInvisible(DXSdaiAppInstance* styledItem) {
  // Read on the first question only, like the definitions. The flag rather than the set's size
  // marks it as done, so a model without invisible items is not searched again each time.
  if (!_invisibleRead) {
    _invisibleRead = true;
    for (DXSdaiAppInstance* invisibility : KOVSdaiRead::Extent(_model, "INVISIBILITY"))
      for (DXSdaiAppInstance* member : KOVSdaiRead::Members(invisibility, "INVISIBLE_ITEMS"))
        if (member) _invisible.insert(member);
  }
  return _invisible.count(styledItem) != 0;
}
