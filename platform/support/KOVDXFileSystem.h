// KOVDXFileSystem: path parts, temporary directories owned by a holder, copies and recursive deletes.
#pragma once
#include "KOVDXUnicodeString.h"
#include "KOVExport.h"
#include "KOVTypes.h"

class KOV_EXPORT KOVDXFileSystem {
 public:
  // A directory path and whether its holder deletes it (recursively) when the holder goes.
  // Move-only, so exactly one holder can delete a directory.
  class UniquePath {
   public:
    UniquePath() = default;
    UniquePath(KOVUnicodeString path, bool deleteWithHolder) : _path(std::move(path)), _delete(deleteWithHolder) {}
    UniquePath(UniquePath&& other) noexcept;
    UniquePath& operator=(UniquePath&& other) noexcept;
    UniquePath(const UniquePath&) = delete;
    UniquePath& operator=(const UniquePath&) = delete;
    ~UniquePath();

    const KOVUnicodeString& GetPath() const { return _path; }
    bool IsEmpty() const { return _path.IsNull(); }
    bool DeleteWithHolder() const { return _delete; }
    // False: the directory outlives its holder, and is no longer deleted when the process is stopped.
    void SetDeleteWithHolder(bool value);
    // Deletes the directory now when the flag is set, and empties the holder.
    void Reset();

   private:
    KOVUnicodeString _path;
    bool _delete = true;
  };

  static KOVDXUnicodeString GetDirectory(const KOVUnicodeString& path);
  static KOVDXUnicodeString GetFilename(const KOVUnicodeString& path);
  static KOVDXUnicodeString GetBasename(const KOVUnicodeString& path);
  // Final extension of the file name with its dot; "" when it has none.
  static KOVDXUnicodeString GetExtension(const KOVUnicodeString& path);
  static KOVDXUnicodeString ReplaceExtension(const KOVUnicodeString& path, const KOVUnicodeString& extension);
  // An absolute path stays; a relative one is taken from folder. Both lexically normalised.
  static KOVDXUnicodeString GetAbsolutePath(const KOVUnicodeString& path, const KOVUnicodeString& folder);

  // TMPDIR when it names a directory, else "/tmp".
  static KOVUnicodeString GetTemporaryDirectory();
  // A new directory "ravelin-XXXXXX" under parent (the temporary directory when empty), created
  // atomically with mode 0700 and deleted with its holder. Empty path when it cannot be made.
  // Every such directory is known until its holder deletes it or gives up deleting it. Empty path when it cannot be
  // made, or once DeleteLiveTemporaryDirs has run.
  static UniquePath GetUniqueTemporaryDir(const KOVUnicodeString& parent = {});
  // For a process that is being stopped (a signal): deletes every temporary directory whose holder would delete it,
  // and refuses to make new ones from then on. Safe to call from any thread, not from a signal handler.
  static void DeleteLiveTemporaryDirs();
  // Copies a regular file into dir under its own file name only; the copy is created new (an
  // existing entry, a link included, makes it fail). S_OK with copy set, else E_FAIL with copy empty.
  static HRESULT CopyToDir(const KOVUnicodeString& file, const KOVUnicodeString& dir, KOVUnicodeString& copy);
  // Removes path and, for a directory, everything below it; links are removed, never followed.
  // S_FALSE when there was nothing; E_INVALIDARG (nothing touched) when IsSafeToDelete refuses path,
  // or the absolute path it names from the current directory.
  static HRESULT Delete(const KOVUnicodeString& path);
  // False for paths no holder of a temporary directory can mean: empty, a root ("/", "//"), a
  // top-level directory ("/etc"), or one that normalises to "." or "..". Looks at the text only.
  static bool IsSafeToDelete(const KOVUnicodeString& path);
  // True only for an existing regular file (links to one included); FIFOs and devices are not files.
  static bool IsFile(const KOVUnicodeString& path);
  static bool IsDirectory(const KOVUnicodeString& path);
};
