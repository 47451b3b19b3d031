// Statistics; resident memory is read from /proc/self/statm (its second field, in pages).
#include "KOVDXStats.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
// Owns the single current statistics object, which gathers times, memory growth and model totals.
// Start methods store a starting value under an id; the matching End method turns it into a figure
// and removes it. No lock is taken, so callers on several threads must arrange their own.
std::unique_ptr<KOVDXStats>& Current() {
  static std::unique_ptr<KOVDXStats> current;
  return current;
}
}  // namespace

KOVDXStats* KOVDXStats::KOVDXStatsCurrent() { return Current().get(); }

KOVDXStats* KOVDXStats::CreateCurrent() {
  // An existing object is returned with its figures intact; a fresh start needs DeleteCurrent
  // first.
  if (!Current()) Current() = std::make_unique<KOVDXStats>();
  return Current().get();
}

// Pointers obtained earlier dangle after this.
void KOVDXStats::DeleteCurrent() { Current().reset(); }

// Starting a running timer again moves its start, dropping the time so far.
void KOVDXStats::StartTimer(int id) { _running[id] = Clock::now(); }

void KOVDXStats::EndTimer(int id) {
  auto it = _running.find(id);
  if (it == _running.end()) return;
  _lastDelta = std::chrono::duration<double>(Clock::now() - it->second).count();
  _totals[id] += _lastDelta;
  // Erasing the start makes a second EndTimer do nothing. Runs of 2 s and 3 s leave a total of 5
  // and a last time of 3.
  _running.erase(it);
}

double KOVDXStats::GetDeltaTime() {
  // One clock reading ends this stage and begins the next, so no time is lost between them.
  Clock::time_point now = Clock::now();
  double seconds = std::chrono::duration<double>(now - _stageStart).count();
  _stageStart = now;
  return seconds;
}

double KOVDXStats::GetTotalTime(int id) const {
  auto it = _totals.find(id);
  return it == _totals.end() ? 0.0 : it->second;
}

std::int64_t KOVDXStats::ResidentMemory() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long long size = 0, resident = 0;
  int n = std::fscanf(f, "%lld %lld", &size, &resident);
  std::fclose(f);
  if (n != 2 || resident < 0) return 0;
  // Converts pages to bytes: 1000 pages of 4096 bytes are 4096000. sysconf returns -1 on failure,
  // hence the fallback.
  long page = ::sysconf(_SC_PAGESIZE);
  return static_cast<std::int64_t>(resident) * (page > 0 ? page : 4096);
}

void KOVDXStats::StartMemoryUsed(int slot) { _memoryStart[slot] = GetMemoryUsed(); }

void KOVDXStats::EndMemoryUsed(int slot) {
  auto it = _memoryStart.find(slot);
  if (it == _memoryStart.end()) return;
  // Negative when the process shrank during the window.
  _memoryDelta[slot] = GetMemoryUsed() - it->second;
  _memoryStart.erase(it);
}

std::int64_t KOVDXStats::GetMemoryUsed() {
  std::int64_t now = ResidentMemory();
  // The peak is only sampled here, so a rise and fall between two calls goes unseen.
  _peak = std::max(_peak, now);
  return now;
}

std::int64_t KOVDXStats::GetMemoryDelta(int slot) const {
  auto it = _memoryDelta.find(slot);
  return it == _memoryDelta.end() ? 0 : it->second;
}

void KOVDXStats::UpdateGeometricProperties(double volume, double area, double length, const double centroid[3],
                                           const double point[3]) {
  _properties.volume = volume;
  _properties.area = area;
  _properties.length = length;
  std::copy(centroid, centroid + 3, _properties.centroid);
  std::copy(point, point + 3, _properties.point);
}

void KOVDXStats::ComposeGlobalGVPforPVN(double length, const double centre[3], int linkCount, int classCode) {
  _pvnLength += length;
  _pvnCalls.push_back({length, {centre[0], centre[1], centre[2]}, linkCount, classCode});
}
