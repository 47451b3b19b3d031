// Statistics, settings, the applicative data mapping and the host's progress and log hooks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "KOVDXApplicativeDataMapping.h"
#include "KOVDXStats.h"
#include "KOVDisplayAdvController.h"
#include "KOVLogFileFactory.h"
#include "KOVSettingRepository.h"

namespace {
// Adds up the steps it is told about, so a test can prove that a call made through an interface
// handle reached this very object. The mapping test uses it too, simply as an object with a
// reference count.
class FakeProgress : public KOVIExchangeAdvProgressTask {
  KOV_IMPLEMENTS(FakeProgress, KOVIExchangeAdvProgressTask)
 public:
  HRESULT NotifyProgress(int steps) override {
    done += steps;
    return S_OK;
  }
  HRESULT SetNumberOfSteps(int) override { return S_OK; }
  int done = 0;
};

// Keeps nothing but the path, which shows that the factory was called with the name given to
// CreateZ6LogFile. Lines are accepted and dropped.
class FakeLog : public KOVIExchangeLogError {
  KOV_IMPLEMENTS(FakeLog, KOVIExchangeLogError)
 public:
  explicit FakeLog(std::string p) : path(std::move(p)) {}
  HRESULT AddLine(const KOVUnicodeString&, int, int) override { return S_OK; }
  HRESULT CloseLog() override { return S_OK; }
  std::string path;
};
}  // namespace

TEST(Stats, CurrentObjectTimersAndResidentMemory) {
  // Needs a process without a current object, so a test that creates one has to delete it again,
  // as the end of this test does.
  EXPECT_EQ(KOVDXStats::KOVDXStatsCurrent(), nullptr);
  KOVDXStats* stats = KOVDXStats::CreateCurrent();
  ASSERT_EQ(KOVDXStats::KOVDXStatsCurrent(), stats);
  stats->EndTimer(95);  // never started: nothing
  EXPECT_EQ(stats->GetTotalTime(95), 0.0);
  stats->StartTimer(95);
  stats->EndTimer(95);
  // A second run of the same timer: the total covers both runs, so it can never be below the time
  // of the last run alone.
  stats->StartTimer(95);
  stats->EndTimer(95);
  EXPECT_GE(stats->GetLastTimerTime(), 0.0);
  EXPECT_GE(stats->GetTotalTime(95), stats->GetLastTimerTime());
  double first = stats->GetDeltaTime();
  double second = stats->GetDeltaTime();
  EXPECT_GE(first, 0.0);
  EXPECT_GE(second, 0.0);

  // The baseline has to be read before the block is allocated, because the peak is later compared
  // with this value plus half the block.
  std::int64_t before = KOVDXStats::ResidentMemory();
  EXPECT_GT(before, 0);
  stats->StartMemoryUsed(1);
  const size_t size = 64u << 20;
  std::unique_ptr<char[]> block(new char[size]);
  std::memset(block.get(), 1, size);  // touched pages become resident
  stats->EndMemoryUsed(1);
  // Only half of the 64 MiB, 32 MiB, is demanded, since other memory of the process may be given
  // back between the two readings.
  EXPECT_GE(stats->GetMemoryDelta(1), static_cast<std::int64_t>(size / 2));
  EXPECT_GE(stats->GetLocalMemoryPeak(), before + static_cast<std::int64_t>(size / 2));
  // Reading the block after the measurement keeps its contents in use, so an optimiser can't drop
  // the allocation and the fill.
  EXPECT_EQ(block[size - 1], 1);
  stats->ResetLocalMemoryPeak();
  EXPECT_EQ(stats->GetLocalMemoryPeak(), 0);

  const double c[3] = {1, 2, 3}, p[3] = {-100000, -100000, -100000};
  stats->UpdateGeometricProperties(10, 20, 30, c, p);
  EXPECT_EQ(stats->GetGeometricProperties().centroid[2], 3);
  stats->ComposeGlobalGVPforPVN(34.1421, c, 1, 3);
  stats->ComposeGlobalGVPforPVN(1.0, c, 0, 3);
  // The lengths of the two calls add up: 34.1421 + 1.0 = 35.1421, and each call also leaves its
  // own entry in the list.
  EXPECT_DOUBLE_EQ(stats->GetGlobalPVNLength(), 35.1421);
  ASSERT_EQ(stats->GetPVNCalls().size(), 2u);
  EXPECT_EQ(stats->GetPVNCalls()[0].classCode, 3);
  KOVDXStats::DeleteCurrent();
  EXPECT_EQ(KOVDXStats::KOVDXStatsCurrent(), nullptr);
}

TEST(Settings, GeometricScaleDefaultsToOne) {
  // Clears values written earlier in the process, which would otherwise hide the default.
  KOVSettingRepository::ResetAll();
  KOVSettingRepository* modeler = KOVSettingRepository::GetRepository("GeometricModeler");
  ASSERT_NE(modeler, nullptr);
  double scale = 0;
  EXPECT_EQ(modeler->ReadSetting("GeometricScale", scale), S_OK);
  EXPECT_EQ(scale, 1.0);
  // A failed read must leave the caller's variable alone, so callers can preset a fallback such as
  // this 5.
  double untouched = 5;
  EXPECT_EQ(modeler->ReadSetting("NoSuchSetting", untouched), E_FAIL);
  EXPECT_EQ(untouched, 5);
  EXPECT_EQ(KOVSettingRepository::GetRepository("NoSuchRepository"), nullptr);
  modeler->WriteSetting("GeometricScale", 10.0);
  // Looks the repository up again instead of using the pointer that wrote, which shows that both
  // reach the same stored value.
  KOVSettingRepository::GetRepository("GeometricModeler")->ReadSetting("GeometricScale", scale);
  EXPECT_EQ(scale, 10.0);
  KOVSettingRepository::CreateRepository("Test")->WriteSetting("x", 2);
  KOVSettingRepository::ResetAll();
  EXPECT_EQ(KOVSettingRepository::GetRepository("Test"), nullptr);
  // The lookup is repeated after the reset, so the check does not depend on the earlier pointer
  // still being valid.
  KOVSettingRepository::GetRepository("GeometricModeler")->ReadSetting("GeometricScale", scale);
  EXPECT_EQ(scale, 1.0);
}

TEST(ApplicativeDataMapping, StoresThenLocates) {
  KOVDXApplicativeDataMapping::DeleteInstance();
  EXPECT_EQ(KOVDXApplicativeDataMapping::GetInstance(), nullptr);
  KOVDXApplicativeDataMapping* mapping = KOVDXApplicativeDataMapping::CreateInstance();
  EXPECT_EQ(KOVDXApplicativeDataMapping::GetInstance(), mapping);
  KOVBaseUnknown_var handle;
  EXPECT_EQ(mapping->StoreInputID(12, handle), S_OK);
  EXPECT_FALSE(handle);
  // A pointer that is neither null nor usable: only if LocateInputID writes null itself does the
  // next check pass. The id is stored by now, but has no object yet.
  LocateElembyHLMID* record = reinterpret_cast<LocateElembyHLMID*>(1);
  mapping->LocateInputID(12, record);
  EXPECT_EQ(record, nullptr);
  KOVBaseUnknown_var object;
  object.Attach(new FakeProgress);
  // An object can be set only for an id that was stored before; 12 was, 13 was not.
  EXPECT_EQ(mapping->SetLocatedObject(13, object), E_INVALIDARG);
  EXPECT_EQ(mapping->SetLocatedObject(12, object), S_OK);
  EXPECT_EQ(mapping->LocateInputID(12, record), S_OK);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->exchangeObject, object);
  mapping->LocateInputID(99, record);
  EXPECT_EQ(record, nullptr);
  KOVDXApplicativeDataMapping::DeleteInstance();
  // Deleting the mapping must release its reference to the object, leaving the one held by the
  // local handle.
  EXPECT_EQ(object->RefCount(), 1u);
}

TEST(FrameworkHooks, ProgressControllerAndLogFactory) {
  KOVIExchangeAdvProgressTask_var controller;
  // Having no controller is not an error: the answer is S_FALSE with an empty handle, so a test
  // for failure alone would not notice it.
  EXPECT_EQ(KOVDisplayAdvController::GetCurrentController(controller), S_FALSE);
  EXPECT_FALSE(controller);
  KOVIExchangeAdvProgressTask_var progress;
  progress.Attach(new FakeProgress);
  KOVDisplayAdvController::SetCurrentController(progress);
  EXPECT_EQ(KOVDisplayAdvController::GetCurrentController(controller), S_OK);
  ASSERT_TRUE(controller);
  controller->NotifyProgress(1);
  EXPECT_EQ(dynamic_cast<FakeProgress*>(progress->GetImpl())->done, 1);
  KOVDisplayAdvController::SetCurrentController(nullptr);
  // Both the controller slot and this second handle hold a reference, so both are cleared before
  // the count is expected to be back at 1.
  controller = nullptr;
  EXPECT_EQ(progress->RefCount(), 1u);

  KOVIExchangeLogError* log = reinterpret_cast<KOVIExchangeLogError*>(1);
  // Without a factory the call fails and overwrites the bogus pointer with null.
  EXPECT_EQ(CreateZ6LogFile("/tmp/x.log", log, 0), E_FAIL);
  EXPECT_EQ(log, nullptr);
  KOVSetLogFileFactory([](const KOVUnicodeString& path, int) { return new FakeLog(path.str()); });
  ASSERT_EQ(CreateZ6LogFile("/tmp/x.log", log, 0), S_OK);
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(dynamic_cast<FakeLog*>(log->GetImpl())->path, "/tmp/x.log");
  // The caller owns the reference that came with the new log and gives it back here.
  log->Release();
  // A factory may decline by returning null, which is reported as E_FAIL. The return type is
  // spelled out because the lambda would otherwise return std::nullptr_t.
  KOVSetLogFileFactory([](const KOVUnicodeString&, int) -> KOVIExchangeLogError* { return nullptr; });
  EXPECT_EQ(CreateZ6LogFile("/tmp/y.log", log, 0), E_FAIL);
  // The factory is process-wide; removing it restores the state that the first check of this part
  // needs.
  KOVSetLogFileFactory(nullptr);
}
