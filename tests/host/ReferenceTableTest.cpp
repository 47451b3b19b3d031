// The host's measure of every part of the corpus's STEP files against the modeller's own reading of the same files:
// reference-properties.tsv beside this test, written by write-reference-table.sh. Each part's exact solids, their
// count, volume and area; and the file's validation properties, where it carries some, agree with what was built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "KOVDXGvp.h"
#include "KOVHostImport.h"
#include "KOVHostModeller.h"
#include "KOVHostRecord.h"
#include "KOVReport.h"

namespace fs = std::filesystem;

namespace {

// Volume and area agree within a thousandth of the reference.
constexpr double kTolerance = 1e-3;

// One part of one file, as measured.
struct Measure {
  int solids = 0;
  double volume = 0, area = 0;
};

struct Row {
  std::string id;  // the product's id, the name under which the host records it
  Measure measure;
};

// The parts of one file, by the file's path below corpus/step.
struct FileRows {
  std::string file;
  std::vector<Row> rows;
};

// A part whose host measure still differs from the reference, and why: the test fails when it agrees again, so
// that the row goes with the fault.
struct Known {
  const char* file;
  const char* id;
  const char* reason;
};

// None is left.
const std::vector<Known> kKnown;

// A validation-property check that still disagrees, and why.
struct KnownCheck {
  const char* file;
  const char* kind;
  const char* reason;
};

const KnownCheck kKnownChecks[] = {
    {"nist/nist_ftc_08_asme1_ap242-e1.stp", "part",
     "the file's box also holds an independent surface, which the modeller does not build into the part: the part "
     "disagrees on the box alone"},
};

fs::path Corpus() { return fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step"; }

std::vector<FileRows> ReadTable() {
  std::ifstream in(fs::path(RAVELIN_SOURCE_DIR) / "tests" / "host" / "reference-properties.tsv");
  std::vector<FileRows> files;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream cellStream(line);
    std::string cell;
    while (std::getline(cellStream, cell, '\t')) cells.push_back(cell);
    if (cells.size() != 6) continue;
    if (files.empty() || files.back().file != cells[0]) files.push_back({cells[0], {}});
    Row row{cells[1], {std::stoi(cells[3]), std::stod(cells[4]), std::stod(cells[5])}};
    files.back().rows.push_back(row);
  }
  return files;
}

const std::vector<FileRows>& Table() {
  static const std::vector<FileRows> table = ReadTable();
  return table;
}

void PrintTo(const FileRows& f, std::ostream* os) { *os << f.file; }

KOVHostImport::Outcome Import(const fs::path& path) {
  KOVDXGvp::ResetStatics();
  KOVHostImport::Request request;
  request.path = path.string();
  request.properties = true;
  return KOVHostImport::Run(request);
}

// The parts the host built exact solids for, by product name, each product once; a part measured on its exact
// solids alone.
std::map<std::string, std::vector<Measure>> HostParts(const KOVHostRecord& record) {
  std::map<std::string, std::vector<Measure>> parts;
  for (const auto& [key, product] : record.products) {
    if (!product.document || !product.document->shapes) continue;
    const KOVHostModeller::Part& part = *product.document->shapes;
    Measure m;
    for (const KOVHostModeller::Solid& s : part.solids) m.solids += s.tessellated ? 0 : 1;
    if (m.solids == 0) continue;
    m.volume = part.properties.volume;
    m.area = part.properties.area;
    parts[product.name].push_back(m);
  }
  return parts;
}

bool Near(double host, double reference) { return std::fabs(host - reference) <= kTolerance * std::fabs(reference); }

bool Agrees(const Measure& host, const Measure& reference) {
  return host.solids == reference.solids && Near(host.volume, reference.volume) && Near(host.area, reference.area);
}

std::string Describe(const Measure& m) {
  std::ostringstream out;
  out.precision(9);
  out << m.solids << " solids, volume " << m.volume << ", area " << m.area;
  return out.str();
}

const Known* KnownDifference(const std::string& file, const std::string& id) {
  for (const Known& k : kKnown)
    if (file == k.file && id == k.id) return &k;
  return nullptr;
}

const KnownCheck* KnownDisagreement(const std::string& file, const std::string& kind) {
  for (const KnownCheck& k : kKnownChecks)
    if (file == k.file && kind == k.kind) return &k;
  return nullptr;
}

class ReferenceTable : public ::testing::TestWithParam<FileRows> {};

TEST_P(ReferenceTable, EveryPartMeasuresAsTheModellersOwnReading) {
  const FileRows& expected = GetParam();
  const fs::path path = Corpus() / expected.file;
  if (!fs::exists(path)) GTEST_SKIP() << "no corpus file " << path;
  KOVHostImport::Outcome outcome = Import(path);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  std::map<std::string, std::vector<Measure>> host = HostParts(*outcome.record);

  std::map<std::string, std::vector<Measure>> reference;
  for (const Row& row : expected.rows) reference[row.id].push_back(row.measure);
  for (auto& [id, measures] : reference) {
    std::vector<Measure>& built = host[id];
    // Products of one name are told apart by their measure.
    const auto byVolume = [](const Measure& a, const Measure& b) { return a.volume < b.volume; };
    std::sort(measures.begin(), measures.end(), byVolume);
    std::sort(built.begin(), built.end(), byVolume);
    ASSERT_EQ(built.size(), measures.size()) << "parts named " << id;
    const Known* known = KnownDifference(expected.file, id);
    for (size_t i = 0; i < measures.size(); ++i) {
      if (known) {
        EXPECT_FALSE(Agrees(built[i], measures[i]))
            << id << " agrees with the reference now: the known difference (" << known->reason << ") is to go";
        continue;
      }
      EXPECT_TRUE(Agrees(built[i], measures[i]))
          << id << ": host " << Describe(built[i]) << "; reference " << Describe(measures[i]);
    }
  }
  for (const auto& [name, measures] : host)
    EXPECT_TRUE(reference.count(name)) << "the host built " << measures.size() << " part(s) named " << name
                                       << " that the reference does not hold";

  // The file's own properties, where it carries some, against the solids built.
  for (const KOVReport::PropertyCheck& check : outcome.record->validationChecks) {
    if (const KnownCheck* known = KnownDisagreement(expected.file, check.kind)) {
      EXPECT_EQ(check.agreement, 0) << check.kind << " " << check.owner << " agrees now: the known disagreement ("
                                    << known->reason << ") is to go";
      continue;
    }
    EXPECT_EQ(check.agreement, 1) << check.kind << " check of '" << check.owner << "' disagrees";
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, ReferenceTable, ::testing::ValuesIn(Table()),
                         [](const ::testing::TestParamInfo<FileRows>& info) {
                           std::string name = info.param.file;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// Every corpus file the reference holds no part of builds no exact solid in the host either.
TEST(ReferenceTableCorpus, EveryFileWithExactSolidsIsInTheTable) {
  if (!fs::exists(Corpus())) GTEST_SKIP() << "no corpus at " << Corpus();
  ASSERT_FALSE(Table().empty());
  for (const char* folder : {"kicad", "caxif", "nist"})
    for (const auto& entry : fs::directory_iterator(Corpus() / folder)) {
      std::string extension = entry.path().extension().string();
      std::transform(extension.begin(), extension.end(), extension.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (extension != ".stp" && extension != ".step") continue;
      const std::string file = std::string(folder) + "/" + entry.path().filename().string();
      const bool listed =
          std::any_of(Table().begin(), Table().end(), [&](const FileRows& rows) { return rows.file == file; });
      if (listed) continue;
      KOVHostImport::Outcome outcome = Import(entry.path());
      ASSERT_EQ(outcome.exitCode, 0) << file << ": " << outcome.reason;
      EXPECT_TRUE(HostParts(*outcome.record).empty()) << file << " is not in the reference table";
    }
}

}  // namespace
