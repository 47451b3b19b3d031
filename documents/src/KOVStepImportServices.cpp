// Small free helpers of the Part 21 documents over the exchange services.
#include "KOVStepImportServices.h"

#include "KOVDXStats.h"
#include "KOVDisplayAdvController.h"
#include "KOVExchangeErr.h"
#include "KOVIExchangeAdvProgressTask.h"
#include "KOVReport.h"
#include "KOVSTEPToolsUnit.h"

// Thin forwarding helpers that reach the exchange error channel, the conversion report, the
// statistics, the progress task and the unit tools through their global accessors, so that the
// document code holds none of them. The targets are looked up again on every call, and a message,
// a report line or a step count is dropped without a sign when its target is absent. The four
// message functions share one catalogue and differ in key and severity.
void KOVStepPutMsg(const char* key, const std::vector<KOVUnicodeString>& parameters) {
  if (KOVExchangeErr* channel = GetExchangeErr())
    channel->PutMsg(key, "KOVStepMsg", KOVExchangeErr::kError, parameters);
}

void KOVStepPutWarning(const char* key, const std::vector<KOVUnicodeString>& parameters) {
  if (KOVExchangeErr* channel = GetExchangeErr())
    channel->PutMsg(key, "KOVStepMsg", KOVExchangeErr::kWarning, parameters);
}

// The text travels as the message's one parameter, so the key stays the same whatever is said.
void KOVStepPutSimpleMsg(const KOVUnicodeString& text) {
  if (KOVExchangeErr* channel = GetExchangeErr())
    channel->PutMsg("KOVStepMsg.SimpleMsg", "KOVStepMsg", KOVExchangeErr::kWarning, {text});
}

void KOVStepPutErrorText(const std::string& text) {
  if (KOVExchangeErr* channel = GetExchangeErr())
    channel->PutMsg("KOVStepMsg.SimpleMsg", "KOVStepMsg", KOVExchangeErr::kError, {KOVUnicodeString(text)});
}

bool KOVStepHasReport() { return StaticReport() != nullptr; }

void KOVStepReportLine(const std::string& line) {
  if (KOVReport* report = StaticReport()) report->PutCharMsg(line);
}

bool KOVStepStatsActive() { return KOVDXStats::KOVDXStatsCurrent() != nullptr; }

void KOVStepSetProgressSteps(int steps) {
  KOVIExchangeAdvProgressTask_var progress;
  KOVDisplayAdvController::GetCurrentController(progress);
  if (progress) progress->SetNumberOfSteps(steps);
}

int KOVStepGetUnitOfContext(DXSdaiAppInstance* context, double& angle, double& length) {
  return KOVSTEPToolsUnit::GetUnitOfContext(context, angle, length);
}
