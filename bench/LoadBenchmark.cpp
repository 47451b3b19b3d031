// Load benchmark: reads Part 21 files into models and prints MB/s and the peak resident memory of the process.
// The process holds the reader alone. It opens the session first, as a host does when it starts, then loads
// each file `--repeat` times: the first load pays what a process pays once (fresh memory, cold caches),
// later ones show the steady rate. Memory is the peak after the first load. `--threads 1,2,4` loads each file
// with each count in turn (the peak is then that of the largest); `--scan` first times a one-core scan of the
// mapped file for line ends, the rate the reader's text walk is measured against.
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

// The file mapped and walked once with memchr for line ends, on the caller's thread: seconds, or -1.
double ScanSeconds(const char* path, size_t& lines) {
  lines = 0;
  const int fd = open(path, O_RDONLY);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size <= 0) {
    close(fd);
    return -1;
  }
  const auto t0 = std::chrono::steady_clock::now();
  void* map = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (map == MAP_FAILED) return -1;
  const char* p = static_cast<const char*>(map);
  const char* end = p + st.st_size;
  while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))))) {
    ++lines;
    ++p;
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  munmap(map, static_cast<size_t>(st.st_size));
  return s;
}

unsigned AffinityCores() {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  return sched_getaffinity(0, sizeof mask, &mask) == 0 ? static_cast<unsigned>(CPU_COUNT(&mask)) : 0;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<unsigned> counts;
  int repeat = 1;
  int first = 1;
  bool scan = false;
  for (; first < argc && argv[first][0] == '-'; ++first) {
    if (!std::strcmp(argv[first], "--threads") && first + 1 < argc) {
      for (const char* p = argv[++first]; *p;) {
        counts.push_back(static_cast<unsigned>(std::atoi(p)));
        while (*p && *p != ',') ++p;
        if (*p == ',') ++p;
      }
    } else if (!std::strcmp(argv[first], "--repeat") && first + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++first]));
    } else if (!std::strcmp(argv[first], "--scan")) {
      scan = true;
    }
  }
  if (first >= argc) {
    std::fprintf(stderr,
                 "usage: %s [--threads N[,N...]] [--repeat N] [--scan] FILE...\n(0 threads: all cores the process "
                 "may use; run one file per process for its peak memory)\n",
                 argv[0]);
    return 2;
  }
  if (counts.empty()) counts.push_back(0);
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
    if (scan) {
      size_t lines = 0;
      const double s = ScanSeconds(argv[f], lines);
      if (s > 0) std::printf("%s: scan on one core %.4f s, %.0f MB/s (%zu lines)\n", argv[f], s, mb / s, lines);
    }
    for (unsigned threads : counts) {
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
      std::printf("%s: %.1f MB, %zu instances, %u threads; first load %.4f s, %.0f MB/s", argv[f], mb, instances,
                  threads ? threads : AffinityCores(), firstTime, mb / firstTime);
      if (repeat > 1) std::printf("; best of %d %.4f s, %.0f MB/s", repeat, best, mb / best);
      std::printf("; peak RSS %.1f MB (%.2fx file; %.1f MB before loading, %.1f MB once loaded)\n", peak / 1048576.0,
                  peak / static_cast<double>(st.st_size), baseline / 1048576.0, resident / 1048576.0);
    }
  }
  return status;
}
