// KOVStepArchiveUnpacker: safe unpacking of a STEP archive (zip) into a directory, naming its root file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "KOVExport.h"
#include "KOVTypes.h"

class KOV_EXPORT KOVStepArchiveUnpacker {
 public:
  struct Result {
    HRESULT status = E_FAIL;
    std::string root;                 // full path of the root file; empty on failure
    std::vector<std::string> files;   // full paths of the files written, in archive order
    std::string error;                // why it failed
  };

  // The root is the single STEP or XML file at the top of the archive, else the first in archive order.
  // Every entry name is checked before anything is written: an absolute path, a drive letter, a ".."
  // component, a link or a name that is not a plain file or directory fails the whole archive. Files are
  // created without following links and never overwrite an existing file. All or nothing: when any entry
  // fails, or the bytes written pass the limit, every file and directory it made is removed again.
  // A limit of 0 takes the platform's unpack limit for the archive's size and the target's file system.
  static Result Unpack(const std::string& archivePath, const std::string& targetDirectory, std::uint64_t limit = 0);

  // Splits an entry name into its components ("." and empty ones dropped); false when the name is unsafe.
  static bool SafeComponents(const std::string& entryName, std::vector<std::string>& parts);
  // True for the extensions of STEP and STEP XML files (any letter case).
  static bool IsStepOrXmlName(const std::string& fileName);
  // True when a Unix mode stored in an entry marks a link or anything but a file or directory. A mode
  // without file-type bits (as some writers store it) is a plain file or directory, as the name says.
  static bool IsLinkOrSpecialMode(unsigned int mode, bool isDirectory);
};
