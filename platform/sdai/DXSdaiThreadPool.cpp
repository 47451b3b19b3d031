// DXSdaiThreadPool: threads kept for the process's loads, so that a small file does not pay thread start-up per phase.
#include "DXSdaiThreadPool.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// A load runs several short phases (parse, type merge, id table, references): starting threads for each
// costs more than a phase of a small file. Workers sleep between rounds; one round runs at a time.
//
// Starting a thread costs tens of microseconds, and a new thread's first allocation makes its own heap,
// which stalls every other thread of the process for a moment. Neither belongs on a load's path: the
// caller starts one worker and goes on with its jobs, each new worker starts the next ones and makes its
// heap before it takes a job, and a worker that comes up while a round is under way joins it.
class Pool {
 public:
  static constexpr unsigned kMaxWorkers = 255;
  static constexpr int kSpins = 20000;  // 20000 pause instructions: from about 0.1 to 0.7 ms, by processor

  std::mutex round;  // held by the caller of a round
  const pid_t process = getpid();  // a forked child has none of the workers

  // Makes sure `workers` workers exist or are on their way; returns at once.
  void Prepare(unsigned workers) {
    workers = std::min(workers, kMaxWorkers);
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _wanted = std::max(_wanted, workers);
    }
    StartMore(1);
  }

  // The caller holds `round`. Workers not yet up join when they come; the caller does the jobs left.
  // Rounds follow each other within microseconds, so neither side takes a lock on the way unless the
  // other is asleep: a worker joins by counting itself busy and then checking that the round it saw is
  // still open; the caller closes the round before it waits for the busy count to fall to zero. With
  // sequentially consistent operations on both sides, a worker either is counted or sees the round closed.
  void RunRound(unsigned helpers, size_t jobs, DXSdaiThreadPool::Job job, void* context) {
    helpers = std::min(helpers, kMaxWorkers);
    Prepare(helpers);
    _job = job;
    _context = context;
    _jobs = jobs;
    _helpers = helpers;
    _next.store(0, std::memory_order_relaxed);
    _open.store(true);
    _generation.fetch_add(1);
    if (_sleepers.load() > 0) {
      { std::lock_guard<std::mutex> lock(_mutex); }
      _wake.notify_all();
    }
    Drain(job, context, jobs);
    _open.store(false);
    for (int spin = 0; spin < kSpins && _busy.load() != 0; ++spin) Pause();
    if (_busy.load() != 0) {
      std::unique_lock<std::mutex> lock(_mutex);
      _callerWaiting.store(true);
      _idle.wait(lock, [this] { return _busy.load() == 0; });
      _callerWaiting.store(false);
    }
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

  // Starts up to `count` of the workers still wanted, outside the lock so that the others go on meanwhile.
  // A thread that cannot be started leaves the jobs to the threads there are.
  void StartMore(unsigned count) {
    for (; count > 0; --count) {
      unsigned index = 0;
      {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_started >= _wanted) return;
        index = _started++;
      }
      try {
        std::thread(&Pool::Work, this, index).detach();
      } catch (...) {
        std::lock_guard<std::mutex> lock(_mutex);
        _wanted = _started;  // the missing index is a hole: rounds use the workers there are
        return;
      }
    }
  }

  void Work(unsigned index) {
    // Each worker starts up to two more, so that n workers are up after about log2(n) start-up times.
    StartMore(2);
    // The thread's heap is made now, not in the middle of its first job.
    std::free(std::malloc(64));
    std::uint64_t seen = 0;
    for (;;) {
      std::uint64_t now = _generation.load();
      for (int spin = 0; spin < kSpins && now == seen; ++spin) {
        Pause();
        now = _generation.load(std::memory_order_relaxed);
      }
      if (now == seen) {
        std::unique_lock<std::mutex> lock(_mutex);
        _sleepers.fetch_add(1);
        _wake.wait(lock, [&] { return _generation.load() != seen; });
        _sleepers.fetch_sub(1);
        now = _generation.load();
      }
      seen = now;
      _busy.fetch_add(1);
      if (_open.load() && _generation.load() == seen && index < _helpers) Drain(_job, _context, _jobs);
      if (_busy.fetch_sub(1) == 1 && _callerWaiting.load()) {
        { std::lock_guard<std::mutex> lock(_mutex); }
        _idle.notify_one();
      }
    }
  }

  std::mutex _mutex;  // guards the start-up counts and the sleeping on both condition variables
  std::condition_variable _wake, _idle;
  unsigned _wanted = 0;   // workers asked for
  unsigned _started = 0;  // workers started (some may still be coming up)
  // The round: written by the caller before it opens the round, read by workers counted busy in it.
  DXSdaiThreadPool::Job _job = nullptr;
  void* _context = nullptr;
  size_t _jobs = 0;
  unsigned _helpers = 0;
  std::atomic<size_t> _next{0};
  std::atomic<std::uint64_t> _generation{0};
  std::atomic<bool> _open{false};
  std::atomic<unsigned> _busy{0};
  std::atomic<unsigned> _sleepers{0};
  std::atomic<bool> _callerWaiting{false};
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
  try {
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  } catch (...) {
    // Fewer threads: the jobs are shared among those there are.
  }
  worker();
  for (std::thread& t : pool) t.join();
}
}  // namespace

unsigned DXSdaiThreadPool::UsableCores() {
  // The machine's count would put several threads on each core the process is given.
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (sched_getaffinity(0, sizeof mask, &mask) == 0 && CPU_COUNT(&mask) > 0)
    return static_cast<unsigned>(CPU_COUNT(&mask));
  return std::max(1u, std::thread::hardware_concurrency());
}

void DXSdaiThreadPool::Prepare(unsigned threads) {
  if (threads == 0) threads = UsableCores();
  if (threads <= 1) return;
  Pool& pool = ThePool();
  if (pool.process != getpid()) return;
  pool.Prepare(threads - 1);
}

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
