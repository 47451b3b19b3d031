// The geometric data mapping: insert, trigger, update and lookup, in the order a caller uses them.
#include <gtest/gtest.h>

#include <vector>

#include "KOVDXApplicativeDataMapping.h"
#include "KOVStepImportGeomDataMapping.h"

namespace {

class Located : public KOVBaseUnknown {};

KOVBaseUnknown_var NewObject() {
  KOVBaseUnknown_var object;
  object.Attach(new Located());
  return object;
}

KOVRawCollint Ids(std::initializer_list<int> ids) {
  KOVRawCollint list;
  for (int id : ids) list.Append(id);
  return list;
}

class GeomDataMappingTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    KOVStepImportGeomDataMapping::DeleteInstance();
    KOVDXApplicativeDataMapping::DeleteInstance();
  }
};

TEST_F(GeomDataMappingTest, OneInstanceFromCreateToDelete) {
  EXPECT_EQ(KOVStepImportGeomDataMapping::GetInstance(), nullptr);
  KOVStepImportGeomDataMapping* first = KOVStepImportGeomDataMapping::CreateInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(KOVStepImportGeomDataMapping::CreateInstance(), first);
  EXPECT_EQ(KOVStepImportGeomDataMapping::GetInstance(), first);
  EXPECT_EQ(KOVStepImportGeomDataMapping::_Instance, first);
  KOVStepImportGeomDataMapping::DeleteInstance();
  EXPECT_EQ(KOVStepImportGeomDataMapping::GetInstance(), nullptr);
  KOVStepImportGeomDataMapping::DeleteInstance();  // nothing left to delete
}

TEST_F(GeomDataMappingTest, InsertTriggerUpdateLookUp) {
  KOVStepImportGeomDataMapping* mapping = KOVStepImportGeomDataMapping::CreateInstance();
  KOVRawCollint ids = Ids({5, 3, 5});
  EXPECT_EQ(mapping->InsertGeom("faces", &ids), S_OK);
  KOVBaseUnknown_var object;
  // Inserted only: nothing located yet.
  EXPECT_EQ(mapping->GetGeom("faces", 3, object), E_FAIL);
  EXPECT_FALSE(object);
  // Nothing is stored before the trigger; without a registered name neither trigger nor update works.
  EXPECT_EQ(KOVDXApplicativeDataMapping::GetInstance(), nullptr);
  EXPECT_EQ(mapping->UpdateApplicativeDataMapping("faces"), E_FAIL);
  EXPECT_EQ(mapping->TriggerApplicativeDataMapping("edges"), E_FAIL);

  EXPECT_EQ(mapping->TriggerApplicativeDataMapping("faces"), S_OK);
  KOVDXApplicativeDataMapping* host = KOVDXApplicativeDataMapping::GetInstance();
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(host->IsStored(3));
  EXPECT_TRUE(host->IsStored(5));
  EXPECT_FALSE(host->IsStored(4));
  EXPECT_EQ(mapping->UpdateApplicativeDataMapping("edges"), E_FAIL);

  // The host converts and locates an object for 3 only.
  KOVBaseUnknown_var three = NewObject();
  ASSERT_EQ(host->SetLocatedObject(3, three), S_OK);
  EXPECT_EQ(mapping->UpdateApplicativeDataMapping("faces"), S_OK);
  EXPECT_EQ(mapping->GetGeom("faces", 3, object), S_OK);
  EXPECT_EQ(object.get(), three.get());
  KOVBaseUnknown_var untouched = NewObject();
  KOVBaseUnknown_var before = untouched;
  EXPECT_EQ(mapping->GetGeom("faces", 5, untouched), E_FAIL);
  EXPECT_EQ(untouched.get(), before.get());
  EXPECT_EQ(mapping->GetGeom("faces", 4, untouched), E_FAIL);
  EXPECT_EQ(mapping->GetGeom("edges", 3, untouched), E_FAIL);

  // A second insert of an identifier that has its object keeps it; a new one starts empty.
  KOVRawCollint again = Ids({3, 7});
  EXPECT_EQ(mapping->InsertGeom("faces", &again), S_OK);
  EXPECT_EQ(mapping->GetGeom("faces", 3, object), S_OK);
  EXPECT_EQ(object.get(), three.get());
  EXPECT_EQ(mapping->GetGeom("faces", 7, object), E_FAIL);
  // An update that locates nothing new keeps what was found.
  EXPECT_EQ(mapping->UpdateApplicativeDataMapping("faces"), S_OK);
  EXPECT_EQ(mapping->GetGeom("faces", 3, object), S_OK);
}

TEST_F(GeomDataMappingTest, NullAndEmptyCollections) {
  KOVStepImportGeomDataMapping* mapping = KOVStepImportGeomDataMapping::CreateInstance();
  EXPECT_EQ(mapping->InsertGeom("none", nullptr), E_FAIL);
  EXPECT_EQ(mapping->TriggerApplicativeDataMapping("none"), E_FAIL);
  KOVRawCollint empty;
  EXPECT_EQ(mapping->InsertGeom("empty", &empty), S_OK);
  EXPECT_EQ(mapping->TriggerApplicativeDataMapping("empty"), S_OK);
  EXPECT_EQ(mapping->UpdateApplicativeDataMapping("empty"), S_OK);
}

}  // namespace
