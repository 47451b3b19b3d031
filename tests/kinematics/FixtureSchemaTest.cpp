// The kinematics fixtures use the element and type names of the AP242 domain model, where it defines them.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "KinematicsSupport.h"

namespace {
namespace fs = std::filesystem;

// The names that follow each place where marker stands in the text (a name: letters, digits, '_').
std::vector<std::string> NamesAfter(const std::string& text, const std::string& marker) {
  std::vector<std::string> names;
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
    size_t end = at + marker.size();
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
    if (end > at + marker.size()) names.push_back(text.substr(at + marker.size(), end - at - marker.size()));
  }
  return names;
}

// Names of one kind the schema declares: elements (`<xsd:element name=`) or complex types.
std::set<std::string> Declared(const std::string& schema, const std::string& kind) {
  const std::vector<std::string> names = NamesAfter(schema, "<xsd:" + kind + " name=\"");
  return std::set<std::string>(names.begin(), names.end());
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
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(kintest::Fixture(""))) {
    if (entry.path().extension() != ".stpx") continue;
    ++files;
    const std::string text = kintest::ReadText(entry.path());
    // "<" then a letter opens an element; "<?" and "<!--" name none.
    for (const std::string& name : NamesAfter(text, "<")) {
      if (!std::isalpha(static_cast<unsigned char>(name[0]))) continue;
      EXPECT_TRUE(elements.count(name) || readerOnly.count(name)) << entry.path().filename() << ": " << name;
    }
    for (const std::string& name : NamesAfter(text, "xsi:type=\""))
      EXPECT_TRUE(types.count(name)) << entry.path().filename() << ": type " << name;
  }
  EXPECT_GT(files, 0u);
}

}  // namespace
