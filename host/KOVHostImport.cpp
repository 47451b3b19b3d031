// KOVHostImport: runs the import task on one file through the stand-in host and fills the host record.
#include "KOVHostImport.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>

#include "KOVDXFileServices.h"
#include "KOVDXGvp.h"
#include "KOVDisplayAdvController.h"
#include "KOVExchangeErr.h"
#include "KOVHostJsonOutput.h"
#include "KOVHostJsonWriter.h"
#include "KOVHostLogFile.h"
#include "KOVHostMessageTexts.h"
#include "KOVHostOutputDocument.h"
#include "KOVHostProgressController.h"
#include "KOVLogFileFactory.h"
#include "KOVReport.h"
#include "KOVStepOptions.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepToZ5.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"

namespace {

// What a switch accepts: on/off switches 0 and 1, a level 0 to its highest value, or a number of bytes.
enum class SwitchKind { OnOff, Level, Bytes };

struct Switch {
  const char* name;
  SwitchKind kind;
  int highest;  // of a level
  std::function<void(std::uint64_t)> set;
};

template <class F>
std::function<void(std::uint64_t)> AsInt(F setter) {
  return [setter](std::uint64_t v) { setter(static_cast<int>(v)); };
}

const std::vector<Switch>& Switches() {
  static const std::vector<Switch> s = {
      {"ColorsLayers", SwitchKind::OnOff, 1, AsInt(KOVStepTools::SetImportColorsLayers)},
      {"GVP", SwitchKind::OnOff, 1, AsInt(KOVStepTools::SetImportGVP)},
      {"UDA", SwitchKind::OnOff, 1, AsInt(KOVStepTools::SetUDAImported)},
      {"Annotations", SwitchKind::Level, 2, AsInt(KOVStepTools::SetAnnotationsImported)},
      {"SemanticAnnotations", SwitchKind::OnOff, 1, AsInt(KOVStepTools::SetSemanticAnnotationsImported)},
      {"PreferedTessRep", SwitchKind::OnOff, 1, AsInt(KOVStepTools::SetPreferedTessRep)},
      {"PrdTo3DPart", SwitchKind::OnOff, 1, AsInt(KOVStepTools::SetPrdTo3DPartAuthorized)},
      {"GenericNaming", SwitchKind::OnOff, 1, AsInt(KOVStepTools::SetGenericNamingEnabled)},
      {"STEPCompress", SwitchKind::OnOff, 1, AsInt(KOVStepTools::SetActiveSTEPCompress)},
      {"UnpackLimit", SwitchKind::Bytes, 0, [](std::uint64_t v) { KOVDXFileServices::SetUnpackLimit(v); }},
      // 2 reads and compares the validation properties of products and occurrences (and no longer the part's box).
      {"GVPCheckMode", SwitchKind::Level, 2,
       [](std::uint64_t v) { KOVStepOptions::CreateCurrentOptions(0)->SetGVPCheckMode(static_cast<int>(v)); }},
      // The host's STEP options ask the products for the assembly validation properties their file states.
      {"AssemblyProperties", SwitchKind::OnOff, 1,
       [](std::uint64_t v) { KOVStepOptions::CreateCurrentOptions()->SetAssemblyPropertiesRequested(static_cast<int>(v)); }},
      // 0 the recorded motions, 1 the mechanisms through the products, 2 the kinematics representation; the
      // host then also asks for the kinematics validation properties, which it checks against the joints it counts.
      {"Kinematics", SwitchKind::Level, 2,
       [](std::uint64_t v) {
         KOVStepOptions* options = KOVStepOptions::CreateCurrentOptions();
         options->SetKinematicImportRequested(static_cast<int>(v));
         options->SetKinematicsValidationPropertiesRequested(1);
       }},
  };
  return s;
}

// Decimal digits only: no sign, no spaces, no letters; false past 64 bits.
bool ToUnsigned(const std::string& text, std::uint64_t& out) {
  if (text.empty() || text.size() > 20) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  errno = 0;
  const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return false;
  out = v;
  return true;
}

// Why a path cannot be used, in the words of the system ("No such file or directory", "Too many levels of
// symbolic links", ...).
std::string Why(int error) { return std::strerror(error); }

// The first bytes of a UTF-16 file (with or without its byte order mark) narrowed to 8 bits as far as they are ASCII;
// other files as they are.
std::string NarrowUtf16(const std::string& head) {
  bool little = head.rfind("\xFF\xFE", 0) == 0, big = head.rfind("\xFE\xFF", 0) == 0;
  const size_t start = little || big ? 2 : 0;
  if (!little && !big && head.size() >= 2) {
    little = head[0] != '\0' && head[1] == '\0';
    big = head[0] == '\0' && head[1] != '\0';
  }
  if (!little && !big) return head;
  std::string narrow;
  for (size_t i = start; i + 1 < head.size(); i += 2) {
    const char low = little ? head[i] : head[i + 1], high = little ? head[i + 1] : head[i];
    if (high != '\0' || low == '\0') break;
    narrow += low;
  }
  return narrow;
}

// True when the file's first bytes (past a byte order mark and blanks) open an XML document, in UTF-8 or UTF-16.
bool LooksLikeXml(const std::string& bytes) {
  const std::string head = NarrowUtf16(bytes);
  size_t i = head.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  while (i < head.size() && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n')) ++i;
  return head.compare(i, 1, "<") == 0;
}

// True when the file's extension is one of these, in any letter case.
bool HasExtension(const std::string& path, std::initializer_list<const char*> extensions) {
  size_t dot = path.find_last_of('.');
  size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  KOVUnicodeString ext(path.substr(dot + 1));
  for (const char* e : extensions)
    if (ext.Compare(e) > 0) return true;
  return false;
}

// True for the extensions that take a file to the XML road, in any letter case.
bool HasXmlExtension(const std::string& path) { return HasExtension(path, {"stpx", "stpxz"}); }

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
  std::uint64_t v = 0;
  if (!ToUnsigned(value, v)) return false;
  for (const auto& s : Switches())
    if (name == s.name) {
      if (s.kind != SwitchKind::Bytes && v > static_cast<std::uint64_t>(s.highest)) return false;
      s.set(v);
      return true;
    }
  return false;
}

void KOVHostImport::ResetSwitches() {
  KOVStepTools::InitFlags(0);
  KOVDXFileServices::SetUnpackLimit(0);
  if (KOVStepOptions* options = KOVStepOptions::GetCurrentOptions()) {
    options->SetAssemblyPropertiesRequested(0);
    options->SetGVPCheckMode(0);
    options->SetKinematicImportRequested(KinematicNoneRequested);
    options->SetKinematicsValidationPropertiesRequested(0);
  }
}

std::string KOVHostImport::CheckFile(const std::string& path) {
  std::string why;
  return CheckFile(path, why);
}

std::string KOVHostImport::CheckFile(const std::string& path, std::string& why) {
  why.clear();
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) {
    why = Why(errno);
    return errno == ENOENT || errno == ENOTDIR ? "missing" : "unreadable";
  }
  if (!S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file";
    return "unreadable";
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = Why(errno);
    return "unreadable";
  }
  char head[64] = {};
  in.read(head, sizeof head);
  const std::string h(head, static_cast<size_t>(in.gcount()));
  const bool gzip =
      h.size() >= 2 && static_cast<unsigned char>(h[0]) == 0x1f && static_cast<unsigned char>(h[1]) == 0x8b;
  const bool zip = h.rfind("PK\x03\x04", 0) == 0;
  // Only these extensions are unpacked: under another one a compressed file would be read as text.
  if (gzip || zip) {
    if (HasExtension(path, {"stpz", "stepz", "stpxz"}) || (zip && HasExtension(path, {"stpa"}))) return {};
    why = gzip ? "gzip" : "zip";
    return "compressed";
  }
  size_t i = h.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  while (i < h.size() && (h[i] == ' ' || h[i] == '\t' || h[i] == '\r' || h[i] == '\n')) ++i;
  const std::string rest = h.substr(i);
  if (rest.rfind("ISO-10303-21", 0) == 0) return {};
  if (LooksLikeXml(h)) return HasXmlExtension(path) ? std::string() : std::string("XML");
  return "not STEP";
}

bool KOVHostImport::NamesSameFile(const std::string& input, const std::string& output) {
  struct stat in = {};
  struct stat out = {};
  if (input.empty() || output.empty()) return false;
  if (::stat(input.c_str(), &in) != 0 || ::stat(output.c_str(), &out) != 0) return false;
  return in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

KOVHostImport::Outcome KOVHostImport::Run(const Request& request) {
  Outcome outcome;
  std::string why;
  // An output opened for writing over the input would empty it before it is read.
  std::vector<std::pair<std::string, std::string>> outputs = {{"the log", request.logPath},
                                                              {"the trace", request.tracePath}};
  outputs.insert(outputs.end(), request.laterOutputs.begin(), request.laterOutputs.end());
  for (const auto& [what, path] : outputs)
    if (NamesSameFile(request.path, path)) {
      outcome.exitCode = 6;
      outcome.reason = "will not write " + what + " to " + path + ": it is the file being imported";
      return outcome;
    }
  const std::string check = CheckFile(request.path, why);
  if (!check.empty()) {
    outcome.exitCode = check == "not STEP" || check == "XML" || check == "compressed" ? 3 : 2;
    outcome.reason =
        check == "missing"      ? "no such file: " + request.path
        : check == "not STEP"   ? "not a STEP file: " + request.path
        : check == "compressed" ? "not a Part 21 file: " + request.path + " is " + why +
                                      "-compressed; only files named \".stpZ\", \".stpz\", \".stepz\" or \".stpxZ\"" +
                                      (why == "zip" ? std::string(" (or archives \".stpa\")") : std::string()) +
                                      " are unpacked: give it one of those extensions"
        : check == "XML" ? "not a Part 21 file: " + request.path +
                               " holds an XML document; to import it as AP242 XML, give it the extension \".stpx\""
                         : "cannot read: " + request.path + (why.empty() ? "" : " (" + why + ")");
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

  // Outputs the user asked for are checked before anything runs: a run that cannot write them fails.
  if (!request.logPath.empty()) {
    std::FILE* log = std::fopen(request.logPath.c_str(), "w");
    if (!log) {
      outcome.exitCode = 6;
      outcome.reason = "cannot write the log " + request.logPath + " (" + Why(errno) + ")";
      return outcome;
    }
    std::fclose(log);
  }
  if (!request.tracePath.empty() && !GetStepTrace()->SetFile(request.tracePath)) {
    outcome.exitCode = 6;
    outcome.reason = "cannot write the trace " + request.tracePath + " (" + Why(errno) + ")";
    return outcome;
  }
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
  auto logError = std::make_shared<int>(0);
  if (!logPath.empty())
    KOVSetLogFileFactory([logPath, logError](const KOVUnicodeString&, int) -> KOVIExchangeLogError* {
      return new KOVHostLogFile(logPath, logError);
    });

  // The record is written as the host walks the import, through a buffer; a file that cannot be opened fails the
  // run once the import is over, as one that cannot be written does.
  std::unique_ptr<KOVHostJsonOutput> recordOutput;
  if (!request.recordPath.empty()) {
    recordOutput = std::make_unique<KOVHostJsonOutput>(request.recordPath);
    if (!recordOutput->Failed()) KOVHostOutputDocument::SetRecordOutput(recordOutput.get());
  }

  KOVHostOutputDocument::SetBuildShapes(request.properties);
  KOVHostOutputDocument::SetKeepShapes(request.keepShapes);
  // Each import starts without the computed properties, part table and status of an earlier one.
  KOVDXGvp::ResetStatics();
  const size_t checksBefore = StaticReport() ? StaticReport()->GetPropertyChecks().size() : 0;
  const size_t linesBefore = StaticReport() ? StaticReport()->GetLines().size() : 0;

  KOVUnicodeString caller("ravelin-import");
  KOVVar<KOVStepToZ5> task;
  task.Attach(new KOVStepToZ5());
  task->Initialize(KOVUnicodeString(request.path), &caller);
  for (const auto& [name, value] : request.options)
    task->AddInputDocumentOption(KOVUnicodeString(name), KOVUnicodeString(value));
  HRESULT hr = task->PerformDXTask();
  KOVHostOutputDocument::SetBuildShapes(false);
  KOVHostOutputDocument::SetKeepShapes(true);
  progress->Finish();
  KOVDisplayAdvController::SetCurrentController(nullptr);
  KOVSetLogFileFactory(nullptr);

  std::shared_ptr<KOVHostRecord> record = KOVHostRecord::Last();
  if (!record) record = std::make_shared<KOVHostRecord>();
  record->input = BaseName(request.path);
  record->taskResult = hr;
  record->status = task->GetStatus();
  record->gvpStatus = task->GetGVPStatus();
  if (KOVReport* report = StaticReport()) {
    std::vector<KOVReport::PropertyCheck> checks = report->GetPropertyChecks();
    if (checks.size() > checksBefore)
      record->validationChecks.insert(record->validationChecks.end(), checks.begin() + checksBefore, checks.end());
    record->reportCounts = KOVHostRecord::ReportCountsOf(*report, linesBefore);
  }
  record->createdDocument = static_cast<bool>(task->GetCreatedDocument());
  if (record->options.empty()) {
    const auto& n = task->GetOptionNames();
    const auto& v = task->GetOptionValues();
    for (int i = 1; i <= n.Size() && i <= v.Size(); ++i) record->options.emplace_back(n[i].str(), v[i].str());
  }
  if (KOVExchangeErr* err = GetExchangeErr())
    for (const auto& m : err->GetMessages())
      record->messages.push_back({m.severity, m.catalogue, m.key, m.text, m.parameters});
  if (recordOutput) {
    if (KOVHostOutputDocument::RecordStarted()) KOVHostJsonWriter::EndRecord(*recordOutput, *record);
    else if (!recordOutput->Failed()) KOVHostJsonWriter::WriteRecord(*recordOutput, *record);
    KOVHostOutputDocument::SetRecordOutput(nullptr);
    std::string why;
    if (!recordOutput->Close(why)) outcome.recordError = "cannot write " + request.recordPath + " (" + why + ")";
    recordOutput.reset();
  }
  KOVStepOptionsFromVURN::DeleteInstance();
  int traceError = 0;
  if (!request.tracePath.empty()) {
    GetStepTrace()->SetFile({});
    traceError = GetStepTrace()->FileError();
  }

  outcome.record = record;
  // Every write of the log and trace was checked: a run that could not write them all fails.
  if (*logError != 0 || traceError != 0) {
    outcome.exitCode = 6;
    outcome.reason = *logError != 0 ? "cannot write the log " + request.logPath + " (" + Why(*logError) + ")"
                                    : "cannot write the trace " + request.tracePath + " (" + Why(traceError) + ")";
    return outcome;
  }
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
