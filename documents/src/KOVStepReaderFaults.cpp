// KOVStepReaderFaults: the faults the Part 21 reader met in a file, told to the user.
#include "KOVStepReaderFaults.h"

#include <string>
#include <vector>

#include "DXSdaiModel.h"
#include "KOVExchangeErr.h"

namespace {
// Ties a kind of diagnostic to its message key; the table below also decides which kinds are
// reported at all.
struct KindKey {
  DXSdaiDiagnosticKind kind;
  const char* key;
};

// Faults of the file, by the key that tells each kind; a kind not listed is no fault of the file.
constexpr KindKey kKeys[] = {
    {DXSdaiDiagnosticKind::SyntaxError, "KOVStepMsg.Imp.Read.SyntaxError"},
    {DXSdaiDiagnosticKind::UnterminatedString, "KOVStepMsg.Imp.Read.UnterminatedString"},
    {DXSdaiDiagnosticKind::UnterminatedComment, "KOVStepMsg.Imp.Read.UnterminatedComment"},
    {DXSdaiDiagnosticKind::DanglingReference, "KOVStepMsg.Imp.Read.DanglingReference"},
    {DXSdaiDiagnosticKind::DuplicateId, "KOVStepMsg.Imp.Read.DuplicateId"},
    {DXSdaiDiagnosticKind::NumberOutOfRange, "KOVStepMsg.Imp.Read.NumberOutOfRange"},
    {DXSdaiDiagnosticKind::InvalidCharacter, "KOVStepMsg.Imp.Read.InvalidCharacter"},
    {DXSdaiDiagnosticKind::BinaryFile, "KOVStepMsg.Imp.Read.BinaryFile"},
    {DXSdaiDiagnosticKind::MissingHeader, "KOVStepMsg.Imp.Read.MissingHeader"},
    {DXSdaiDiagnosticKind::MissingData, "KOVStepMsg.Imp.Read.MissingData"},
    {DXSdaiDiagnosticKind::ParameterMismatch, "KOVStepMsg.Imp.Read.ParameterMismatch"},
    {DXSdaiDiagnosticKind::IoError, "KOVStepMsg.Imp.Read.IoError"},
    {DXSdaiDiagnosticKind::StrayApostrophe, "KOVStepMsg.Imp.Read.StrayApostrophe"},
    {DXSdaiDiagnosticKind::UnclosedData, "KOVStepMsg.Imp.Read.UnclosedData"},
    {DXSdaiDiagnosticKind::TruncatedFile, "KOVStepMsg.Imp.Read.TruncatedFile"},
    {DXSdaiDiagnosticKind::InstanceTooLarge, "KOVStepMsg.Imp.Read.InstanceTooLarge"},
};

// Returns null for a kind without a row, which Report takes as a reason to skip the diagnostic. A
// new kind therefore stays silent until it gets a row in the table.
const char* KeyOf(DXSdaiDiagnosticKind kind) {
  for (const KindKey& k : kKeys)
    if (k.kind == kind) return k.key;
  return nullptr;
}

// Keeps the catalogue name in one place, so that the error and the warnings come from the same
// catalogue.
void Put(KOVExchangeErr& channel, const char* key, int severity, const std::vector<KOVUnicodeString>& parameters) {
  channel.PutMsg(key, "KOVStepMsg", severity, parameters);
}
}  // namespace

// Tells the read result first, then walks the diagnostics in their stored order and reports the
// first of each listed kind.
void KOVStepReaderFaults::Report(const DXSdaiModel* model, int readResult) {
  KOVExchangeErr* channel = GetExchangeErr();
  if (!channel) return;
  // Stands before the test of the model, so a failed read is told even when there is no model to
  // take diagnostics from.
  if (readResult > 0) Put(*channel, "KOVStepMsg.Imp.Read.NothingRead", KOVExchangeErr::kError, {});
  if (!model) return;
  // One flag per kind, indexed by the enum value; this needs kDXSdaiDiagnosticKinds to cover the
  // values in use.
  std::vector<bool> told(kDXSdaiDiagnosticKinds, false);
  for (const DXSdaiDiagnostic& d : model->GetDiagnostics()) {
    const auto k = static_cast<size_t>(d.kind);
    const char* key = KeyOf(d.kind);
    // The bound is tested before the flag is read, since a value past the end must not index the
    // vector.
    if (!key || k >= told.size() || told[k]) continue;
    told[k] = true;
    std::string text = d.message;
    // An instance id of 0 means none. A message "bad value" on instance 42 becomes "bad value
    // (#42)".
    if (d.instanceId) text += " (#" + std::to_string(d.instanceId) + ")";
    // The count covers the kind as a whole, while line, column and text belong to this first
    // diagnostic.
    Put(*channel, key, KOVExchangeErr::kWarning,
        {KOVUnicodeString(std::to_string(model->GetFaultCount(d.kind))), KOVUnicodeString(std::to_string(d.line)),
         KOVUnicodeString(std::to_string(d.column)), KOVUnicodeString(text)});
  }
}
