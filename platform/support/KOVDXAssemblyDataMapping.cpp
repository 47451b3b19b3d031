// The host's assembly data mapping: one per process, made by the host that keeps one.
#include "KOVDXAssemblyDataMapping.h"

#include <memory>

namespace {
std::unique_ptr<KOVDXAssemblyDataMapping>& Current() {
  static std::unique_ptr<KOVDXAssemblyDataMapping> current;
  return current;
}
}  // namespace

KOVDXAssemblyDataMapping* KOVDXAssemblyDataMapping::Instance() { return Current().get(); }

KOVDXAssemblyDataMapping* KOVDXAssemblyDataMapping::CreateInstance() {
  if (!Current()) Current() = std::make_unique<KOVDXAssemblyDataMapping>();
  return Current().get();
}

void KOVDXAssemblyDataMapping::DeleteInstance() { Current().reset(); }
