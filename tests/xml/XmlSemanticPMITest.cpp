// Semantic PMI of AP242 XML files: the annotation set, its dimensions, tolerances, datums and shape aspects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "KOVComponentRegistry.h"
#include "KOVEStepXMLPMI.h"
#include "KOVEStepXMLPMIDatum.h"
#include "KOVEStepXMLPMIShapeAspectExt.h"
#include "KOVExchangeErr.h"
#include "KOVIExchangeAnnotationSetRepresentation.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangePMIDatum.h"
#include "KOVIExchangePMIDatumSystem.h"
#include "KOVIExchangePMIDatumTarget.h"
#include "KOVIExchangePMIDimension.h"
#include "KOVIExchangePMIDimensionalLocation.h"
#include "KOVIExchangePMIDimensionalSize.h"
#include "KOVIExchangePMIGeometricalTolerance.h"
#include "KOVIExchangePMISetter.h"
#include "KOVIExchangePMIText.h"
#include "KOVStepOptions.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepTools.h"
#include "KOVStepXMLAnnotationSetRepresentation.h"
#include "KOVStepXMLNode.h"
#include "KOVStepXMLNodeContainer.h"
#include "KOVStepXMLPMIRegistry.h"
#include "KOVTrace.h"
#include "TestSupport.h"
#include "XmlTreeSupport.h"

namespace fs = std::filesystem;
namespace Registry = KOVStepXMLPMIRegistry;

namespace {

std::string S(const KOVUnicodeString& s) { return s.str(); }

// Numbers go through the stream's default precision of six significant digits, so a source text of
// 25.40 shows as 25.4 and its two decimals survive only in the last field. An empty unit leaves
// two spaces in a row, which is why an unread value appears as "0  0" in the expected texts.
std::string Value(const name2_& v) {
  std::ostringstream out;
  out << v.value << " " << v.unit.str() << " " << v.decimals;
  return out.str();
}

// The separator depends on the output so far, not on the index: an empty text at the front adds
// nothing, so a list holding one empty text looks the same as an empty list.
std::string Join(const std::vector<KOVUnicodeString>& texts) {
  std::string out;
  for (const KOVUnicodeString& t : texts) out += (out.empty() ? "" : ",") + t.str();
  return out;
}

// The name of a shape aspect, or its type when it has none: enough to tell the fixture's elements apart.
std::string Label(const KOVIExchangePMIShapeAspect_var& shapeAspect) {
  // Null is answered before the call because tolerances can apply to something that is not a shape
  // aspect; gt14 relies on this and prints applied=null.
  if (!shapeAspect) return "null";
  KOVExchangePMIShapeAspectDescription d;
  if (FAILED(shapeAspect->GetShapeAspectDescription(d))) return "E_FAIL";
  // The test is for a null name, not an empty one. The fallback to the type is what makes the
  // datum features show as DatumFeature in the expected texts, while the named faces show as hole
  // face and slot face.
  return d.name.IsNull() ? d.type.str() : d.name.str();
}

// The order of the list is kept, so an expected text such as "hole face,slot face" pins the order
// of the aspects as well as their names.
std::string Labels(const std::vector<KOVIExchangePMIShapeAspect_var>& list) {
  std::string out;
  for (const auto& sa : list) out += (out.empty() ? "" : ",") + Label(sa);
  return out;
}

// One line per PMI item, keyed by what names it best in the fixture.
std::string Describe(const KOVIExchangePMI_var& pmi) {
  // One text is built from a series of independent interface tests rather than from the type,
  // because one object can answer several interfaces: gd1 prints a size section and then a value
  // section. Most return codes are dropped, so a failed call shows up as the default its variable
  // was declared with. Any change to spacing or field order here must be repeated in kItems and
  // kVariants.
  std::ostringstream out;
  KOVUnicodeString name, type;
  pmi->GetPMIName(name);
  pmi->GetPMIType(type);
  std::vector<KOVIExchangePMIShapeAspect_var> aspects;
  pmi->GetPMIShapeAspectList(aspects);
  out << "type=" << S(type) << " aspects=" << Labels(aspects);
  // Assigning the item to a variable of another interface asks the object for it, and the variable
  // stays null when the object does not have it. The later sections use the same test.
  if (KOVIExchangePMIDimensionalSize_var size = pmi) {
    KOVUnicodeString sizeType, selection;
    bool angular = false;
    // Only the size type carries a visible failure. When the size cannot be read, the flag and the
    // selection keep their defaults, so the angular item gd3 prints "size=E_FAIL angular=0
    // selection=" although its type still says angular dimension.
    HRESULT hr = size->GetSizeType(sizeType);
    size->IsAngular(angular);
    size->GetAngleSelection(selection);
    out << " size=" << (FAILED(hr) ? "E_FAIL" : S(sizeType)) << " angular=" << angular << " selection=" << S(selection);
  }
  // Values can sit on the item itself, as for sizes, or on the elements of a location. Both are
  // gathered here first so that one loop prints them, which also places the values after the last
  // bracketed location element.
  std::vector<KOVIExchangePMIDimension_var> dimensions;
  if (KOVIExchangePMIDimension_var dimension = pmi) dimensions.push_back(dimension);
  if (KOVIExchangePMIDimensionalLocation_var location = pmi) {
    std::vector<KOVIExchangePMIDimensionalLocationElement_var> elements;
    bool angular = false;
    KOVUnicodeString selection;
    // The code is kept so that a list that could not be read prints E_FAIL and is not mistaken for
    // a location with zero elements.
    HRESULT hr = location->GetElementList(elements);
    location->IsAngular(angular);
    location->GetAngleSelection(selection);
    out << " location=" << (FAILED(hr) ? "E_FAIL" : std::to_string(elements.size())) << " angular=" << angular
        << " selection=" << S(selection);
    for (const auto& element : elements) {
      KOVIExchangePMIShapeAspect_var origin, target;
      KOVUnicodeString locationType;
      bool directed = false;
      element->GetOrigin(origin);
      element->GetTarget(target);
      element->GetLocationType(locationType);
      element->IsDirected(directed);
      // The arrow gives the direction of the measurement from origin to target. For gd2 this
      // yields "[hole face->DatumFeature LinearDistance directed=1]", so swapping the two ends
      // would change the text.
      out << " [" << Label(origin) << "->" << Label(target) << " " << S(locationType) << " directed=" << directed
          << "]";
      if (KOVIExchangePMIDimension_var dimension = element) dimensions.push_back(dimension);
    }
  }
  for (const auto& dimension : dimensions) {
    std::vector<KOVExchangePMIValueDescriptor> values;
    std::vector<KOVExchangePMIToleranceLimits> limits;
    std::vector<KOVExchangePMILimitsAndFits> fits;
    // A failure is noted and the tolerances and fits are still asked for, since they are separate
    // calls. In the exponent variant this leaves "values=E_FAIL" as the end of the line.
    if (FAILED(dimension->GetValueList("", values))) out << " values=E_FAIL";
    dimension->GetToleranceList(limits);
    dimension->GetLimitsAndFitsList(fits);
    for (const auto& v : values)
      out << " value=(" << Value(v.value) << " q=" << Join(v.qualifiers) << " f=" << Join(v.formats) << ")";
    for (const auto& l : limits) out << " limits=(" << Value(l.lower) << "|" << Value(l.upper) << ")";
    for (const auto& f : fits)
      out << " fit=(" << S(f.deviation) << "," << S(f.fittingType) << "," << S(f.grade) << "," << S(f.other) << ")";
  }
  if (KOVIExchangePMIGeometricalTolerance_var tolerance = pmi) {
    KOVUnicodeString note, toleranceType;
    std::vector<KOVIExchangePMIGeometricalToleranceElem_var> elements;
    KOVIExchangePMIShapeAspect_var applied;
    KOVIExchangePMI_var appliedPMI;
    tolerance->GetQualifyingNote(note);
    tolerance->GetToleranceType(toleranceType);
    // Failure and an empty list are told apart here. The tolerance related to itself needs this:
    // it prints elements=E_FAIL while its type and aspects, read by other calls, stay intact.
    HRESULT hr = tolerance->GetToleranceElementList(elements);
    tolerance->GetAppliedTo(applied, appliedPMI);
    out << " tolerance=" << S(toleranceType) << " note=" << S(note) << " applied=" << Label(applied)
        << " elements=" << (FAILED(hr) ? "E_FAIL" : std::to_string(elements.size()));
    for (const auto& element : elements) {
      bool has = false;
      name2_ value;
      element->GetToleranceValue(has, value);
      std::vector<KOVUnicodeString> zones, modifiers;
      // S_FALSE stands for an element without zones and prints none. A failing call takes the
      // other branch and prints the size of the untouched list, so the element that cannot be read
      // in kVariants shows zones=0 instead.
      HRESULT zonesHr = element->GetToleranceZoneList(zones);
      element->GetToleranceModifierList(modifiers);
      out << " [" << Value(value) << " zones=" << (zonesHr == S_FALSE ? "none" : std::to_string(zones.size()));
      for (const auto& zone : zones) {
        KOVUnicodeString form;
        std::vector<KOVUnicodeString> definitions;
        element->GetToleranceZoneFormType(zone, form);
        out << " form=" << S(form);
        // The comparison is with S_OK itself because S_FALSE also counts as success. A zone
        // without projection, like the one of gt1, then prints its form and nothing more, while
        // gt_perp adds "projected=(12.5 millimetre 1 end=slot face)".
        if (element->GetZoneDefinitionList(zone, definitions) == S_OK)
          for (const auto& definition : definitions) {
            KOVIExchangePMIShapeAspect_var end;
            name2_ length;
            element->GetProjectionEnd(definition, end);
            element->GetProjectionLength(definition, length);
            out << " projected=(" << Value(length) << " end=" << Label(end) << ")";
          }
      }
      out << " modifiers=" << Join(modifiers);
      bool hasDisplacement = false, hasFirst = false, hasType = false, hasSecond = false;
      name2_ displacement, first, second;
      KOVUnicodeString areaType;
      // The flag decides whether the field appears at all, so a missing displacement leaves no
      // trace in the text; of the fixture's items only gt_prof has one, on its first element.
      element->GetUnequallyDisposedDisplacement(hasDisplacement, displacement);
      if (hasDisplacement) out << " displacement=" << Value(displacement);
      element->GetAreaUnit(hasFirst, hasType, first, areaType, hasSecond, second);
      // The closing bracket below repeats this condition, and the optional second size is written
      // between the two. For gt_flat the pieces add up to "area=(square 25 millimetre 0 50
      // millimetre 0)".
      if (hasType || hasFirst) out << " area=(" << S(areaType) << " " << Value(first);
      if (hasSecond) out << " " << Value(second);
      if (hasType || hasFirst) out << ")";
      std::vector<KOVIExchangePMIDatumSystem_var> systems;
      // The number of systems is enough here, because a datum system is an item of its own and its
      // content is checked through ds1.
      element->GetDatumSystemList(systems);
      out << " systems=" << systems.size() << "]";
    }
  }
  if (KOVIExchangePMIDatum_var datum = pmi) {
    KOVUnicodeString letter;
    KOVIExchangePMIShapeAspect_var feature;
    std::vector<KOVIExchangePMIDatumTarget_var> targets;
    datum->GetIdentification(letter);
    // A datum without a feature is a normal case, not an error: d3 prints feature=S_FALSE. Any
    // code other than S_OK prints the same text, so a hard failure would not be told apart here.
    HRESULT featureHr = datum->GetDatumFeature(feature);
    // The list is filled even when the call answers E_NOTIMPL: d1 has two targets and the code
    // together. That is why the code is printed beside the size and the targets are walked
    // whatever it was. Code that stops at a failed result would lose them.
    HRESULT targetsHr = datum->GetDatumTargetList(targets);
    out << " datum=" << S(letter) << " feature=" << (featureHr == S_OK ? Label(feature) : "S_FALSE")
        << " targets=" << targets.size() << (targetsHr == E_NOTIMPL ? "(E_NOTIMPL)" : "");
    for (const auto& target : targets) {
      // Both texts are declared inside the loop, so a null target prints a bare colon rather than
      // the kind and id of the target before it.
      KOVUnicodeString kind, id;
      if (target) target->GetTargetType(kind), target->GetTargetId(id);
      out << " " << S(kind) << ":" << S(id);
    }
  }
  if (KOVIExchangePMIDatumSystem_var system = pmi) {
    KOVUnicodeString primary, secondary, tertiary;
    std::vector<KOVUnicodeString> elements;
    system->GetPrimaryCompartment(primary);
    system->GetSecondaryCompartment(secondary);
    system->GetTertiaryCompartment(tertiary);
    system->GetDatumReferenceElementList(elements);
    // Turns the id of a compartment or of one of its elements into the datum's letter followed by
    // its modifiers, each after a slash, as in "A/free_state". An id that leads to no datum gives
    // an empty letter, so an unreadable system still prints "system=;" without a crash.
    auto datumOf = [&](const KOVUnicodeString& id) {
      KOVIExchangePMIDatum_var datum;
      KOVUnicodeString letter;
      system->GetDatum(id, datum);
      if (datum) datum->GetIdentification(letter);
      std::vector<KOVExchangePMIDatumModifier> modifiers;
      system->GetModifierList(id, modifiers);
      std::string text = S(letter);
      for (const auto& m : modifiers) text += "/" + S(m.modifier);
      return text;
    };
    // The primary compartment is resolved as a single datum, the secondary as a common one whose
    // elements are listed one by one, each with a comma behind it. The fixture's ds1 therefore
    // reads "A/free_state;B/distance_variable,C,". The tertiary id is printed raw, which is enough
    // because it is empty in the fixture.
    out << " system=" << datumOf(primary) << ";";
    std::vector<KOVUnicodeString> common;
    system->GetCompartmentElementList(secondary, common);
    for (const auto& id : common) out << datumOf(id) << ",";
    out << " elements=" << elements.size() << " tertiary=" << S(tertiary);
  }
  if (KOVIExchangePMIDatumTarget_var target = pmi) {
    KOVUnicodeString kind, id;
    // Only the type's code is looked at. A target that lacks its id also fails here, which the
    // variant of dt1 shows with target=E_FAIL, so kind and id are read as one unit.
    HRESULT hr = target->GetTargetType(kind);
    target->GetTargetId(id);
    out << " target=" << (FAILED(hr) ? "E_FAIL" : S(kind) + ":" + S(id));
  }
  if (KOVIExchangePMIText_var text = pmi) {
    KOVUnicodeString value;
    // The text may run over several lines; pd1 keeps its line break between DEBURR and ALL EDGES.
    text->GetText(value);
    out << " text=" << S(value);
  }
  return out.str();
}

// Option objects, trace and environment are shared by the whole process, so this fixture brings
// them to a known state before and after a test. A test then calls Write, Open, AnnotationSet and
// usually Items, in that order, since each step needs the result of the one before.
class XmlSemanticPMITest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    // Without this variable a document answers E_FAIL for the annotation set, so it has to be in
    // place before a test asks for one. WithoutTheSwitchNoAnnotationSet takes it away again.
    setenv("KOVDXSTEPXML_AssemblyPMI", "1", 1);
    _dir = MakeTempDir("ravelin-xmlpmi");
  }
  void TearDown() override {
    // The variable is removed and the shared state reset here too, so that suites running later in
    // the same process do not inherit them.
    unsetenv("KOVDXSTEPXML_AssemblyPMI");
    Reset();
    std::error_code ec;
    // An empty path means that no folder was made and there is nothing to remove. The overload
    // with an error code keeps a failed removal from throwing out of TearDown.
    if (!_dir.empty()) fs::remove_all(_dir, ec);
  }
  // Static because it touches nothing of the test object: what it clears belongs to the process.
  // The trace is included since tests look for lines in it, and a line left by an earlier test
  // would count as a match.
  static void Reset() {
    KOVStepOptionsFromVURN::DeleteInstance();
    KOVStepOptions::DeleteCurrentOptions();
    KOVStepTools::InitFlags(0);
    KOVResetExchangeErr();
    GetStepTrace()->Clear();
  }
  static std::string Fixture() {
    // Binary mode keeps the bytes as they are, which matters because several edits search for text
    // that spans a line break. If the file cannot be opened the result is an empty string, and the
    // first edit then reports its text as not found.
    std::ifstream in(fs::path(RAVELIN_FIXTURES) / "xml" / "pmi" / "pmi_semantic.stpx", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The fixture with each edit applied (a text replaced by another), written to the test's folder.
  fs::path Write(const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    std::string text = Fixture();
    for (const auto& [from, to] : edits) {
      // Just the first occurrence is replaced. A search text must therefore be long enough to hit
      // the intended element first, which is why some edits include the neighbouring lines or the
      // closing tag.
      const size_t at = text.find(from);
      // A check that goes on after failure is used because the ASSERT macros need a function
      // returning void. The guard below then avoids replacing at an invalid position.
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    const fs::path path = _dir / "pmi_semantic.stpx";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the path is handed to a reader.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static KOVIExchangeInputDocument_var Open(const fs::path& path) {
    KOVIExchangeInputDocument_var document;
    // As in Write, the checks cannot end the function because it returns a value.
    EXPECT_EQ(KOVInstantiateComponent("stpimpxml", KOVIExchangeInputDocument::ClassIID(), document.Out()), S_OK);
    EXPECT_TRUE(SUCCEEDED(document->Initialize(path.string())));
    return document;
  }
  static KOVIExchangeAnnotationSetRepresentation_var AnnotationSet(const KOVIExchangeInputDocument_var& document) {
    KOVIExchangeRepresentation_var rep;
    // The return code is dropped and the caller decides: it has to test the returned set before
    // using it, as the tests do with ASSERT_TRUE.
    document->GetRepresentation("AnnotationSetRepresentation", rep);
    return KOVIExchangeAnnotationSetRepresentation_var(rep);
  }
  // The uid of the node an object reads.
  static std::string Uid(KOVBaseUnknown* object) {
    KOVIExchangePMISetter_var setter;
    // The conditions run from left to right and stop at the first that holds, so the setter is not
    // touched unless the query filled it. A null object, one without the setter interface and one
    // without a node all answer a question mark.
    if (!object || FAILED(object->QueryInterface(KOVIExchangePMISetter::ClassIID(), setter.Out())) || !setter ||
        !setter->GetNode())
      return "?";
    return S(setter->GetNode()->uid);
  }
  // Each PMI item of the set by the uid of its node, with its description.
  static std::map<std::string, std::string> Items(const KOVIExchangeAnnotationSetRepresentation_var& set) {
    // The map sorts by uid, so the result does not depend on the order in which the set lists its
    // items. Two items with one uid would collapse into the later one, and items without a node
    // share the key "?".
    std::map<std::string, std::string> items;
    std::vector<KOVIExchangePMI_var> list;
    // The class id acts as a filter. The general PMI interface brings in the items of all kinds
    // checked here, while other tests pass a narrower one to get just sizes or tolerances.
    set->GetPMIList(list, KOVIExchangePMI::ClassIID());
    for (const auto& pmi : list) items[Uid(pmi.get())] = Describe(pmi);
    return items;
  }

  fs::path _dir;
};

// A uid of the fixture and the full text Describe must give for it. The rows are sorted by uid,
// and kVariants takes row 10 (gd5) and the last row (pd1) by position, so adding or moving rows
// means checking those two references.
struct ItemCase {
  const char* uid;
  const char* expected;
};

// What each PMI item of the fixture answers: every dimension kind, the fifteen tolerance characteristics, datums with
// targets, a datum system with a single and a common compartment, and a semantic text.
const ItemCase kItems[] = {
    {"d1",
     "type=datum aspects=DatumFeature datum=A feature=DatumFeature targets=2(E_NOTIMPL) TargetPoint:A1 "
     "TargetCircle:A2"},
    {"d2", "type=datum aspects=DatumFeature datum=B feature=DatumFeature targets=0(E_NOTIMPL)"},
    {"d3", "type=datum aspects= datum=C feature=S_FALSE targets=0(E_NOTIMPL)"},
    {"ds1", "type=datum system aspects= system=A/free_state;B/distance_variable,C, elements=2 tertiary="},
    {"dt1", "type=datum target aspects= target=TargetPoint:A1"},
    {"dt2", "type=datum target aspects= target=TargetCircle:A2"},
    {"gd1",
     "type=diameter dimension aspects=hole face size=DiameterSize angular=0 selection= "
     "value=(25.4 millimetre 2 q=TheoreticalExact,Auxiliary f=NR2 2.2)"},
    {"gd2",
     "type=linear dimension aspects=hole face,DatumFeature location=1 angular=0 selection= "
     "[hole face->DatumFeature LinearDistance directed=1] value=(40 millimetre 1 q= f=) "
     "value=(254 millimetre 0 q= f=) limits=(-0.1 millimetre 1|0.1 millimetre 1) fit=(H,hole,7,)"},
    {"gd3",
     "type=angular dimension aspects=slot face size=AngularSize angular=1 selection=small "
     "value=(30 degree 0 q= f=)"},
    {"gd4",
     "type=angular dimension aspects=hole face,slot face location=1 angular=1 selection=large "
     "[hole face->slot face AngularLocation directed=0] value=(120.5 degree 1 q= f=)"},
    {"gd5",
     "type=radial dimension aspects=slot face size=RadialSize angular=0 selection= "
     "value=(6.35 millimetre 2 q= f=)"},
    {"gt1",
     "type=Position aspects=hole face tolerance=PositionTolerance note=2X applied=hole face elements=1 "
     "[0.1016 millimetre 3 zones=1 form=within_a_cylinder modifiers=maximum_material_requirement,free_state "
     "systems=1]"},
    {"gt11",
     "type=Profile of a Line aspects=slot face tolerance=LineProfileTolerance note= applied=slot face "
     "elements=1 [0.1 millimetre 2 zones=none modifiers= systems=0]"},
    {"gt13",
     "type=Straightness aspects=slot face tolerance=StraightnessTolerance note= applied=slot face "
     "elements=1 [0.12 millimetre 2 zones=none modifiers= systems=0]"},
    {"gt14",
     "type=Symmetry aspects= tolerance=SymmetryTolerance note= applied=null elements=1 "
     "[0.13 millimetre 2 zones=none modifiers= systems=1]"},
    {"gt15",
     "type=Total Runout aspects=slot face tolerance=TotalRunoutTolerance note= applied=slot face "
     "elements=1 [0.14 millimetre 2 zones=none modifiers= systems=1]"},
    {"gt2",
     "type=Angularity aspects=slot face tolerance=AngularityTolerance note= applied=slot face elements=1 "
     "[0.1 millimetre 1 zones=none modifiers= systems=1]"},
    {"gt3",
     "type=Circular Runout aspects=slot face tolerance=CircularRunoutTolerance note= applied=slot face "
     "elements=1 [0.2 millimetre 1 zones=none modifiers= systems=1]"},
    {"gt4",
     "type=Circularity/Roundness aspects=slot face tolerance=RoundnessTolerance note= applied=slot face "
     "elements=1 [0.3 millimetre 1 zones=none modifiers= systems=0]"},
    {"gt5",
     "type=Coaxiality aspects=slot face tolerance=CoaxialityTolerance note= applied=slot face elements=1 "
     "[0.4 millimetre 1 zones=none modifiers= systems=1]"},
    {"gt6",
     "type=Concentricity aspects=slot face tolerance=ConcentricityTolerance note= applied=slot face "
     "elements=1 [0.5 millimetre 1 zones=none modifiers= systems=1]"},
    {"gt7",
     "type=Cylindricity aspects=slot face tolerance=CylindricityTolerance note= applied=slot face "
     "elements=1 [0.6 millimetre 1 zones=none modifiers= systems=0]"},
    {"gt9",
     "type=Parallelism aspects=slot face tolerance=ParallelismTolerance note= applied=slot face elements=1 "
     "[0.8 millimetre 1 zones=none modifiers= systems=1]"},
    {"gt_flat",
     "type=Flatness aspects=slot face tolerance=FlatnessTolerance note= applied=slot face elements=1 "
     "[0.02 millimetre 2 zones=none modifiers= area=(square 25 millimetre 0 50 millimetre 0) systems=0]"},
    {"gt_perp",
     "type=Perpendicularity aspects=slot face tolerance=PerpendicularityTolerance note= applied=slot face "
     "elements=1 [0.05 millimetre 2 zones=1 form=within_a_cylinder projected=(12.5 millimetre 1 end=slot face) "
     "modifiers= systems=1]"},
    {"gt_prof",
     "type=Profile of a Surface aspects=BetweenShapeElement tolerance=SurfaceProfileTolerance note= "
     "applied=BetweenShapeElement elements=2 [0.3 millimetre 1 zones=none modifiers= "
     "displacement=0.1 millimetre 1 systems=0] [0.02 millimetre 2 zones=none modifiers= "
     "area=(square 25 millimetre 0 50 millimetre 0) systems=0]"},
    {"pd1", "type= aspects=hole face text=DEBURR\nALL EDGES"},
};

TEST_F(XmlSemanticPMITest, FixtureItemsAnswerTheirData) {
  KOVIExchangeInputDocument_var document = Open(Write());
  KOVIExchangeAnnotationSetRepresentation_var set = AnnotationSet(document);
  ASSERT_TRUE(set);
  std::map<std::string, std::string> items = Items(set);
  // The count has to be compared before the loop: the index operator below inserts an empty entry
  // for a uid that is missing, which would change the size. Together the two checks catch both
  // missing and unexpected items.
  EXPECT_EQ(items.size(), std::size(kItems));
  for (const ItemCase& c : kItems) EXPECT_EQ(items[c.uid], c.expected) << c.uid;
  // The representation list keeps the factory's order.
  KOVIExchangeRepresentation_var rep;
  // The annotation set is an addition: with it present, the product structure must still be
  // available from the same document.
  EXPECT_EQ(document->GetRepresentation("ProductStructureRepresentation", rep), S_OK);
  KOVUnicodeString type;
  KOVIExchangeRepresentation_var(set)->GetRepresentationType(type);
  EXPECT_EQ(type.str(), "AnnotationSetRepresentation");
}

TEST_F(XmlSemanticPMITest, ShapeAspectsAnswerTheirKindGeometryAndContext) {
  KOVIExchangeInputDocument_var document = Open(Write());
  KOVIExchangeAnnotationSetRepresentation_var set = AnnotationSet(document);
  ASSERT_TRUE(set);
  std::vector<KOVIExchangePMIShapeAspect_var> features;
  std::vector<KOVIExchangePMIDerivedShapeAspect_var> derived;
  set->GetFeatureShapeAspectList(features);
  set->GetDerivedShapeAspectList(derived);
  std::vector<std::string> featureUids;
  for (const auto& f : features) featureUids.push_back(Uid(f.get()));
  // Vectors are compared here, so the order of the features counts, unlike the derived ones below,
  // which are collected in a map.
  EXPECT_EQ(featureUids, (std::vector<std::string>{"se2", "se4"}));

  // Each derived kind, whether it is composite and what it is made of.
  std::map<std::string, std::string> kinds;
  for (const auto& d : derived) {
    // A derived aspect offers its component list, but the description and the composite flag are
    // asked through the general shape aspect interface of the same object.
    KOVIExchangePMIShapeAspect_var sa(d);
    KOVExchangePMIShapeAspectDescription description;
    bool composite = false;
    std::vector<KOVIExchangePMIShapeAspect_var> components;
    sa->GetShapeAspectDescription(description);
    sa->IsComposite(composite);
    // S_OK is required for all derived aspects, including kinds such as Apex that have no
    // components; an empty list is a valid answer and not a failure.
    EXPECT_EQ(d->GetComponentList(components), S_OK);
    // Flag and names go into one text, so a kind that has components without being marked
    // composite, or the reverse, would show. The key is the type, so the fixture can usefully hold
    // one element of a kind: a second would overwrite the first.
    kinds[S(description.type)] = std::string(composite ? "composite " : "") + Labels(components);
  }
  const std::map<std::string, std::string> expectedKinds = {
      {"Apex", ""},
      {"CentreOfSymmetry", ""},
      {"Extension", ""},
      {"GeometricAlignment", ""},
      {"GeometricContact", ""},
      {"GeometricIntersection", ""},
      {"ParallelOffset", ""},
      {"PerpendicularTo", ""},
      {"Tangent", ""},
      {"CompositeGroupShapeElement", "composite hole face,slot face"},
      {"CompositeUnitShapeElement", "composite hole face,slot face"},
      {"AllAroundShapeElementAlongCollectionPlane", "composite hole face,slot face"},
      {"AllAroundShapeElement", "composite hole face,slot face"},
      {"ContinuousShapeElement", ""},
      {"CompositeShapeElement", ""},
      {"BetweenShapeElement", "composite hole face,DatumFeature"}};
  EXPECT_EQ(kinds, expectedKinds);

  // A datum feature, and the plain element it is reached from.
  KOVExchangePMIShapeAspectDescription description;
  // Both flags start at the opposite of what is expected, so a call that leaves its output
  // untouched fails the test.
  bool datumFeature = false, composite = true;
  ASSERT_EQ(features[0]->GetShapeAspectDescription(description), S_OK);
  features[0]->IsDatumFeature(datumFeature);
  features[0]->IsComposite(composite);
  EXPECT_EQ(description.kind, 1);
  EXPECT_TRUE(datumFeature);
  EXPECT_FALSE(composite);
  KOVUnicodeString name, text, identifier, key;
  ASSERT_EQ(features[0]->GetShapeAspectContext(name, text, identifier, key), S_OK);
  EXPECT_EQ(S(name) + "|" + S(text) + "|" + S(identifier), "Bracket|bracket part|P-1");
  // The key is the 32-bit hash of the part's identifier, P-1, written as a decimal number. It does
  // not depend on the name or the description.
  EXPECT_EQ(S(key), std::to_string(KOVDXUnicodeString("P-1").GetHash32()));

  // The hole face: its geometry in a document, by item name and by external reference.
  std::vector<KOVIExchangePMI_var> list;
  // The narrower class id leaves the three sizes of the fixture: gd1, gd3 and gd5. Locations such
  // as gd2 are dimensions too but do not answer this interface.
  set->GetPMIList(list, KOVIExchangePMIDimensionalSize::ClassIID());
  ASSERT_EQ(list.size(), 3u);
  KOVIExchangePMI_var diameter;
  for (const auto& pmi : list)
    if (Uid(pmi.get()) == "gd1") diameter = pmi;
  ASSERT_TRUE(diameter);
  std::vector<KOVIExchangePMIShapeAspect_var> aspects;
  diameter->GetPMIShapeAspectList(aspects);
  // This one must stop the test, because the next step takes the first element.
  ASSERT_EQ(aspects.size(), 1u);
  std::vector<KOVExchangePMIRepresentedGeometry> geometry;
  ASSERT_EQ(aspects[0]->GetRepresentedGeometryList(geometry), S_OK);
  std::vector<std::string> references;
  for (const auto& g : geometry) references.push_back(S(g.reference) + "@" + S(g.document));
  // One face has two geometry references, one naming its document by file name and one by an id.
  // Both have to be listed, in the order given.
  EXPECT_EQ(references, (std::vector<std::string>{"hole@bracket.stp", "17@df1"}));
  // A dimension's node states no part: its context does not resolve.
  EXPECT_EQ(diameter->GetPMIContext(name, text, identifier, key), E_FAIL);

  // The slot face is related to the hole face.
  std::vector<KOVIExchangePMI_var> tolerances;
  set->GetPMIList(tolerances, KOVIExchangePMIGeometricalTolerance::ClassIID());
  // One for each of the characteristics in kItems, from gt1 to gt_prof; the numbering of the uids
  // has gaps, so it does not give the count.
  EXPECT_EQ(tolerances.size(), 15u);
  for (const auto& pmi : tolerances) {
    if (Uid(pmi.get()) == "gt14") {
      // Applied to the part view: its context is the part.
      KOVIExchangePMIShapeAspect_var applied;
      KOVIExchangePMI_var appliedPMI;
      // S_OK comes back with a null shape aspect here: the result speaks for the context that was
      // found, so a caller has to test the aspect separately.
      EXPECT_EQ(KOVIExchangePMIGeometricalTolerance_var(pmi)->GetAppliedToWithContext(applied, appliedPMI, name, text,
                                                                                      identifier, key),
                S_OK);
      EXPECT_EQ(S(name), "Bracket");
      EXPECT_FALSE(applied);
    }
    if (Uid(pmi.get()) != "gt_perp") continue;
    KOVIExchangePMIGeometricalTolerance_var tolerance(pmi);
    KOVIExchangePMIShapeAspect_var applied;
    KOVIExchangePMI_var appliedPMI;
    // A shape element names no part: the texts are emptied.
    name = "stale";
    // S_FALSE is still a success: the shape aspect is filled in and is used just below to reach
    // its related aspects. What is missing is the part context.
    EXPECT_EQ(tolerance->GetAppliedToWithContext(applied, appliedPMI, name, text, identifier, key), S_FALSE);
    EXPECT_EQ(S(name), "");
    std::vector<KOVIExchangePMIShapeAspect_var> related;
    applied->GetRelatedShapeAspectList(related);
    EXPECT_EQ(Labels(related), "hole face");
  }
}

// One edit of the fixture and what it does to the set and to one item.
struct VariantCase {
  // Shown by SCOPED_TRACE when a check of this case fails, so it has to identify the case alone.
  const char* what;
  std::vector<std::pair<std::string, std::string>> edits;
  // S_FALSE means that something was skipped while the rest was read. A fault inside one item
  // leaves this at S_OK and shows up in that item's description instead.
  HRESULT init;          // of a fresh representation over the file's lists
  const char* uid;       // the item looked at
  const char* expected;  // its description
  const char* trace;     // a trace line fragment expected, or null
};

// The rows show two levels of damage. A part without views or a datum feature without a datum is
// skipped when the set is built, giving S_FALSE and a warning in the trace. Everything else is
// found when an item is asked, and stays within that item: the projection variant makes gt_perp
// print "0  0" with no zones or systems, yet its type and note remain. Rows expecting the
// unchanged kItems text prove that the edit has no side effect on that item.
const VariantCase kVariants[] = {
    {"a part without views is skipped, the rest kept",
     {{"  <PropertyDefinition uid=\"pd1\">",
       "  <Part uid=\"p9\"><Id id=\"DOC-ONLY\"/></Part>\n  <PropertyDefinition uid=\"pd1\">"}},
     S_FALSE,
     "gd5",
     kItems[10].expected,
     "<W> KOVStepXMLAnnotationSetRepresentation: part p9 skipped"},
    {"a tolerance related to itself ends in failure",
     {{"<DatumSystem uidRef=\"ds1\"/>\n  </GeometricTolerance>",
       "<DatumSystem uidRef=\"ds1\"/>\n   <GeometricToleranceRelationship><Related "
       "uidRef=\"gt1\"/></GeometricToleranceRelationship>\n"
       "  </GeometricTolerance>"}},
     S_OK,
     "gt1",
     "type=Position aspects=hole face tolerance= note= applied=null elements=E_FAIL",
     nullptr},
    {"a value in exponent form fails the dimension's values",
     {{"<ValueComponent>25.40</ValueComponent>", "<ValueComponent>1.5e-3</ValueComponent>"}},
     S_OK,
     "gd1",
     "type=diameter dimension aspects=hole face size=DiameterSize angular=0 selection= values=E_FAIL",
     nullptr},
    {"an angular size without its angle selection cannot be read",
     {{"   <AngleSelection>small</AngleSelection>\n", ""}},
     S_OK,
     "gd3",
     "type=angular dimension aspects=slot face size=E_FAIL angular=0 selection= value=(30 degree 0 q= f=)",
     nullptr},
    {"a datum system of four compartments cannot be read",
     {{"        </Constituents>",
       "<DatumReferenceCompartment uid=\"drc3\"><Base uidRef=\"d3\"/></DatumReferenceCompartment>"
       "<DatumReferenceCompartment uid=\"drc4\"><Base uidRef=\"d2\"/></DatumReferenceCompartment></Constituents>"}},
     S_OK,
     "ds1",
     "type=datum system aspects= system=; elements=0 tertiary=",
     nullptr},
    {"a datum target without its id cannot be read",
     {{"<TargetId><IdentifierString>A1</IdentifierString></TargetId>", ""}},
     S_OK,
     "dt1",
     "type=datum target aspects= target=E_FAIL",
     nullptr},
    {"a zone definition that is not a projection fails the element, which is not read again",
     {{"xsi:type=\"n0:ProjectedZoneDefinition\"", "xsi:type=\"n0:NonUniformZoneDefinition\""}},
     S_OK,
     "gt_perp",
     "type=Perpendicularity aspects=slot face tolerance=PerpendicularityTolerance note= applied=slot face elements=1 "
     "[0  0 zones=0 modifiers= systems=0]",
     nullptr},
    {"a datum feature naming no datum is skipped",
     {{"<ShapeElement uid=\"se4\" xsi:type=\"n0:DatumFeature\"><OfDatum uidRef=\"d2\"/></ShapeElement>",
       "<ShapeElement uid=\"se4\" xsi:type=\"n0:DatumFeature\"/>"}},
     S_FALSE,
     "d2",
     "type=datum aspects= datum=B feature=S_FALSE targets=0(E_NOTIMPL)",
     "<W> KOVStepXMLAnnotationSetRepresentation: shape element se4 skipped"},
    {"a part referenced again is read once",
     {{"  <PropertyDefinition uid=\"pd1\">",
       "  <PartRelationship uid=\"rr\" xsi:type=\"n0:PartRelationship\"><Related uidRef=\"p1\"/></PartRelationship>\n"
       "  <PropertyDefinition uid=\"pd1\">"}},
     S_OK,
     "pd1",
     kItems[std::size(kItems) - 1].expected,
     nullptr},
};

TEST_F(XmlSemanticPMITest, VariantsKeepWhatCanBeRead) {
  for (const VariantCase& c : kVariants) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so that a warning found below was written by this case and not by one
    // before it.
    GetStepTrace()->Clear();
    KOVIExchangeInputDocument_var document = Open(Write(c.edits));
    KOVIExchangeAnnotationSetRepresentation_var set = AnnotationSet(document);
    ASSERT_TRUE(set);
    std::map<std::string, std::string> items = Items(set);
    // Asked twice: what failed answers the same, and nothing read grows.
    std::map<std::string, std::string> again = Items(set);
    EXPECT_EQ(items, again);
    EXPECT_EQ(items[c.uid], c.expected);
    if (c.trace) {
      EXPECT_TRUE(GetStepTrace()->Contains(c.trace));
    }
    // The same lists read by a representation of its own: a part or element skipped makes the answer S_FALSE.
    unsetenv("KOVDXSTEPXML_AssemblyPMI");
    xmltest::Parsed parsed = xmltest::ParseFile((_dir / "pmi_semantic.stpx").string());
    setenv("KOVDXSTEPXML_AssemblyPMI", "1", 1);
    // Init takes pairs of an element name and the nodes the reader collected under it, so the
    // table is built from the same three lists by hand, without going through a document.
    KOVStepXMLAnnotationSetRepresentation::TypeTable table;
    for (const char* key : {"Part", "GeometricDimension", "GeometricTolerance"})
      table.emplace_back(KOVDXUnicodeString(key), parsed.reader->tracked[key]);
    // Declared after the parsed data and the table, so it is destroyed before them and does not
    // outlive what it was initialised from.
    KOVVar<KOVStepXMLAnnotationSetRepresentation> own;
    own.Attach(new KOVStepXMLAnnotationSetRepresentation());
    EXPECT_EQ(own->Init(&table), c.init);
  }
}

TEST_F(XmlSemanticPMITest, InitWithoutTableFails) {
  KOVVar<KOVStepXMLAnnotationSetRepresentation> rep;
  rep.Attach(new KOVStepXMLAnnotationSetRepresentation());
  // A null table is an error, but not a final one: the same object is initialised successfully two
  // lines later.
  EXPECT_EQ(rep->Init(nullptr), E_FAIL);
  // Empty lists are accepted, and so is a missing one: the table has no entry for
  // GeometricTolerance. The result is an ordinary set without items.
  KOVStepXMLAnnotationSetRepresentation::TypeTable empty = {{"Part", {}}, {"GeometricDimension", {}}};
  EXPECT_EQ(rep->Init(&empty), S_OK);
  std::vector<KOVIExchangePMI_var> list;
  EXPECT_EQ(rep->GetPMIList(list, KOVIExchangePMI::ClassIID()), S_OK);
  EXPECT_TRUE(list.empty());
}

TEST_F(XmlSemanticPMITest, WithoutTheSwitchNoAnnotationSet) {
  // Has to come before the document is opened, since SetUp has already switched the annotation set
  // on.
  unsetenv("KOVDXSTEPXML_AssemblyPMI");
  KOVIExchangeInputDocument_var document = Open(Write());
  KOVIExchangeRepresentation_var rep;
  // Opening the document itself still works, as Open checks; only the request for this
  // representation fails and leaves the pointer null.
  EXPECT_EQ(document->GetRepresentation("AnnotationSetRepresentation", rep), E_FAIL);
  EXPECT_FALSE(rep);
}

// The registry is shared by the process, so the numbers of the sets depend on what ran earlier.
// The test therefore compares names with each other and does not expect fixed ones.
TEST(XmlPMIRegistryTest, SetsItemsAliasesAndTexts) {
  KOVDXUnicodeString first, second;
  Registry::NewSet(first);
  Registry::NewSet(second);
  ASSERT_TRUE(first.StartsWith("AnnotedSet_"));
  // The prefix AnnotedSet_ is 11 characters long, so the substring is the running number. Two sets
  // made in a row must differ by exactly one.
  EXPECT_EQ(std::stoul(second.str().substr(11)), std::stoul(first.str().substr(11)) + 1);
  // Clearing a set does not free its name: the next set gets a new one, so a name still held
  // somewhere cannot suddenly lead to another set's data.
  Registry::ClearSet(second);
  KOVDXUnicodeString third;
  Registry::NewSet(third);
  EXPECT_NE(third, second);

  // Aliases lead to the item through chains; a cycle of them ends without one.
  Registry::AddAlias("k-target", "k-alias1");
  Registry::AddAlias("k-alias1", "k-alias2");
  Registry::AddAlias("k-loop2", "k-loop1");
  Registry::AddAlias("k-loop1", "k-loop2");
  KOVUnicodeString name, description, identifier, key;
  // The chain runs from k-alias2 over k-alias1 to k-target, but no item was stored under that last
  // id, so it fails as well. For the loop, the main point is that the call returns at all.
  EXPECT_EQ(Registry::ResolveItem(first, "k-alias2", name, description, identifier, key), E_FAIL);
  EXPECT_EQ(Registry::ResolveItem(first, "k-loop1", name, description, identifier, key), E_FAIL);

  // An unknown id answers a null shape aspect; texts of one key are joined.
  KOVIExchangePMIShapeAspect_var shapeAspect;
  // The call succeeds although nothing was found, so the pointer has to be tested and not the
  // return code.
  EXPECT_EQ(Registry::GetShapeAspect(first, "nobody", shapeAspect), S_OK);
  EXPECT_FALSE(shapeAspect);
  EXPECT_EQ(Registry::AppendText(first, "t", "one", "n1", "o1"), S_OK);
  // S_FALSE tells that the key already had a text. The texts are joined with a line break, while
  // the other two values are replaced by the latest, which gives "n2|one\ntwo|o2" below.
  EXPECT_EQ(Registry::AppendText(first, "t", "two", "n2", "o2"), S_FALSE);
  KOVDXUnicodeString n, t, o;
  ASSERT_EQ(Registry::GetItemTexts(first, "t", n, t, o), S_OK);
  EXPECT_EQ(S(n) + "|" + S(t) + "|" + S(o), "n2|one\ntwo|o2");
  // This set was cleared above, and writing to it must fail instead of bringing it back.
  EXPECT_EQ(Registry::AppendText(second, "t", "x", "n", "o"), E_FAIL);
  // The same id twice lists it twice.
  Registry::AddShapeAspectId(first, "item", "a");
  // The registry does not filter duplicates, so code that fills it must avoid adding an id twice
  // if it wants it listed once.
  Registry::AddShapeAspectId(first, "item", "a");
  std::vector<KOVIExchangePMIShapeAspect_var> aspects;
  EXPECT_EQ(Registry::GetShapeAspectIds(first, "item", aspects), S_OK);
  EXPECT_EQ(aspects.size(), 2u);
  // An item without ids gives S_FALSE, which is still a success code, so it cannot be noticed with
  // a test for failure.
  EXPECT_EQ(Registry::GetShapeAspectIds(first, "other", aspects), S_FALSE);
  // The second set is already gone, so clearing these two removes the remaining sets this test
  // made.
  Registry::ClearSet(first);
  Registry::ClearSet(third);
}

// A number as written in the file with the attributes of its unit, followed by what must come
// back: the code, the converted value, the resulting unit and the number of decimals of the
// original text.
struct ValueCase {
  const char* text;
  const char* prefix;
  const char* name;
  const char* quantity;
  HRESULT hr;
  double value;
  const char* unit;
  int decimals;
};

TEST(XmlPMIRegistryTest, ValuesWithUnits) {
  // Lengths come back in millimetres: 25.40 inch becomes 25.4 times 25.4, or 645.16, and 1.5 metre
  // becomes 1500. The decimals describe the text and not the result, so 3.250 centimetre is 32.5
  // with three decimals. Angles are not converted: 7.5 milliradian keeps its value and unit. A
  // comma works as a separator. The text 1e999 is accepted with the e taken as separator, hence
  // three decimals, and its value is 0.
  const ValueCase cases[] = {
      {"25.40", "milli", "metre", "length", S_OK, 25.4, "millimetre", 2},
      {"25.40", "", "inch", "length", S_OK, 645.16, "millimetre", 2},
      {"2", "", "imperial", "length", S_OK, 50.8, "millimetre", 0},
      {"1.5", "", "metre", "length", S_OK, 1500, "millimetre", 1},
      {"3.250", "centi", "metre", "length", S_OK, 32.5, "millimetre", 3},
      {"0.5", "", "radian", "plane angle", S_OK, 0.5, "radian", 1},
      {"7.5", "milli", "radian", "plane angle", S_OK, 7.5, "milliradian", 1},
      {"-3,25", "milli", "metre", "length", S_OK, -3.25, "millimetre", 2},
      {"", "milli", "metre", "length", S_OK, 0, "millimetre", 0},
      {"1.5e-3", "milli", "metre", "length", E_FAIL, 0, "", 0},
      {"+1.5", "milli", "metre", "length", E_FAIL, 0, "", 0},
      {"1e999", "", "metre", "length", S_OK, 0, "millimetre", 3},
  };
  KOVVar<KOVStepXMLNodeContainer> tree;
  tree.Attach(new KOVStepXMLNodeContainer());
  KOVStepXMLNode* root = nullptr;
  tree->CreateRootNode(root);
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The uid is put together from text, name and quantity so that each row gets a node of its own
    // in the shared tree and no attribute carries over from another row.
    KOVStepXMLNode* unit = tree->CreateNode(KOVUnicodeString(std::string("u") + c.text + c.name + c.quantity));
    // For an empty prefix the attribute is left out, so these rows test a unit that has none
    // rather than one with an empty value.
    if (*c.prefix) unit->SetAttribute("Prefix", c.prefix, 0);
    unit->SetAttribute("Name", c.name, 0);
    unit->SetAttribute("Quantity", c.quantity, 0);
    name2_ value;
    ASSERT_EQ(Registry::ReadValueWithUnit(unit, c.text, value), c.hr);
    // After an expected failure nothing is checked about the value, so the columns behind the code
    // are just fillers in those rows.
    if (FAILED(c.hr)) continue;
    // Compared with a small margin because the conversion factor makes the result inexact in
    // floating point; unit and decimals are exact.
    EXPECT_NEAR(value.value, c.value, 1e-9);
    EXPECT_EQ(value.unit.str(), c.unit);
    EXPECT_EQ(value.decimals, c.decimals);
  }
  name2_ untouched;
  EXPECT_EQ(Registry::ReadValueWithUnit(nullptr, "1", untouched), E_FAIL);
}

TEST(XmlPMIRegistryTest, DecimalSeparators) {
  // At most one character that is not a digit is accepted after an optional leading minus, and
  // whatever it is becomes the separator: 1e5 gives e with one decimal. With two of them, as in
  // 1.5e3 or +1.5, the call fails. For --1 the separator is the second minus, but the count of 2
  // runs from the first one, since the decimals are counted from the first place where the
  // character occurs.
  const struct {
    const char* text;
    HRESULT hr;
    char separator;
    int decimals;
  } cases[] = {{"12", S_OK, 0, 0},      {"-3.25", S_OK, '.', 2}, {"1,5", S_OK, ',', 1},
               {"1e5", S_OK, 'e', 1},   {"1.5e3", E_FAIL, 0, 0}, {"+1.5", E_FAIL, 0, 0},
               {"3.250", S_OK, '.', 3}, {"", S_OK, 0, 0},        {"--1", S_OK, '-', 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The start value is none of the expected ones, so a text without separator, such as 12, has
    // to be answered by actively writing a zero character. The count below starts at -1 for the
    // same reason.
    char separator = 'x';
    ASSERT_EQ(Registry::FindDecimalSeparator(c.text, separator), c.hr);
    if (FAILED(c.hr)) continue;
    EXPECT_EQ(separator, c.separator);
    int decimals = -1;
    Registry::CountDecimals(decimals, c.text, separator);
    EXPECT_EQ(decimals, c.decimals);
  }
}

TEST(XmlPMIObjectsTest, TypeTexts) {
  // Different kinds can share one text: the seven target kinds all read datum target, and the
  // angular size and location both read angular dimension. The last three rows show that kinds
  // outside the table give an empty text and that the match is case-sensitive.
  const std::pair<const char*, const char*> rows[] = {
      {"AngularityTolerance", "Angularity"},
      {"CircularRunoutTolerance", "Circular Runout"},
      {"RoundnessTolerance", "Circularity/Roundness"},
      {"CoaxialityTolerance", "Coaxiality"},
      {"ConcentricityTolerance", "Concentricity"},
      {"CylindricityTolerance", "Cylindricity"},
      {"FlatnessTolerance", "Flatness"},
      {"ParallelismTolerance", "Parallelism"},
      {"PerpendicularityTolerance", "Perpendicularity"},
      {"PositionTolerance", "Position"},
      {"LineProfileTolerance", "Profile of a Line"},
      {"SurfaceProfileTolerance", "Profile of a Surface"},
      {"StraightnessTolerance", "Straightness"},
      {"SymmetryTolerance", "Symmetry"},
      {"TotalRunoutTolerance", "Total Runout"},
      {"LinearDistance", "linear dimension"},
      {"RadialSize", "radial dimension"},
      {"DiameterSize", "diameter dimension"},
      {"AngularLocation", "angular dimension"},
      {"AngularSize", "angular dimension"},
      {"CurvedSize", "curve dimension"},
      {"Datum", "datum"},
      {"TargetCircle", "datum target"},
      {"TargetCircularCurve", "datum target"},
      {"TargetPoint", "datum target"},
      {"TargetRectangle", "datum target"},
      {"TargetStraightLine", "datum target"},
      {"TargetArea", "datum target"},
      {"TargetCurve", "datum target"},
      {"DatumSystem", "datum system"},
      {"StringValue", "semantic text"},
      {"EdgeOfUndefinedShapeSize", ""},
      {"ThicknessSize", ""},
      {"positiontolerance", ""},
  };
  for (const auto& [type, text] : rows) EXPECT_EQ(KOVEStepXMLPMI::TypeText(type).str(), text) << type;
}

TEST(XmlPMIObjectsTest, WithoutNodeEveryAnswerFailsAndIsTriedAgain) {
  KOVIExchangePMIDatum_var datum;
  datum.Attach(new KOVEStepXMLPMIDatum());
  // A second interface of the same object; with it the test can check that both views fail before
  // the node is set.
  KOVIExchangePMI_var pmi(datum);
  ASSERT_TRUE(pmi);
  // Failed calls must leave their output alone, so the text has to survive both of the following
  // calls.
  KOVUnicodeString text = "kept";
  EXPECT_EQ(datum->GetIdentification(text), E_FAIL);
  EXPECT_EQ(pmi->GetPMIName(text), E_FAIL);
  EXPECT_EQ(text.str(), "kept");
  // Once it has its node it answers.
  KOVVar<KOVStepXMLNodeContainer> tree;
  tree.Attach(new KOVStepXMLNodeContainer());
  KOVStepXMLNode* root = nullptr;
  tree->CreateRootNode(root);
  KOVStepXMLNode* node = tree->CreateNode("d");
  node->SetAttribute("Identification", "A", 0);
  KOVIExchangePMISetter_var setter(datum);
  ASSERT_TRUE(setter);
  // Rejecting null does not spoil the object: the next call sets a real node and succeeds.
  EXPECT_EQ(setter->SetNode(nullptr), E_FAIL);
  EXPECT_EQ(setter->SetNode(node), S_OK);
  // The same call failed before the node was set, so that failure was not remembered. An object
  // may be asked too early and still work later.
  EXPECT_EQ(datum->GetIdentification(text), S_OK);
  EXPECT_EQ(text.str(), "A");
  // The extensions are the object's: one count, and a handle to one keeps the others reachable.
  KOVIExchangePMISetter_var again(pmi);
  // Asking through the PMI interface and through the datum interface must lead to the same
  // address, which proves that there is one setter per object and not a new one for each query.
  EXPECT_EQ(again.get(), setter.get());
}

// The fixture is written with the domain model's element names; the lines marked as beyond it carry what the PMI
// readers take and the schema does not define there (a second geometry, a second value, an abstract kind, a file
// under a representation item). The rest must validate.
TEST(XmlPMIFixtureTest, ValidatesAgainstTheDomainModelWhereItDefinesTheElements) {
  const fs::path schema = fs::path(RAVELIN_SHARED_DIR) / "resources" / "STEPAP242_XSD" / "Ed4" / "DomainModel.xsd";
  // Missing schema or missing tool skips the test rather than failing it, since neither says
  // anything about the fixture.
  if (!fs::exists(schema)) GTEST_SKIP() << "no domain model schema at " << schema;
  if (std::system("xmllint --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint is not installed";
  // This test does not use the fixture class, so it makes its folder and removes it at the end on
  // its own.
  const fs::path dir = MakeTempDir("ravelin-xmlpmi-schema");
  ASSERT_FALSE(dir.empty());
  std::ifstream in(fs::path(RAVELIN_FIXTURES) / "xml" / "pmi" / "pmi_semantic.stpx");
  std::ofstream out(dir / "within.stpx");
  for (std::string line; std::getline(in, line);)
    if (line.find("<!-- beyond the domain model -->") == std::string::npos) out << line << "\n";
  // Closed explicitly because another process reads the file next and would miss whatever is still
  // in the buffer.
  out.close();
  // The paths are quoted for the shell so that spaces in them do no harm. Both output streams go
  // to the log, which becomes the failure message below.
  const std::string command = "xmllint --noout --schema '" + schema.string() + "' '" + (dir / "within.stpx").string() +
                              "' > '" + (dir / "log").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream log(dir / "log");
  std::ostringstream text;
  text << log.rdbuf();
  EXPECT_EQ(status, 0) << text.str();
  fs::remove_all(dir);
}

TEST(XmlPMIObjectsTest, ItemReferencesDropTheirThreeCharacterPrefix) {
  // The prefix is cut by length and its content is not looked at; names of three characters or
  // fewer give an empty reference. Characters are counted, not bytes: three two-byte letters
  // before face are one prefix of six bytes. The literals are split because f and a are
  // hexadecimal digits and would otherwise be read as part of the escape before them.
  const std::pair<const char*, const char*> rows[] = {
      {"FA_hole", "hole"}, {"FA_", ""}, {"ab", ""}, {"", ""}, {"\xc3\xa9\xc3\xa9\xc3\xa9" "face", "face"},
      {"\xc3\xa9" "a", ""}};
  for (const auto& [name, reference] : rows)
    EXPECT_EQ(KOVEStepXMLPMIShapeAspectExt::ItemReference(name).str(), reference) << name;
}

}  // namespace
