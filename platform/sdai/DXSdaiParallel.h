// DXSdaiRunOnThreads: runs jobs 0..n-1 on up to `threads` threads, each job once, the caller's thread included.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

template <class F>
void DXSdaiRunOnThreads(unsigned threads, size_t jobs, F&& job) {
  if (threads <= 1 || jobs <= 1) {
    for (size_t k = 0; k < jobs; ++k) job(k);
    return;
  }
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t k = next++; k < jobs; k = next++) job(k);
  };
  std::vector<std::thread> pool;
  const unsigned n = static_cast<unsigned>(std::min<size_t>(threads, jobs));
  for (unsigned t = 1; t < n; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
}
