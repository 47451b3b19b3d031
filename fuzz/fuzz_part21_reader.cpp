// Fuzz target: any bytes read as a Part 21 file, then every instance and value walked.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <cstdlib>
#include <vector>

#include "DXSdaiChunkSplitter.h"
#include "DXSdaiLexer.h"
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

// The scans that mend misplaced cuts must see strings and comments where the lexer does: at every '#',
// the lexer's tokens say whether it starts a token, lies inside a string or inside a comment.
void CheckScansAgreeWithTheLexer(std::string_view text) {
  struct Span {
    std::uint64_t begin, end;
    bool string;
  };
  std::vector<Span> tokens;
  DXSdaiLexer lexer(text, 0, text.size());
  for (DXSdaiToken t = lexer.Next(); t.kind != DXSdaiToken::End; t = lexer.Next())
    tokens.push_back({t.offset, lexer.Position(), t.kind == DXSdaiToken::String});
  size_t k = 0;
  DXSdaiScanPoint at;
  std::uint64_t from = 0;
  for (std::uint64_t p = 0; p < text.size(); ++p) {
    if (text[p] != '#') continue;
    while (k < tokens.size() && tokens[k].end <= p) ++k;
    DXSdaiScanState expected = DXSdaiScanState::InComment;  // between tokens, a '#' can only be in a comment
    if (k < tokens.size() && tokens[k].begin <= p)
      expected = tokens[k].begin == p ? DXSdaiScanState::Outside : tokens[k].string ? DXSdaiScanState::InString
                                                                                   : DXSdaiScanState::Outside;
    if (at.state == DXSdaiScanState::Outside)
      at = DXSdaiChunkSplitter::Follow(text, from, DXSdaiScanState::Outside, p);
    else if (at.resume <= p)
      at = DXSdaiChunkSplitter::Follow(text, at.resume, DXSdaiScanState::Outside, p);
    from = p;
    // An unclosed string or comment runs to the end; the lexer then reports no token for it.
    if (at.resume >= text.size() && at.state != DXSdaiScanState::Outside) return;
    if (at.state != expected) std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DXSdaiErrorEvent::SetErrorHandler(nullptr);  // faults stay in the model; the trace would only grow
  DXSdaiModel model("fuzz", "");
  model.ReadBuffer(std::string_view(reinterpret_cast<const char*>(data), size), 1);
  CheckScansAgreeWithTheLexer(std::string_view(reinterpret_cast<const char*>(data), size));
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
