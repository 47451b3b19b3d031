// KOVStepXMLDocument: which nested input document a referenced file gets, and the questions forwarded to it.
#include "KOVStepXMLDocument.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "KOVComponentRegistry.h"
#include "KOVDXFileSystem.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepXMLInputDocument.h"
#include "KOVStepXMLServices.h"

namespace {

bool Matches(const KOVUnicodeString& a, const char* b) { return a.Compare(KOVUnicodeString(b)) > 0; }

bool PdmMode() {
  KOVStepOptionsFromVURN* options = KOVStepOptionsFromVURN::GetInstance();
  KOVUnicodeString value;
  return options && options->GetOption("STP_to_PDM_Mode", value) && Matches(value, "true");
}

std::string Normalised(const KOVUnicodeString& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(path.str()), ec);
  return (ec ? std::filesystem::path(path.str()) : p).lexically_normal().string();
}

}  // namespace

KOVStepXMLDocument::KOVStepXMLDocument() : KOVStepXMLObject(nullptr) {}

KOVStepXMLDocument::~KOVStepXMLDocument() { _nested = nullptr; }

HRESULT KOVStepXMLDocument::Init(const KOVUnicodeString& path, KOVStepXMLNode* node, KOVStepXMLNode* root) {
  if (node && Matches(node->GetName(), "DocumentVersion")) SetNode(node, root);
  if (root && root->GetContainer()) _openFiles = root->GetContainer()->GetOpenFiles();
  _path = path;
  return Initialize(path);
}

void KOVStepXMLDocument::FillExtensions() {
  if (GetNode())
    if (KOVStepXMLNode* definition = GetNode()->GetFirstChild("DocumentDefinition")) FillExtensions(definition);
}

HRESULT KOVStepXMLDocument::Initialize(const KOVUnicodeString& path) {
  if (path.IsNull()) return E_FAIL;
  const KOVUnicodeString ext = KOVDXFileSystem::GetExtension(path);
  const bool xml = Matches(ext, ".stpx") || Matches(ext, ".stpxZ");
  if (!xml && PdmMode()) return E_FAIL;
  const bool part21 = Matches(ext, ".stp") || Matches(ext, ".stpZ") || Matches(ext, ".step");
  if (!xml && !part21) return E_FAIL;
  // A reference may climb out of its folder or name a device: only a regular file is opened, and only read.
  if (!KOVDXFileSystem::IsFile(path)) return E_FAIL;
  _nested = nullptr;
  if (xml) {
    // A file open above this tree would open itself again without end.
    std::vector<std::string> open = _openFiles;
    const std::string self = Normalised(path);
    if (std::find(open.begin(), open.end(), self) != open.end()) return E_FAIL;
    KOVVar<KOVStepXMLInputDocument> nested;
    nested.Attach(new KOVStepXMLInputDocument());
    nested->SetOpenFiles(open);
    _nested = KOVIExchangeInputDocument_var(static_cast<KOVIExchangeInputDocument*>(nested.get()));
  } else {
    if (FAILED(KOVInstantiateComponent("Input_stp", KOVIExchangeInputDocument::ClassIID(), _nested.Out())))
      _nested = nullptr;
  }
  return _nested ? _nested->Initialize(path) : E_FAIL;
}

HRESULT KOVStepXMLDocument::GetRepresentation(const KOVUnicodeString& name,
                                              KOVIExchangeRepresentation_var& representation) {
  representation = nullptr;
  if (_nested) return _nested->GetRepresentation(name, representation);
  return E_UNEXPECTED;
}

HRESULT KOVStepXMLDocument::GetDocumentPATH(KOVUnicodeString& path) {
  path = _path;
  return S_OK;
}

HRESULT KOVStepXMLDocument::GetDocumentURL(KOVUnicodeString& url) { return _nested ? _nested->GetDocumentURL(url) : E_FAIL; }

HRESULT KOVStepXMLDocument::GetDocumentDescription(KOVUnicodeString& description) {
  KOVStepXMLNode* version = nullptr;
  if (GetNode() && SUCCEEDED(KOVStepXMLServices::GetNodeByPath(GetNode(), {"Versions", "DocumentVersion"}, version)) &&
      version) {
    KOVUnicodeString text = version->GetAttribute("Description");
    if (!text.IsNull()) {
      description = text;
      return S_OK;
    }
  }
  return _nested ? _nested->GetDocumentDescription(description) : E_FAIL;
}

HRESULT KOVStepXMLDocument::SetLogError(KOVIExchangeLogError* log) { return _nested ? _nested->SetLogError(log) : E_FAIL; }
HRESULT KOVStepXMLDocument::Close() { return _nested ? _nested->Close() : E_FAIL; }
HRESULT KOVStepXMLDocument::SetOption(const KOVUnicodeString& name, const KOVUnicodeString& value) {
  return _nested ? _nested->SetOption(name, value) : E_FAIL;
}

HRESULT KOVStepXMLDocument::GetFilePaths(KOVListValKOVUnicodeString& paths) {
  paths.RemoveAll();
  if (!GetNode()) {
    if (!_path.IsNull()) paths.Append(_path);
    return E_FAIL;
  }
  if (!Matches(GetNode()->GetName(), "DocumentVersion") || !GetRoot()) return E_FAIL;
  std::vector<KOVDXUnicodeString> candidates;
  KOVStepXMLServices::GetDocumentFilePaths(GetNode(), GetRoot()->GetAttribute("Path"), candidates);
  for (const KOVDXUnicodeString& candidate : candidates) {
    if (KOVDXFileSystem::IsFile(candidate)) {
      paths.Append(candidate);
      continue;
    }
    const KOVUnicodeString ext = KOVDXFileSystem::GetExtension(candidate);
    if (!Matches(ext, ".stp") && !Matches(ext, ".stpx")) continue;
    for (const char* suffix : {"Z", "z"}) {
      KOVUnicodeString compressed = candidate + KOVUnicodeString(suffix);
      if (KOVDXFileSystem::IsFile(compressed)) {
        paths.Append(compressed);
        break;
      }
    }
  }
  return paths.Size() == 0 ? E_FAIL : S_OK;
}
