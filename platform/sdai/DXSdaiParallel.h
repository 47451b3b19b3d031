// DXSdaiRunOnThreads: runs jobs 0..n-1 on up to `threads` threads, each job once, the caller's thread included.
#pragma once
#include <cstddef>
#include <type_traits>

#include "DXSdaiThreadPool.h"

template <class F>
void DXSdaiRunOnThreads(unsigned threads, size_t jobs, F&& job) {
  using Job = std::remove_reference_t<F>;
  DXSdaiThreadPool::Run(
      threads, jobs, [](void* context, size_t k) { (*static_cast<Job*>(context))(k); },
      const_cast<void*>(static_cast<const void*>(&job)));
}
