// Product structure of small files: products, occurrences, placements, roots, cycles and mapped items.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "DXSdaiAppInstance.h"
#include "DocumentHarness.h"
#include "KOVIExchangeCoordinateSystem.h"
#include "KOVMathTransformation.h"
#include "KOVStepMapping.h"
#include "KOVStepSdaiAssembly.h"
#include "KOVStpAsmNode.h"
#include "KOVStpAsmProd.h"

namespace {

// One expected placement: `occurrence` is the index given to GetNode, and rotation and translation
// together map a child point p to R*p + t in the parent.
struct PlacementCase {
  const char* file;
  int occurrence;
  double rotation[9];  // row-major
  double translation[3];
  int repsInverted;
};

constexpr double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// A quarter turn about Z: the columns are the images of the axes, so (1,0,0) goes to (0,1,0) and
// (0,1,0) goes to (-1,0,0).
constexpr double Rz90[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};

// An array member cannot be initialised from another array, so the rotation starts as zeros and is
// copied in. Taking `r` as a reference to exactly nine doubles keeps the copy within bounds.
PlacementCase Case(const char* file, int occurrence, const double (&r)[9], double tx, double ty, double tz,
                   int inverted) {
  PlacementCase c{file, occurrence, {}, {tx, ty, tz}, inverted};
  std::copy(r, r + 9, c.rotation);
  return c;
}

}  // namespace

// Checks the whole record of one small assembly: product list, occurrence list, the links between
// them, and the trace that prints both. Products and occurrences are addressed by index here, so
// their order is part of what is tested.
TEST_F(DocumentTest, AssemblyRecordsProductsOccurrencesAndNames) {
  HRESULT hr;
  auto document = Open(Fixture("asm_basic.stp"), hr);
  ASSERT_EQ(hr, S_OK);
  KOVStepSdaiLink* link = LinkOf(document);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->IsAnAssembly(), 1);
  EXPECT_EQ(ProductNames(link), (std::vector<std::string>{"A", "B", "C"}));
  ASSERT_EQ(link->GetNodeSize(), 3);
  // The root rank is an index into the product list, so 0 means A.
  EXPECT_EQ(link->GetRootRank(), 0);
  // An ID of one blank gives way to the NAME.
  EXPECT_EQ(link->GetNode(0)->name.str(), "B1");
  EXPECT_EQ(link->GetNode(0)->description.str(), "first B");
  EXPECT_EQ(link->GetNode(1)->name.str(), "B second");
  EXPECT_EQ(link->GetNode(2)->name.str(), "C1");

  KOVStpAsmProd* a = link->GetProd(0);
  KOVStpAsmProd* b = link->GetProd(1);
  EXPECT_EQ(a->isAPart, 0);
  // The children are occurrence indices, not product indices: 0 and 1 are the two uses of B, and 2
  // is the use of C. Going from a child to its product takes one more step, through the
  // occurrence's Rang_fils.
  EXPECT_EQ(a->children, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(a->IsRoot());
  // B is used twice and assigned once: its related B-rep representation.
  EXPECT_EQ(b->isAPart, 1);
  EXPECT_EQ(b->isAChild, 1);
  ASSERT_EQ(b->shapeRepresentations.size(), 1u);
  EXPECT_EQ(b->shapeRepresentations[0]->GetLabel(), "#210");
  EXPECT_EQ(b->productName.str(), "B name");
  EXPECT_EQ(b->version.str(), "vB");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(link->GetNode(i)->Rang_pere, 0);
    EXPECT_NE(link->GetNode(i)->NAUO, nullptr);
  }
  // Three occurrences have indices 0 to 2. An index one past the end gives null, which callers can
  // test for.
  EXPECT_EQ(link->GetNode(3), nullptr);

  // The searched texts include the line ends, so a count of 3 cannot be matched by the start of a
  // longer number such as 30.
  std::string trace = TraceText();
  EXPECT_NE(trace.find("\nNombre de produits:3\n"), std::string::npos);
  EXPECT_NE(trace.find("1: Name : B -isAPart=1 -isAChild=1 -isExternal=0 -NbShapeRep=1 -ShapeRep[1]=#210 \n"),
            std::string::npos)
      << trace;
  EXPECT_NE(trace.find("\nNombre de NAUO:3\n"), std::string::npos);
  EXPECT_NE(trace.find("NAME : B1 -NAUO=#400 -RR=#403 -Rang_pere : 0 -Rang_fils : 1 \n"), std::string::npos);
}

// With child-side origin c and parent-side origin p, the translation is p - R*c. In the first row
// of asm_offset.stp, c = (5,0,0) turns into (0,5,0) and p = (10,0,0), which leaves (10,-5,0). In
// asm_inverted.stp the child origin of 1 inch is 25.4 mm, so the same sum gives (10,-25.4,0).
// Expected translations are therefore in the parent's unit.
TEST_F(DocumentTest, PlacementsMapTheChildPlacementOntoTheParentOne) {
  const PlacementCase cases[] = {
      Case("asm_basic.stp", 0, Rz90, 10, 0, 0, 0),
      Case("asm_basic.stp", 1, I, 0, 20, 0, 0),
      Case("asm_basic.stp", 2, I, 0, 0, 30, 0),
      // The child-side placement at (5,0,0) lands on the parent-side one.
      Case("asm_offset.stp", 0, Rz90, 10, -5, 0, 0),
      Case("asm_offset.stp", 1, I, -5, 20, 0, 0),
      // Representations written parent first; the child's origin (1,0,0) is in inch.
      Case("asm_inverted.stp", 0, Rz90, 10, -25.4, 0, 1),
      Case("asm_inverted.stp", 1, I, -25.4, 20, 0, 1),
      Case("asm_inverted.stp", 2, I, 0, 0, 30, 1),
      // No AXIS nor REF_DIRECTION: the standard axes; a REF_DIRECTION along the AXIS: a perpendicular one.
      Case("asm_axis_defaults.stp", 0, Rz90, 10, 0, 0, 0),
      Case("asm_axis_defaults.stp", 1, I, 0, 20, 0, 0),
      // No LOCATION: the identity.
      Case("asm_axis_defaults.stp", 2, I, 0, 0, 0, 0),
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " occurrence " + std::to_string(c.occurrence));
    // Several files are opened within one test, so the process-wide state is reset before each one
    // and a case does not see what the previous file left behind.
    ResetProcessState();
    HRESULT hr;
    auto document = Open(Fixture(c.file), hr);
    ASSERT_EQ(hr, S_OK);
    KOVStepSdaiLink* link = LinkOf(document);
    ASSERT_NE(link, nullptr);
    KOVStpAsmNode* node = link->GetNode(c.occurrence);
    // These checks stop the test at once, because the lines below dereference the occurrence and
    // its transformation.
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->transformation, nullptr);
    double r[9], t[3];
    node->transformation->GetDataMatrix().GetCoef(r);
    node->transformation->GetDataVector().GetCoord(t);
    // The tolerance leaves room for rounding in the axis computation, the inversion and the unit
    // conversion, while still catching a wrong sign or a swapped row and column.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(r[i], c.rotation[i], 1e-9) << "coefficient " << i;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(t[i], c.translation[i], 1e-9) << "translation " << i;
    // The flag records the order in which the relationship names its two representations. It is 1
    // only for the file written parent first, and the matrices above must come out as child to
    // parent in both orders.
    EXPECT_EQ(node->repsInverted, c.repsInverted);
  }
}

TEST_F(DocumentTest, APlacementGivesTheSameFrameToTheProductStructureAndToTheShapeElements) {
  // Each child sits at the origin with the standard axes, so its transformation is the parent-side frame itself:
  // an axis alone, a reference direction alone, and both of them not of unit length.
  const DXSdaiInstanceId parentSides[] = {120, 121, 122};
  HRESULT hr;
  auto document = Open(Fixture("asm_one_frame.stp"), hr);
  ASSERT_EQ(hr, S_OK);
  KOVStepSdaiLink* link = LinkOf(document);
  ASSERT_NE(link, nullptr);
  ASSERT_EQ(link->GetNodeSize(), 3);
  // Occurrence k is paired with the k-th instance number, so the test relies on the occurrences
  // arriving in the same order as these parent-side placements.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(testing::Message() << "#" << parentSides[k]);
    KOVStpAsmNode* node = link->GetNode(k);
    ASSERT_NE(node->transformation, nullptr);
    double r[9], t[3];
    node->transformation->GetDataMatrix().GetCoef(r);
    node->transformation->GetDataVector().GetCoord(t);
    // The second route builds a coordinate system straight from the same placement instance,
    // without the product structure. Any difference from the occurrence's matrix means the two
    // routes read one placement differently, which would set shapes askew against their assembly.
    KOVIExchangeCoordinateSystem_var axes =
        InternalMapping()->Construct(link->GetSdaiModel()->FindInstance(parentSides[k]), 1.0, 1.0);
    ASSERT_TRUE(axes);
    double matrix[9], origin[3];
    // The return value is asserted before the arrays are read, as they hold nothing defined until
    // the call has filled them.
    ASSERT_EQ(axes->GetCoordinateSystemData(matrix, origin), 1);
    // The tolerance is tighter than in the placement table, because both sides start from the same
    // numbers and no unit conversion lies between them.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(r[i], matrix[i], 1e-12) << "coefficient " << i;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(t[i], origin[i], 1e-12) << "translation " << i;
  }
}

// This is the file whose third occurrence gets the identity in the placement table. The missing
// location does not fail the open: the result stays S_OK and the trace carries the error.
TEST_F(DocumentTest, PlacementWithoutLocationIsTracedAsAnError) {
  HRESULT hr;
  auto document = Open(Fixture("asm_axis_defaults.stp"), hr);
  ASSERT_EQ(hr, S_OK);
  EXPECT_NE(TraceText().find("<E> KOVStepSdaiAssembly: axis placement without location"), std::string::npos);
}

// A structure that cannot be completed is given up as a whole: the file opens with S_OK, one
// message says it is taken as a part, and the three products stay listed.
TEST_F(DocumentTest, AnOccurrenceWithoutItsRelationshipMakesTheFileAPart) {
  HRESULT hr;
  auto document = Open(Fixture("asm_dangling.stp"), hr);
  ASSERT_EQ(hr, S_OK);
  KOVStepSdaiLink* link = LinkOf(document);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(CountKey("KOVStepMsg.Imp.AssemblyAsPart"), 1);
  EXPECT_EQ(link->IsAnAssembly(), 0);
  EXPECT_EQ(link->GetProdSize(), 3);
  // The number of occurrences left is not fixed here. The rule is that an occurrence still in the
  // list has a transformation, so code walking the list can use it without a null test.
  for (int i = 0; i < link->GetNodeSize(); ++i) EXPECT_NE(link->GetNode(i)->transformation, nullptr);
}

TEST_F(DocumentTest, SingleRootFileIsOnePartWithoutOccurrences) {
  HRESULT hr;
  auto document = Open(Fixture("part_single.stp"), hr);
  ASSERT_EQ(hr, S_OK);
  KOVStepSdaiLink* link = LinkOf(document);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->IsAnAssembly(), 0);
  ASSERT_EQ(link->GetProdSize(), 1);
  // The value 3 marks the product that stands for the whole file, as opposed to 1 for a part used
  // inside an assembly.
  EXPECT_EQ(link->GetProd(0)->isAPart, 3);
  EXPECT_EQ(link->GetProd(0)->name.str(), "Bracket");
  EXPECT_EQ(link->GetNodeSize(), 0);
  // The root rank is valid even without occurrences: it points at the single product.
  EXPECT_EQ(link->GetRootRank(), 0);
  KOVUnicodeString id, name, version, description;
  // The start value of -1 differs from the expected 0, so the check below proves that the call
  // wrote the argument.
  int makeOrBuy = -1;
  EXPECT_EQ(link->GetPartAttributes(id, name, version, description, makeOrBuy), 1);
  EXPECT_EQ(id.str(), "Bracket");
  EXPECT_EQ(name.str(), "Bracket name");
  EXPECT_EQ(version.str(), "vBracket");
  EXPECT_EQ(description.str(), "Bracket description");
  EXPECT_EQ(makeOrBuy, 0);
}

// With the option on, the added root is appended after the existing products. P1 to P3 keep
// indices 0 to 2, and the root takes index 3, which is also the root rank. With it off, nothing is
// added and the first product keeps rank 0.
TEST_F(DocumentTest, MultipleRootsGetASyntheticRootOnlyWithTheOption) {
  struct Row {
    bool option;
    std::vector<std::string> products;
    int nodes;
    int rootRank;
  } rows[] = {
      {true, {"P1", "P2", "P3", "Assy_Root"}, 3, 3},
      {false, {"P1", "P2", "P3"}, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.option ? "option true" : "option false");
    ResetProcessState();
    KOVStepOptionsFromVURN::CreateInstance();
    HRESULT hr;
    auto document = Open(Fixture("multiroot.stp"), hr,
                         {{"VURN_STP_CREATE_ASSEMBLY_FOR_MULTIROOT_ALONE", row.option ? "TRUE" : "FALSE"}});
    ASSERT_EQ(hr, S_OK);
    KOVStepSdaiLink* link = LinkOf(document);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(ProductNames(link), row.products);
    EXPECT_EQ(link->GetNodeSize(), row.nodes);
    EXPECT_EQ(link->GetRootRank(), row.rootRank);
    if (row.option) {
      for (int i = 0; i < 3; ++i) {
        KOVStpAsmNode* node = link->GetNode(i);
        ASSERT_NE(node, nullptr);
        // Each added occurrence is named after its product with ".1" behind it, so P1 gives
        // "P1.1". It links root 3 to product i and leaves that product where it was, hence the
        // identity below.
        EXPECT_EQ(node->name.str(), row.products[i] + ".1");
        EXPECT_EQ(node->Rang_pere, 3);
        EXPECT_EQ(node->Rang_fils, i);
        ASSERT_NE(node->transformation, nullptr);
        EXPECT_TRUE(node->transformation->IsIdentity());
        // Under an added root the products are ordinary parts with value 1. Without it, the first
        // product gets 3 and stands for the whole file.
        EXPECT_EQ(link->GetProd(i)->isAPart, 1);
      }
    } else {
      EXPECT_EQ(link->GetProd(0)->isAPart, 3);
    }
  }
}

// A cycle found from a root, or in a file made of nothing else, cannot be kept as a tree. The test
// expects one message naming the products on the cycle, and then a file treated as a single part.
TEST_F(DocumentTest, CyclesAreReportedAndTheFileBecomesAPart) {
  struct Row {
    const char* file;
    std::vector<std::string> parameters;
  } rows[] = {
      {"cycle.stp", {"A", "B"}},
      {"cycle_below_root.stp", {"A", "B"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    ResetProcessState();
    HRESULT hr;
    auto document = Open(Fixture(row.file), hr);
    ASSERT_EQ(hr, S_OK);
    KOVStepSdaiLink* link = LinkOf(document);
    ASSERT_NE(link, nullptr);
    std::vector<std::vector<std::string>> cycles;
    for (const auto& message : MessagesWithKey("KOVStepMsg.Imp.AssemblyCycle"))
      cycles.push_back(message.parameters);
    // The expected list holds exactly one entry, so a cycle reported a second time from another
    // starting product would fail here.
    EXPECT_EQ(cycles, (std::vector<std::vector<std::string>>{row.parameters}));
    EXPECT_EQ(CountKey("KOVStepMsg.Imp.AssemblyAsPart"), 1);
    EXPECT_EQ(link->IsAnAssembly(), 0);
    // Occurrences and child lists have to be emptied together. The child lists hold occurrence
    // indices, and one left behind would point into an empty list.
    EXPECT_EQ(link->GetNodeSize(), 0);
    EXPECT_EQ(link->GetNode(0), nullptr);
    EXPECT_EQ(link->GetProd(0)->isAPart, 3);
    for (int i = 0; i < link->GetProdSize(); ++i) EXPECT_TRUE(link->GetProd(i)->children.empty());
  }
}

// A product used in itself, and a cycle no root reaches, lose only the occurrences that close them, each with a
// warning naming its instances; the rest of the structure and the parts arrive.
TEST_F(DocumentTest, CyclesBelowNoRootAndSelfUsesDropTheirOccurrencesAlone) {
  using Pair = std::pair<std::string, std::string>;
  // The expected lists show what survives. In contains_itself.stp the uses of A in A and of C in C
  // go, leaving A over B and A over C. In cycle_beside_root.stp occurrence #1020, which closes the
  // loop between A and B, goes and A over B stays. A then has no parent, so it is placed beside R
  // under Assy_Root.
  struct Row {
    const char* file;
    const char* key;
    std::vector<std::vector<std::string>> warnings;
    std::vector<std::string> products;
    std::vector<Pair> occurrences;  // (parent, child)
    std::vector<std::string> parts;
  } rows[] = {
      {"contains_itself.stp",
       "KOVStepMsg.Imp.AssemblyContainsItself",
       {{"#1010", "A", "#102", "#102"}, {"#1030", "C", "#302", "#302"}},
       {"A", "B", "C"},
       {{"A", "B"}, {"A", "C"}},
       {"B", "C"}},
      {"cycle_beside_root.stp",
       "KOVStepMsg.Imp.AssemblyCycleBelowNoRoot",
       {{"#1020", "A", "#302", "B", "#402"}},
       {"R", "P", "A", "B", "Assy_Root"},
       {{"R", "P"}, {"A", "B"}, {"Assy_Root", "R"}, {"Assy_Root", "A"}},
       {"P"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    ResetProcessState();
    HRESULT hr;
    auto document = Open(Fixture(row.file), hr);
    ASSERT_EQ(hr, S_OK);
    KOVStepSdaiLink* link = LinkOf(document);
    ASSERT_NE(link, nullptr);
    std::vector<std::vector<std::string>> warnings;
    for (const auto& message : MessagesWithKey(row.key)) {
      EXPECT_EQ(message.severity, KOVExchangeErr::kWarning);
      warnings.push_back(message.parameters);
    }
    // The warnings are compared as whole lists, so their order and number count as well as the
    // instance names inside them.
    EXPECT_EQ(warnings, row.warnings);
    // Neither of the messages for a file given up as a part may appear, which separates these
    // cases from the cycles of the previous test.
    EXPECT_EQ(CountKey("KOVStepMsg.Imp.AssemblyCycle"), 0);
    EXPECT_EQ(CountKey("KOVStepMsg.Imp.AssemblyAsPart"), 0);
    EXPECT_EQ(link->IsAnAssembly(), 1);
    EXPECT_EQ(ProductNames(link), row.products);
    std::vector<Pair> occurrences;
    for (int i = 0; i < link->GetNodeSize(); ++i) {
      KOVStpAsmNode* node = link->GetNode(i);
      occurrences.emplace_back(link->GetProd(node->Rang_pere)->name.str(), link->GetProd(node->Rang_fils)->name.str());
      // The link is stored on both sides: the occurrence names its parent, and the parent lists
      // the occurrence's index. Dropping an occurrence shifts the indices after it, so the child
      // lists must follow the shift or they would name the wrong occurrence.
      const std::vector<int>& children = link->GetProd(node->Rang_pere)->children;
      EXPECT_NE(std::find(children.begin(), children.end(), i), children.end()) << i;
    }
    EXPECT_EQ(occurrences, row.occurrences);
    std::vector<std::string> parts;
    // A product counts as a part here only with the value 1. Each such product must still carry a
    // shape representation, so that dropping occurrences does not cost the file its geometry.
    for (int i = 0; i < link->GetProdSize(); ++i)
      if (link->GetProd(i)->isAPart == 1) {
        parts.push_back(link->GetProd(i)->name.str());
        EXPECT_FALSE(link->GetProd(i)->shapeRepresentations.empty()) << parts.back();
      }
    EXPECT_EQ(parts, row.parts);
  }
}

// Forty levels, each sub-assembly used twice by the one above: 2^40 paths, walked once each product.
TEST_F(DocumentTest, SharedSubAssembliesAreWalkedOnce) {
  // The process number in the directory name keeps test programs running at the same time from
  // writing over each other's file.
  std::filesystem::path directory = std::filesystem::temp_directory_path() / ("ravelin-dag-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  std::filesystem::path file = directory / "dag.stp";
  {
    std::ifstream header(Fixture("multiroot.stp"));
    std::ofstream out(file);
    std::string line;
    // The first 18 lines of the borrowed file must define the header and the shared instances used
    // below: #2, #3 and #14 to #17. Changing the start of that file affects this test too.
    for (int i = 0; i < 18 && std::getline(header, line); ++i) out << line << "\n";
    const int levels = 40;
    // The bound is inclusive, which gives 41 products, L0 to L40, with 40 steps between them.
    for (int level = 0; level <= levels; ++level) {
      // Each level owns a block of 100 instance numbers: n to n+6 for the product and its shape,
      // n+10 to n+14 and n+20 to n+24 for its two uses. Level 3, for example, starts at 1300 and
      // refers to its parent's block at 1200, so numbers never collide.
      int n = 1000 + 100 * level;
      out << "#" << n << "=PRODUCT('L" << level << "','','',(#2));\n"
          << "#" << n + 1 << "=PRODUCT_DEFINITION_FORMATION('1','',#" << n << ");\n"
          << "#" << n + 2 << "=PRODUCT_DEFINITION('design','',#" << n + 1 << ",#3);\n"
          << "#" << n + 3 << "=PRODUCT_DEFINITION_SHAPE('','',#" << n + 2 << ");\n"
          << "#" << n + 4 << "=SHAPE_DEFINITION_REPRESENTATION(#" << n + 3 << ",#" << n + 5 << ");\n"
          << "#" << n + 5 << "=SHAPE_REPRESENTATION('L" << level << "',(#" << n + 6 << "),#14);\n"
          << "#" << n + 6 << "=AXIS2_PLACEMENT_3D('',#15,#16,#17);\n";
      // The top level has no level above it to be used in, so it gets no occurrences.
      if (level == 0) continue;
      int parent = n - 100;
      for (int use = 0; use < 2; ++use) {
        int o = n + 10 + 10 * use;
        // The occurrence names the parent's definition first and the child's second, while the
        // relationship and the transformation further down name the child's side first. Both of
        // those must keep the same order, as each placement belongs to the representation in the
        // same position.
        out << "#" << o << "=NEXT_ASSEMBLY_USAGE_OCCURRENCE('u" << use << "','','',#" << parent + 2 << ",#" << n + 2
            << ",$);\n"
            << "#" << o + 1 << "=PRODUCT_DEFINITION_SHAPE('','',#" << o << ");\n"
            << "#" << o + 2 << "=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#" << o + 3 << ",#" << o + 1 << ");\n"
            << "#" << o + 3 << "=(REPRESENTATION_RELATIONSHIP('','',#" << n + 5 << ",#" << parent + 5
            << ")REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(#" << o + 4 << ")SHAPE_REPRESENTATION_RELATIONSHIP());\n"
            << "#" << o + 4 << "=ITEM_DEFINED_TRANSFORMATION('','',#" << n + 6 << ",#" << parent + 6 << ");\n";
      }
    }
    // The stream goes out of scope right after this line, which flushes and closes it. The open
    // below would otherwise read an incomplete file.
    out << "ENDSEC;\nEND-ISO-10303-21;\n";
  }
  HRESULT hr;
  {
    // The document lives in an inner block so that it is released before the directory holding its
    // file is removed.
    auto document = Open(file.string(), hr);
    ASSERT_EQ(hr, S_OK);
    KOVStepSdaiLink* link = LinkOf(document);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->IsAnAssembly(), 1);
    // Two uses on each of 40 levels make 80 occurrences: a shared sub-assembly is stored once and
    // not copied for each path leading to it.
    EXPECT_EQ(link->GetNodeSize(), 80);
    EXPECT_EQ(CountKey("KOVStepMsg.Imp.AssemblyCycle"), 0);
  }
  std::filesystem::remove_all(directory);
}

// Here the structure comes from mapped items instead of product occurrences. The value 2 from
// IsAnAssembly tells this kind of assembly from the usual 1, and one message reports it.
TEST_F(DocumentTest, MappedItemsBuildTheOldStyleStructure) {
  HRESULT hr;
  auto document = Open(Fixture("mapped_items.stp"), hr);
  ASSERT_EQ(hr, S_OK);
  KOVStepSdaiLink* link = LinkOf(document);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(CountKey("KOVStepMsg.Imp.OldStyleAssemblyStructure"), 1);
  EXPECT_EQ(link->IsAnAssembly(), 2);
  // Each mapped item of a representation no product uses makes its own product.
  EXPECT_EQ(ProductNames(link), (std::vector<std::string>{"P", "C", "N", "N_3"}));
  ASSERT_EQ(link->GetNodeSize(), 4);
  // Rows are in occurrence order. The first two share child 1, the product C used twice, while the
  // last two have children 2 and 3, one product for each mapped item.
  struct Row {
    int parent, child;
    double rotation[9];
    double translation[3];
  } rows[] = {
      {0, 1, {0, -1, 0, 1, 0, 0, 0, 0, 1}, {10, 0, 0}},
      {0, 1, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}},
      // The mapping origin (1,0,0) lands on the target (0,20,0).
      {0, 2, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {-1, 20, 0}},
      {0, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {-1, 0, 0}},
  };
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE("occurrence " + std::to_string(k));
    KOVStpAsmNode* node = link->GetNode(k);
    EXPECT_EQ(node->Rang_pere, rows[k].parent);
    EXPECT_EQ(node->Rang_fils, rows[k].child);
    // A mapped item brings no occurrence name, and the name stays null rather than becoming an
    // empty text. Code that prints names has to allow for that.
    EXPECT_TRUE(node->name.IsNull());
    ASSERT_NE(node->transformation, nullptr);
    double r[9], t[3];
    node->transformation->GetDataMatrix().GetCoef(r);
    node->transformation->GetDataVector().GetCoord(t);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(r[i], rows[k].rotation[i], 1e-9);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(t[i], rows[k].translation[i], 1e-9);
  }
  EXPECT_EQ(link->GetProd(0)->isAPart, 0);
  EXPECT_EQ(link->GetProd(1)->isAPart, 1);
  // Access through at() throws when the list is empty, so a missing representation fails the test
  // instead of reading out of bounds.
  EXPECT_EQ(link->GetProd(1)->shapeRepresentations.at(0)->GetLabel(), "#210");
  EXPECT_EQ(link->GetProd(2)->shapeRepresentations.at(0)->GetLabel(), "#500");
}

// The suffix number runs through the whole file and does not start again for each name: the
// repeats of X take 1 and 2, so the repeat of "duplicates" takes 3.
TEST_F(DocumentTest, DuplicateNamesAreSuffixedAndDefinitionsOfOneFormationMerged) {
  HRESULT hr;
  auto document = Open(Fixture("duplicates.stp"), hr);
  ASSERT_EQ(hr, S_OK);
  KOVStepSdaiLink* link = LinkOf(document);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(ProductNames(link), (std::vector<std::string>{"X", "X_Duplicate_1", "X_Duplicate_2", "M", "duplicates",
                                                          "duplicates_Duplicate_3"}));
  std::vector<std::vector<std::string>> reported;
  for (const auto& message : MessagesWithKey("KOVStepMsg.Imp.DuplicatedProduct"))
    reported.push_back(message.parameters);
  // X is reported once although two of its repeats were renamed, and the renamed "duplicates" is
  // not reported at all.
  EXPECT_EQ(reported, (std::vector<std::vector<std::string>>{{"X"}}));
  // Two definitions of one formation become a single product, M. Its single definition pointer is
  // then null and the list holds both, so code that reads only the pointer would miss them.
  KOVStpAsmProd* merged = link->GetProd(3);
  EXPECT_EQ(merged->productDefinition, nullptr);
  ASSERT_EQ(merged->productDefinitions.size(), 2u);
  EXPECT_EQ(merged->productDefinitions[0]->GetLabel(), "#133");
  EXPECT_EQ(merged->productDefinitions[1]->GetLabel(), "#132");
  EXPECT_EQ(merged->makeOrBuy, 2);
  // Several products: the file is still one part, its first product standing for it.
  EXPECT_EQ(link->GetProd(0)->isAPart, 3);
}

TEST_F(DocumentTest, CompositeAndDocumentCategoriesAreNotProducts) {
  HRESULT hr;
  auto document = Open(Fixture("categories.stp"), hr);
  ASSERT_EQ(hr, S_OK);
  // The list is compared whole, so a category wrongly let through fails the test just as a lost
  // product does.
  EXPECT_EQ(ProductNames(LinkOf(document)), (std::vector<std::string>{"Kept", "PlyAndPart"}));
}

// The representation that holds geometry itself must still reach the child product as its shape;
// the warning is extra information and does not replace the result.
TEST_F(DocumentTest, GeometryDirectlyInAShapeRepresentationIsKeptWithAWarning) {
  HRESULT hr;
  auto document = Open(Fixture("direct_geometry.stp"), hr);
  ASSERT_EQ(hr, S_OK);
  KOVStepSdaiLink* link = LinkOf(document);
  ASSERT_NE(link, nullptr);
  KOVStpAsmProd* child = link->GetProd(1);
  ASSERT_EQ(child->shapeRepresentations.size(), 1u);
  EXPECT_EQ(child->shapeRepresentations[0]->GetLabel(), "#205");
  std::vector<std::string> texts;
  // The parameters of all simple messages are gathered into one flat list, so the comparison also
  // proves that no other simple message was raised.
  for (const auto& message : MessagesWithKey("KOVStepMsg.SimpleMsg"))
    texts.insert(texts.end(), message.parameters.begin(), message.parameters.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"<W> SHAPE REPRESENTATION pointing directly to geometry : #205"}));
}

// A root must not be a child, and its isAPart must be 0, 2 or 3. An unused product with value 1 is
// no root, nor is one with -1, and being a child rules out even an assembly.
TEST(ProductRecordTest, RootNeedsAnUnusedAssemblyOrWholeFilePart) {
  struct Row {
    int isAChild, isAPart;
    bool root;
  } rows[] = {{0, -1, false}, {0, 0, true}, {0, 1, false}, {0, 2, true}, {0, 3, true}, {1, 0, false}};
  for (const Row& row : rows) {
    KOVStpAsmProd product;
    product.isAChild = row.isAChild;
    product.isAPart = row.isAPart;
    EXPECT_EQ(product.IsRoot(), row.root) << row.isAChild << " " << row.isAPart;
  }
}

TEST(ProductRecordTest, DecimalStrings) {
  EXPECT_EQ(ToDecimalString(0).str(), "0");
  // The largest 32-bit unsigned value: a conversion passing through a signed 32-bit integer would
  // print -1 instead.
  EXPECT_EQ(ToDecimalString(4294967295u).str(), "4294967295");
}

// A child placement with no usable axes cannot be inverted, so the occurrence falls back to the
// parent-side rotation, here the quarter turn about Z. The file still opens, and each report
// carries the name of the child product.
TEST_F(DocumentTest, DegenerateChildPlacementsAreReportedAndKeepTheParentAxes) {
  struct Row {
    const char* file;
    std::vector<std::vector<std::string>> reported;
    int occurrence;
    double rotation[9];
  } rows[] = {
      {"asm_singular.stp", {{"B"}, {"B"}}, 0, {0, -1, 0, 1, 0, 0, 0, 0, 1}},
      {"mapped_singular.stp", {{"C"}, {"C"}}, 0, {0, -1, 0, 1, 0, 0, 0, 0, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    ResetProcessState();
    HRESULT hr;
    auto document = Open(Fixture(row.file), hr);
    ASSERT_EQ(hr, S_OK);
    KOVStepSdaiLink* link = LinkOf(document);
    ASSERT_NE(link, nullptr);
    std::vector<std::vector<std::string>> reported;
    for (const auto& message : MessagesWithKey("KOVStepMsg.Imp.MatrixInvalide"))
      reported.push_back(message.parameters);
    EXPECT_EQ(reported, row.reported);
    KOVStpAsmNode* node = link->GetNode(row.occurrence);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->transformation, nullptr);
    double r[9];
    node->transformation->GetDataMatrix().GetCoef(r);
    // Only the rotation is compared. The translation for a degenerate placement is left open by
    // this test.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(r[i], row.rotation[i], 1e-9);
  }
}
