// Path splitting over plain text and real paths through the file system.
#include "KOVPath.h"

#include <filesystem>
#include <system_error>

#include "KOVDXUnicodeString.h"

// Splits paths as text, and resolves them through the file system's error_code overloads, so that
// a failed lookup leaves the path or directory as it was instead of throwing.
void KOVSplitPath(const KOVUnicodeString& path, KOVUnicodeString& directory, KOVUnicodeString& name) {
  KOVDXUnicodeString p(path);
  directory = p.GetDirectory();
  name = p.GetFilename();
}

void KOVSplitPathEx(const KOVUnicodeString& path, KOVUnicodeString& directory, KOVUnicodeString& name) {
  KOVSplitPath(path, directory, name);
  bool absolute = !directory.IsNull() && (directory.str()[0] == '/' || directory.str()[0] == '\\');
  if (absolute) return;
  std::error_code ec;
  std::filesystem::path base = std::filesystem::current_path(ec);
  if (ec) return;
  // From /work, directory "../data" becomes "/data". An empty directory takes base directly, since
  // joining an empty path would add a trailing separator.
  directory = KOVUnicodeString((directory.IsNull() ? base : (base / directory.str()).lexically_normal()).string());
}

KOVUnicodeString KOVGetRealPath(const KOVUnicodeString& path) {
  if (path.IsNull()) return path;
  std::error_code ec;
  std::filesystem::path real = std::filesystem::canonical(path.str(), ec);
  return ec ? path : KOVUnicodeString(real.string());
}
