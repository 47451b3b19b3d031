// KOVSysRTVWalker: resource roots from the setting, folders appended below them.
#include "KOVSysRTVWalker.h"

#include "KOVEnvironment.h"
#include "KOVToken.h"

#ifndef RAVELIN_DEFAULT_RESOURCES
// Builds a list of resource folders: the constructor splits the roots, AppendRTVSubDir extends one
// shared sub-path, and GetConcatenation joins it to each root.
#define RAVELIN_DEFAULT_RESOURCES "/usr/local/share/ravelin"
#endif

KOVSysRTVWalker::KOVSysRTVWalker() {
  const char* setting = KOVGetEnv("RAVELIN_RESOURCES");
  // An empty setting counts as unset.
  std::string roots = setting && *setting ? setting : RAVELIN_DEFAULT_RESOURCES;
  _roots = KOVToken::Split(roots, std::string(1, PathAggregator));
}

HRESULT KOVSysRTVWalker::AppendRTVSubDir(const KOVUnicodeString& name) {
  const std::string& text = name.str();
  // Only a single folder name passes: a slash or dots could leave the root, and a separator would
  // split the resulting list.
  if (text.empty() || text == "." || text == ".." || text.find('/') != std::string::npos ||
      text.find(PathAggregator) != std::string::npos)
    return E_INVALIDARG;
  _subPath += "/" + text;
  return S_OK;
}

KOVUnicodeString KOVSysRTVWalker::GetConcatenation() const {
  std::string out;
  for (const std::string& root : _roots) {
    if (!out.empty()) out += PathAggregator;
    // Trailing slashes go, so "/x/" with "/a" gives "/x/a".
    std::string base = root;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    out += base + _subPath;
  }
  return KOVUnicodeString(out);
}
