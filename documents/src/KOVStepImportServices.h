// Small free helpers of the Part 21 documents: attribute reads, extents, messages, report lines and progress.
#pragma once
#include <string>
#include <vector>

#include "KOVUnicodeString.h"

class DXSdaiAggrInstance;
class DXSdaiAppInstance;
class DXSdaiModel;

// Instances of an entity and its subtypes in file order; empty when the schema lacks the entity.
std::vector<DXSdaiAppInstance*> KOVStepExtent(DXSdaiModel* model, const char* entityName);
int KOVStepExtentCount(DXSdaiModel* model, const char* entityName);
// True when the schema of the model defines the entity.
bool KOVStepSchemaKnows(DXSdaiModel* model, const char* entityName);

// The instance an attribute refers to, directly or through a select; null when none.
DXSdaiAppInstance* KOVStepAttrInstance(DXSdaiAppInstance* instance, const char* attributeName);
DXSdaiAggrInstance* KOVStepAttrAggregate(DXSdaiAppInstance* instance, const char* attributeName);
// The instances an aggregate lists, directly or through a select; null for a member that is no instance.
std::vector<DXSdaiAppInstance*> KOVStepMembers(DXSdaiAggrInstance* aggregate);
// Decoded string (or enumeration name) of an attribute; false when it holds neither.
bool KOVStepAttrString(DXSdaiAppInstance* instance, const char* attributeName, KOVUnicodeString& out);
KOVUnicodeString KOVStepAttrText(DXSdaiAppInstance* instance, const char* attributeName);
// Up to three reals of a list attribute; missing members stay 0. Answers the number read.
int KOVStepAttrReals3(DXSdaiAppInstance* instance, const char* attributeName, double out[3]);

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
