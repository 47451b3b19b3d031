// KOVStepXMLDocument: which nested input document a referenced file gets, and the questions forwarded to it.
#include "KOVStepXMLDocument.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "KOVComponentRegistry.h"
#include "KOVDXFileSystem.h"
#include "KOVStepInputDocument.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepXMLInputDocument.h"
#include "KOVStepXMLLifeCycle.h"
#include "KOVStepXMLServices.h"

namespace {

// Decides whether a referenced file is opened and by which reader, then answers the host's
// questions about the document. Init takes the XML node and path, and Initialize filters by
// document kind, extension and mode before it reuses a document already opened in the same tree or
// opens a new one. Many getters prefer what the XML node says and turn to the nested document or
// its header when the node has no answer. Others use just one of the two sources. Until Init has
// run there is no path and no nested document to ask.
bool Matches(const KOVUnicodeString& a, const char* b) { return a.Compare(KOVUnicodeString(b)) > 0; }

// Without an options object the mode counts as off.
bool PdmMode() {
  KOVStepOptionsFromVURN* options = KOVStepOptionsFromVURN::GetInstance();
  return options && options->GetBooleanOption("STP_to_PDM_Mode");
}

// The device and inode of the file: another spelling of its path or a hard link names the same file.
std::string FileIdentity(const KOVUnicodeString& path) {
  struct stat status {};
  // An empty identity tells Initialize not to share the file; stat follows symbolic links, so a
  // link and its target give the same text.
  if (::stat(path.str().c_str(), &status) != 0) return {};
  return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

// The work is on the text alone: "." and ".." are folded but symbolic links are not resolved. If
// the absolute path cannot be formed, the path as written is folded instead.
std::string Normalised(const KOVUnicodeString& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(path.str()), ec);
  return (ec ? std::filesystem::path(path.str()) : p).lexically_normal().string();
}

}  // namespace

KOVStepXMLDocument::KOVStepXMLDocument() : KOVStepXMLObject(nullptr) {}

KOVStepXMLDocument::~KOVStepXMLDocument() { _nested = nullptr; }

// The order matters: the node must be set before Initialize, which reads the document kind from
// it. The naming tree is held only during that call, so a later direct call to Initialize neither
// looks up nor keeps shared documents.
HRESULT KOVStepXMLDocument::Init(const KOVUnicodeString& path, KOVStepXMLNode* node, KOVStepXMLNode* root) {
  if (node && Matches(node->GetName(), "DocumentVersion")) SetNode(node, root);
  if (root && root->GetContainer()) _openFiles = root->GetContainer()->GetOpenFiles();
  _path = path;
  _namingTree = root ? root->GetContainer() : nullptr;
  const HRESULT result = Initialize(path);
  _namingTree = nullptr;
  return result;
}

void KOVStepXMLDocument::FillExtensions() {
  if (GetNode())
    if (KOVStepXMLNode* definition = GetNode()->GetFirstChild("DocumentDefinition")) FillExtensions(definition);
}

// The checks that need no file access come first. Each refusal answers E_FAIL, and those before
// the reset of _nested leave an earlier nested document in place.
HRESULT KOVStepXMLDocument::Initialize(const KOVUnicodeString& path) {
  if (path.IsNull()) return E_FAIL;
  // A drawing, a manual or any other document that is not geometry is never opened.
  int kind = 0;
  // A kind that cannot be found out is taken as 0, so a document that declares no type is still
  // considered for opening.
  if (FAILED(GetDocumentType(kind))) kind = 0;
  if (kind == 3) return E_FAIL;
  const KOVUnicodeString ext = KOVDXFileSystem::GetExtension(path);
  const bool xml = Matches(ext, ".stpx") || Matches(ext, ".stpxZ");
  // In this mode Part 21 files stay closed, and GetRepresentation answers from the geometry types
  // declared in the XML instead.
  if (!xml && PdmMode()) return E_FAIL;
  const bool part21 = Matches(ext, ".stp") || Matches(ext, ".stpZ") || Matches(ext, ".step");
  if (!xml && !part21) return E_FAIL;
  // A reference may climb out of its folder or name a device: only a regular file is opened, and only read.
  if (!KOVDXFileSystem::IsFile(path)) return E_FAIL;
  // Cleared before the lookup and the opening, so a failure cannot leave the object forwarding to
  // a document of an earlier call.
  _nested = nullptr;
  // Many documents of one tree may name one file: it is opened once, and they share the opened document.
  const std::string identity = FileIdentity(path);
  // The reader is part of the key: one file reached under both an XML and a Part 21 extension
  // needs two different nested documents.
  const std::string file = identity.empty() ? identity : (xml ? "xml " : "part21 ") + identity;
  if (_namingTree && !file.empty()) {
    KOVBaseUnknown_var opened;
    HRESULT result = E_FAIL;
    if (_namingTree->FindOpenedDocument(file, opened, result)) {
      _nested = KOVIExchangeInputDocument_var(opened);
      // The tree hands back a general interface, so the document is converted first; one that does
      // not offer the input interface counts as a failure.
      if (!_nested) return E_FAIL;
      // As a fresh opening would, a Part 21 file becomes the current one.
      if (!xml && !_path.IsNull()) SetAsCurrentLink();
      return result;
    }
  }
  const HRESULT result = Open(path, xml);
  // The result is kept along with the document, even when it is a failure, so the next reference
  // to the file gets the same answer without another attempt. If no nested document was created,
  // nothing is kept.
  if (_namingTree && !file.empty() && _nested) _namingTree->KeepOpenedDocument(file, _nested.get(), result);
  return result;
}

HRESULT KOVStepXMLDocument::Open(const KOVUnicodeString& path, bool xml) {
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
    // The Part 21 reader is created by component name, so this class needs no direct constructor
    // for it. A failed creation resets the pointer, and the last line then answers E_FAIL.
    if (FAILED(KOVInstantiateComponent("Input_stp", KOVIExchangeInputDocument::ClassIID(), _nested.Out())))
      _nested = nullptr;
  }
  return _nested ? _nested->Initialize(path) : E_FAIL;
}

// S_FALSE means there is nothing to make current: the document is not geometry, no file is open,
// or the extension is not a Part 21 one. E_FAIL means the path is missing or the nested document
// is of another class.
HRESULT KOVStepXMLDocument::SetAsCurrentLink() {
  if (_path.IsNull()) return E_FAIL;
  int kind = 0;
  if (FAILED(GetDocumentType(kind))) kind = 0;
  if (kind == 3 || !_nested) return S_FALSE;
  const std::string& path = _path.str();
  // The extension is taken without its dot here, so "gear.stp" gives "stp", while Initialize
  // compares extensions that include the dot.
  const size_t dot = path.rfind('.');
  const KOVUnicodeString ext(dot == std::string::npos ? std::string() : path.substr(dot + 1));
  // ".step" opens as ".stp" does, so it is made current as well.
  if (!Matches(ext, "stp") && !Matches(ext, "stpZ") && !Matches(ext, "step")) return S_FALSE;
  auto* part21 = dynamic_cast<KOVStepInputDocument*>(_nested.get());
  return part21 ? part21->SetSdaiDocumentAsCurrentStepSdaiLink() : E_FAIL;
}

// An open nested document gives the answer by itself. Otherwise, in PDM mode, S_FALSE says the
// geometry is declared but not loaded and E_FAIL that it is not declared or the name is unknown.
// Outside that mode a missing document answers E_UNEXPECTED. The output is null in each case
// without a nested document.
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
  // The result can be ignored, because a failure leaves the list empty and the search below then
  // finds nothing.
  GetGeometryTypes(types);
  const bool declared = std::any_of(
      types.begin(), types.end(), [&](const KOVUnicodeString& type) { return KOVStepXMLServices::Equals(type, key); });
  return declared ? S_FALSE : E_FAIL;
}

// The types of the definition's files are merged in the order met, and a type named by two files
// is listed once. E_FAIL covers both a missing definition and files that declare no type.
HRESULT KOVStepXMLDocument::GetGeometryTypes(std::vector<KOVUnicodeString>& types) const {
  types.clear();
  KOVStepXMLNode* definition = GetNode() ? GetNode()->GetFirstChild("DocumentDefinition") : nullptr;
  if (!definition) return E_FAIL;
  std::vector<KOVStepXMLNode*> files;
  definition->GetChildren("DigitalFile", files);
  for (KOVStepXMLNode* file : files) {
    KOVStepXMLNode* kinds = nullptr;
    // A file without declared geometry types is passed over, so it does not hide the types of the
    // files after it.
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

// The answer is S_OK even before a path is known, so a caller has to test the text itself.
HRESULT KOVStepXMLDocument::GetDocumentPATH(KOVUnicodeString& path) {
  path = _path;
  return S_OK;
}

HRESULT KOVStepXMLDocument::GetDocumentURL(KOVUnicodeString& url) { return _nested ? _nested->GetDocumentURL(url) : E_FAIL; }

// The description in the XML wins; an empty or missing one leaves the output untouched and passes
// the question to the nested document.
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
  // The candidates come from the node and the root's "Path" attribute; they are names only, and
  // the loop below keeps those that exist on disk.
  KOVStepXMLServices::GetDocumentFilePaths(GetNode(), GetRoot()->GetAttribute("Path"), candidates);
  for (const KOVDXUnicodeString& candidate : candidates) {
    if (KOVDXFileSystem::IsFile(candidate)) {
      paths.Append(candidate);
      continue;
    }
    const KOVUnicodeString ext = KOVDXFileSystem::GetExtension(candidate);
    // A missing file may be present in compressed form: for "gear.stpx" the names "gear.stpxZ" and
    // "gear.stpxz" are tried in that order. Other extensions, ".step" included, get no second try.
    if (!Matches(ext, ".stp") && !Matches(ext, ".stpx")) continue;
    for (const char* suffix : {"Z", "z"}) {
      KOVUnicodeString compressed = candidate + KOVUnicodeString(suffix);
      if (KOVDXFileSystem::IsFile(compressed)) {
        paths.Append(compressed);
        // Stopping at the first hit keeps a file system that ignores case from listing the same
        // file twice.
        break;
      }
    }
  }
  return paths.Size() == 0 ? E_FAIL : S_OK;
}

// Leads from the document version to the document it belongs to, which carries the name,
// identifier and types. Null without a node or when the path leads nowhere, so callers test it.
KOVStepXMLNode* KOVStepXMLDocument::MasterDocument() const {
  KOVStepXMLNode* document = nullptr;
  if (!GetNode() || FAILED(KOVStepXMLServices::GetNodeByPath(GetNode(), {"Versions", "Document"}, document)))
    return nullptr;
  return document;
}

KOVStepXMLNode* KOVStepXMLDocument::Definition() const {
  return GetNode() ? GetNode()->GetFirstChild("DocumentDefinition") : nullptr;
}

// The result of the query is not needed: the handle stays null both without a nested document and
// when that document offers no header, and callers test the handle.
KOVIExchangeDocumentHeaderInfo_var KOVStepXMLDocument::NestedHeader() const {
  KOVIExchangeDocumentHeaderInfo_var header;
  if (_nested) _nested->QueryInterface(KOVIExchangeDocumentHeaderInfo::ClassIID(), header.Out());
  return header;
}

// An empty name counts as missing and sends the question to the nested header. The output has been
// overwritten by then, so it does not keep the caller's text if the header is missing too.
HRESULT KOVStepXMLDocument::GetDocumentFileName(KOVUnicodeString& name) {
  if (KOVStepXMLNode* document = MasterDocument()) {
    name = document->GetAttribute("Name");
    if (!name.IsNull()) return S_OK;
  }
  KOVIExchangeDocumentHeaderInfo_var header = NestedHeader();
  return header ? header->GetDocumentFileName(name) : E_FAIL;
}

// Same order as for the file name: the identifier of the master document first, then the nested
// header.
HRESULT KOVStepXMLDocument::GetDocumentPartNumber(KOVUnicodeString& partNumber) {
  if (KOVStepXMLNode* document = MasterDocument()) {
    partNumber = document->GetIdentifier();
    if (!partNumber.IsNull()) return S_OK;
  }
  KOVIExchangeDocumentHeaderInfo_var header = NestedHeader();
  return header ? header->GetDocumentPartNumber(partNumber) : E_FAIL;
}

HRESULT KOVStepXMLDocument::GetDocumentModificationDate(KOVUnicodeString& date) {
  // The presence of the container decides the source: once it exists, the result of ReadDate is
  // final, and a missing update date does not fall back to the header.
  if (GetNode() && GetNode()->GetFirstChild("DTAContainer"))
    return KOVStepXMLServices::ReadDate(GetNode(), "update", date);
  KOVIExchangeDocumentHeaderInfo_var header = NestedHeader();
  return header ? header->GetDocumentModificationDate(date) : E_FAIL;
}

HRESULT KOVStepXMLDocument::GetDocumentSourceSystem(KOVUnicodeString& system) {
  KOVIExchangeDocumentHeaderInfo_var header = NestedHeader();
  return header ? header->GetDocumentSourceSystem(system) : E_FAIL;
}

HRESULT KOVStepXMLDocument::GetDocumentRevision(KOVUnicodeString& revision) {
  if (GetNode()) {
    const HRESULT hr = GetVersionId(revision);
    // The text decides, not the result code: an empty version id leads on to the nested header.
    if (!revision.IsNull()) return hr;
  }
  KOVIExchangeDocumentHeaderInfo_var header = NestedHeader();
  return header ? header->GetDocumentRevision(revision) : E_FAIL;
}

HRESULT KOVStepXMLDocument::GetDocumentFormatAndModeler(KOVUnicodeString& format, KOVUnicodeString& modeler,
                                                        KOVUnicodeString& third, KOVUnicodeString& fourth) {
  KOVIExchangeDocumentHeaderInfo_var header = NestedHeader();
  return header ? header->GetDocumentFormatAndModeler(format, modeler, third, fourth) : E_FAIL;
}

HRESULT KOVStepXMLDocument::GetDocumentUserAttributes(KOVListValKOVUnicodeString& names,
                                                      KOVListValKOVUnicodeString& values) {
  // The attributes of the file come first and those of the XML definition are appended after them,
  // so a name present in both appears twice. A missing source is no error, and the answer is S_OK
  // even if nothing was added.
  if (KOVIExchangeDocumentHeaderInfo_var header = NestedHeader()) header->GetDocumentUserAttributes(names, values);
  if (KOVStepXMLNode* definition = Definition()) {
    KOVStepXMLPropertyGroups groups;
    if (SUCCEEDED(KOVStepXMLServices::ReadPropertyValueAssignments(definition, "user defined attribute", groups))) {
      auto group = groups.find(KOVDXUnicodeString());
      if (group != groups.end())
        for (const KOVDXProperty& property : group->second) {
          names.Append(property.GetName());
          values.Append(property.GetValue());
        }
    }
  }
  return S_OK;
}

// Answers 0 for geometry and 3 for the rest when the XML declares types; otherwise the header
// decides, and without one the call fails. Initialize and SetAsCurrentLink read that failure as 0.
HRESULT KOVStepXMLDocument::GetDocumentType(int& type) {
  KOVStepXMLNode* document = MasterDocument();
  KOVStepXMLNode* types = document ? document->GetFirstChild("DocumentTypes") : nullptr;
  if (!types) {
    KOVIExchangeDocumentHeaderInfo_var header = NestedHeader();
    return header ? header->GetDocumentType(type) : E_FAIL;
  }
  static const char* const geometry[] = {"primary geometry", "secondary geometry", "geometry"};
  const KOVUnicodeString text = types->GetAttribute("DocumentTypes");
  // The other kinds the file may name ("drawing", "manual", "NC data", ...) and any text of its own are not
  // geometry: 3.
  type = 3;
  for (const char* kind : geometry)
    if (Matches(text, kind)) type = 0;
  return S_OK;
}

HRESULT KOVStepXMLDocument::GetOwnerInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) {
  if (!GetNode()) return E_FAIL;
  KOVStepXMLLifeCycle::AppendOwners(GetNode(), Definition(), names, values);
  return S_OK;
}

HRESULT KOVStepXMLDocument::GetPLMObjectAttributes(KOVListValKOVUnicodeString& names,
                                                   KOVListValKOVUnicodeString& values,
                                                   KOVListValKOVUnicodeString& types) {
  KOVStepXMLNode* definition = Definition();
  if (!definition) return E_FAIL;
  return KOVStepXMLLifeCycle::ReadAttributes(definition, "customized PDM property", names, values, types);
}

// The list is emptied before the first test, so it holds no old entries when the call fails.
HRESULT KOVStepXMLDocument::GetPLMObjectType(KOVUnicodeString& type, KOVListValKOVUnicodeString& list) {
  list.RemoveAll();
  KOVStepXMLNode* document = MasterDocument();
  if (!document) return E_FAIL;
  return KOVStepXMLServices::ReadCustomizedType(document, type);
}

HRESULT KOVStepXMLDocument::GetVersionIdentifiers(KOVListValKOVUnicodeString& values,
                                                  KOVListValKOVUnicodeString& roles,
                                                  KOVListValKOVUnicodeString& contexts) {
  return KOVStepXMLLifeCycle::VersionIdentifiers(GetNode(), MasterDocument(), false, values, roles, contexts);
}

HRESULT KOVStepXMLDocument::GetProductIdentifiers(KOVListValKOVUnicodeString& values,
                                                  KOVListValKOVUnicodeString& roles,
                                                  KOVListValKOVUnicodeString& contexts) {
  return KOVStepXMLLifeCycle::ProductIdentifiers(MasterDocument(), GetRoot(), values, roles, contexts);
}

// S_OK means the master document exists; its name may still be empty.
HRESULT KOVStepXMLDocument::GetProductName(KOVUnicodeString& name) {
  KOVStepXMLNode* document = MasterDocument();
  if (!document) return E_FAIL;
  name = document->GetAttribute("Name");
  return S_OK;
}

HRESULT KOVStepXMLDocument::GetVersionId(KOVUnicodeString& version) {
  if (!GetNode()) return E_FAIL;
  return KOVStepXMLServices::ReadIdentifierValue(GetNode(), "Id", version);
}

// Without a node the empty id is still passed on, so VersionRank alone decides what that case
// answers.
HRESULT KOVStepXMLDocument::GetVersionRank(int& rank) {
  KOVUnicodeString id;
  if (GetNode()) KOVStepXMLServices::ReadIdentifierValue(GetNode(), "Id", id);
  return KOVStepXMLLifeCycle::VersionRank(id, rank);
}

// Unlike the modification date of the header questions, this date has no fallback: without the
// container in the XML the call fails.
HRESULT KOVStepXMLDocument::GetCreationDate(KOVUnicodeString& date) {
  if (!GetNode() || !GetNode()->GetFirstChild("DTAContainer")) return E_FAIL;
  return KOVStepXMLServices::ReadDate(GetNode(), "creation", date);
}

// The output is left untouched; the date that this class can supply comes from
// GetDocumentModificationDate.
HRESULT KOVStepXMLDocument::GetModificationDate(KOVUnicodeString&) { return E_NOTIMPL; }

HRESULT KOVStepXMLDocument::GetApprovalStatus(KOVUnicodeString& status) {
  if (!GetNode()) return E_FAIL;
  return KOVStepXMLServices::ReadApproval(GetNode(), status);
}

// The two failures differ: E_FAIL says there is no XML node, E_UNEXPECTED that the node has no
// definition from which to read the import mode.
HRESULT KOVStepXMLDocument::GetLifeCycleAttributes(KOVListValKOVUnicodeString& names,
                                                   KOVListValKOVUnicodeString& values) {
  if (!GetNode()) return E_FAIL;
  KOVStepXMLNode* definition = Definition();
  if (!definition) return E_UNEXPECTED;
  return KOVStepXMLLifeCycle::AppendImportMode(definition, names, values);
}
