// KOVStepXMLServices: file paths of external items and documents, and occurrence paths.
#include <algorithm>

#include "KOVDXFileSystem.h"
#include "KOVStepXMLServices.h"
#include "KOVStepXMLUniqueNodeId.h"

namespace {
// Removes blanks at both ends only; tabs and inner blanks stay.
KOVUnicodeString Strip(const KOVUnicodeString& text) {
  const std::string& s = text.str();
  const size_t begin = s.find_first_not_of(' ');
  // Text of blanks alone must leave here, since substr throws when it starts at npos.
  if (begin == std::string::npos) return {};
  // For "  a b " the first kept index is 2 and the last is 4, so 4 - 2 + 1 = 3 characters, "a b",
  // remain.
  return KOVUnicodeString(s.substr(begin, s.find_last_not_of(' ') - begin + 1));
}

// The occurrence below a specified occurrence: a direct child, else the first of its occurrence container,
// where the reader puts an occurrence element met inside another object.
KOVStepXMLNode* LowerOccurrence(const KOVStepXMLNode* specified) {
  if (KOVStepXMLNode* direct = specified->GetFirstChild("Occurrence")) return direct;
  KOVStepXMLNode* container = specified->GetFirstChild("OccurrenceContainer");
  return container ? container->GetFirstChild("Occurrence") : nullptr;
}

// Each specified occurrence adds the ids of its upper usage and then those of its lower
// occurrence, which puts the outermost id first. An "Occurrence" ends the recursion with its own
// id.
HRESULT OccurrencePath(KOVStepXMLNode* node, std::vector<KOVUnicodeString>& ids,
                       std::vector<const KOVStepXMLNode*>& visiting) {
  if (!node) return E_INVALIDARG;
  if (KOVStepXMLServices::Equals(node->GetName(), "Occurrence")) {
    ids.push_back(GetUniqueNodeId(node));
    return S_OK;
  }
  if (!KOVStepXMLServices::Equals(node->GetName(), "SpecifiedOccurrence")) return E_FAIL;
  // Usages may refer back to a specified occurrence being read: such a cycle ends the walk.
  if (std::find(visiting.begin(), visiting.end(), node) != visiting.end()) return E_FAIL;
  // Removed again after both halves, so a specified occurrence used in two separate branches is
  // read in both and only a real cycle fails.
  visiting.push_back(node);
  const HRESULT upper = OccurrencePath(node->GetFirstChild("UpperUsage"), ids, visiting);
  // Read even when the upper half failed, so after a failure the list may hold part of a path.
  const HRESULT lower = OccurrencePath(LowerOccurrence(node), ids, visiting);
  visiting.pop_back();
  // S_OK is 0, so the result is a success only if both halves succeed. Two different failures mix
  // their bits: with the Windows values, E_FAIL and E_INVALIDARG give 0x80074057, so callers
  // should test with FAILED rather than compare codes.
  return upper | lower;
}
}  // namespace

HRESULT KOVStepXMLServices::ResolveFilePath(KOVStepXMLNode* item, const KOVUnicodeString& folder,
                                            KOVDXUnicodeString& path) {
  if (!item) return E_INVALIDARG;
  // Sources stay as the file gives them, absolute or relative; an identifier that looks like a URL is a name.
  path = KOVDXUnicodeString(item->GetIdentifier());
  KOVUnicodeString source = Strip(item->GetAttribute("Source"));
  // A source of "." adds no folder, so it is treated like a missing one.
  if (source == KOVUnicodeString(".")) source = KOVUnicodeString();
  // With the source "parts" and the identifier "a.stp" the two are joined first; the result is
  // then made absolute with the given folder.
  if (!source.IsNull()) path = KOVDXUnicodeString::JoinPath(KOVDXUnicodeString(source).ToNativePath(), path);
  // An item with neither identifier nor source fails here, before the folder is brought in.
  if (path.IsNull()) return E_FAIL;
  path = KOVDXFileSystem::GetAbsolutePath(path, folder);
  return path.IsNull() ? E_FAIL : S_OK;
}

HRESULT KOVStepXMLServices::GetFilePathOfFile(KOVStepXMLNode* file, const KOVUnicodeString& folder,
                                              KOVDXUnicodeString& path) {
  // A node of another element is a wrong argument, while a "File" without an external item is
  // E_FAIL.
  if (!file || !Equals(file->GetName(), "File")) return E_INVALIDARG;
  KOVStepXMLNode* item = file->GetFirstChild("ExternalItem");
  if (!item) return E_FAIL;
  return ResolveFilePath(item, folder, path);
}

HRESULT KOVStepXMLServices::GetDocumentFilePath(KOVStepXMLNode* node, const KOVUnicodeString& folder,
                                                KOVDXUnicodeString& path) {
  if (!node) return E_INVALIDARG;
  if (Equals(node->GetName(), "DocumentVersion"))
    if (KOVStepXMLNode* definition = node->GetFirstChild("DocumentDefinition")) {
      // Only the first digital file counts here. A version without a definition is passed on as it
      // is and comes back as E_INVALIDARG, because it is no "File".
      node = definition->GetFirstChild("DigitalFile");
      if (!node) return E_FAIL;
    }
  return GetFilePathOfFile(node, folder, path);
}

HRESULT KOVStepXMLServices::GetDocumentFilePaths(KOVStepXMLNode* node, const KOVUnicodeString& folder,
                                                 std::vector<KOVDXUnicodeString>& paths) {
  paths.clear();
  if (!node) return E_INVALIDARG;
  std::vector<KOVStepXMLNode*> files;
  // Any node but a document version is tried as a file itself. A version without a definition
  // leaves the list empty and ends in E_FAIL.
  if (!Equals(node->GetName(), "DocumentVersion"))
    files.push_back(node);
  else if (KOVStepXMLNode* definition = node->GetFirstChild("DocumentDefinition"))
    definition->GetChildren("DigitalFile", files);
  for (KOVStepXMLNode* file : files) {
    KOVDXUnicodeString path;
    // A file that cannot be resolved is skipped, so the call fails only when no path is found, and
    // the paths may be fewer than the files.
    if (SUCCEEDED(GetFilePathOfFile(file, folder, path))) paths.push_back(path);
  }
  return paths.empty() ? E_FAIL : S_OK;
}

// The ids are appended to what the caller already has, and those added before a failure stay in
// the list.
HRESULT KOVStepXMLServices::ReadOccurrencePath(KOVStepXMLNode* node, std::vector<KOVUnicodeString>& ids) {
  std::vector<const KOVStepXMLNode*> visiting;
  return OccurrencePath(node, ids, visiting);
}
