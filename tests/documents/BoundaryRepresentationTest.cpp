// The Part 21 document's boundary representation: its name, and the PLM properties it answers from the second on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DXSdaiModel.h"
#include "KOVListPtr.h"
#include "KOVStepBoundaryRepresentation.h"

namespace {

// Reads a shape fixture into a model, builds a boundary representation on it and checks the
// answers to its name and property queries. A failed read is recorded but the model is still
// returned.
std::unique_ptr<DXSdaiModel> ReadShapeFixture(const std::string& name) {
  auto model = std::make_unique<DXSdaiModel>(name, "");
  EXPECT_EQ(model->ReadFile(std::string(RAVELIN_FIXTURES) + "/shape/" + name), 0) << name;
  return model;
}

TEST(BoundaryRepresentation, TheGivenNameIsTheRepresentationName) {
  auto model = ReadShapeFixture("conics-surfaces-mm.stp");
  KOVListPtr<DXSdaiAppInstance> roots;
  roots.Append(model->FindInstance(40));
  auto* representation = new KOVStepBoundaryRepresentation(model.get(), roots, "wire", nullptr, nullptr);
  KOVUnicodeString name;
  EXPECT_EQ(representation->GetRepresentationName(name), S_OK);
  EXPECT_EQ(name.str(), "wire");
  // Given up through its reference count, and before the model it was built on goes out of scope.
  representation->Release();
}

TEST(BoundaryRepresentation, PlmPropertiesSkipTheFirst) {
  auto model = ReadShapeFixture("items-walk.stp");
  auto* representation = new KOVStepBoundaryRepresentation(model.get(), nullptr, "part", nullptr);
  KOVListValKOVUnicodeString names, values, types;
  // Starts non-empty so that the null found later proves the query cleared it.
  KOVUnicodeString type("x");
  EXPECT_EQ(representation->GetPLMObjectType(type, names), S_FALSE);
  representation->AddPLMProperty("CUSTOM_Representation_Type", "BREP", "string");
  // One property is not enough: the first is held back from the attributes and only makes the type
  // query succeed.
  EXPECT_EQ(representation->GetPLMObjectAttributes(names, values, types), S_FALSE);
  EXPECT_EQ(representation->GetPLMObjectType(type, names), S_OK);
  EXPECT_TRUE(type.IsNull());
  representation->AddPLMProperty("material", "steel", "string");
  EXPECT_EQ(representation->GetPLMObjectAttributes(names, values, types), S_OK);
  ASSERT_EQ(names.Size(), 1);
  // The list counts from 1, so this is the sole entry, the second property added.
  EXPECT_EQ(values[1].str(), "steel");
  representation->Release();
}

}  // namespace
