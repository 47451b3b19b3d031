// The PMI of the NIST models: records by type, View and Group records, beside figures counted from each model.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "DocumentHarness.h"
#include "KOVDXAnnotationSetVP.h"
#include "KOVSdaiRead.h"
#include "KOVStepSdaiPVN.h"

namespace {

// Figures for one model. Callouts, occurrences, planes and cameras feed the checks; namedModels is
// only printed.
struct ModelCounts {
  int callouts = 0, occurrences = 0, planes = 0, namedModels = 0, cameras = 0;
  int placeholderCallouts = 0;  // callouts of an annotation placeholder, which the PMI table leaves to others
};

// Straight from the model: no reader of the PMI in between.
ModelCounts CountModel(DXSdaiModel* model) {
  ModelCounts counts;
  for (DXSdaiAppInstance* callout : KOVSdaiRead::Extent(model, "DRAUGHTING_CALLOUT")) {
    ++counts.callouts;
    // One placeholder among the contents is enough, and the break keeps a callout with two of them
    // from counting twice.
    for (DXSdaiAppInstance* content : KOVSdaiRead::Members(callout, "CONTENTS"))
      if (content && content->IsKindOf("ANNOTATION_PLACEHOLDER_OCCURRENCE")) {
        ++counts.placeholderCallouts;
        break;
      }
  }
  // The extent of ANNOTATION_OCCURRENCE also holds the annotation planes, which have their own
  // figure and are left out here.
  for (DXSdaiAppInstance* occurrence : KOVSdaiRead::Extent(model, "ANNOTATION_OCCURRENCE"))
    if (!occurrence->IsKindOf("ANNOTATION_PLANE")) ++counts.occurrences;
  counts.planes = KOVSdaiRead::ExtentCount(model, "ANNOTATION_PLANE");
  for (DXSdaiAppInstance* draughting : KOVSdaiRead::Extent(model, "DRAUGHTING_MODEL"))
    if (!KOVSdaiRead::Text(draughting, "NAME").str().empty()) ++counts.namedModels;
  counts.cameras = KOVSdaiRead::ExtentCount(model, "CAMERA_MODEL_D3");
  return counts;
}

TEST_F(DocumentTest, NistPmiTables) {
  const std::filesystem::path dir = std::filesystem::path(RAVELIN_SHARED_DIR) / "corpus/step/nist";
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no shared corpus";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".stp") files.push_back(entry.path());
  // Directory order is not specified, so sorting keeps the printed table the same from run to run.
  std::sort(files.begin(), files.end());
  std::printf("%-34s %5s %5s %5s %5s %5s | %4s %4s %4s %4s | %s\n", "file", "DC", "AO", "AP", "DM", "CAM", "PMI", "rej",
              "View", "Grp", "PMI by type; validation");
  int groups = 0, cameras = 0, allCameras = 0;
  for (const std::filesystem::path& path : files) {
    const std::string name = path.filename().string();
    SCOPED_TRACE(name);
    // The reset comes first and the two import switches are set after it, before Open reads the
    // file.
    ResetProcessState();
    KOVStepTools::SetAnnotationsImported(1);
    KOVStepTools::SetImportColorsLayers(1);
    HRESULT hr = E_FAIL;
    auto document = Open(path.string(), hr);
    ASSERT_EQ(hr, S_OK);
    KOVStepSdaiLink* link = LinkOf(document);
    ASSERT_NE(link, nullptr);
    const ModelCounts counts = CountModel(link->GetSdaiModel());
    // Starts null and is filled by FindAnnotations when there is something to read. The test then
    // owns the reader and deletes it at the end of the loop.
    KOVStepSdaiPVN* pvn = nullptr;
    const int answer = link->FindAnnotations(link->GetRootRank(), pvn);
    // Occurrences count only in a model without callouts. With 5 callouts, all placeholders, no
    // annotation is expected even if occurrences exist; with 0 callouts and 3 occurrences one is.
    const bool annotated =
        counts.callouts > counts.placeholderCallouts || (counts.callouts == 0 && counts.occurrences > 0);
    EXPECT_EQ(answer != 0, annotated);
    std::map<std::string, int> byType;
    int pmi = 0, rejected = 0, views = 0, groupRecords = 0;
    if (pvn) {
      pmi = pvn->GetPmiCount();
      rejected = pvn->GetRejectedCount();
      views = pvn->GetPlaneCount();
      groupRecords = pvn->GetGroupCount();
      // Records are numbered from 1 to the count inclusive. Dropping the first 9 characters
      // removes "VURN_PVN_", so "VURN_PVN_Datum" is counted as "Datum". A type shorter than that
      // would make substr throw.
      for (int i = 1; i <= pmi; ++i) ++byType[pvn->GetAnno(i)->Type.str().substr(9)];
      // Every saved view is a Group record; every plane of the PMI models a View record.
      EXPECT_EQ(groupRecords, counts.cameras);
      EXPECT_EQ(views, counts.planes);
      // An upper bound, not an equality: callouts and occurrences are added together although one
      // annotation may appear as both.
      EXPECT_LE(pmi + rejected, counts.callouts + counts.occurrences);
      for (int i = 1; i <= pmi; ++i) EXPECT_NE(pvn->GetAnno(i)->Instance, nullptr);
    }
    std::string types;
    for (const auto& [type, n] : byType) types += type + " " + std::to_string(n) + ", ";
    // The collector compares what the records computed with what the file declares, one line per annotation.
    std::string agreement = "no values declared";
    if (KOVDXAnnotationSetVP* collector = KOVDXAnnotationSetVP::GetCurrentInstance()) {
      // The report is emptied so that the lines read below come from this comparison and not from
      // opening the file.
      KOVResetStaticReport();
      collector->CompareAllPVNVP(StaticReport());
      int agree = 0, disagree = 0;
      std::string details;
      for (const auto& line : StaticReport()->GetLines()) {
        if (line.text.rfind("PVN OK", 0) == 0) ++agree;
        if (line.text.rfind("PVN KO", 0) == 0) {
          ++disagree;
          // Every disagreement is counted, but just the first two are spelled out, to keep the
          // table row readable.
          if (disagree > 2) continue;
          details += " [" + line.text;
          // The digits after '#' are the annotation's id, so "#35" gives 35, which finds the
          // collector's record.
          const int id = std::atoi(line.text.c_str() + line.text.find('#') + 1);
          // Of the values read from the file, those that were also computed and are named in the
          // line are printed, as computed/read.
          if (const auto* record = collector->GetRecord(id))
            for (const auto& [what, value] : record->read)
              if (record->computed.count(what) && line.text.find(what) != std::string::npos)
                details += " " + what + " " + std::to_string(record->computed.at(what)) + "/" + std::to_string(value);
          details += "]";
        }
      }
      if (agree + disagree > 0)
        agreement = std::to_string(agree) + " agree, " + std::to_string(disagree) + " disagree" + details;
    }
    std::printf("%-34s %5d %5d %5d %5d %5d | %4d %4d %4d %4d | %s%s\n", name.c_str(), counts.callouts,
                counts.occurrences, counts.planes, counts.namedModels, counts.cameras, pmi, rejected, views,
                groupRecords, types.c_str(), agreement.c_str());
    groups += groupRecords;
    allCameras += counts.cameras;
    // Cameras are added here only when a reader came back, since a file without one yields no
    // Group records. The check after the loop thus compares like with like, while allCameras
    // covers every file.
    if (pvn) cameras += counts.cameras;
    delete pvn;
  }
  EXPECT_EQ(groups, cameras);
  std::printf("saved views: %d Group records of %d cameras\n", groups, allCameras);
}

}  // namespace
