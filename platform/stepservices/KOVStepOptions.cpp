// The current STEP options: process-wide slot, settable answers and their dump.
#include "KOVStepOptions.h"

#include <memory>
#include <string>
#include <utility>

#include "KOVReport.h"
#include "KOVTrace.h"

namespace {
// Keeps one process-wide pointer to the options in force and, beside it, ownership of the options
// made here. Creating fills the slot only when it is empty, setting swaps in a caller's object,
// and deleting clears both members. Lookups go through the plain pointer, so caller-owned options
// must outlive their stay in the slot. The other methods answer single settings from the object,
// with optional fields telling "not set" from a value, and write the settings to the report and
// trace.
struct CurrentSlot {
  KOVStepOptions* current = nullptr;
  std::unique_ptr<KOVStepOptions> owned;  // options made by CreateCurrentOptions
};
CurrentSlot& Slot() {
  static CurrentSlot slot;
  return slot;
}
}  // namespace

KOVStepOptions* KOVStepOptions::CreateCurrentOptions(int) {
  CurrentSlot& slot = Slot();
  // Options already current are kept, caller-owned ones too, so repeated calls answer the same
  // pointer.
  if (!slot.current) {
    slot.owned = std::make_unique<KOVStepOptions>();
    slot.current = slot.owned.get();
  }
  return slot.current;
}

void KOVStepOptions::DeleteCurrentOptions() {
  CurrentSlot& slot = Slot();
  // Caller-owned options are only forgotten here, because owned is empty while they are current.
  slot.current = nullptr;
  slot.owned.reset();
}

KOVStepOptions* KOVStepOptions::GetCurrentOptions() { return Slot().current; }

void KOVStepOptions::SetCurrentOptions(KOVStepOptions* options) {
  CurrentSlot& slot = Slot();
  slot.current = options;
  // Setting the owned object again must not delete it: after creation answered A, setting A keeps
  // it, while setting B or null deletes A.
  if (slot.owned && slot.owned.get() != options) slot.owned.reset();
}

int KOVStepOptions::GetGVPTolerances(double tolerances[4]) const {
  if (!tolerances) return 0;
  int written = 0;
  for (size_t i = 0; i < _gvpTolerances.size(); ++i) {
    // With only index 2 set, tolerances[2] is written and the answer is 1; the count does not tell
    // which entries changed.
    if (_gvpTolerances[i]) {
      tolerances[i] = *_gvpTolerances[i];
      ++written;
    }
  }
  return written;
}

int KOVStepOptions::GetGVPCheckMode(int& mode) const {
  if (!_gvpCheckMode) return 0;
  mode = *_gvpCheckMode;
  return 1;
}

int KOVStepOptions::GroupsImportRequested(std::int16_t& flag) const {
  // There is no unset state: the field starts at 1, so an answer is always available.
  flag = _groupsImport;
  return 1;
}

void KOVStepOptions::SetTolerance(double& scaledUncertainty) { _receivedTolerance = scaledUncertainty; }

void KOVStepOptions::SetGVPTolerance(int index, double value) {
  // The signed test comes before the cast, since a negative index would turn into a huge size_t.
  if (index >= 0 && index < static_cast<int>(_gvpTolerances.size())) _gvpTolerances[static_cast<size_t>(index)] = value;
}

void KOVStepOptions::WriteOptionRpt(int level) const {
  int mode = 0;
  // Asked through the virtual method, so an override decides what the last row shows; the other
  // rows read the fields.
  bool hasMode = GetGVPCheckMode(mode) != 0;
  const std::pair<const char*, std::string> rows[] = {
      {"ImportLayers", std::to_string(_importLayers)},
      {"InstanceStyling", std::to_string(_instanceStyling)},
      {"AssemblyPropertiesRequested", std::to_string(_assemblyProperties)},
      {"IsActiveSTEPPersistenceMode", std::to_string(_persistenceMode)},
      {"IsPolyhedralAllowed", std::to_string(_polyhedral ? 1 : 0)},
      {"KinematicImportRequested", std::to_string(_kinematics)},
      {"KinematicsValidationPropertiesRequested", std::to_string(_kinematicsVP)},
      {"GetCompositesMode", std::to_string(_compositesMode)},
      {"GroupsImportRequested", std::to_string(_groupsImport)},
      {"GetGVPCheckMode", hasMode ? std::to_string(mode) : std::string("unset")},
  };
  KOVReport* report = StaticReport();
  KOVTrace* trace = GetStepTrace();
  for (const auto& [name, value] : rows) {
    std::string line = std::string("STEP option ") + name + " = " + value;
    if (report) report->PutCharMsg(KOVUnicodeString(line));
    // The line goes in as an argument of "%s", so a percent sign in it is not taken as a format.
    if (trace) trace->TraPut(level, "%s\n", line.c_str());
  }
}
