// Per-file managers answer their documented defaults until the file gives them something.
#include <gtest/gtest.h>

#include "KOVStepAttrCurveStyleImp.h"
#include "KOVStepColourImported.h"
#include "KOVStepImpGVP.h"
#include "KOVStepImpUDA.h"
#include "KOVStepImportLayer.h"
#include "KOVStepSdaiPVN.h"

// Each output starts at a value other than its default, so the checks show that all five are
// written although the call answers 0. An alpha of 0 means opaque here.
TEST(ManagersTest, ColourDefaultsAreWhiteOpaqueVisible) {
  KOVStepColourImported colours;
  double r = 0, g = 0, b = 0, a = 1;
  int visible = 0;
  EXPECT_EQ(colours.GetPropertieImport(42, &r, &g, &b, &a, &visible), 0);
  EXPECT_EQ(r, 1.0);
  EXPECT_EQ(g, 1.0);
  EXPECT_EQ(b, 1.0);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(visible, 1);
  EXPECT_EQ(colours.StepAttrCurveStyle(), nullptr);
  EXPECT_EQ(colours.StepAttrPointStyle(), nullptr);
}

// Entries count from 1. The single stored style is entry 1 and gives type 3 and width 0.5; entries
// 0, 2 and -1 fall outside and give type 1 and width 0.13.
TEST(ManagersTest, CurveStyleEntriesOutsideTheTableGiveTheDefaultLine) {
  KOVStepAttrCurveStyleImp styles;
  styles.InitTabCurveStyleImport();
  styles.SetLineTypeAndWidth(KOVUnicodeString("dashed"), 0.5, 0);
  struct Row {
    int entry, lineType;
    double width;
  } rows[] = {{1, 3, 0.5}, {0, 1, 0.13}, {2, 1, 0.13}, {-1, 1, 0.13}};
  for (const Row& row : rows) {
    int lineType = -7;
    double width = -7;
    styles.GetLineTypeAndWidth(row.entry, lineType, width);
    EXPECT_EQ(lineType, row.lineType) << row.entry;
    EXPECT_EQ(width, row.width) << row.entry;
  }
}

TEST(ManagersTest, LayerOfNothingIs10000) {
  KOVStepImportLayer layers;
  DXSdaiAppInstance* none = nullptr;
  EXPECT_EQ(layers.GetEntityLayer(none), 10000);
  EXPECT_EQ(layers.ClearMapping(), 0);
}

// The outputs hold 7 or -3 beforehand and must keep them, so callers have to set their own
// defaults first. The bounding box is the exception: its six values are overwritten with 0.
TEST(ManagersTest, ValidationPropertiesWithoutTablesWriteNothing) {
  KOVStepImpGVP gvp;
  double centroid[3] = {7, 7, 7};
  double volume = 7, area = 7, length = 7;
  gvp.GetGVPVol(0, centroid, volume, area);
  gvp.GetGVPShell(0, centroid, area);
  gvp.GetGVPWire(0, centroid, length);
  EXPECT_EQ(centroid[0], 7);
  EXPECT_EQ(volume, 7);
  EXPECT_EQ(area, 7);
  EXPECT_EQ(length, 7);
  DXSdaiAppInstance* set = nullptr;
  int count = -3;
  gvp.GetGVPFace(1, set, count, 0);
  EXPECT_EQ(set, nullptr);
  EXPECT_EQ(count, -3);
  double box[6] = {1, 1, 1, 1, 1, 1};
  gvp.GetGVPBoundingBox(box);
  for (double v : box) EXPECT_EQ(v, 0.0);
}

TEST(ManagersTest, UserAttributesAndTheirCounters) {
  KOVStepImpUDA uda;
  KOVListValKOVUnicodeString names, values, types;
  KOVRawCollint kinds;
  uda.GetUDA(3, names, values, types, kinds);
  EXPECT_EQ(names.Size(), 0);
  // A made-up address that serves as a key. The calls below must not read through it.
  auto* pd = reinterpret_cast<DXSdaiAppInstance*>(0x10);
  EXPECT_EQ(uda.Get_Current_VP_Computed(pd), nullptr);
  // StoreUDA_VPcomputed takes no product definition; it files its counts under this static member,
  // which must therefore be set first.
  KOVStepImpUDA::_CurrentStepPD = pd;
  KOVUnicodeString owner("PRODUCT_DEFINITION"), type("string");
  // Each call adds one to three counters, Part, String and Unsupported, so two calls leave 2 in
  // each.
  uda.StoreUDA_VPcomputed(owner, type, 0);
  uda.StoreUDA_VPcomputed(owner, type, 0);
  ASSERT_NE(uda.Get_Current_VP_Computed(pd), nullptr);
  const KOVStpUDA* record = uda.Get_Current_VP_Computed(pd);
  EXPECT_EQ(record->_ProductDefinition, pd);
  EXPECT_EQ(record->_Counters[KOVStpUDA::Part], 2);
  EXPECT_EQ(record->_Counters[KOVStpUDA::String], 2);
  EXPECT_EQ(record->_Counters[KOVStpUDA::Unsupported], 2);
  // The member is static and outlives this test, so the made-up pointer is taken out again.
  KOVStepImpUDA::_CurrentStepPD = nullptr;
}

TEST(ManagersTest, PmiReaderWithoutAnnotations) {
  KOVStepSdaiPVN pvn;
  EXPECT_EQ(pvn.CreateTableAnno(nullptr, nullptr), 0);
  std::unordered_map<int, KOVBaseUnknown_var> mapping;
  EXPECT_EQ(pvn.BuildFakeGeometricalSetMapping(mapping), E_FAIL);
}
