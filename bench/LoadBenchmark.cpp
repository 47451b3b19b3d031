// Load benchmark: reads Part 21 files into models and prints MB/s and the peak resident memory of the process.
// The process holds the reader alone. It opens the session first, as a host does when it starts, then loads
// each file `--repeat` times: the first load pays what a process pays once (fresh memory, cold caches),
// later ones show the steady rate. Memory is the peak after the first load.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include <thread>

#include "DXSdaiModel.h"
#include "DXSdaiSession.h"

namespace {
// A field of /proc/self/status in bytes: VmHWM is the peak resident set (mapped file pages included).
long StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n) * 1024;
  return -1;
}
long PeakResidentBytes() { return StatusBytes("VmHWM:"); }
}  // namespace

int main(int argc, char** argv) {
  unsigned threads = 0;
  int repeat = 1;
  int first = 1;
  for (; first < argc && argv[first][0] == '-'; ++first) {
    if (!std::strcmp(argv[first], "--threads") && first + 1 < argc) threads = static_cast<unsigned>(std::atoi(argv[++first]));
    else if (!std::strcmp(argv[first], "--repeat") && first + 1 < argc) repeat = std::max(1, std::atoi(argv[++first]));
  }
  if (first >= argc) {
    std::fprintf(stderr,
                 "usage: %s [--threads N] [--repeat N] FILE...\n(0 threads: all cores; run one file per process for "
                 "its peak memory)\n",
                 argv[0]);
    return 2;
  }
  DXSdaiErrorEvent::SetErrorHandler(nullptr);
  DXSdaiSession::CurrentSession();
  // A host opens the session when it starts, well before its first import: its threads are up by then.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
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
    double firstTime = 0, best = 1e100;
    size_t instances = 0;
    long resident = 0, peak = 0;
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
      if (r == 0) {
        firstTime = s;
        instances = model.GetInstanceCount();
        resident = StatusBytes("VmRSS:");
        peak = PeakResidentBytes();
      }
      best = std::min(best, s);
    }
    if (instances == 0 && firstTime == 0) continue;
    std::printf("%s: %.1f MB, %zu instances; first load %.4f s, %.0f MB/s", argv[f], mb, instances, firstTime,
                mb / firstTime);
    if (repeat > 1) std::printf("; best of %d %.4f s, %.0f MB/s", repeat, best, mb / best);
    std::printf("; peak RSS %.1f MB (%.2fx file; %.1f MB before loading, %.1f MB once loaded)\n", peak / 1048576.0,
                peak / static_cast<double>(st.st_size), baseline / 1048576.0, resident / 1048576.0);
  }
  return status;
}
