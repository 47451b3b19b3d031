// Model access: attributes by name on simple and complex instances, kind tests, extents, selects, reverse index.
#include <gtest/gtest.h>

#include "KOVDXSdaiHelper.h"
#include "SdaiTestText.h"

namespace {
// A small B-rep piece in AP242 terms, with a complex B-spline curve, a complex unit and tessellated items.
const std::string kBody =
    "#1=CARTESIAN_POINT('origin',(0.,0.,0.));\n"
    "#2=DIRECTION('z',(0.,0.,1.));\n"
    "#3=AXIS2_PLACEMENT_3D('frame',#1,#2,$);\n"
    "#4=PLANE('pl',#3);\n"
    "#5=ADVANCED_FACE('f1',(#9),#4,.T.);\n"
    "#6=FACE_SURFACE('f2',(#9),#4,.F.);\n"
    "#7=(BOUNDED_CURVE()B_SPLINE_CURVE(2,(#1,#1,#1),.UNSPECIFIED.,.F.,.F.)B_SPLINE_CURVE_WITH_KNOTS((3,3),(0.,1.),"
    ".UNSPECIFIED.)CURVE()GEOMETRIC_REPRESENTATION_ITEM()RATIONAL_B_SPLINE_CURVE((1.,0.5,1.))REPRESENTATION_ITEM('bs'));\n"
    "#8=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));\n"
    "#9=FACE_OUTER_BOUND('',#10,.T.);\n"
    "#10=POLY_LOOP('',(#1,#1,#1));\n"
    "#11=MEASURE_REPRESENTATION_ITEM('len',LENGTH_MEASURE(2.5),#8);\n"
    "#12=VENDOR_THING('kept',#5,(1,2));\n"
    "#13=TRIANGULATED_FACE('t',#14,3,((0.,0.,1.)),$,(1,2,3),((1,2,3),(2,3,1)));\n"
    "#14=COORDINATES_LIST('c',3,((0.,0.,0.),(1.,0.,0.),(0.,1.,0.)));\n";

// Loads kBody into a new model before each test, so a test that changes the model, such as by
// emptying an extent, cannot affect another. The model owns the instances, and pointers from I()
// are good only while _model lives.
class ModelAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    int result = -1;
    _model = Load(Part21(kBody, "AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 3 1 4 }"), &result);
    ASSERT_EQ(result, 0);
    // Attribute names, supertypes and extents are answered from the schema's dictionary, so
    // without one the failures in the tests would be misleading.
    ASSERT_NE(_model->GetDictionary(), nullptr);
  }
  // Looks up by the number written in the file, and answers null when there is none. Most tests
  // use the result unchecked, so they must ask for ids that kBody holds.
  const DXSdaiAppInstance* I(DXSdaiInstanceId id) const { return _model->FindInstance(id); }
  std::unique_ptr<DXSdaiModel> _model;
};

// Keeps two questions apart: whether the entity has the attribute, and what it holds.
// REF_DIRECTION of #3 and DIRECTION_RATIOS of #1 both render as "$", but only the first exists.
struct AttributeCase {
  DXSdaiInstanceId id;
  const char* attribute;
  const char* read;  // as rendered; "$" for absent or unset
  bool has;          // the entity has the attribute
};

// Names are matched without regard to case, and inherited attributes are found as well as the
// entity's own. For the complex instances #7 and #8 the search goes through the partials, so
// DEGREE and WEIGHTS_DATA of #7 come from different ones.
const AttributeCase kAttributes[] = {
    {1, "NAME", "s:origin", true},
    {1, "name", "s:origin", true},
    {1, "COORDINATES", "(r:0,r:0,r:0)", true},
    {1, "DIRECTION_RATIOS", "$", false},
    {3, "LOCATION", "#1", true},          // inherited from PLACEMENT
    {3, "AXIS", "#2", true},
    {3, "REF_DIRECTION", "$", true},      // present but unset
    {4, "POSITION", "#3", true},
    {5, "BOUNDS", "(#9)", true},
    {5, "FACE_GEOMETRY", "#4", true},
    {5, "SAME_SENSE", "b:T", true},
    {5, "TESSELLATED_FACE_GEOMETRY", "$", false},
    {7, "DEGREE", "i:2", true},           // complex: each partial's own attributes
    {7, "CONTROL_POINTS_LIST", "(#1,#1,#1)", true},
    {7, "KNOT_MULTIPLICITIES", "(i:3,i:3)", true},
    {7, "KNOT_SPEC", "e:UNSPECIFIED", true},
    {7, "WEIGHTS_DATA", "(r:1,r:0.5,r:1)", true},
    {7, "NAME", "s:bs", true},
    {7, "RADIUS", "$", false},
    {8, "DIMENSIONS", "*", true},         // derived in SI_UNIT, written `*`
    {8, "PREFIX", "e:MILLI", true},
    {8, "NAME", "e:METRE", true},
    {11, "VALUE_COMPONENT", "LENGTH_MEASURE(r:2.5)", true},
    {11, "UNIT_COMPONENT", "#8", true},
    {12, "NAME", "$", false},             // unknown entity: kept, but no attribute names
};

TEST_F(ModelAccess, AttributeByNameOnSimpleAndComplexInstances) {
  for (const AttributeCase& c : kAttributes) {
    SCOPED_TRACE(std::to_string(c.id) + "." + c.attribute);
    const DXSdaiAppInstance* i = I(c.id);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(Render(i->GetAttribute(c.attribute)), c.read);
    EXPECT_EQ(i->HasAttribute(c.attribute), c.has);
    // Having an attribute does not make it set: DIMENSIONS of #8 exists but is written `*`, and so
    // counts as unset just like `$`.
    EXPECT_EQ(i->IsAttributeSet(c.attribute), std::string(c.read) != "$" && std::string(c.read) != "*");
  }
}

// In a complex instance NAME reads the partial that is no CHARACTERIZED_OBJECT; NAME_CO reads that one.
TEST(ModelAccessComplex, NameOfACharacterizedRepresentation) {
  int result = -1;
  auto model = Load(Part21("#1=CARTESIAN_POINT('p',(0.,0.,0.));\n"
                           "#2=(CHARACTERIZED_OBJECT('co',$)CHARACTERIZED_REPRESENTATION()DRAUGHTING_MODEL()"
                           "REPRESENTATION('view',(#1),$));\n"
                           "#3=(CHARACTERIZED_OBJECT('only',$)CHARACTERIZED_REPRESENTATION());\n",
                           "AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 3 1 4 }"),
                    &result);
  ASSERT_EQ(result, 0);
  // #2 holds two names, 'co' and 'view', and NAME must choose the second. In #3 the
  // CHARACTERIZED_OBJECT has the only name, so NAME falls back to it and both spellings read
  // 'only'.
  struct Case {
    DXSdaiInstanceId id;
    const char *attribute, *read;
  } cases[] = {{2, "NAME", "s:view"}, {2, "name", "s:view"}, {2, "NAME_CO", "s:co"},
               {2, "ITEMS", "(#1)"},  {3, "NAME", "s:only"}, {3, "NAME_CO", "s:only"}};
  for (const Case& c : cases)
    EXPECT_EQ(Render(model->FindInstance(c.id)->GetAttribute(c.attribute)), c.read) << c.id << "." << c.attribute;
}

struct KindCase {
  DXSdaiInstanceId id;
  const char* entity;
  bool kind;
};

// The test goes from an instance up to its supertypes, never down: #5 is a FACE_SURFACE, but #6 is
// no ADVANCED_FACE. #12 answers to the name it was written with although the schema does not know
// it, yet to no supertype.
const KindCase kKinds[] = {
    {5, "ADVANCED_FACE", true},   {5, "FACE_SURFACE", true},  {5, "FACE", true},
    {5, "TOPOLOGICAL_REPRESENTATION_ITEM", true},             {5, "REPRESENTATION_ITEM", true},
    {5, "SURFACE", false},        {6, "ADVANCED_FACE", false}, {6, "face_surface", true},
    {7, "B_SPLINE_CURVE", true},  {7, "CURVE", true},          {7, "RATIONAL_B_SPLINE_CURVE", true},
    {7, "BOUNDED_CURVE", true},   {7, "SURFACE", false},       {7, "LINE", false},
    {8, "NAMED_UNIT", true},      {8, "SI_UNIT", true},        {8, "AREA_UNIT", false},
    {9, "FACE_BOUND", true},      {10, "LOOP", true},          {12, "VENDOR_THING", true},
    {12, "REPRESENTATION_ITEM", false},                        {1, "NO_SUCH_ENTITY", false},
};

TEST_F(ModelAccess, KindTestsIncludeSubtypesAndPartials) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(std::to_string(c.id) + " " + c.entity);
    EXPECT_EQ(I(c.id)->IsKindOf(c.entity), c.kind);
    EXPECT_EQ(I(c.id)->IsKindOfSdai(c.entity), c.kind ? DXSdaiTRUE : DXSdaiFALSE);
  }
}

TEST_F(ModelAccess, TypeNamesAndLabels) {
  EXPECT_EQ(I(5)->GetTypeName(), "ADVANCED_FACE");
  // The partial names are joined with a plus sign. The file writes them in character order
  // already, so this check cannot tell file order from sorted order.
  EXPECT_EQ(I(7)->GetTypeName(),
            "BOUNDED_CURVE+B_SPLINE_CURVE+B_SPLINE_CURVE_WITH_KNOTS+CURVE+GEOMETRIC_REPRESENTATION_ITEM+"
            "RATIONAL_B_SPLINE_CURVE+REPRESENTATION_ITEM");
  EXPECT_EQ(I(8)->GetTypeName(), "LENGTH_UNIT+NAMED_UNIT+SI_UNIT");
  EXPECT_EQ(I(12)->GetTypeName(), "VENDOR_THING");
  EXPECT_FALSE(I(12)->IsKnownType());
  EXPECT_TRUE(I(7)->IsKnownType());
  EXPECT_EQ(I(12)->GetParameterCount(), 3u);  // nothing in the file is dropped
  EXPECT_EQ(Render(I(12)->GetParameter(2)), "(i:1,i:2)");
  EXPECT_EQ(I(10)->GetLabel(), "#10");
  EXPECT_EQ(I(10)->GetId(), 10u);
  EXPECT_EQ(I(10)->GetModel(), _model.get());
  // GetInstance takes a position counted from zero, FindInstance the id from the file: position 13
  // holds #14. Both answer null when nothing is there.
  EXPECT_EQ(_model->GetInstance(0), I(1));
  EXPECT_EQ(_model->GetInstance(13), I(14));
  EXPECT_EQ(_model->GetInstance(14), nullptr);
  EXPECT_EQ(_model->FindInstance(99), nullptr);
}

// Beginning places the iterator before the first member, so Next must answer true before the
// current member is read. Ids keep the order of the aggregate, which lets callers check file
// order.
std::vector<DXSdaiInstanceId> Ids(DXSdaiAggrInstance* a) {
  std::vector<DXSdaiInstanceId> ids;
  DXSdaiIterInstance it(a);
  for (it.Beginning(); it.Next();) ids.push_back(it.GetCurrentMember()->GetId());
  return ids;
}

struct ExtentCase {
  const char* entity;
  std::vector<DXSdaiInstanceId> ids;
};

TEST_F(ModelAccess, ExtentsHoldSubtypesAndComplexInstancesInFileOrder) {
  // REPRESENTATION_ITEM gathers nearly everything through subtypes, #7 through its partials, but
  // leaves out the unit #8 and the unknown #12. CIRCLE is in the schema without any instance, so
  // it has a definition with an empty extent.
  const ExtentCase cases[] = {
      {"FACE_SURFACE", {5, 6}},
      {"ADVANCED_FACE", {5}},
      {"FACE", {5, 6}},
      {"TESSELLATED_FACE", {13}},
      {"TESSELLATED_ITEM", {13, 14}},
      {"B_SPLINE_CURVE", {7}},
      {"CURVE", {7}},
      {"NAMED_UNIT", {8}},
      {"REPRESENTATION_ITEM", {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 13, 14}},
      {"SURFACE", {4}},
      {"CIRCLE", {}},
  };
  for (const ExtentCase& c : cases) {
    SCOPED_TRACE(c.entity);
    DXSdaiEntityDefinition* d = _model->GetEntityDefinition(c.entity);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Ids(d->GetExtent()), c.ids);
    EXPECT_EQ(d->GetExtent()->GetMemberCount(), static_cast<int>(c.ids.size()));
  }
  // An entity the schema lacks has no definition, even when the file holds an instance of it, as
  // #12 shows. Callers must check for null before asking for an extent.
  EXPECT_EQ(_model->GetEntityDefinition("VENDOR_THING"), nullptr);
  EXPECT_EQ(_model->GetEntityDefinition("NO_SUCH_ENTITY"), nullptr);
}

TEST_F(ModelAccess, ExtentEmptiedAndRefilled) {
  DXSdaiEntityDefinition* d = _model->GetEntityDefinition("face_surface");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d, _model->GetEntityDefinition("FACE_SURFACE"));
  // Emptying the extent takes nothing from the model. A plain GetExtent then answers the emptied
  // list, and passing true fills it again from the instances, in file order.
  d->GetExtent()->Empty();
  EXPECT_EQ(d->GetExtent()->GetMemberCount(), 0);
  EXPECT_EQ(Ids(d->GetExtent(true)), (std::vector<DXSdaiInstanceId>{5, 6}));
}

TEST_F(ModelAccess, SelectsAndTypedValues) {
  // One handle serves both reads, so the second must replace all of the first: the type
  // LENGTH_MEASURE with 2.5, then the instance #8.
  DXSdaiSelectH sel;
  ASSERT_TRUE(I(11)->GetAttribute("VALUE_COMPONENT").GetSelect(sel));
  EXPECT_EQ(sel.GetTypeName(), "LENGTH_MEASURE");
  double v = 0;
  EXPECT_TRUE(sel.GetReal(v));
  EXPECT_EQ(v, 2.5);
  ASSERT_TRUE(I(11)->GetAttribute("UNIT_COMPONENT").GetSelect(sel));
  EXPECT_EQ(sel.GetTypeName(), "");
  EXPECT_EQ(sel.GetInstance(), I(8));
  EXPECT_FALSE(I(3)->GetAttribute("REF_DIRECTION").GetSelect(sel));
}

// Each flag is the expected answer of one getter. More than one may be true: the integer DEGREE
// also reads as a real, and SAME_SENSE reads both as a boolean and as an enumeration, while PREFIX
// is only the latter.
struct ConversionCase {
  DXSdaiInstanceId id;
  const char* attribute;
  bool asInteger, asReal, asString, asInstance, asAggregate, asBoolean, asEnum;
};

// Reading a value as another kind answers false and nothing throws.
const ConversionCase kConversions[] = {
    {7, "DEGREE", true, true, false, false, false, false, false},
    {1, "NAME", false, false, true, false, false, false, false},
    {3, "LOCATION", false, false, false, true, false, false, false},
    {1, "COORDINATES", false, false, false, false, true, false, false},
    {5, "SAME_SENSE", false, false, false, false, false, true, true},
    {8, "PREFIX", false, false, false, false, false, false, true},
    {3, "REF_DIRECTION", false, false, false, false, false, false, false},
    {1, "NO_SUCH", false, false, false, false, false, false, false},
};

TEST_F(ModelAccess, ConversionsAnswerOnlyForTheirKind) {
  for (const ConversionCase& c : kConversions) {
    SCOPED_TRACE(std::to_string(c.id) + "." + c.attribute);
    const DXSdaiPrimitiveH v = I(c.id)->GetAttribute(c.attribute);
    int i = 0;
    double d = 0;
    DXSdaiString s;
    DXSdaiBoolean b = DXSdaiFALSE;
    std::string e;
    EXPECT_EQ(v.GetInteger(i), c.asInteger);
    EXPECT_EQ(v.GetReal(d), c.asReal);
    EXPECT_EQ(v.GetString(s), c.asString);
    EXPECT_EQ(v.GetInstance() != nullptr, c.asInstance);
    EXPECT_EQ(v.GetAggregate() != nullptr, c.asAggregate);
    EXPECT_EQ(v.GetBoolean(b), c.asBoolean);
    EXPECT_EQ(v.GetEnum(e), c.asEnum);
  }
}

TEST_F(ModelAccess, ListsOfListsAndTheHelper) {
  namespace H = KOVDXSdaiHelper;
  const std::vector<DXSdaiAggrInstance*> points = H::Instance::GetAggregates(I(14), "POSITION_COORDS");
  ASSERT_EQ(points.size(), 3u);
  ASSERT_NE(points[1], nullptr);
  // The vector counts from zero but GetMember counts from one, so this is the first number of the
  // second point, (1.,0.,0.).
  EXPECT_EQ(Render(points[1]->GetMember(1)), "r:1");
  EXPECT_EQ(H::Instance::GetAggregates(I(13), "TRIANGLES").size(), 2u);
  EXPECT_TRUE(H::Instance::GetAggregates(I(13), "TRIANGLE_STRIPS").empty());
  EXPECT_EQ(H::Instance::GetInstance(I(13), "COORDINATES"), I(14));
  // NORMALS holds a list, not a reference, so asking for an instance answers null.
  EXPECT_EQ(H::Instance::GetInstance(I(13), "NORMALS"), nullptr);
  EXPECT_NE(H::Instance::GetAggregate(I(13), "PNINDEX"), nullptr);
  EXPECT_FALSE(H::Instance::GetAttribute(I(13), "GEOMETRIC_LINK").has_value());  // `$`
  EXPECT_FALSE(H::Instance::GetAttribute(I(13), "LINE_STRIP").has_value());      // absent
  EXPECT_TRUE(H::Instance::HasAttribute(I(13), "TRIANGLES"));
  EXPECT_FALSE(H::Instance::HasAttribute(I(13), "LINE_STRIP"));
  EXPECT_TRUE(H::Instance::GetBoolean(I(5), "SAME_SENSE"));
  EXPECT_FALSE(H::Instance::GetBoolean(I(6), "SAME_SENSE"));
  EXPECT_EQ(H::Instance::GetInstances(I(7), "CONTROL_POINTS_LIST").size(), 3u);
  const DXSdaiPrimitiveH typed = I(11)->GetAttribute("VALUE_COMPONENT");
  EXPECT_TRUE(H::Primitive::IsSelect(typed));
  // The value is written as LENGTH_MEASURE(2.5), so it is a select first; CrossPrimitive looks
  // through the type to the real inside.
  EXPECT_FALSE(H::Primitive::IsReal(typed));
  EXPECT_TRUE(H::Primitive::IsReal(H::Select::CrossPrimitive(typed)));
  EXPECT_TRUE(H::Primitive::IsInteger(I(7)->GetAttribute("DEGREE")));
  // IsReal goes by the kind of the stored value, while GetReal also accepts an integer. Code that
  // tests with IsReal before reading would therefore miss DEGREE.
  EXPECT_FALSE(H::Primitive::IsReal(I(7)->GetAttribute("DEGREE")));
  EXPECT_EQ(H::Instance::GetAggregate(nullptr, "X"), nullptr);
}

TEST_F(ModelAccess, ReferencingInstancesThroughOneAttribute) {
  // Finds the users of #4 through this one attribute. Subtypes of the named entity count, so the
  // ADVANCED_FACE #5 is listed with #6. The cast is needed because I() gives const pointers and
  // the call takes a plain one.
  auto users = _model->GetReferencingInstances(const_cast<DXSdaiAppInstance*>(I(4)), "FACE_SURFACE", "FACE_GEOMETRY");
  EXPECT_EQ(users, (std::vector<DXSdaiAppInstance*>{_model->FindInstance(5), _model->FindInstance(6)}));
  users = _model->GetReferencingInstances(const_cast<DXSdaiAppInstance*>(I(9)), "FACE", "BOUNDS");
  EXPECT_EQ(users.size(), 2u);  // inside an aggregate
  // #7 refers to #1 three times in this list but appears once in the answer.
  users = _model->GetReferencingInstances(const_cast<DXSdaiAppInstance*>(I(1)), "B_SPLINE_CURVE", "CONTROL_POINTS_LIST");
  EXPECT_EQ(users, (std::vector<DXSdaiAppInstance*>{_model->FindInstance(7)}));  // listed once
  // #3 does have a user, the plane #4, but not through BOUNDS of a FACE, so the answer is empty.
  // An unknown entity name gives an empty answer too.
  EXPECT_TRUE(_model->GetReferencingInstances(const_cast<DXSdaiAppInstance*>(I(3)), "FACE", "BOUNDS").empty());
  EXPECT_TRUE(_model->GetReferencingInstances(const_cast<DXSdaiAppInstance*>(I(4)), "NO_SUCH", "X").empty());
}

TEST(Session, InstancesKnowTheirModelAcrossManyModels) {
  DXSdaiVolatileModelRepo* repo = DXSdaiSession::CurrentSession()->OpenVolatileModelRepo("REPO-OPEN");
  std::vector<DXSdaiModel*> models;
  for (int k = 0; k < 50; ++k) {
    models.push_back(repo->CreateModel("m" + std::to_string(k), ""));
    // Each model has the same id #1 but its own number as the name, so an instance that found its
    // way to another model would show the wrong text.
    ASSERT_EQ(models.back()->ReadBuffer(Part21("#1=CARTESIAN_POINT('" + std::to_string(k) + "',(0.,0.,0.));")), 0);
    // Deletes an older model while more are still being made: k = 0 removes models[0], k = 3
    // removes models[1], k = 6 removes models[3]. DeleteModel sets the slot to null, which the
    // loop below relies on to skip it.
    if (k % 3 == 0) repo->DeleteModel(models[static_cast<size_t>(k / 2)]);  // numbers given back and reused
  }
  for (size_t k = 0; k < models.size(); ++k) {
    if (!models[k]) continue;
    const DXSdaiAppInstance* p = models[k]->FindInstance(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetModel(), models[k]);
    EXPECT_EQ(Render(p->GetAttribute("NAME")), "s:" + std::to_string(k));
  }
  // Repositories are found again by name and the next test opens the same one, so the models are
  // removed here. The loop variable is a reference because DeleteModel clears the caller's
  // pointer.
  for (DXSdaiModel*& m : models) repo->DeleteModel(m);
}

TEST(Session, RepositoriesAndModels) {
  DXSdaiSession* s = DXSdaiSession::CurrentSession();
  ASSERT_NE(s, nullptr);
  DXSdaiVolatileModelRepo* repo = s->OpenVolatileModelRepo("REPO-OPEN");
  ASSERT_NE(repo, nullptr);
  EXPECT_EQ(repo, s->OpenVolatileModelRepo("REPO-OPEN"));
  EXPECT_NE(repo, s->OpenVolatileModelRepo("OTHER"));
  DXSdaiModel* m = repo->CreateModel("m", "AUTOMOTIVE_DESIGN");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->ReadBuffer(Part21("#1=CARTESIAN_POINT('',(1.,2.,3.));")), 0);
  EXPECT_EQ(m->GetInstanceCount(), 1u);
  // A second read starts the model afresh, so #1 is gone and pointers to the earlier instances
  // must not be kept across it.
  EXPECT_EQ(m->ReadBuffer(Part21("#5=DIRECTION('',(1.,0.,0.));#6=DIRECTION('',(0.,1.,0.));")), 0);
  EXPECT_EQ(m->GetInstanceCount(), 2u);  // replaced, not added
  EXPECT_EQ(m->FindInstance(1), nullptr);
  repo->DeleteModel(m);
  EXPECT_EQ(m, nullptr);
}
}  // namespace

namespace {

TEST(ModelAccessInPlace, NestedListsOfNumbersReadWithoutAggregateObjects) {
  int result = -1;
  auto model = Load(Part21("#20=COORDINATES_LIST('w',6,((1.,2.,3.),(4,5.5,6.),(LENGTH_MEASURE(7.),8.,9.),(1.,2.),"
                           "(1.,'x',2.,3.),$));\n"
                           "#21=TRIANGULATED_FACE('t',#20,6,(),$,(),((1,2,3),(4,5),(6,7,8,9),(1,2.5,3)));\n",
                           "AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 3 1 4 }"),
                    &result);
  ASSERT_EQ(result, 0);
  const DXSdaiPrimitiveH points = model->FindInstance(20)->GetAttribute("POSITION_COORDS");
  // The unset sixth member counts as a member. A value that is no list answers -1, which keeps it
  // apart from an empty list.
  EXPECT_EQ(points.GetMemberCount(), 6);
  EXPECT_EQ(model->FindInstance(20)->GetAttribute("NAME").GetMemberCount(), -1);
  // Members are numbered from 1 to 6 here; positions outside that range answer an unset value.
  EXPECT_FALSE(points.GetMemberValue(0).IsSet());
  EXPECT_FALSE(points.GetMemberValue(7).IsSet());
  double two[2] = {0, 0};
  EXPECT_EQ(points.GetMemberValue(2).GetReals(two, 2), 3);  // holds three, writes two
  EXPECT_EQ(two[0], 4.0);
  EXPECT_EQ(two[1], 5.5);

  // Six rows of three numbers: the caller must provide room for the member count times the width.
  double rows[18];
  int fewest = -1, most = -1;
  ASSERT_EQ(points.GetRealRows(rows, 3, fewest, most), 6);
  // Typed numbers are looked through, so LENGTH_MEASURE(7.) reads as 7. The fourth row is short
  // and is filled up with a zero, the fifth skips 'x' and closes up to 1, 2, 3, and the unset
  // sixth gives three zeros.
  EXPECT_EQ(std::vector<double>(rows, rows + 18),
            (std::vector<double>{1, 2, 3, 4, 5.5, 6, 7, 8, 9, 1, 2, 0, 1, 2, 3, 0, 0, 0}));
  EXPECT_EQ(fewest, 0);  // the unset member is no list
  EXPECT_EQ(most, 3);

  const DXSdaiPrimitiveH triangles = model->FindInstance(21)->GetAttribute("TRIANGLES");
  int indices[12];
  ASSERT_EQ(triangles.GetIntegerRows(indices, 3, fewest, most), 4);
  // The row (6,7,8,9) is cut to the width of three, but most still reports 4, which is how a
  // caller learns that numbers were left out. In (1,2.5,3) the real is skipped, not truncated,
  // giving 1, 3 and a zero.
  EXPECT_EQ(std::vector<int>(indices, indices + 12), (std::vector<int>{1, 2, 3, 4, 5, 0, 6, 7, 8, 1, 3, 0}));
  EXPECT_EQ(fewest, 2);
  EXPECT_EQ(most, 4);
  // No list at all gives -1 rather than a row count of zero.
  EXPECT_EQ(DXSdaiPrimitiveH().GetRealRows(rows, 3, fewest, most), -1);
}

// Lists of equal lists of plain numbers, the bulk of tessellated files, answer every read as any other list.
struct EqualRowsCase {
  const char* written;
  bool integers;                 // read with GetIntegerRows rather than GetRealRows
  // Numbers wanted per row, which may be less or more than the file's rows hold.
  int width;                     // asked for
  // Laid out row after row, each exactly width long with its zeros included, so the size divided
  // by width is the number of rows.
  std::vector<double> rows;      // what the rows read
  // The fewest and most numbers of the requested kind found in a row, counted before the width
  // cuts them: reading rows of three with width 2 still gives 3 and 3.
  int fewest, most;
  const char* rendered;
};

// Some rows look equal but do not read so. As integers, (1.,2,3) skips the real and gives 2, 3, 0
// with fewest 2, and 3000000000 does not fit an int, so (1,3000000000) gives 1, 0 with fewest 1.
// The rendered text still shows every value as written.
const EqualRowsCase kEqualRows[] = {
    {"((1.,2.,3.),(4,5.5,6.))", false, 3, {1, 2, 3, 4, 5.5, 6}, 3, 3, "((r:1,r:2,r:3),(i:4,r:5.5,r:6))"},
    {"((1.,2.,3.),(4,5.5,6.))", false, 2, {1, 2, 4, 5.5}, 3, 3, "((r:1,r:2,r:3),(i:4,r:5.5,r:6))"},
    {"((1.,2.,3.),(4,5.5,6.))", false, 4, {1, 2, 3, 0, 4, 5.5, 6, 0}, 3, 3, "((r:1,r:2,r:3),(i:4,r:5.5,r:6))"},
    {"((1,2,3),(4,5,6))", true, 3, {1, 2, 3, 4, 5, 6}, 3, 3, "((i:1,i:2,i:3),(i:4,i:5,i:6))"},
    {"((1.,2,3),(4,5,6))", true, 3, {2, 3, 0, 4, 5, 6}, 2, 3, "((r:1,i:2,i:3),(i:4,i:5,i:6))"},
    {"((1,3000000000),(2,3))", true, 2, {1, 0, 2, 3}, 1, 2, "((i:1,i:3000000000),(i:2,i:3))"},
    {"((7))", true, 1, {7}, 1, 1, "((i:7))"},
};

TEST(ModelAccessInPlace, ListsOfEqualListsOfNumbersReadAsAnyList) {
  for (const EqualRowsCase& c : kEqualRows) {
    SCOPED_TRACE(c.written);
    int result = -1;
    // A second list of the same form follows the first in the same instance, so numbers taken from
    // the wrong list would show when either is rendered.
    auto model = Load(Part21(std::string("#1=SOME_VALUES(") + c.written + ",((1.,2.),(3.,4.)));"), &result);
    ASSERT_EQ(result, 0);
    const DXSdaiAppInstance* i = model->FindInstance(1);
    ASSERT_NE(i, nullptr);
    ASSERT_EQ(i->GetParameterCount(), 2u);
    const DXSdaiPrimitiveH list = i->GetParameter(0);
    EXPECT_EQ(Render(list), c.rendered);
    EXPECT_EQ(Render(i->GetParameter(1)), "((r:1,r:2),(r:3,r:4))");
    // Eight expected numbers at width 4 make two rows.
    const int n = static_cast<int>(c.rows.size()) / c.width;
    ASSERT_EQ(list.GetMemberCount(), n);
    int fewest = -1, most = -1;
    // Filled with -1 so that the zeros expected in short rows must have been written by the call,
    // not left from the start.
    std::vector<double> read(c.rows.size(), -1);
    if (c.integers) {
      std::vector<int> ints(c.rows.size(), -1);
      ASSERT_EQ(list.GetIntegerRows(ints.data(), c.width, fewest, most), n);
      read.assign(ints.begin(), ints.end());
    } else {
      ASSERT_EQ(list.GetRealRows(read.data(), c.width, fewest, most), n);
    }
    EXPECT_EQ(read, c.rows);
    EXPECT_EQ(fewest, c.fewest);
    EXPECT_EQ(most, c.most);
    // The members are lists; a member read in place answers what its aggregate object holds.
    double numbers[4] = {0, 0, 0, 0};
    // The outer list holds lists, not numbers, so a flat read finds nothing and does not descend
    // into the rows.
    EXPECT_EQ(list.GetReals(numbers, 4), 0);
    const DXSdaiAggrInstance* outer = list.GetAggregate();
    ASSERT_NE(outer, nullptr);
    for (int k = 1; k <= n; ++k) {
      const DXSdaiPrimitiveH row = list.GetMemberValue(k);
      EXPECT_EQ(row.Kind(), DXSdaiValueKind::Aggregate);
      EXPECT_EQ(Render(row), Render(outer->GetMember(k)));
      // Compares pointers, not contents: the member read in place and the one reached through the
      // outer aggregate must lead to the same object.
      EXPECT_EQ(row.GetAggregate(), outer->GetMember(k).GetAggregate());
      double real = 0;
      EXPECT_FALSE(row.GetReal(real));
      EXPECT_EQ(row.GetInstance(), nullptr);
      const int width = row.GetMemberCount();
      // Positions count from one, so width is the last member and the one after it must read as
      // unset.
      EXPECT_FALSE(row.GetMemberValue(width + 1).IsSet());
      EXPECT_EQ(Render(row.GetMemberValue(width)), Render(row.GetAggregate()->GetMember(width)));
    }
  }
}

}  // namespace
