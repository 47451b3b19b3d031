// Test support: an AP242 XML fixture of kinematics opened through the XML input document under a kinematic option.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "KOVComponentRegistry.h"
#include "KOVExchangeErr.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangeRepresentation.h"
#include "KOVStepOptions.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"

namespace kintest {

inline std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(RAVELIN_FIXTURES) / "kinematics" / name;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the one occurrence of from, which the text must hold.
inline void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

inline void ResetOptions() {
  KOVStepOptionsFromVURN::DeleteInstance();
  KOVStepOptions::DeleteCurrentOptions();
  KOVStepTools::InitFlags(0);
  KOVResetExchangeErr();
  GetStepTrace()->Clear();
}

// The fixture (a name under the folder, or a whole path) opened with the kinematic option (and the validation-property
// option) set; null when it failed.
inline KOVIExchangeInputDocument_var Open(const std::string& name, int kinematics, int properties = 1) {
  KOVStepOptions* options = KOVStepOptions::CreateCurrentOptions(0);
  options->SetKinematicImportRequested(kinematics);
  options->SetKinematicsValidationPropertiesRequested(properties);
  KOVIExchangeInputDocument_var document;
  if (KOVInstantiateComponent("stpimpxml", KOVIExchangeInputDocument::ClassIID(), document.Out()) != S_OK)
    return nullptr;
  if (FAILED(document->Initialize(Fixture(name).string()))) return nullptr;
  return document;
}

template <class I>
KOVVar<I> Representation(const KOVIExchangeInputDocument_var& document, const char* name) {
  KOVIExchangeRepresentation_var rep;
  if (!document || document->GetRepresentation(name, rep) != S_OK) return nullptr;
  return KOVVar<I>(rep);
}

class KinematicsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetOptions(); }
  void TearDown() override { ResetOptions(); }
};

}  // namespace kintest
