// Faulty product structures of AP242 XML files: each fault is reported naming its ids, and what is sound arrives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "KOVComponentRegistry.h"
#include "KOVIExchangeLogError.h"
#include "KOVIExchangeProductRepresentation.h"
#include "KOVStepOptions.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepTools.h"

namespace fs = std::filesystem;

namespace {

// Keeps the text of the lines of severity 1 and drops the rest, so the test compares the warnings
// alone. A line of another severity leaves no trace here, and the faults then have to show in the
// tree or in the return codes.
class RecordingLog : public KOVIExchangeLogError {
  KOV_IMPLEMENTS(RecordingLog, KOVIExchangeLogError)
 public:
  HRESULT AddLine(const KOVUnicodeString& text, int, int severity) override {
    if (severity == 1) warnings.push_back(text.str());
    return S_OK;
  }
  HRESULT CloseLog() override { return S_OK; }
  std::vector<std::string> warnings;
};

// The call fills six outputs and only the name is used. Its result is not checked: a product that
// sets no name gives an empty text, which then differs from the expected tree.
std::string NameOf(const KOVIExchangeProduct_var& product) {
  KOVUnicodeString name, version, productName, description, externalName;
  KOVIExchangeProduct::SourceTypes source = KOVIExchangeProduct::SourceNotKnown;
  product->GetProductAttributes(name, version, productName, description, externalName, source);
  return name.str();
}

// "NAME[CHILD CHILD[...]]"; an instance without product is "-". Deep enough for the fixtures: a cycle that
// reached the walk would show as a nesting past the bound.
std::string Tree(const KOVIExchangeProduct_var& product, int depth = 0) {
  std::string out = NameOf(product);
  // The root has depth 0, so nine levels are written in full and the tenth ends in "...". No
  // expected text contains these dots, so a cycle fails the comparison instead of recursing
  // without end.
  if (depth > 8) return out + "...";
  KOVListValKOVIExchangeProductInstance_var instances;
  product->GetInstanceList(instances);
  if (instances.Size() == 0) return out;
  out += "[";
  // The list counts from 1, so the blank goes before the second instance and those after it.
  for (int i = 1; i <= instances.Size(); ++i) {
    KOVIExchangeProduct_var child;
    out += i > 1 ? " " : "";
    // The tests run from left to right: the instance is checked before it is called, and the child
    // before it is walked. An empty instance, a failed call or an empty product all come out as
    // "-", as in "ROOT[A -]".
    out += instances[i] && instances[i]->GetReferenceProduct(child) == S_OK && child ? Tree(child, depth + 1) : "-";
  }
  return out + "]";
}

TEST(XmlAssemblyFaults, EachFaultIsReportedAndTheSoundStructureArrives) {
  struct Case {
    const char* fixture;
    const char* roots;  // the root products, one tree each
    std::vector<std::string> warnings;
  };
  // The warnings stand in the order in which they must arrive. In "cycle_below_root" the
  // relationship from B back to A is dropped, so A still holds B and B still holds C, and nothing
  // follows below C.
  const std::vector<Case> cases = {
      {"contains_itself",
       "SELF",
       {"WARNING! No root reaches SELF (PartVersion pv_SELF), which lies on a cycle of the assembly: it is read as a "
        "root.",
        "WARNING! The relationship vor_self places SELF (PartVersion pv_SELF) in itself; that occurrence is dropped."}},
      {"cycle_below_root",
       "ROOT[A[B[C]]]",
       {"WARNING! The assembly is cyclic: the relationship vor_b_a places A (PartVersion pv_A) again below B "
        "(PartVersion pv_B); that occurrence is dropped."}},
      // Two roots gather under one synthetic assembly.
      {"cycle_without_root",
       "Assy_Root[ROOT[C] A[B]]",
       {"WARNING! No root reaches A (PartVersion pv_A), which lies on a cycle of the assembly: it is read as a root.",
        "WARNING! The assembly is cyclic: the relationship vor_b_a places A (PartVersion pv_A) again below B "
        "(PartVersion pv_B); that occurrence is dropped."}},
      // The first definition keeps the uid; the second, read apart, still gives its own part.
      {"repeated_uid",
       "ROOT[A B]",
       {"WARNING! The uid pv_A is defined again by the element PartVersion at line 11, column 67 (first by the "
        "element PartVersion): references name the first, the later one is read apart."}},
      {"unresolved_reference",
       "ROOT[A -]",
       {"WARNING! The uidRef occ_missing of the element Related at line 6, column 122 names no element of the file: "
        "what refers to it is read without it."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    // The options and flags are shared by the whole process, so they are put back before each
    // document is created. A case then does not depend on the one before it.
    KOVStepOptionsFromVURN::DeleteInstance();
    KOVStepOptions::DeleteCurrentOptions();
    KOVStepTools::InitFlags(0);
    const fs::path path = fs::path(RAVELIN_FIXTURES) / "xml/faults" / (std::string(c.fixture) + ".stpx");
    KOVVar<RecordingLog> log;
    log.Attach(new RecordingLog);
    KOVIExchangeInputDocument_var document;
    ASSERT_EQ(KOVInstantiateComponent("stpimpxml", KOVIExchangeInputDocument::ClassIID(), document.Out()), S_OK);
    // The log has to be in place before Initialize, or warnings given while the file is read would
    // be lost.
    document->SetLogError(log.get());
    ASSERT_EQ(document->Initialize(path.string()), S_OK);
    KOVIExchangeRepresentation_var rep;
    ASSERT_EQ(document->GetRepresentation("ProductStructureRepresentation", rep), S_OK);
    KOVListValKOVIExchangeProduct_var roots;
    KOVIExchangeProductRepresentation_var(rep)->GetRootProducts(roots);
    std::string trees;
    for (int i = 1; i <= roots.Size(); ++i) trees += (i > 1 ? " " : "") + Tree(roots[i]);
    EXPECT_EQ(trees, c.roots);
    // Collected after the roots and their trees were read, so warnings raised during those steps
    // count as well.
    std::vector<std::string> warnings;
    // The test files name no schema: that warning is not what is tested.
    for (const std::string& text : log->warnings)
      if (text.find("validation will not be performed") == std::string::npos) warnings.push_back(text);
    // The whole vector is compared: a missing, additional, repeated or reordered warning fails the
    // case.
    EXPECT_EQ(warnings, c.warnings);
  }
  // Leaves no options behind for tests that run later in the same process.
  KOVStepOptionsFromVURN::DeleteInstance();
  KOVStepOptions::DeleteCurrentOptions();
}

}  // namespace
