// DXSdaiThreadPool: threads kept for the process's loads, so that a small file does not pay thread start-up per phase.
#pragma once
#include <cstddef>

#include "DXSdaiInternal.h"

class DXSDAI_INTERNAL DXSdaiThreadPool {
 public:
  using Job = void (*)(void* context, size_t k);

  // Runs job(context, k) for k in 0..jobs-1 on up to `threads` threads, the caller's included; returns when
  // all are done. When the pool is busy (another load, or a job that runs jobs), fresh threads are used.
  static void Run(unsigned threads, size_t jobs, Job job, void* context);
  // Starts the workers for loads on `threads` threads (0: all cores) in the background; returns at once.
  static void Prepare(unsigned threads);
  // The cores this process may run on (its affinity mask, which a container or taskset narrows), at least 1.
  static unsigned UsableCores();
};
