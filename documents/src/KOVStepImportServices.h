// Small free helpers of the Part 21 documents: messages, report lines, progress and units; attribute reads are
// KOVSdaiRead's.
#pragma once
#include <string>
#include <vector>

#include "KOVSdaiRead.h"
#include "KOVUnicodeString.h"

class DXSdaiAppInstance;

// A message of the catalogue "KOVStepMsg" through the exchange error channel.
void KOVStepPutMsg(const char* key, const std::vector<KOVUnicodeString>& parameters = {});
// The same as a warning: the import goes on with what it could keep.
void KOVStepPutWarning(const char* key, const std::vector<KOVUnicodeString>& parameters);
// A free text under the key "KOVStepMsg.SimpleMsg".
void KOVStepPutSimpleMsg(const KOVUnicodeString& text);
// The same key as an error: what stopped the import, in words.
void KOVStepPutErrorText(const std::string& text);
// Plain lines of the conversion report.
bool KOVStepHasReport();
void KOVStepReportLine(const std::string& line);
bool KOVStepStatsActive();
// Hands the number of steps to the host's current progress task, when there is one.
void KOVStepSetProgressSteps(int steps);

// Angle and length factors of a representation context: non-zero when the context gave them.
int KOVStepGetUnitOfContext(DXSdaiAppInstance* context, double& angle, double& length);
