// The kinematics fixtures use the element and type names of the AP242 domain model, where it defines them.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "KinematicsSupport.h"

namespace {
namespace fs = std::filesystem;

// Names of one kind the schema declares: elements (`<xsd:element name=`) or complex types.
std::set<std::string> Declared(const std::string& schema, const std::string& kind) {
  std::set<std::string> names;
  const std::regex declaration("<xsd:" + kind + " name=\"([A-Za-z0-9_]+)\"");
  for (std::sregex_iterator it(schema.begin(), schema.end(), declaration), end; it != end; ++it) names.insert((*it)[1]);
  return names;
}

TEST(FixtureSchemaTest, ElementAndTypeNamesAreTheDomainModels) {
  const fs::path schemaPath = fs::path(RAVELIN_SHARED_DIR) / "resources" / "STEPAP242_XSD" / "Ed4" / "DomainModel.xsd";
  if (!fs::exists(schemaPath)) GTEST_SKIP() << "no domain model at " << schemaPath;
  const std::string schema = kintest::ReadText(schemaPath);
  const std::set<std::string> elements = Declared(schema, "element");
  const std::set<std::string> types = Declared(schema, "complexType");
  ASSERT_GT(elements.size(), 100u);
  // Names the reader reads that the domain model spells otherwise or lacks: the axis attributes of an actuation,
  // the second element of a curve pair, the usage chain of a kinematic path, and the specified occurrence the
  // model declares as a type only.
  const std::set<std::string> readerOnly = {
      "Rx", "Ry", "Rz", "Tx", "Ty", "Tz", "CurveOrSurface2", "subStructure", "SpecifiedOccurrence"};
  const std::regex element("<([A-Za-z][A-Za-z0-9_]*)");
  const std::regex type("xsi:type=\"([A-Za-z0-9_]+)\"");
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(kintest::Fixture(""))) {
    if (entry.path().extension() != ".stpx") continue;
    ++files;
    const std::string text = kintest::ReadText(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), element), end; it != end; ++it) {
      const std::string name = (*it)[1];
      EXPECT_TRUE(elements.count(name) || readerOnly.count(name)) << entry.path().filename() << ": " << name;
    }
    for (std::sregex_iterator it(text.begin(), text.end(), type), end; it != end; ++it)
      EXPECT_TRUE(types.count((*it)[1])) << entry.path().filename() << ": type " << (*it)[1];
  }
  EXPECT_GT(files, 0u);
}

}  // namespace
