// DXSdaiReferenceResolver: the id table of a model and the turning of #n references into instance positions.
#include "DXSdaiReferenceResolver.h"

#include <algorithm>
#include <atomic>

#include "DXSdaiInstanceParser.h"
#include "DXSdaiLexer.h"
#include "DXSdaiMessageTable.h"
#include "DXSdaiParallel.h"

// Ids are usually 1..n with few gaps, so a vector indexed by id (four bytes a slot) answers a lookup in one
// load; a file with sparse ids (a few huge numbers) falls back to a hash map rather than a huge vector.
namespace {
void Report(std::vector<DXSdaiDiagnostic>& out, DXSdaiDiagnosticKind kind, std::uint64_t offset, DXSdaiInstanceId id,
            const std::string& detail) {
  DXSdaiDiagnostic d;
  d.kind = kind;
  d.message = DXSdaiMessageTable::Compose(kind, detail);
  d.offset = offset;
  d.instanceId = id;
  out.push_back(std::move(d));
}

std::string Label(DXSdaiInstanceId id) {
  std::string label = std::to_string(id);
  label.insert(label.begin(), '#');
  return label;
}

// Offset of the first `#target` token of the instance text starting at `begin`.
std::uint64_t LocateReference(std::string_view text, std::uint64_t begin, DXSdaiInstanceId target) {
  DXSdaiLexer lexer(text, begin, text.size());
  lexer.Next();  // the instance's own name
  for (DXSdaiToken t = lexer.Next(); t.kind != DXSdaiToken::End && t.kind != DXSdaiToken::Semicolon; t = lexer.Next())
    if (t.kind == DXSdaiToken::InstanceName && static_cast<DXSdaiInstanceId>(t.value) == target) return t.offset;
  return begin;
}
}  // namespace

bool DXSdaiReferenceResolver::Insert(DXSdaiModel::Impl& m, DXSdaiInstanceId id, std::uint32_t position) {
  if (id < m.denseIds.size()) {
    if (m.denseIds[id]) return false;
    m.denseIds[id] = position + 1;
    return true;
  }
  return m.sparseIds.emplace(id, position).second;
}

bool DXSdaiReferenceResolver::FillDenseInParallel(DXSdaiModel::Impl& m, unsigned threads) {
  if (threads <= 1) return false;
  std::vector<std::uint32_t> first(m.chunks.size());
  for (size_t c = 0, position = 0; c < m.chunks.size(); position += m.chunks[c]->instances.size(), ++c)
    first[c] = static_cast<std::uint32_t>(position);
  // Each slot keeps the smallest position written to it: the first of two instances with one id.
  DXSdaiRunOnThreads(threads, m.chunks.size(), [&](size_t c) {
    std::uint32_t position = first[c];
    for (const DXSdaiAppInstance& i : m.chunks[c]->instances) {
      std::atomic_ref<std::uint32_t> slot(m.denseIds[DXSdaiInstanceLayout::Id(i)]);
      const std::uint32_t mine = ++position;
      std::uint32_t seen = slot.load(std::memory_order_relaxed);
      while ((seen == 0 || seen > mine) && !slot.compare_exchange_weak(seen, mine, std::memory_order_relaxed)) {
      }
    }
  });
  std::atomic<bool> duplicates{false};
  DXSdaiRunOnThreads(threads, m.chunks.size(), [&](size_t c) {
    std::uint32_t position = first[c];
    for (const DXSdaiAppInstance& i : m.chunks[c]->instances)
      if (m.denseIds[DXSdaiInstanceLayout::Id(i)] != ++position) duplicates = true;
  });
  return !duplicates;
}

void DXSdaiReferenceResolver::BuildIdTable(DXSdaiModel::Impl& m, std::vector<DXSdaiDiagnostic>& diagnostics,
                                           unsigned threads) {
  size_t count = 0;
  DXSdaiInstanceId maxId = 0;
  for (const auto& c : m.chunks) {
    count += c->instances.size();
    maxId = std::max(maxId, c->maxId);
  }
  m.denseIds.clear();
  m.sparseIds.clear();
  if (maxId <= 2 * static_cast<DXSdaiInstanceId>(count) + 1024) {
    m.denseIds.assign(maxId + 1, 0);
    if (FillDenseInParallel(m, threads)) return;
    std::fill(m.denseIds.begin(), m.denseIds.end(), 0);
  } else {
    m.sparseIds.reserve(count);
  }

  bool duplicates = false;
  for (int pass = 0; pass < 2; ++pass) {
    std::uint32_t position = 0;
    for (auto& c : m.chunks) {
      std::vector<bool> drop;
      for (size_t k = 0; k < c->instances.size(); ++k, ++position) {
        if (Insert(m, DXSdaiInstanceLayout::Id(c->instances[k]), position)) continue;
        duplicates = true;
        if (drop.empty()) drop.assign(c->instances.size(), false);
        drop[k] = true;
        Report(diagnostics, DXSdaiDiagnosticKind::DuplicateId, c->offsets[k], c->instances[k].GetId(),
               Label(c->instances[k].GetId()) + " is defined again; the first definition is kept");
      }
      if (drop.empty()) continue;
      size_t w = 0;
      DXSdaiOffsetList kept;
      kept.reserve(c->offsets.size());
      for (size_t k = 0; k < c->instances.size(); ++k) {
        if (drop[k]) continue;
        c->instances[w] = c->instances[k];
        if (k < c->offsets.size()) kept.push_back(c->offsets[k]);
        ++w;
      }
      c->instances.erase(c->instances.begin() + static_cast<std::ptrdiff_t>(w), c->instances.end());
      c->offsets = std::move(kept);
    }
    if (!duplicates) break;
    // Positions moved when duplicates were removed: fill the table again.
    std::fill(m.denseIds.begin(), m.denseIds.end(), 0);
    m.sparseIds.clear();
    duplicates = false;
  }
}

void DXSdaiReferenceResolver::ResolveChunk(DXSdaiModel::Impl& m, DXSdaiParsedChunk& chunk,
                                           std::vector<DXSdaiDiagnostic>& diagnostics) {
  // Block headers (counts, type name offsets) are plain small numbers, never tagged: every tagged
  // reference cell of the chunk is a reference, whatever block it sits in.
  std::vector<std::uint64_t>& cells = chunk.cells;
  size_t lastChunk = chunk.index;
  // The common case inline: a dense id table, a target in this chunk or the one met last.
  const std::uint32_t* dense = m.denseIds.empty() ? nullptr : m.denseIds.data();
  const size_t denseSize = m.denseIds.size();
  const std::uint64_t referenceTag = DXSdaiCell::Make(DXSdaiCell::Reference, 0);
  std::uint64_t* const data = cells.data();
  const size_t size = cells.size();
  for (size_t s = 0; s < size; ++s) {
    const std::uint64_t c = data[s];
    if ((c & ~DXSdaiCell::kPayloadMask) != referenceTag) continue;
    const DXSdaiInstanceId id = DXSdaiCell::Payload(c);
    if (dense && id < denseSize && dense[id]) {
      const size_t position = dense[id] - 1;
      const size_t first = m.chunkFirst[lastChunk];
      if (position >= first && position - first < m.chunks[lastChunk]->instances.size()) {
        data[s] = referenceTag | DXSdaiModel::Impl::PackInstance(static_cast<std::uint32_t>(lastChunk),
                                                                   static_cast<std::uint32_t>(position - first));
        continue;
      }
    }
    std::uint64_t packed = 0;
    if (m.PackedOfId(id, packed, lastChunk)) {
      data[s] = DXSdaiCell::Make(DXSdaiCell::Reference, packed);
      continue;
    }
    cells[s] = DXSdaiCell::Make(DXSdaiCell::Unset, 0);
    // Locating re-reads the instance's text: done for the faults kept only, so many cannot cost n squared.
    if (diagnostics.size() >= DXSdaiInstanceParser::kMaxDiagnostics) {
      ++chunk.unkept[static_cast<size_t>(DXSdaiDiagnosticKind::DanglingReference)];
      continue;
    }
    // The instance holding the cell: the first whose parameter block ends after it.
    const auto it = std::lower_bound(chunk.instances.begin(), chunk.instances.end(), s,
                                     [&](const DXSdaiAppInstance& i, size_t slot) {
                                       const std::uint64_t b = DXSdaiInstanceLayout::Params(i);
                                       return b + cells[b] < slot;
                                     });
    std::uint64_t offset = 0;
    DXSdaiInstanceId owner = 0;
    if (it != chunk.instances.end()) {
      const size_t k = static_cast<size_t>(it - chunk.instances.begin());
      owner = it->GetId();
      offset = k < chunk.offsets.size() ? LocateReference(m.text, chunk.offsets[k], id) : 0;
    }
    Report(diagnostics, DXSdaiDiagnosticKind::DanglingReference, offset, owner,
           Label(id) + " names no instance; the value reads as unset");
  }
}
