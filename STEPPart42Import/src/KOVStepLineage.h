// KOVStepLineage: the instances an element was built from, nearest first, so that building its basis or children
// never leads back to one of them.
#pragma once
#include <memory>

class DXSdaiAppInstance;

struct KOVStepLineage {
  const DXSdaiAppInstance* instance;
  std::shared_ptr<const KOVStepLineage> up;
  int depth;  // the number of instances in the chain, this one included

  // True when the instance is in the chain.
  static bool Holds(const KOVStepLineage* chain, const DXSdaiAppInstance* instance) {
    for (; chain; chain = chain->up.get())
      if (chain->instance == instance) return true;
    return false;
  }
  static int DepthOf(const KOVStepLineage* chain) { return chain ? chain->depth : 0; }
};
