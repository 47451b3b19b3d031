// DXSdaiThreadPool: threads kept for the process's loads, so that a small file does not pay thread start-up per phase.
#include "DXSdaiThreadPool.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// A load runs several short phases (parse, type merge, id table, references): starting threads for each
// costs more than a phase of a small file. Workers sleep between rounds; one round runs at a time.
class Pool {
 public:
  static constexpr unsigned kMaxWorkers = 255;
  static constexpr int kSpins = 20000;  // about 100 microseconds of pause instructions

  std::mutex round;  // held by the caller of a round
  const pid_t process = getpid();  // a forked child has none of the workers

  // The caller holds `round`. Without enough workers, those there are (or the caller alone) do the jobs.
  void RunRound(unsigned helpers, size_t jobs, DXSdaiThreadPool::Job job, void* context) {
    helpers = std::min(helpers, kMaxWorkers);
    try {
      while (_workers.size() < helpers) {
        const unsigned index = static_cast<unsigned>(_workers.size());
        _workers.emplace_back([this, index] { Work(index); });
      }
    } catch (...) {
      helpers = static_cast<unsigned>(_workers.size());
    }
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _job = job;
      _context = context;
      _jobs = jobs;
      _next.store(0, std::memory_order_relaxed);
      _helpers = helpers;
      _busy.store(helpers, std::memory_order_relaxed);
      _generation.store(_generation.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }
    _wake.notify_all();
    Drain(job, context, jobs);
    for (int spin = 0; spin < kSpins && _busy.load(std::memory_order_acquire) != 0; ++spin) Pause();
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return _busy.load(std::memory_order_acquire) == 0; });
  }

 private:
  void Drain(DXSdaiThreadPool::Job job, void* context, size_t jobs) {
    for (size_t k = _next.fetch_add(1, std::memory_order_relaxed); k < jobs;
         k = _next.fetch_add(1, std::memory_order_relaxed))
      job(context, k);
  }

  // The phases of one load follow each other within microseconds: a worker that has just finished one
  // waits for the next a little while awake, since being woken costs more than a phase of a small file.
  static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
  }

  void Work(unsigned index) {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
      if (_generation.load(std::memory_order_relaxed) == seen) {
        lock.unlock();
        for (int spin = 0; spin < kSpins && _generation.load(std::memory_order_acquire) == seen; ++spin) Pause();
        lock.lock();
      }
      _wake.wait(lock, [&] { return _generation.load(std::memory_order_relaxed) != seen; });
      seen = _generation.load(std::memory_order_relaxed);
      if (index >= _helpers) continue;
      const DXSdaiThreadPool::Job job = _job;
      void* const context = _context;
      const size_t jobs = _jobs;
      lock.unlock();
      Drain(job, context, jobs);
      lock.lock();
      if (_busy.fetch_sub(1, std::memory_order_release) == 1) _idle.notify_one();
    }
  }

  std::mutex _mutex;
  std::condition_variable _wake, _idle;
  std::vector<std::thread> _workers;
  std::atomic<std::uint64_t> _generation{0};
  DXSdaiThreadPool::Job _job = nullptr;
  void* _context = nullptr;
  size_t _jobs = 0;
  std::atomic<size_t> _next{0};
  unsigned _helpers = 0;
  std::atomic<unsigned> _busy{0};
};

// Never destroyed: its workers sleep through the process's exit (and a forked child has none to join).
Pool& ThePool() {
  static Pool* const pool = new Pool;
  return *pool;
}

void RunOnFreshThreads(unsigned threads, size_t jobs, DXSdaiThreadPool::Job job, void* context) {
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t k = next++; k < jobs; k = next++) job(context, k);
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
}
}  // namespace

void DXSdaiThreadPool::Run(unsigned threads, size_t jobs, Job job, void* context) {
  const unsigned n = static_cast<unsigned>(std::min<size_t>(threads, jobs));
  if (n <= 1) {
    for (size_t k = 0; k < jobs; ++k) job(context, k);
    return;
  }
  Pool& pool = ThePool();
  if (pool.process != getpid()) {
    RunOnFreshThreads(n, jobs, job, context);
    return;
  }
  std::unique_lock<std::mutex> round(pool.round, std::try_to_lock);
  if (!round.owns_lock()) {
    RunOnFreshThreads(n, jobs, job, context);
    return;
  }
  pool.RunRound(n - 1, jobs, job, context);
}
