// What the tests that run ravelin-import as a user would share: the program's path and a file's bytes.
#pragma once

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The program built beside the test, unless the build names it.
inline std::filesystem::path ImportExe() {
#ifdef RAVELIN_IMPORT_EXE
  return RAVELIN_IMPORT_EXE;
#else
  char buf[PATH_MAX] = {};
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return std::filesystem::path(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0)).parent_path() / "ravelin-import";
#endif
}
