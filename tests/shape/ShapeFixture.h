// Helpers of the shape-import tests: models read from fixtures or from text, and the boundary representation walk.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DXSdaiModel.h"
#include "KOVHostShapeWalk.h"
#include "ShapeFile.h"
#include "ShapeRepresentation.h"

inline std::unique_ptr<DXSdaiModel> ReadFixture(const std::string& name) {
  auto model = std::make_unique<DXSdaiModel>(name, "");
  EXPECT_EQ(model->ReadFile(std::string(RAVELIN_FIXTURES) + "/shape/" + name), 0) << name;
  return model;
}

// A model of the given DATA lines, under an AP214 header.
inline std::unique_ptr<DXSdaiModel> ReadData(const std::string& data) {
  auto model = std::make_unique<DXSdaiModel>("inline", "");
  const std::string text =
      "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
      "FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\nENDSEC;\nDATA;\n" +
      data + "ENDSEC;\nEND-ISO-10303-21;\n";
  EXPECT_EQ(model->ReadBuffer(text), 0);
  return model;
}

// The elements of the whole model as the host reads them.
inline std::vector<KOVHostShapeWalk::Element> WalkModel(DXSdaiModel* model) {
  auto* representation = new ShapeRepresentation(model, nullptr, "part", nullptr);
  std::vector<KOVHostShapeWalk::Element> elements = KOVHostShapeWalk::Walk(representation);
  representation->Release();
  return elements;
}

inline const KOVHostShapeWalk::Element* FindByName(const std::vector<KOVHostShapeWalk::Element>& elements,
                                                   const std::string& name) {
  for (const auto& element : elements)
    if (element.name == name) return &element;
  return nullptr;
}

inline void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected,
                       const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << what << "[" << i << "]";
}
