// KOVHostImport: runs the import task on one file through the stand-in host and fills the host record.
#include "KOVHostImport.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>

#include "KOVExchangeErr.h"
#include "KOVHostProgressController.h"
#include "KOVHostLogFile.h"
#include "KOVHostMessageTexts.h"
#include "KOVHostOutputDocument.h"
#include "KOVDisplayAdvController.h"
#include "KOVLogFileFactory.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepToZ5.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"

namespace {

struct Switch {
  const char* name;
  std::function<void(int)> set;
};

const std::vector<Switch>& Switches() {
  static const std::vector<Switch> s = {
      {"ColorsLayers", KOVStepTools::SetImportColorsLayers},
      {"GVP", KOVStepTools::SetImportGVP},
      {"UDA", KOVStepTools::SetUDAImported},
      {"Annotations", KOVStepTools::SetAnnotationsImported},
      {"SemanticAnnotations", KOVStepTools::SetSemanticAnnotationsImported},
      {"PreferedTessRep", KOVStepTools::SetPreferedTessRep},
      {"PrdTo3DPart", KOVStepTools::SetPrdTo3DPartAuthorized},
      {"GenericNaming", KOVStepTools::SetGenericNamingEnabled},
      {"STEPCompress", KOVStepTools::SetActiveSTEPCompress},
  };
  return s;
}

bool ToInt(const std::string& text, int& out) {
  if (text == "true" || text == "TRUE" || text == "True") return out = 1, true;
  if (text == "false" || text == "FALSE" || text == "False") return out = 0, true;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  // A value past int would otherwise reach the switch cut to its low bits.
  if (text.empty() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

std::string BaseName(const std::string& path) {
  size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

const std::vector<std::string>& KOVHostImport::SwitchNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& s : Switches()) n.push_back(s.name);
    return n;
  }();
  return names;
}

bool KOVHostImport::SetSwitch(const std::string& name, const std::string& value) {
  int v = 0;
  if (!ToInt(value, v)) return false;
  for (const auto& s : Switches())
    if (name == s.name) {
      s.set(v);
      return true;
    }
  return false;
}

void KOVHostImport::ResetSwitches() { KOVStepTools::InitFlags(0); }

std::string KOVHostImport::CheckFile(const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return "missing";
  if (!S_ISREG(st.st_mode)) return "unreadable";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "unreadable";
  char head[64] = {};
  in.read(head, sizeof head);
  const std::string h(head, static_cast<size_t>(in.gcount()));
  if (h.size() >= 2 && static_cast<unsigned char>(h[0]) == 0x1f && static_cast<unsigned char>(h[1]) == 0x8b) return {};
  if (h.rfind("PK\x03\x04", 0) == 0) return {};
  size_t i = h.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  while (i < h.size() && (h[i] == ' ' || h[i] == '\t' || h[i] == '\r' || h[i] == '\n')) ++i;
  const std::string rest = h.substr(i);
  if (rest.rfind("ISO-10303-21", 0) == 0 || rest.rfind("<", 0) == 0) return {};
  return "not STEP";
}

KOVHostImport::Outcome KOVHostImport::Run(const Request& request) {
  Outcome outcome;
  const std::string check = CheckFile(request.path);
  if (!check.empty()) {
    outcome.exitCode = check == "not STEP" ? 3 : 2;
    outcome.reason = check == "missing"      ? "no such file: " + request.path
                     : check == "not STEP"   ? "not a STEP file: " + request.path
                                             : "cannot read: " + request.path;
    return outcome;
  }
  for (const auto& [name, value] : request.switches) {
    if (!SetSwitch(name, value)) {
      outcome.exitCode = 5;
      outcome.reason = "unknown switch or value: " + name + "=" + value;
      return outcome;
    }
  }

  for (const auto& [name, value] : request.options) {
    if (name.empty()) {
      outcome.exitCode = 5;
      outcome.reason = "bad option: " + name + "=" + value;
      return outcome;
    }
  }

  if (!request.tracePath.empty()) GetStepTrace()->SetFile(request.tracePath);
  KOVHostMessageTexts::Register();
  KOVResetExchangeErr();
  KOVHostRecord::SetLast(nullptr);

  // The conversion-option singleton of this run, to which the input document forwards the options it is given.
  KOVStepOptionsFromVURN::CreateInstance();

  KOVVar<KOVHostProgressController> progress;
  progress.Attach(new KOVHostProgressController("ravelin-import " + BaseName(request.path), request.progress));
  KOVDisplayAdvController::SetCurrentController(KOVIExchangeAdvProgressTask_var(progress.get()));
  // The log is written only where the user named a file.
  const std::string logPath = request.logPath;
  if (!logPath.empty())
    KOVSetLogFileFactory([logPath](const KOVUnicodeString&, int) -> KOVIExchangeLogError* {
      return new KOVHostLogFile(logPath);
    });

  KOVHostOutputDocument::SetBuildShapes(request.properties);

  KOVUnicodeString caller("ravelin-import");
  KOVVar<KOVStepToZ5> task;
  task.Attach(new KOVStepToZ5());
  task->Initialize(KOVUnicodeString(request.path), &caller);
  for (const auto& [name, value] : request.options)
    task->AddInputDocumentOption(KOVUnicodeString(name), KOVUnicodeString(value));
  HRESULT hr = task->PerformDXTask();
  KOVHostOutputDocument::SetBuildShapes(false);
  progress->Finish();
  KOVDisplayAdvController::SetCurrentController(nullptr);
  KOVSetLogFileFactory(nullptr);

  std::shared_ptr<KOVHostRecord> record = KOVHostRecord::Last();
  if (!record) record = std::make_shared<KOVHostRecord>();
  record->input = BaseName(request.path);
  record->taskResult = hr;
  record->status = task->GetStatus();
  record->gvpStatus = task->GetGVPStatus();
  record->createdDocument = static_cast<bool>(task->GetCreatedDocument());
  if (record->options.empty()) {
    const auto& n = task->GetOptionNames();
    const auto& v = task->GetOptionValues();
    for (int i = 1; i <= n.Size() && i <= v.Size(); ++i) record->options.emplace_back(n[i].str(), v[i].str());
  }
  if (KOVExchangeErr* err = GetExchangeErr())
    for (const auto& m : err->GetMessages()) record->messages.push_back({m.severity, m.catalogue, m.key, m.text});
  KOVStepOptionsFromVURN::DeleteInstance();
  if (!request.tracePath.empty()) GetStepTrace()->SetFile({});

  outcome.record = record;
  if (FAILED(hr) || record->status != 0) {
    outcome.exitCode = 4;
    std::string why;
    for (const auto& m : record->messages)
      if (m.severity == 0) {
        why = m.text.empty() ? m.key : m.text;
        break;
      }
    outcome.reason = "import failed: " + BaseName(request.path) + (why.empty() ? "" : " (" + why + ")");
  }
  return outcome;
}
