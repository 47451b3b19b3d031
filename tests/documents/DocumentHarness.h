// Test harness of the Part 21 document: opens fixtures through the registry and reads back messages and records.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DXSdaiModel.h"
#include "KOVComponentRegistry.h"
#include "KOVExchangeErr.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVReport.h"
#include "KOVStepInputDocument.h"
#include "KOVStepOptions.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepSdaiLink.h"
#include "KOVStepTools.h"
#include "KOVStpAsmNode.h"
#include "KOVStpAsmProd.h"
#include "KOVTrace.h"
#include "TestSupport.h"

// Gives each test a clean process state, opens documents by component name and reaches behind the
// interface to the implementation and its link. The state is reset both before and after, because
// options, flags, messages, report and trace are shared by the whole process.
class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProcessState(); }
  void TearDown() override { ResetProcessState(); }

  static void ResetProcessState() {
    KOVStepOptionsFromVURN::DeleteInstance();
    KOVStepOptions::DeleteCurrentOptions();
    KOVStepTools::InitFlags(0);
    KOVResetExchangeErr();
    KOVResetStaticReport();
    GetStepTrace()->Clear();
  }

  static std::string Fixture(const std::string& name) { return std::string(RAVELIN_FIXTURES) + "/documents/" + name; }

  // A new "Input_stp" document with the options set, initialised on path; result in hr.
  static KOVIExchangeInputDocument_var Open(const std::string& path, HRESULT& hr,
                                            const std::vector<std::pair<std::string, std::string>>& options = {}) {
    // If creation fails, hr keeps that error and an empty handle is returned. Options go in before
    // Initialize, which acts on them; their own results are not checked here.
    KOVIExchangeInputDocument_var document;
    hr = KOVInstantiateComponent("Input_stp", IID_KOVIExchangeInputDocument, document.Out());
    EXPECT_EQ(hr, S_OK);
    if (!document) return document;
    for (const auto& [name, value] : options) document->SetOption(name, value);
    hr = document->Initialize(path);
    return document;
  }

  static KOVStepInputDocument* Impl(const KOVIExchangeInputDocument_var& document) {
    // Null for an empty handle or for another implementation class, so callers can chain on it and
    // assert once.
    return document ? dynamic_cast<KOVStepInputDocument*>(document->GetImpl()) : nullptr;
  }

  static KOVStepSdaiLink* LinkOf(const KOVIExchangeInputDocument_var& document) {
    KOVStepInputDocument* impl = Impl(document);
    return impl ? impl->GetSdaiLink() : nullptr;
  }

  static std::vector<std::string> ProductNames(KOVStepSdaiLink* link) {
    std::vector<std::string> names;
    // A null link gives an empty list, and so does a link with nothing built, whose size is -1.
    for (int i = 0; link && i < link->GetProdSize(); ++i) names.push_back(link->GetProd(i)->name.str());
    return names;
  }

  // The traced text, all lines joined.
  static std::string TraceText() {
    std::string text;
    // No separator is added, so a newline in a searched text has to come from the traced line
    // itself.
    for (const auto& line : GetStepTrace()->GetLines()) text += line.text;
    return text;
  }
};
