// Load benchmark: reads Part 21 files into models and prints MB/s and the peak resident memory of the process.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "DXSdaiModel.h"
#include "DXSdaiSession.h"

namespace {
// Peak resident set of this process in bytes (mapped file pages included), from /proc.
long PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6) * 1024;
  return -1;
}
}  // namespace

int main(int argc, char** argv) {
  unsigned threads = 0;
  int repeat = 1;
  int first = 1;
  for (; first < argc && argv[first][0] == '-'; ++first) {
    if (!std::strcmp(argv[first], "--threads") && first + 1 < argc) threads = static_cast<unsigned>(std::atoi(argv[++first]));
    else if (!std::strcmp(argv[first], "--repeat") && first + 1 < argc) repeat = std::atoi(argv[++first]);
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: %s [--threads N] [--repeat N] FILE...\n(0 threads: all cores; run one file per process for its peak memory)\n", argv[0]);
    return 2;
  }
  DXSdaiErrorEvent::SetErrorHandler(nullptr);
  const long baseline = PeakResidentBytes();
  int status = 0;
  for (int f = first; f < argc; ++f) {
    struct stat st {};
    if (stat(argv[f], &st) != 0) {
      std::fprintf(stderr, "%s: cannot stat\n", argv[f]);
      status = 1;
      continue;
    }
    const double mb = static_cast<double>(st.st_size) / (1024.0 * 1024.0);
    double best = 1e100;
    size_t instances = 0;
    for (int r = 0; r < repeat; ++r) {
      DXSdaiModel model("bench", "");
      const auto t0 = std::chrono::steady_clock::now();
      const int result = model.ReadFile(argv[f], threads);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (result != 0) {
        std::fprintf(stderr, "%s: read failed (%d)\n", argv[f], result);
        status = 1;
        break;
      }
      instances = model.GetInstanceCount();
      if (s < best) best = s;
    }
    const long peak = PeakResidentBytes();
    std::printf("%s: %.1f MB, %zu instances, %.3f s, %.0f MB/s, peak RSS %.1f MB (%.2fx file; %.1f MB before loading)\n",
                argv[f], mb, instances, best, mb / best, peak / 1048576.0, peak / static_cast<double>(st.st_size),
                baseline / 1048576.0);
  }
  return status;
}
