// Effectivity elements: what each kind answers, and a condition tree owning its parameters.
#include <gtest/gtest.h>

#include "KOVExchangeConditionEffectivityElement.h"
#include "KOVExchangeDateIntervalEffectivityElement.h"
#include "KOVExchangeSerialEffectivityElement.h"
#include "KOVExchangeVariabilityEffectivityElement.h"

namespace {

// Builds serial, date interval, variability and condition effectivity elements and checks which
// getters each one answers through the shared interface. Elements are filled through a pointer to
// their concrete class, then attached to an interface handle, which takes over the creation
// reference. The first test runs one table of expectations over three kinds. The second nests a
// leaf in an inner condition and that in an outer one, then drops handles in turn to show that a
// condition keeps its parameters alive.
KOVIExchangeEffectivityElement_var Serial(const char* start, const char* end) {
  auto* element = new KOVExchangeSerialEffectivityElement(1, "Concept");
  element->SetStart(start);
  element->SetEnd(end);
  KOVIExchangeEffectivityElement_var handle;
  handle.Attach(element);
  return handle;
}

// The infos are filled in a local structure and passed in one call, so mode, variant and category
// arrive together. The first test reads back mode 1, variant S1 and category C1 from an element
// made here.
KOVIExchangeEffectivityElement_var Variability(const char* variant, const char* category) {
  auto* element = new KOVExchangeVariabilityEffectivityElement(1, "Concept");
  KOVExchangeVariabilityEffectivityInfos infos;
  infos.mode = 1;
  infos.variantIds.Append(variant);
  infos.categoryId = category;
  element->SetVariabilityEffectivityInfos(infos);
  KOVIExchangeEffectivityElement_var handle;
  handle.Attach(element);
  return handle;
}

TEST(ExchangeEffectivity, EachKindAnswersItsOwnOperationsOnly) {
  KOVIExchangeEffectivityElement_var dated;
  {
    auto* element = new KOVExchangeDateIntervalEffectivityElement(1, "");
    element->SetStart("2024-01-01");
    dated.Attach(element);
  }
  // The flags bounds and infos say whether GetStart and GetVariabilityEffectivityInfos should
  // succeed. The serial row has true and false, the variability row the reverse.
  struct Case {
    const char* name;
    KOVIExchangeEffectivityElement_var element;
    KOVIExchangeEffectivityElement::Kind kind;
    bool bounds;
    bool infos;
  };
  const Case cases[] = {
      {"serial", Serial("10", ""), KOVIExchangeEffectivityElement::SerialKind, true, false},
      {"dated", dated, KOVIExchangeEffectivityElement::DateIntervalKind, true, false},
      {"variability", Variability("S1", "C1"), KOVIExchangeEffectivityElement::VariabilityKind, false, true},
  };
  for (const Case& c : cases) {
    KOVIExchangeEffectivityElement::Kind kind{};
    ASSERT_EQ(c.element->GetKind(kind), S_OK) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
    int indication = 0;
    EXPECT_EQ(c.element->GetIndication(indication), S_OK);
    EXPECT_EQ(indication, 1) << c.name;
    KOVUnicodeString start = "untouched";
    EXPECT_EQ(SUCCEEDED(c.element->GetStart(start)), c.bounds) << c.name;
    KOVExchangeVariabilityEffectivityInfos infos;
    EXPECT_EQ(SUCCEEDED(c.element->GetVariabilityEffectivityInfos(infos)), c.infos) << c.name;
    // None of these kinds is a condition, so the operator query must fail and leave -1 in place.
    int op = -1;
    EXPECT_EQ(c.element->GetConditionOperator(op), E_NOTIMPL) << c.name;
    EXPECT_EQ(op, -1) << c.name;
  }
  KOVUnicodeString start, end = "untouched";
  ASSERT_EQ(cases[0].element->GetStart(start), S_OK);
  ASSERT_EQ(cases[0].element->GetEnd(end), S_OK);
  EXPECT_EQ(start, KOVUnicodeString("10"));
  EXPECT_TRUE(end.IsNull());
  KOVExchangeVariabilityEffectivityInfos infos;
  // Index 2 is the variability row, and indexes 0 and 1 are the serial and dated rows. Reordering
  // the table would break these direct lookups.
  ASSERT_EQ(cases[2].element->GetVariabilityEffectivityInfos(infos), S_OK);
  EXPECT_EQ(infos.mode, 1);
  ASSERT_EQ(infos.variantIds.Size(), 1);
  EXPECT_EQ(infos.variantIds[1], KOVUnicodeString("S1"));
  EXPECT_EQ(infos.categoryId, KOVUnicodeString("C1"));
}

TEST(ExchangeEffectivity, ConditionHoldsNestedParametersAndAppendsThem) {
  KOVIExchangeEffectivityElement_var leaf = Variability("S2", "");
  KOVIExchangeEffectivityElement_var inner;
  {
    // The block limits the life of the parameter list, whose own reference to leaf would otherwise
    // still be counted in the checks below.
    auto* element = new KOVExchangeConditionEffectivityElement(1, "Concept");
    element->SetConditionOperator(KOVIExchangeEffectivityElement::OperatorOr);
    KOVListValKOVIExchangeEffectivityElement_var parameters;
    parameters.Append(leaf);
    element->SetConditionParameters(parameters);
    inner.Attach(element);
  }
  KOVIExchangeEffectivityElement_var outer;
  {
    auto* element = new KOVExchangeConditionEffectivityElement(1, "Concept");
    element->SetConditionOperator(KOVIExchangeEffectivityElement::OperatorNot);
    KOVListValKOVIExchangeEffectivityElement_var parameters;
    parameters.Append(inner);
    element->SetConditionParameters(parameters);
    outer.Attach(element);
  }
  // One reference comes from the local handle and one from the condition that lists the element as
  // a parameter: inner holds leaf, and outer holds inner.
  EXPECT_EQ(leaf->RefCount(), 2u);
  EXPECT_EQ(inner->RefCount(), 2u);

  KOVListValKOVIExchangeEffectivityElement_var got;
  // The list starts with one entry to show that GetConditionParameters appends. The size grows
  // from 1 to 2, and inner lands at position 2 because positions start at 1.
  got.Append(leaf);
  ASSERT_EQ(outer->GetConditionParameters(got), S_OK);
  ASSERT_EQ(got.Size(), 2);
  EXPECT_EQ(got[2], inner);
  int op = 0;
  ASSERT_EQ(got[2]->GetConditionOperator(op), S_OK);
  // The numeric values of the operators are pinned here: OperatorOr reads back as 3 and
  // OperatorNot as 4.
  EXPECT_EQ(op, 3);
  ASSERT_EQ(outer->GetConditionOperator(op), S_OK);
  EXPECT_EQ(op, 4);
  // The list holds references to leaf and inner too. Leaving it filled would make the leaf count
  // below 2 instead of 1.
  got.RemoveAll();

  // The raw pointer adds no reference. It stays valid after both handles are cleared because outer
  // holds inner and inner holds leaf, but it must not be used once outer is released.
  KOVIExchangeEffectivityElement* leafRaw = leaf.get();
  leaf = nullptr;
  inner = nullptr;
  EXPECT_EQ(leafRaw->RefCount(), 1u);
  outer = nullptr;
}

}  // namespace
