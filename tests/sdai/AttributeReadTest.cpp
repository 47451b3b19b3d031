// The one attribute reader: typed values looked through, nothing read from `$`, `*`, a missing attribute or a null
// instance, outputs left alone on a failed read, and the instance lists of known and unknown entities.
#include <gtest/gtest.h>

#include "KOVSdaiRead.h"
#include "SdaiTestText.h"

namespace {

const std::string kBody =
    "#1=CARTESIAN_POINT('origin',(1.,2.5,3));\n"
    "#2=DIRECTION('',(0.,0.,1.));\n"
    "#3=AXIS2_PLACEMENT_3D('fr\\X\\E9me',#1,#2,$);\n"
    "#4=MEASURE_REPRESENTATION_ITEM('len',LENGTH_MEASURE(2.5),#8);\n"
    "#5=MEASURE_REPRESENTATION_ITEM('count',COUNT_MEASURE(7.9),#8);\n"
    "#6=MEASURE_REPRESENTATION_ITEM('big',COUNT_MEASURE(1.E300),#8);\n"
    "#7=ADVANCED_FACE('f',(#9),#10,.T.);\n"
    "#8=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));\n"
    "#9=FACE_OUTER_BOUND('',#11,.F.);\n"
    "#10=PLANE('',#3);\n"
    "#11=POLY_LOOP('',(#1,#1,#1));\n"
    "#12=DESCRIPTIVE_REPRESENTATION_ITEM('d',DESCRIPTIVE_MEASURE('typed text'));\n"
    "#13=VENDOR_THING('kept',#7,(1,2));\n"
    "#14=(PRODUCT_CONTEXT('',$,'')VENDOR_THING('in a complex',$,()));\n";

class AttributeRead : public ::testing::Test {
 protected:
  void SetUp() override {
    int result = -1;
    _model = Load(Part21(kBody), &result);
    ASSERT_EQ(result, 0);
  }
  const DXSdaiAppInstance* I(DXSdaiInstanceId id) const { return _model->FindInstance(id); }
  std::unique_ptr<DXSdaiModel> _model;
};

TEST_F(AttributeRead, ValuesOfEveryKindAndNothingWhereThereIsNone) {
  struct Case {
    DXSdaiInstanceId id;  // 0: a null instance
    const char* attribute;
    bool text;  // a string or enumeration: then its value
    const char* value;
    bool string;  // a string: String reads it too
    bool integer;
    int integerValue;
    bool real;
    double realValue;
    DXSdaiInstanceId instance;  // what Instance reads, 0 for none
    int members;                // what Members reads, -1 for no aggregate
  } cases[] = {
      {1, "NAME", true, "origin", true, false, 0, false, 0, 0, -1},
      {3, "NAME", true, "fr\xC3\xA9me", true, false, 0, false, 0, 0, -1},
      {3, "LOCATION", false, "", false, false, 0, false, 0, 1, -1},
      {3, "REF_DIRECTION", false, "", false, false, 0, false, 0, 0, -1},  // $
      {3, "NO_SUCH_ATTRIBUTE", false, "", false, false, 0, false, 0, 0, -1},
      {0, "NAME", false, "", false, false, 0, false, 0, 0, -1},
      {4, "VALUE_COMPONENT", false, "", false, true, 2, true, 2.5, 0, -1},     // LENGTH_MEASURE(2.5)
      {5, "VALUE_COMPONENT", false, "", false, true, 7, true, 7.9, 0, -1},     // truncated toward zero
      {6, "VALUE_COMPONENT", false, "", false, false, 0, true, 1e300, 0, -1},  // no int holds it
      {7, "SAME_SENSE", true, "T", false, false, 0, false, 0, 0, -1},
      {7, "BOUNDS", false, "", false, false, 0, false, 0, 0, 1},
      {11, "POLYGON", false, "", false, false, 0, false, 0, 0, 3},
      {8, "PREFIX", true, "MILLI", false, false, 0, false, 0, 0, -1},            // a partial of a complex instance
      {8, "DIMENSIONS", false, "", false, false, 0, false, 0, 0, -1},            // *
      {12, "DESCRIPTION", true, "typed text", true, false, 0, false, 0, 0, -1},  // DESCRIPTIVE_MEASURE('typed text')
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + c.attribute);
    const DXSdaiAppInstance* instance = c.id ? I(c.id) : nullptr;
    ASSERT_TRUE(!c.id || instance);
    KOVUnicodeString text("untouched"), string("untouched");
    EXPECT_EQ(KOVSdaiRead::Text(instance, c.attribute, text), c.text);
    EXPECT_EQ(text.str(), c.text ? c.value : "untouched");
    EXPECT_EQ(KOVSdaiRead::Text(instance, c.attribute).str(), c.text ? c.value : "");
    EXPECT_EQ(KOVSdaiRead::String(instance, c.attribute, string), c.string);
    EXPECT_EQ(string.str(), c.string ? c.value : "untouched");
    int integer = -12345;
    EXPECT_EQ(KOVSdaiRead::Integer(instance, c.attribute, integer), c.integer);
    EXPECT_EQ(integer, c.integer ? c.integerValue : -12345);
    double real = -1.5;
    EXPECT_EQ(KOVSdaiRead::Real(instance, c.attribute, real), c.real);
    EXPECT_EQ(real, c.real ? c.realValue : -1.5);
    EXPECT_EQ(KOVSdaiRead::Instance(instance, c.attribute), c.instance ? I(c.instance) : nullptr);
    EXPECT_EQ(KOVSdaiRead::Aggregate(instance, c.attribute) != nullptr, c.members >= 0);
    EXPECT_EQ(static_cast<int>(KOVSdaiRead::Members(instance, c.attribute).size()), c.members < 0 ? 0 : c.members);
  }
}

TEST_F(AttributeRead, ListsBooleansAndEnumerations) {
  double xyz[4] = {-1, -1, -1, -1};
  EXPECT_EQ(KOVSdaiRead::Reals(I(1), "COORDINATES", xyz, 4), 3);  // the integer 3 reads as a real
  EXPECT_EQ(xyz[0], 1.0);
  EXPECT_EQ(xyz[1], 2.5);
  EXPECT_EQ(xyz[2], 3.0);
  EXPECT_EQ(xyz[3], -1.0);
  EXPECT_EQ(KOVSdaiRead::Reals(I(1), "COORDINATES", xyz, 2), 2);
  EXPECT_EQ(KOVSdaiRead::Reals(I(1), "NAME", xyz, 3), 0);
  // A list of instances reads no number.
  EXPECT_EQ(KOVSdaiRead::Reals(I(11), "POLYGON", xyz, 3), 0);

  EXPECT_TRUE(KOVSdaiRead::IsTrue(I(7), "SAME_SENSE"));
  EXPECT_FALSE(KOVSdaiRead::IsTrue(I(9), "ORIENTATION"));
  EXPECT_FALSE(KOVSdaiRead::IsTrue(I(1), "NAME"));
  EXPECT_FALSE(KOVSdaiRead::IsTrue(nullptr, "SAME_SENSE"));

  std::string enumeration = "untouched";
  EXPECT_TRUE(KOVSdaiRead::Enumeration(I(8), "NAME", enumeration));
  EXPECT_EQ(enumeration, "METRE");
  std::string none = "untouched";
  EXPECT_FALSE(KOVSdaiRead::Enumeration(I(1), "NAME", none));
  EXPECT_EQ(none, "untouched");
  EXPECT_FALSE(KOVSdaiRead::Value(I(3), "REF_DIRECTION").IsSet());
  EXPECT_TRUE(KOVSdaiRead::Value(I(3), "AXIS").IsSet());

  // A member that is no instance reads as null, in its place.
  EXPECT_EQ(KOVSdaiRead::Members(I(1), "COORDINATES"), std::vector<DXSdaiAppInstance*>(3, nullptr));
}

TEST_F(AttributeRead, ListsTheInstancesOfKnownAndUnknownEntities) {
  DXSdaiModel* model = _model.get();
  EXPECT_TRUE(KOVSdaiRead::Knows(model, "PLANE"));
  EXPECT_FALSE(KOVSdaiRead::Knows(model, "VENDOR_THING"));
  EXPECT_FALSE(KOVSdaiRead::Knows(nullptr, "PLANE"));
  // Subtypes are in their supertype's extent, in file order.
  const std::vector<DXSdaiAppInstance*> items = KOVSdaiRead::Extent(model, "MEASURE_REPRESENTATION_ITEM");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], I(4));
  EXPECT_EQ(items[2], I(6));
  EXPECT_EQ(KOVSdaiRead::ExtentCount(model, "MEASURE_REPRESENTATION_ITEM"), 3);
  EXPECT_EQ(KOVSdaiRead::ExtentCount(model, "VENDOR_THING"), 0);
  EXPECT_TRUE(KOVSdaiRead::Extent(model, "VENDOR_THING").empty());
  EXPECT_EQ(KOVSdaiRead::InstancesNamed(model, "MEASURE_REPRESENTATION_ITEM"), items);
  // An entity the schema does not know: the instances written with its name, alone or as a partial.
  const std::vector<DXSdaiAppInstance*> kept = KOVSdaiRead::InstancesNamed(model, "vendor_thing");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0], I(13));
  EXPECT_EQ(kept[1], I(14));
  EXPECT_TRUE(KOVSdaiRead::InstancesNamed(nullptr, "PLANE").empty());
}

}  // namespace
