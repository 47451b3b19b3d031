// KOVStepXMLDocument: which nested input document a referenced file gets, and the questions forwarded to it.
#include "KOVStepXMLDocument.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "KOVComponentRegistry.h"
#include "KOVDXFileSystem.h"
#include "KOVIExchangeDocumentHeaderInfo.h"
#include "KOVStepInputDocument.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepXMLInputDocument.h"
#include "KOVStepXMLServices.h"

namespace {

bool Matches(const KOVUnicodeString& a, const char* b) { return a.Compare(KOVUnicodeString(b)) > 0; }

bool PdmMode() {
  KOVStepOptionsFromVURN* options = KOVStepOptionsFromVURN::GetInstance();
  return options && options->GetBooleanOption("STP_to_PDM_Mode");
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
  // A drawing, a manual or any other document that is not geometry is never opened.
  int kind = 0;
  if (FAILED(ReadDocumentType(kind))) kind = 0;
  if (kind == 3) return E_FAIL;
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

HRESULT KOVStepXMLDocument::SetAsCurrentLink() {
  if (_path.IsNull()) return E_FAIL;
  int kind = 0;
  if (FAILED(ReadDocumentType(kind))) kind = 0;
  if (kind == 3 || !_nested) return S_FALSE;
  const std::string& path = _path.str();
  const size_t dot = path.rfind('.');
  const KOVUnicodeString ext(dot == std::string::npos ? std::string() : path.substr(dot + 1));
  // ".step" opens as ".stp" does, so it is made current as well.
  if (!Matches(ext, "stp") && !Matches(ext, "stpZ") && !Matches(ext, "step")) return S_FALSE;
  auto* part21 = dynamic_cast<KOVStepInputDocument*>(_nested.get());
  return part21 ? part21->SetSdaiDocumentAsCurrentStepSdaiLink() : E_FAIL;
}

HRESULT KOVStepXMLDocument::GetRepresentation(const KOVUnicodeString& name,
                                              KOVIExchangeRepresentation_var& representation) {
  representation = nullptr;
  if (_nested) return _nested->GetRepresentation(name, representation);
  if (!PdmMode()) return E_UNEXPECTED;
  // Without opening the file, the host learns whether the document declares that kind of geometry.
  const char* key = name == KOVUnicodeString("BoundaryRepresentation")      ? "exact geometry"
                    : name == KOVUnicodeString("TessellatedRepresentation") ? "tessellated geometry"
                                                                            : nullptr;
  if (!key) return E_FAIL;
  std::vector<KOVUnicodeString> types;
  GetGeometryTypes(types);
  const bool declared = std::any_of(
      types.begin(), types.end(), [&](const KOVUnicodeString& type) { return KOVStepXMLServices::Equals(type, key); });
  return declared ? S_FALSE : E_FAIL;
}

HRESULT KOVStepXMLDocument::GetGeometryTypes(std::vector<KOVUnicodeString>& types) const {
  types.clear();
  KOVStepXMLNode* definition = GetNode() ? GetNode()->GetFirstChild("DocumentDefinition") : nullptr;
  if (!definition) return E_FAIL;
  std::vector<KOVStepXMLNode*> files;
  definition->GetChildren("DigitalFile", files);
  for (KOVStepXMLNode* file : files) {
    KOVStepXMLNode* kinds = nullptr;
    if (!file || FAILED(KOVStepXMLServices::GetNodeByPath(file, {"FileContent", "GeometryTypes"}, kinds)) || !kinds)
      continue;
    std::vector<KOVStepXMLClassificationRecord> records;
    KOVStepXMLServices::ReadClassifications(kinds, records);
    for (KOVStepXMLClassificationRecord& record : records)
      if (std::find(types.begin(), types.end(), record.classText) == types.end())
        types.push_back(std::move(record.classText));
  }
  return types.empty() ? E_FAIL : S_OK;
}

HRESULT KOVStepXMLDocument::ReadDocumentType(int& code) {
  KOVStepXMLNode* document = nullptr;
  if (GetNode() && SUCCEEDED(KOVStepXMLServices::GetNodeByPath(GetNode(), {"Versions", "Document"}, document)) &&
      document) {
    if (KOVStepXMLNode* types = document->GetFirstChild("DocumentTypes")) {
      static const char* const kNotGeometry[] = {"catalogue",   "manual",       "specification", "NC data", "FE data",
                                                 "sample data", "process plan", "check plan",    "drawing"};
      static const char* const kGeometry[] = {"primary geometry", "secondary geometry", "geometry"};
      const KOVUnicodeString text = types->GetAttribute("DocumentTypes");
      const auto among = [&](const auto& list) {
        return std::any_of(std::begin(list), std::end(list), [&](const char* entry) { return Matches(text, entry); });
      };
      // A text outside both lists counts as a document that is not geometry.
      code = among(kNotGeometry) ? 3 : among(kGeometry) ? 0 : 3;
      return S_OK;
    }
  }
  KOVIExchangeDocumentHeaderInfo_var header(_nested);
  return header ? header->GetDocumentType(code) : E_FAIL;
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
