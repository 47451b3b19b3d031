// Fuzz target: any bytes read as a Part 21 file, then every instance and value walked.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DXSdaiModel.h"
#include "DXSdaiSession.h"

namespace {
void Walk(const DXSdaiPrimitiveH& v, int depth) {
  if (depth > 8) return;
  DXSdaiString s;
  if (v.GetString(s)) (void)s.ConvertToUnicode();
  std::string text;
  (void)v.GetEnum(text);
  (void)v.GetBinary(text);
  double d = 0;
  (void)v.GetReal(d);
  DXSdaiSelectH sel;
  if (v.GetSelect(sel)) Walk(sel.GetValue(), depth + 1);
  if (const DXSdaiAppInstance* i = v.GetInstance()) (void)i->GetTypeName();
  if (const DXSdaiAggrInstance* a = v.GetAggregate())
    for (int k = 1; k <= a->GetMemberCount() && k <= 64; ++k) Walk(a->GetMember(k), depth + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DXSdaiErrorEvent::SetErrorHandler(nullptr);  // faults stay in the model; the trace would only grow
  DXSdaiModel model("fuzz", "");
  model.ReadBuffer(std::string_view(reinterpret_cast<const char*>(data), size), 1);
  for (const DXSdaiDiagnostic& d : model.GetDiagnostics()) (void)d.message.size();
  const size_t n = model.GetInstanceCount() < 2000 ? model.GetInstanceCount() : 2000;
  for (size_t k = 0; k < n; ++k) {
    const DXSdaiAppInstance* i = model.GetInstance(k);
    (void)i->GetTypeName();
    (void)i->IsKindOf("REPRESENTATION_ITEM");
    Walk(i->GetAttribute("NAME"), 0);
    for (size_t p = 0; p < i->GetParameterCount() && p < 32; ++p) Walk(i->GetParameter(p), 0);
  }
  if (DXSdaiEntityDefinition* e = model.GetEntityDefinition("REPRESENTATION_ITEM")) (void)e->GetExtent()->GetMemberCount();
  return 0;
}
