// KOVStepArchiveInputDocument: unpacks a STEP archive into its own temporary directory and delegates to the
// document of its root file.
#include "KOVStepArchiveInputDocument.h"

#include "KOVComponentRegistry.h"
#include "KOVPath.h"
#include "KOVStepImportServices.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"

namespace {
// A positive Compare counts as a match here, and the first match ends the search.
bool IsOneOf(const KOVUnicodeString& extension, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (extension.Compare(name) > 0) return true;
  return false;
}

// True when path, links resolved, lies below directory (links resolved too).
bool LiesInside(const KOVUnicodeString& path, const KOVUnicodeString& directory) {
  std::string real = KOVGetRealPath(path).str();
  std::string base = KOVGetRealPath(directory).str();
  // A path that resolves to nothing cannot be placed, so the answer is false.
  if (real.empty() || base.empty()) return false;
  // The closing slash keeps a sibling with the same beginning out: /tmp/ab/x starts with /tmp/a
  // but not with /tmp/a/. The length test below also refuses the directory itself.
  if (base.back() != '/') base += '/';
  return real.size() > base.size() && real.compare(0, base.size(), base) == 0;
}
}  // namespace

KOVStepArchiveInputDocument::~KOVStepArchiveInputDocument() {
  _log = nullptr;
  _pendingOptions.clear();
  // The inner document reads from the temporary directory: it goes first.
  _inner = nullptr;
  _temporaryDirectory.Reset();
}

const char* KOVStepArchiveInputDocument::ComponentForRoot(const KOVUnicodeString& rootPath) {
  KOVUnicodeString extension = KOVDXFileSystem::GetExtension(rootPath);
  if (IsOneOf(extension, {".stpx", ".stpxZ"})) return "stpimpxml";
  if (IsOneOf(extension, {".stp", ".stpz", ".step", ".stepz"})) return "Input_stp";
  return "";
}

void KOVStepArchiveInputDocument::AddLog(const std::string& line) {
  // Without a log the line is dropped; the error texts for the user go through KOVStepPutErrorText
  // and do not depend on it.
  if (_log) _log->AddLine(KOVUnicodeString(line), 4, 2);
}

// Copies the archive into a new temporary directory, unpacks the copy, and picks the inner
// document by the extension of the first root file. That document then gets the waiting options
// and the root path, and its answer to Initialize is the result.
HRESULT KOVStepArchiveInputDocument::Initialize(const KOVUnicodeString& path) {
  if (path.IsNull()) return E_INVALIDARG;
  // A second call would put a second archive beside the first.
  if (_inner || !_temporaryDirectory.IsEmpty()) return E_UNEXPECTED;
  _path = path;
  // The extension is checked on the resolved file, so a link of another name that leads to a .stpa
  // file is accepted. Messages still show the path as the caller gave it.
  KOVUnicodeString real = KOVGetRealPath(path);
  const KOVUnicodeString& file = real.IsNull() ? path : real;
  if (KOVDXFileSystem::GetExtension(file).Compare(".stpa") <= 0) return E_FAIL;

  // From here on the object is used up: if a later step fails, the directory stays set and another
  // Initialize answers E_UNEXPECTED. A refusal before this line leaves it open to a new call.
  _temporaryDirectory = KOVDXFileSystem::GetUniqueTemporaryDir(KOVDXFileSystem::GetTemporaryDirectory());
  if (_temporaryDirectory.IsEmpty()) {
    KOVStepPutErrorText("The archive " + path.str() + " cannot be unpacked: no temporary directory can be made in " +
                        KOVDXFileSystem::GetTemporaryDirectory().str() + ".");
    return E_FAIL;
  }
  KOVUnicodeString copy;
  if (FAILED(KOVDXFileSystem::CopyToDir(file, _temporaryDirectory.GetPath(), copy))) {
    KOVStepPutErrorText("The archive " + path.str() + " cannot be copied into the temporary directory " +
                        _temporaryDirectory.GetPath().str() + ".");
    return E_FAIL;
  }

  std::vector<KOVUnicodeString> roots;
  KOVUnicodeString reason;
  HRESULT hr = KOVStepTools::UnzipSTPA(copy, roots, reason);
  if (FAILED(hr) || roots.empty()) {
    AddLog(" KOVStepArchiveInputDocument::Initialize: ERROR : Could not read root file path from STPA!");
    KOVStepPutErrorText("The archive " + path.str() + " cannot be read" +
                        (reason.IsNull() ? std::string(".") : ": " + reason.str() + "."));
    // Unpacking can succeed and still name no root; that case has no failure code of its own and
    // becomes E_FAIL.
    return FAILED(hr) ? hr : E_FAIL;
  }
  // Further roots of the archive are ignored.
  const KOVUnicodeString& root = roots.front();
  // The root path comes from unpacking the archive, so it is checked before any document opens it.
  if (!LiesInside(root, _temporaryDirectory.GetPath())) {
    GetStepTrace()->TraPut(3, "<E> KOVStepArchiveInputDocument: root %s lies outside %s\n", root.c_str(),
                           _temporaryDirectory.GetPath().c_str());
    return E_FAIL;
  }

  const char* component = ComponentForRoot(root);
  if (!*component) {
    AddLog(" KOVStepArchiveInputDocument::Initialize: ERROR : Root file format is unsupported!");
    KOVStepPutErrorText("The root file " + KOVDXFileSystem::GetFilename(root).str() + " of the archive " + path.str() +
                        " is neither a Part 21 nor an AP242 XML file.");
  }
  KOVIExchangeInputDocument_var inner;
  // A root of unsupported format skips this call and ends in the null check below, so it logs both
  // the format line and the instantiation line.
  if (*component) KOVInstantiateComponent(component, KOVIExchangeInputDocument::ClassIID(), inner.Out());
  if (!inner) {
    AddLog(std::string(" KOVStepArchiveInputDocument::Initialize: ERROR : Could not instantiate "
                       "KOVIExchangeInputDocument with ") +
           component);
    return E_FAIL;
  }
  _inner = inner;
  // The options go in before the inner Initialize, so they are already set when it reads the root.
  for (const auto& [name, value] : _pendingOptions) _inner->SetOption(name, value);
  _pendingOptions.clear();
  return _inner->Initialize(root);
}

HRESULT KOVStepArchiveInputDocument::GetRepresentation(const KOVUnicodeString& name,
                                                       KOVIExchangeRepresentation_var& representation) {
  representation = nullptr;
  // There is an inner document only once Initialize has got as far as creating it; until then the
  // caller gets a null representation and E_FAIL.
  if (!_inner) return E_FAIL;
  return _inner->GetRepresentation(name, representation);
}

HRESULT KOVStepArchiveInputDocument::GetDocumentPATH(KOVUnicodeString&) { return E_NOTIMPL; }
HRESULT KOVStepArchiveInputDocument::GetDocumentURL(KOVUnicodeString&) { return E_NOTIMPL; }
HRESULT KOVStepArchiveInputDocument::GetDocumentDescription(KOVUnicodeString&) { return E_NOTIMPL; }

HRESULT KOVStepArchiveInputDocument::SetLogError(KOVIExchangeLogError* log) {
  // The log is kept even when the answer is E_FAIL, because AddLog writes to it while Initialize
  // runs.
  _log = log;
  if (!_inner) return E_FAIL;
  return _inner->SetLogError(log);
}

HRESULT KOVStepArchiveInputDocument::Close() {
  if (!_inner) return E_FAIL;
  return _inner->Close();
}

// Before the inner document exists, options wait here and S_OK says only that they were stored.
// Afterwards the inner document answers for itself.
HRESULT KOVStepArchiveInputDocument::SetOption(const KOVUnicodeString& name, const KOVUnicodeString& value) {
  if (_inner) return _inner->SetOption(name, value);
  // One entry is kept per name, at the place of its first setting: A=1, B=2, A=3 is handed on as
  // A=3, then B=2.
  for (auto& pending : _pendingOptions)
    if (pending.first == name) {
      pending.second = value;
      return S_OK;
    }
  _pendingOptions.emplace_back(name, value);
  return S_OK;
}
