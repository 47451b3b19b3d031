// The shape import's group and visibility managers answer their defaults without a table or a file.
#include <gtest/gtest.h>

#include "DXSdaiModel.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVStepImpGroups.h"
#include "KOVStepImpVisibilityMngr.h"

TEST(ManagersTest, GroupNamesNeedAPublishedTable) {
  KOVListValKOVUnicodeString* names = reinterpret_cast<KOVListValKOVUnicodeString*>(0x1);
  KOVStepImpGroups::SetStaticPtr(nullptr);
  EXPECT_EQ(KOVStepImpGroups::StaticGetGroupsNames(names, nullptr), 0);
  EXPECT_EQ(names, reinterpret_cast<KOVListValKOVUnicodeString*>(0x1));
  KOVStepImpGroups groups;
  EXPECT_EQ(groups.Init(nullptr), 0);
  KOVStepImpGroups::SetStaticPtr(&groups);
  names = nullptr;
  // A null instance leaves a new empty list that the caller owns.
  EXPECT_EQ(KOVStepImpGroups::StaticGetGroupsNames(names, nullptr), 0);
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->Size(), 0);
  delete names;
  KOVStepImpGroups::SetStaticPtr(nullptr);
}

TEST(ManagersTest, EverythingIsVisibleWithOrWithoutAManager) {
  EXPECT_EQ(KOVStepImpVisibilityMngr::IsVisible(5), 1);
  DXSdaiModel* model = nullptr;
  KOVStepImpVisibilityMngr::CreateStepVisibilityMngr(model);
  EXPECT_EQ(KOVStepImpVisibilityMngr::IsVisible(5), 1);
  EXPECT_EQ(KOVStepImpVisibilityMngr::IsGSVisible(5), 1);
  KOVStepImpVisibilityMngr::DeleteStepVisibilityMngr();
}
