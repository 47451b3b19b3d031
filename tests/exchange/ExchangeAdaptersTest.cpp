// Partial implementations built on the adapter bases: overridden answers, E_NOTIMPL elsewhere, outputs untouched.
#include <gtest/gtest.h>

#include "KOVExchangeDocumentHeaderInfoAdapter.h"
#include "KOVExchangePLMObjectAdapter.h"
#include "KOVExchangePLMPropertiesAdapter.h"
#include "KOVExchangeProductLifeCycleAdapter.h"
#include "KOVExchangePropertyAdapter.h"
#include "KOVExchangeValidationPropertiesAdapter.h"

namespace {

// Answers only the owner of each interface family, as the XML exchange objects do.
class OwnerOnly : public KOVExchangePLMObjectAdapter,
                  public KOVExchangePLMPropertiesAdapter,
                  public KOVExchangeProductLifeCycleAdapter,
                  public KOVExchangeDocumentHeaderInfoAdapter,
                  public KOVExchangeValidationPropertiesAdapter,
                  public KOVExchangePropertyAdapter {
  // One object implements the six interfaces listed here, so the test can reach a different
  // adapter by assigning the same object to another handle type.
  KOV_IMPLEMENTS(OwnerOnly, KOVIExchangePLMObject, KOVIExchangePLMProperties, KOVIExchangeProductLifeCycle,
                 KOVIExchangeDocumentHeaderInfo, KOVIExchangeValidationProperties, KOVIExchangeProperty)
 public:
  HRESULT GetOwnerInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override {
    names.Append("Person");
    values.Append("someone");
    return S_OK;
  }
  HRESULT GetProductName(KOVUnicodeString& name) override {
    name = "Bolt";
    return S_OK;
  }
};

TEST(ExchangeAdapters, OverridesAnswerAndTheRestIsNotImplementedWithOutputsUntouched) {
  KOVVar<OwnerOnly> object;
  // Attach takes over the reference that new created instead of adding one. The final count of 1
  // depends on this.
  object.Attach(new OwnerOnly);

  KOVIExchangePLMObject_var plm = KOVBaseUnknown_var(object.get());
  ASSERT_TRUE(plm);
  KOVListValKOVUnicodeString names, values;
  EXPECT_EQ(plm->GetOwnerInformation(names, values), S_OK);
  EXPECT_EQ(values.Size(), 1);
  KOVUnicodeString status = "kept", level = "kept";
  EXPECT_EQ(plm->GetApprovalInformation(status, level), E_NOTIMPL);
  EXPECT_EQ(status, KOVUnicodeString("kept"));
  // Both lists still hold the one entry appended by GetOwnerInformation, so a size of 1 afterwards
  // shows that the unimplemented call neither cleared nor extended names.
  EXPECT_EQ(plm->GetObjectInformation(names, values), E_NOTIMPL);
  EXPECT_EQ(names.Size(), 1);

  KOVIExchangeProductLifeCycle_var lifeCycle = KOVBaseUnknown_var(object.get());
  ASSERT_TRUE(lifeCycle);
  KOVUnicodeString text;
  EXPECT_EQ(lifeCycle->GetProductName(text), S_OK);
  EXPECT_EQ(text, KOVUnicodeString("Bolt"));
  // The start value -5 is one no successful answer is expected to give, so finding it again proves
  // that the output was not written.
  int rank = -5;
  EXPECT_EQ(lifeCycle->GetVersionRank(rank), E_NOTIMPL);
  EXPECT_EQ(rank, -5);

  KOVIExchangeDocumentHeaderInfo_var header = KOVBaseUnknown_var(object.get());
  ASSERT_TRUE(header);
  int type = -5;
  EXPECT_EQ(header->GetDocumentType(type), E_NOTIMPL);
  EXPECT_EQ(type, -5);

  KOVIExchangeValidationProperties_var properties = KOVBaseUnknown_var(object.get());
  ASSERT_TRUE(properties);
  double x = 9, y = 9, z = 9;
  EXPECT_EQ(properties->GetVPFromNode(nullptr, KOVIExchangeValidationProperties::SolidCentroid, x, y, z), E_NOTIMPL);
  // One sum checks the three outputs together: 9 + 9 + 9 = 27 if none was written.
  EXPECT_EQ(x + y + z, 27);

  KOVIExchangeProperty_var display = KOVBaseUnknown_var(object.get());
  ASSERT_TRUE(display);
  // These three getters return their value directly and have no HRESULT to carry E_NOTIMPL, so the
  // test pins the fixed answers that stand in for it.
  EXPECT_EQ(display->IsShow(), 1);
  EXPECT_EQ(display->GetLayerValue(), 10000);
  EXPECT_TRUE(display->GetInfo().IsNull());

  // Each interface handle holds its own reference to the same object. They are dropped first so
  // that the count of 1 below can come only from the object handle.
  plm = nullptr;
  lifeCycle = nullptr;
  header = nullptr;
  properties = nullptr;
  display = nullptr;
  EXPECT_EQ(object->RefCount(), 1u);
}

}  // namespace
