// The input document's "BoundaryRepresentation": which documents answer it, what is cached, and what Close stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KOVDXGvp.h"
#include "DXSdaiAppInstance.h"
#include "KOVIExchangeBoundaryRepresentation.h"
#include "KOVStepBoundaryRepresentation.h"
#include "KOVStepImpElement.h"
#include "KOVStepImportServices.h"
#include "KOVStepInputDocument.h"
#include "KOVStepSdaiLink.h"
#include "KOVStepTools.h"
#include "KOVStpAsmProd.h"

namespace {

// The path is joined by the compiler, so RAVELIN_FIXTURES has to be defined as a string literal.
const char* kAssembly = RAVELIN_FIXTURES "/host/assembly-parts-with-curves.stp";

// The top document reads the file and provides the link; every other document is set up on that
// same link and kept in _subs. A test body therefore needs only Part or Link and does no closing
// of its own.
class BoundaryRepresentation : public ::testing::Test {
 protected:
  void SetUp() override {
    KOVStepTools::InitFlags(0);
    KOVDXGvp::ResetStatics();
    _top.Attach(new KOVStepInputDocument());
    ASSERT_EQ(_top->Initialize(KOVUnicodeString(kAssembly)), S_OK);
    // A fatal failure in SetUp skips the test body, so the tests can use the link without checking
    // it.
    ASSERT_NE(_top->GetSdaiLink(), nullptr);
  }
  void TearDown() override {
    // Sub-documents are closed and released before the top document, because they work on its
    // link. A test may have closed one already, so Close has to accept a second call.
    for (auto& document : _subs) document->Close();
    _subs.clear();
    _top->Close();
    _top = nullptr;
    // Tests change the conversion flag, which is process-wide, so it is put back for whatever runs
    // next.
    KOVStepTools::InitFlags(0);
    KOVDXGvp::ResetStatics();
  }

  KOVStepSdaiLink* Link() { return _top->GetSdaiLink(); }
  // Searches the ranks in order, passing over empty slots, and returns the first product of that
  // name. An unknown name marks the test as failed but does not stop it.
  int RankOf(const std::string& name) {
    for (int rank = 0; rank < Link()->GetProdSize(); ++rank)
      if (KOVStpAsmProd* product = Link()->GetProd(rank); product && product->name.str() == name) return rank;
    ADD_FAILURE() << "no product " << name;
    return -1;
  }
  // A sub-document of the product, on the given shape representations (the product's own when none given).
  KOVStepInputDocument* Part(const std::string& name, const std::vector<DXSdaiAppInstance*>* instances = nullptr) {
    const int rank = RankOf(name);
    KOVVar<KOVStepInputDocument> document;
    document.Attach(new KOVStepInputDocument());
    document->Initialize(Link(), instances ? *instances : Link()->GetProd(rank)->shapeRepresentations, rank,
                         KOVUnicodeString(name));
    // This reference keeps the document alive until TearDown, which is why a raw pointer can be
    // returned.
    _subs.push_back(document);
    return document.get();
  }
  // An empty list stands for a null handle as well as for a representation without elements. An
  // element that is null or of another class appears as "?", so it still counts and makes a
  // comparison of names fail.
  static std::vector<std::string> Names(const KOVIExchangeRepresentation_var& representation) {
    std::vector<std::string> names;
    KOVIExchangeBoundaryRepresentation_var boundary(representation);
    if (!boundary || !boundary->GetListOfElements()) return names;
    for (const auto& element : *boundary->GetListOfElements()) {
      KOVStepImpElement* impl = element ? dynamic_cast<KOVStepImpElement*>(element->GetImpl()) : nullptr;
      KOVUnicodeString name("?");
      if (impl) impl->GetName(name);
      names.push_back(name.str());
    }
    return names;
  }

  KOVVar<KOVStepInputDocument> _top;
  std::vector<KOVVar<KOVStepInputDocument>> _subs;
};

TEST_F(BoundaryRepresentation, AnsweredByPartsAndTheWholeModelOnlyWhenItHasElements) {
  KOVStepInputDocument* whole = nullptr;
  {
    KOVVar<KOVStepInputDocument> borrowed;
    borrowed.Attach(new KOVStepInputDocument());
    // Given only the link, with neither instances nor a rank, the document covers the whole model.
    borrowed->Initialize(Link());
    _subs.push_back(borrowed);
    whole = borrowed.get();
  }
  const std::vector<DXSdaiAppInstance*> none;
  // The part's own shape representation holds only its placement: no element, so nothing is kept.
  std::vector<DXSdaiAppInstance*> placementOnly;
  // Keeps only instances whose type name is exactly this one and whose name is PLATE; the check
  // below ensures that a single one is left.
  for (DXSdaiAppInstance* rep : KOVSdaiRead::Extent(Link()->GetSdaiModel(), "SHAPE_REPRESENTATION"))
    if (rep->GetTypeName() == "SHAPE_REPRESENTATION" && KOVSdaiRead::Text(rep, "NAME").str() == "PLATE")
      placementOnly.push_back(rep);
  ASSERT_EQ(placementOnly.size(), 1u);
  struct Case {
    const char* what;
    KOVStepInputDocument* document;
    HRESULT result;
    std::string name;
    std::vector<std::string> elements;
  };
  // Passing &none is not the same as passing nothing: the pointer is set, so the part gets an
  // empty list instead of the product's own representations.
  const std::vector<Case> cases = {
      {"top document of the file", _top.get(), E_FAIL, "", {}},
      {"part PLATE", Part("PLATE"), S_OK, "PLATE", {"plate edge", "plate hole"}},
      {"part PIN", Part("PIN"), S_OK, "PIN", {"pin tip", "pin section"}},
      {"part without shape representations", Part("PIN", &none), E_FAIL, "", {}},
      {"part whose representation holds only a placement", Part("PLATE", &placementOnly), E_FAIL, "", {}},
      {"document of the whole model on a borrowed link", whole, S_OK, "PLATE_ASM",
       {"plate edge", "plate hole", "pin tip", "pin section"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KOVIExchangeRepresentation_var first, second;
    EXPECT_EQ(c.document->GetRepresentation(KOVUnicodeString("BoundaryRepresentation"), first), c.result);
    // Asking twice must give the same pointer, which shows that the first answer was kept. A
    // refusal has to repeat as well, with both handles empty.
    EXPECT_EQ(c.document->GetRepresentation(KOVUnicodeString("BoundaryRepresentation"), second), c.result);
    EXPECT_EQ(static_cast<bool>(first), c.result == S_OK);
    EXPECT_EQ(first.get(), second.get());
    if (!first) continue;
    KOVUnicodeString name;
    EXPECT_EQ(first->GetRepresentationName(name), S_OK);
    EXPECT_EQ(name.str(), c.name);
    std::vector<std::string> names = Names(first);
    // Both lists are sorted, so the order in which elements are found is left open.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = c.elements;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
  }
}

TEST_F(BoundaryRepresentation, TopDocumentAnswersForTheWholeModelWhenProductsBecomeOnePart) {
  // With the flag at 0 the same document answers E_FAIL, as the first row of the previous table
  // shows. The four elements are two of the plate and two of the pin.
  KOVStepTools::SetPrdTo3DPartAuthorized(1);
  KOVIExchangeRepresentation_var representation;
  ASSERT_EQ(_top->GetRepresentation(KOVUnicodeString("BoundaryRepresentation"), representation), S_OK);
  EXPECT_EQ(Names(representation).size(), 4u);
}

TEST_F(BoundaryRepresentation, CloseStoresTheLastPropertiesInTheProductRecord) {
  // Close stores only when the shape was asked for and products are not converted to one part;
  // each of the last two rows breaks one of these conditions.
  struct Case {
    const char* what;
    bool askShape;
    int productsToOnePart;
    bool stored;
  };
  const std::vector<Case> cases = {
      {"shape asked", true, 0, true},
      {"shape never asked", false, 0, false},
      {"products converted to one part", true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KOVDXGvp::ResetStatics();
    // Every case closes its document, so each gets a new one. The product record belongs to the
    // shared link and is therefore reset by hand below.
    KOVStepInputDocument* part = Part("PLATE");
    KOVStpAsmProd* record = Link()->GetProd(RankOf("PLATE"));
    record->computedGvpStatus = -1;
    record->computedGvp = KOVDXGvp();
    if (c.askShape) {
      KOVIExchangeRepresentation_var representation;
      ASSERT_EQ(part->GetRepresentation(KOVUnicodeString("BoundaryRepresentation"), representation), S_OK);
    }
    // What the host computed while it read the part.
    KOVDXGvp computed;
    computed.SetVolume(12.5);
    KOVDXGvp::SetLastGeometricProperties(computed);
    KOVDXGvp::SetLastPropertiesStatus(1);
    // Set only after the shape was requested, so all cases ask under the same flag and the
    // difference comes from Close alone.
    KOVStepTools::SetPrdTo3DPartAuthorized(c.productsToOnePart);
    // Close succeeds in every case; whether something was stored shows only in the part table and
    // in the product record.
    EXPECT_EQ(part->Close(), S_OK);
    KOVStepTools::SetPrdTo3DPartAuthorized(0);
    KOVDXGvp forPart;
    EXPECT_EQ(KOVDXGvp::GetPartGVP(KOVUnicodeString("PLATE"), forPart), c.stored ? 0 : -1);
    EXPECT_EQ(record->computedGvpStatus, c.stored ? 1 : -1);
    // When nothing is stored, the volume must still be that of a fresh record, not the 12.5 left
    // in the last properties.
    EXPECT_EQ(record->computedGvp.GetVolume(), c.stored ? 12.5 : KOVDXGvp().GetVolume());
    if (c.stored) {
      EXPECT_EQ(forPart.GetVolume(), 12.5);
    }
  }
}

}  // namespace
