// A private scratch directory per fuzz process, for targets whose entry point reads a file.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline void FuzzRemoveScratchDirectory();

inline const std::string& FuzzScratchDirectory() {
  static const std::string dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ravelin-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  // Removed when the fuzzer ends normally; the fuzz script also runs every target inside a folder it removes.
  static const bool removedAtExit = std::atexit(FuzzRemoveScratchDirectory) == 0;
  (void)removedAtExit;
  return dir;
}

inline void FuzzRemoveScratchDirectory() {
  std::error_code ec;
  std::filesystem::remove_all(FuzzScratchDirectory(), ec);
}

// Writes the input to a fresh file of the scratch directory and answers its path.
inline std::string FuzzWriteInput(const char* name, const std::uint8_t* data, std::size_t size) {
  std::string path = FuzzScratchDirectory() + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

// Empties a folder of the scratch directory (never anything outside it).
inline void FuzzClear(const std::string& folder) {
  std::error_code ec;
  std::filesystem::remove_all(FuzzScratchDirectory() + "/" + folder, ec);
}
