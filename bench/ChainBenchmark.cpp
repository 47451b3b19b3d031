// Chain benchmark: the whole import of a chain of assemblies as the stand-in host runs it (the import task, the
// roll-up of the structure's properties, the host's walk of every product and instance); prints the levels
// received, the time (wall and processor: a loaded machine stretches the first only), the time per level and the
// peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "KOVHostImport.h"

namespace {

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmHWM:") == 0) return std::atol(line.c_str() + 6) * 1024;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CHAIN.stp\n", argv[0]);
    return 2;
  }
  KOVHostImport::Request request;
  request.path = argv[1];
  const auto start = std::chrono::steady_clock::now();
  const double processorStart = ProcessorSeconds();
  const KOVHostImport::Outcome outcome = KOVHostImport::Run(request);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double processor = ProcessorSeconds() - processorStart;
  if (outcome.exitCode != 0 || !outcome.record) {
    std::fprintf(stderr, "%s: import failed (%d): %s\n", argv[1], outcome.exitCode, outcome.reason.c_str());
    return 1;
  }
  size_t instances = 0;
  for (const auto& [key, product] : outcome.record->products) instances += product.instances.size();
  const double peak = static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0);
  const double levels = instances > 0 ? static_cast<double>(instances) : 1.0;
  std::printf("%s: %zu levels, %.3f s, %.2f us per level, processor %.3f s, %.2f us per level, peak RSS %.1f MB; %zu "
              "products\n",
              argv[1], instances, seconds, seconds * 1e6 / levels, processor, processor * 1e6 / levels, peak,
              outcome.record->products.size());
  return 0;
}
