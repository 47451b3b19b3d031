// Small free helpers of the Part 21 documents over the SDAI runtime and the exchange services.
#include "KOVStepImportServices.h"

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVDisplayAdvController.h"
#include "KOVDXStats.h"
#include "KOVExchangeErr.h"
#include "KOVIExchangeAdvProgressTask.h"
#include "KOVReport.h"
#include "KOVSTEPToolsUnit.h"

namespace {

DXSdaiPrimitiveH Attribute(DXSdaiAppInstance* instance, const char* attributeName) {
  return instance ? instance->GetAttribute(attributeName) : DXSdaiPrimitiveH();
}

}  // namespace

std::vector<DXSdaiAppInstance*> KOVStepExtent(DXSdaiModel* model, const char* entityName) {
  std::vector<DXSdaiAppInstance*> out;
  DXSdaiEntityDefinition* definition = model ? model->GetEntityDefinition(entityName) : nullptr;
  DXSdaiAggrInstance* extent = definition ? definition->GetExtent() : nullptr;
  if (!extent) return out;
  out.reserve(static_cast<size_t>(extent->GetMemberCount()));
  for (int i = 1; i <= extent->GetMemberCount(); ++i) out.push_back(extent->GetInstanceMember(i));
  return out;
}

int KOVStepExtentCount(DXSdaiModel* model, const char* entityName) {
  DXSdaiEntityDefinition* definition = model ? model->GetEntityDefinition(entityName) : nullptr;
  DXSdaiAggrInstance* extent = definition ? definition->GetExtent() : nullptr;
  return extent ? extent->GetMemberCount() : 0;
}

bool KOVStepSchemaKnows(DXSdaiModel* model, const char* entityName) {
  return model && model->GetEntityDefinition(entityName) != nullptr;
}

DXSdaiAppInstance* KOVStepAttrInstance(DXSdaiAppInstance* instance, const char* attributeName) {
  DXSdaiPrimitiveH value = Attribute(instance, attributeName);
  if (DXSdaiAppInstance* direct = value.GetInstance()) return direct;
  return value.CrossPrimitive().GetInstance();
}

DXSdaiAggrInstance* KOVStepAttrAggregate(DXSdaiAppInstance* instance, const char* attributeName) {
  DXSdaiPrimitiveH value = Attribute(instance, attributeName);
  if (DXSdaiAggrInstance* direct = value.GetAggregate()) return direct;
  return value.CrossPrimitive().GetAggregate();
}

bool KOVStepAttrString(DXSdaiAppInstance* instance, const char* attributeName, KOVUnicodeString& out) {
  DXSdaiPrimitiveH value = Attribute(instance, attributeName).CrossPrimitive();
  DXSdaiString text;
  if (value.GetString(text)) {
    out = text.ConvertToUnicode();
    return true;
  }
  std::string enumeration;
  if (value.GetEnum(enumeration)) {
    out = KOVUnicodeString(enumeration);
    return true;
  }
  return false;
}

KOVUnicodeString KOVStepAttrText(DXSdaiAppInstance* instance, const char* attributeName) {
  KOVUnicodeString out;
  KOVStepAttrString(instance, attributeName, out);
  return out;
}

std::vector<DXSdaiAppInstance*> KOVStepMembers(DXSdaiAggrInstance* aggregate) {
  std::vector<DXSdaiAppInstance*> out;
  if (!aggregate) return out;
  for (int i = 1; i <= aggregate->GetMemberCount(); ++i) {
    DXSdaiPrimitiveH value = aggregate->GetMember(i);
    DXSdaiAppInstance* instance = value.GetInstance();
    if (!instance) instance = value.CrossPrimitive().GetInstance();
    out.push_back(instance);
  }
  return out;
}

int KOVStepAttrReals3(DXSdaiAppInstance* instance, const char* attributeName, double out[3]) {
  DXSdaiAggrInstance* list = KOVStepAttrAggregate(instance, attributeName);
  if (!list) return 0;
  int read = 0;
  for (int i = 1; i <= list->GetMemberCount() && i <= 3; ++i) {
    double value = 0.0;
    if (!list->GetMember(i).CrossPrimitive().GetReal(value)) break;
    out[i - 1] = value;
    ++read;
  }
  return read;
}

void KOVStepPutMsg(const char* key, const std::vector<KOVUnicodeString>& parameters) {
  if (KOVExchangeErr* channel = GetExchangeErr())
    channel->PutMsg(key, "KOVStepMsg", KOVExchangeErr::kError, parameters);
}

void KOVStepPutWarning(const char* key, const std::vector<KOVUnicodeString>& parameters) {
  if (KOVExchangeErr* channel = GetExchangeErr())
    channel->PutMsg(key, "KOVStepMsg", KOVExchangeErr::kWarning, parameters);
}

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
