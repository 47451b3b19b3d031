// The STEP services: process-wide switches, modes, task identifiers and tessellated associations.
#include "KOVStepTools.h"

#include <cstdio>
#include <mutex>
#include <random>
#include <unordered_map>

#include "DXSdaiModel.h"
#include "DXSdaiSchemaDictionary.h"
#include "DXSdaiSession.h"
#include "DXSdaiSourceFile.h"
#include "KOVStepArchiveUnpacker.h"
#include "KOVStepOptions.h"
#include "KOVTrace.h"

namespace {
// Keeps the process-wide state of STEP imports and offers static services on it. One object, built
// on first use, holds the switches, the exact-to-tessellated associations, the task identifier and
// the last originating system. Reading a file opens it, picks the schema from its header, creates
// a model when the caller has none, lets the model parse, and then keeps the originating system.
// Archive unpacking works out the target directory, hands the work to the unpacker and turns its
// result into a list of roots.
struct Switches {
  int colorsLayers = 1;
  int gvp = 1;
  int uda = 1;
  int annotations = 1;
  int semanticAnnotations = 0;
  int preferedTess = 0;
  int prdTo3DPart = 0;
  int genericNaming = 0;
  int stepCompress = 0;
  bool ap242Requested = false;
  int cops = 0;
  int internalVersion = 2;
  int previewRefExt = 0;
  int streamGeneration = 0;
};

// The mutex covers originatingSystem too: ReadStepFile writes it and GetDocumentOriginatingSystem
// reads it under the lock.
struct ToolsState {
  std::mutex mutex;  // guards the associations and the task identifier
  Switches switches;
  std::unordered_map<unsigned int, unsigned int> exactToTess;
  KOVUnicodeString taskUUID;
  KOVUnicodeString originatingSystem;
};

ToolsState& State() {
  // A function-local static is built once, at the first call, even when several threads arrive
  // together.
  static ToolsState state;
  return state;
}
Switches& Flags() { return State().switches; }
}  // namespace

const char* KOVStepTools::GetReadSchemaName(const KOVUnicodeString& path) {
  DXSdaiSourceFile source;
  // A failed open needs no test here, because the overload checks for a header and answers the
  // error text.
  source.Open(path.str());
  return GetReadSchemaName(source);
}

const char* KOVStepTools::GetReadSchemaName(const DXSdaiSourceFile& source) {
  // Static storage keeps both texts valid after the return, as callers receive a bare pointer.
  static const char kNoHeader[] = "ERROR: no readable Part 21 header";
  static const char kUnknown[] = "ERROR: unknown schema";
  if (!source.HasHeader()) {
    // The detailed reason goes only to the trace, which may be absent; the caller gets the fixed
    // text.
    if (KOVTrace* trace = GetStepTrace())
      trace->TraPut(3, "%s: %s\n", source.GetPath().c_str(), source.GetError().c_str());
    return kNoHeader;
  }
  const DXSdaiSchemaDictionary* dictionary = source.GetDictionary();
  // The header was readable at this point, so a null dictionary means that no known schema was
  // recognised.
  return dictionary ? dictionary->SchemaName() : kUnknown;
}

int KOVStepTools::ReadStepFile(DXSdaiModel*& model, const KOVUnicodeString& path, DXSdaiRepo* repo) {
  DXSdaiSourceFile source;
  source.Open(path.str());
  return ReadStepFile(model, std::move(source), repo);
}

int KOVStepTools::ReadStepFile(DXSdaiModel*& model, DXSdaiSourceFile&& source, DXSdaiRepo* repo) {
  // A model passed in is used as it is and repo is ignored; repo matters only for a null model.
  if (!model) {
    if (!repo) return 1;
    // The schema name is taken while source still holds its header, so this must stay ahead of the
    // move into Read.
    model = repo->CreateModel(source.GetPath(), GetReadSchemaName(source));
    if (!model) return 1;
  }
  int result = model->Read(std::move(source));
  {
    // The model has just parsed the header: take the originating system from it rather than reading it again.
    ToolsState& state = State();
    std::lock_guard lock(state.mutex);
    // A failed read stores an empty text, so the previous file's system is not reported for this
    // one. The early returns above leave the stored text alone.
    state.originatingSystem = KOVUnicodeString(result == 0 ? model->GetHeader().originatingSystem : std::string());
  }
  // Keeps the answer from being negative: 0 stays 0, 3 stays 3, and -2 becomes 1.
  return result == 0 ? 0 : (result > 0 ? result : 1);
}

KOVUnicodeString KOVStepTools::GetFileNameFromHeader(const KOVUnicodeString& path) {
  DXSdaiSourceFile source;
  source.Open(path.str());
  // Opening the source is enough for the header, so no model is created.
  return KOVUnicodeString(source.HasHeader() ? source.GetHeader().name : std::string());
}

KOVUnicodeString KOVStepTools::GetDocumentOriginatingSystem() {
  ToolsState& state = State();
  std::lock_guard lock(state.mutex);
  // Returned by value, so the result is built before the lock is released.
  return state.originatingSystem;
}

KOVStepOptions* KOVStepTools::GetStepOptions() { return KOVStepOptions::GetCurrentOptions(); }
// Uses the slot of KOVStepOptions, so options made by CreateCurrentOptions may be deleted by this
// call.
void KOVStepTools::SetStepOptions(KOVStepOptions* options) { KOVStepOptions::SetCurrentOptions(options); }

int KOVStepTools::IsImportColorsLayers() { return Flags().colorsLayers; }
int KOVStepTools::IsImportGVP() { return Flags().gvp; }
int KOVStepTools::AreUDAImported() { return Flags().uda; }
int KOVStepTools::AreAnnotationsImported() { return Flags().annotations; }
int KOVStepTools::AreSemanticAnnotationsImported() { return Flags().semanticAnnotations; }
int KOVStepTools::IsPreferedTessRep() { return Flags().preferedTess; }
int KOVStepTools::ArePrdTo3DPartAuthorized() { return Flags().prdTo3DPart; }
int KOVStepTools::IsGenericNamingEnabled() { return Flags().genericNaming; }
int KOVStepTools::IsActiveSTEPCompress() { return Flags().stepCompress; }
bool KOVStepTools::IsAP242Requested() { return Flags().ap242Requested; }
int KOVStepTools::IsImportCOPS() { return Flags().cops; }
int KOVStepTools::GetSTEPInternalVersion() { return Flags().internalVersion; }

void KOVStepTools::SetImportColorsLayers(int value) { Flags().colorsLayers = value; }
void KOVStepTools::SetImportGVP(int value) { Flags().gvp = value; }
void KOVStepTools::SetUDAImported(int value) { Flags().uda = value; }
void KOVStepTools::SetAnnotationsImported(int value) { Flags().annotations = value; }
void KOVStepTools::SetSemanticAnnotationsImported(int value) { Flags().semanticAnnotations = value; }
void KOVStepTools::SetPreferedTessRep(int value) { Flags().preferedTess = value; }
void KOVStepTools::SetPrdTo3DPartAuthorized(int value) { Flags().prdTo3DPart = value; }
void KOVStepTools::SetGenericNamingEnabled(int value) { Flags().genericNaming = value; }
void KOVStepTools::SetActiveSTEPCompress(int value) { Flags().stepCompress = value; }
void KOVStepTools::SetAP242Requested(bool value) { Flags().ap242Requested = value; }
void KOVStepTools::SetImportCOPS(int value) { Flags().cops = value; }
void KOVStepTools::SetSTEPInternalVersion(int value) { Flags().internalVersion = value; }

void KOVStepTools::InitFlags(int) {
  ToolsState& state = State();
  std::lock_guard lock(state.mutex);
  // A fresh object brings back the initial values declared in Switches, so a switch added there is
  // reset without a change here.
  state.switches = Switches();
  // The task identifier and the originating system are left as they are.
  state.exactToTess.clear();
}

// Stays on until InitFlags, since no setter here puts it back to 0.
void KOVStepTools::SetSupportPreviewRefExt() { Flags().previewRefExt = 1; }
int KOVStepTools::IsPreviewSupportedRefExt() { return Flags().previewRefExt; }
void KOVStepTools::ActiveStreamGenerationMode() { Flags().streamGeneration = 1; }
void KOVStepTools::UnActiveStreamGenerationMode() { Flags().streamGeneration = 0; }
int KOVStepTools::IsActiveStreamGenerationMode() { return Flags().streamGeneration; }

KOVUnicodeString KOVStepTools::GenerateNewTaskUUID() {
  // The generator has its own mutex, released before the state's mutex is taken, so the two are
  // not held together.
  static std::mutex generatorMutex;
  unsigned char bytes[16];
  {
    std::lock_guard lock(generatorMutex);
    // Seeded once, on the first call; later calls continue the same sequence, which is why the
    // draws need the lock.
    static std::mt19937_64 generator{std::random_device{}()};
    std::uint64_t hi = generator(), lo = generator();
    // Splits each 64-bit number into eight bytes, lowest first: if hi ends in 0x0102, bytes[0] is
    // 0x02 and bytes[1] is 0x01.
    for (int i = 0; i < 8; ++i) {
      bytes[i] = static_cast<unsigned char>(hi >> (8 * i));
      bytes[8 + i] = static_cast<unsigned char>(lo >> (8 * i));
    }
  }
  // The low four bits stay random: 0xAB becomes 0x4B, so the third group always starts with 4.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  // The low six bits stay random: 0xFF becomes 0xBF, so the fourth group starts with 8, 9, a or b.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  // 32 digits, 4 hyphens and the terminating zero make 37.
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  ToolsState& state = State();
  std::lock_guard lock(state.mutex);
  state.taskUUID = KOVUnicodeString(text);
  // Copied under the same lock as the store, so the caller gets its own identifier even if another
  // thread generates one right after.
  return state.taskUUID;
}

KOVUnicodeString KOVStepTools::GetCurrentTaskUUID() {
  ToolsState& state = State();
  std::lock_guard lock(state.mutex);
  return state.taskUUID;
}

void KOVStepTools::InsertExactTessAssociation(unsigned int exactId, unsigned int tessId) {
  ToolsState& state = State();
  std::lock_guard lock(state.mutex);
  // emplace leaves an existing key alone: after (7, 20), adding (7, 30) still answers 20 for 7.
  state.exactToTess.emplace(exactId, tessId);
}

int KOVStepTools::RetrieveTessIdFromExact(unsigned int exactId, int& tessId) {
  ToolsState& state = State();
  std::lock_guard lock(state.mutex);
  auto it = state.exactToTess.find(exactId);
  if (it == state.exactToTess.end()) return -1;
  tessId = static_cast<int>(it->second);
  return 0;
}

HRESULT KOVStepTools::UnzipSTPA(const KOVUnicodeString& archivePath, std::vector<KOVUnicodeString>& roots) {
  KOVUnicodeString reason;
  return UnzipSTPA(archivePath, roots, reason);
}

HRESULT KOVStepTools::UnzipSTPA(const KOVUnicodeString& archivePath, std::vector<KOVUnicodeString>& roots,
                                KOVUnicodeString& reason) {
  // Both outputs are reset before any work, so a failure cannot leave roots or a reason from an
  // earlier call.
  roots.clear();
  reason = KOVUnicodeString();
  const std::string& path = archivePath.str();
  size_t slash = path.find_last_of('/');
  // "/data/a.stpa" gives "/data" and "a.stpa" gives ".". For "/a.stpa" the slash is at 0 and
  // substr would give an empty text, hence the separate case for "/".
  std::string directory = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  KOVStepArchiveUnpacker::Result result = KOVStepArchiveUnpacker::Unpack(path, directory);
  if (FAILED(result.status)) {
    if (KOVTrace* trace = GetStepTrace()) trace->TraPut(3, "UnzipSTPA %s: %s\n", path.c_str(), result.error.c_str());
    // The reason is stored whether or not a trace exists.
    reason = KOVUnicodeString(result.error);
    return result.status;
  }
  roots.emplace_back(result.root);
  return S_OK;
}

HRESULT KOVStepTools::UnzipSTPA(const KOVUnicodeString& archivePath, KOVListValKOVUnicodeString& roots) {
  std::vector<KOVUnicodeString> found;
  HRESULT hr = UnzipSTPA(archivePath, found);
  // Runs on failure as well: found is then empty, so the caller's list ends empty and hr carries
  // the error.
  roots.RemoveAll();
  for (KOVUnicodeString& root : found) roots.Append(std::move(root));
  return hr;
}
