// DXSdaiRunOnThreads: runs jobs 0..n-1 on up to `threads` threads, each job once, the caller's thread included.
#pragma once
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <type_traits>

#include "DXSdaiThreadPool.h"

// An exception a job throws (an allocation that fails) must not leave a worker thread, which would end the
// process: the first one is kept, the jobs not yet started are skipped, and it is thrown again on the caller's
// thread once every job has returned.
template <class F>
void DXSdaiRunOnThreads(unsigned threads, size_t jobs, F&& job) {
  using Job = std::remove_reference_t<F>;
  struct Context {
    explicit Context(Job& j) : job(j) {}
    Job& job;
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::exception_ptr error;
  } context(job);
  DXSdaiThreadPool::Run(
      threads, jobs,
      [](void* c, size_t k) {
        Context& run = *static_cast<Context*>(c);
        if (run.failed.load(std::memory_order_relaxed)) return;
        try {
          run.job(k);
        } catch (...) {
          std::lock_guard<std::mutex> lock(run.mutex);
          if (!run.error) run.error = std::current_exception();
          run.failed.store(true);
        }
      },
      &context);
  if (context.error) std::rethrow_exception(context.error);
}
