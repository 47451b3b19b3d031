// DXSdaiModelLoader: reads Part 21 text into a model: header, parallel parse of the DATA part, ids, references.
#include "DXSdaiModelLoader.h"

#include <algorithm>
#include <cstdint>
#include <thread>
#include <unordered_map>

#include "DXSdaiChunkRegistry.h"
#include "DXSdaiChunkSplitter.h"
#include "DXSdaiHeaderParser.h"
#include "DXSdaiInstanceLayout.h"
#include "DXSdaiInstanceParser.h"
#include "DXSdaiLineTable.h"
#include "DXSdaiMessageTable.h"
#include "DXSdaiParallel.h"
#include "DXSdaiReferenceResolver.h"
#include "DXSdaiSchemaDictionary.h"
#include "DXSdaiSession.h"
#include "KOVTrace.h"

namespace {
constexpr std::uint64_t kMinPieceBytes = 128 * 1024;
constexpr std::uint64_t kMinReleaseBytes = 256 << 10;
// A piece's parameter blocks must stay below 2^32 slots (an instance record holds a 32-bit slot): a
// gibibyte of text yields far fewer values, so even one thread reads a larger file in pieces.
constexpr std::uint64_t kMaxPieceBytes = std::uint64_t{1} << 30;

void ParseOne(DXSdaiModel::Impl& m, DXSdaiParsedChunk& chunk, std::uint64_t stop) {
  // A piece may start at or past its stop (a string or comment spans the whole of it): it is then empty.
  const std::uint64_t to = std::min<std::uint64_t>(stop, m.text.size());
  const std::uint64_t span = to > chunk.start ? to - chunk.start : 0;
  // Typical files need a cell per nine bytes and an instance per fifty; reserving so keeps growth copies rare.
  chunk.cells.reserve(span / 6 + 16);
  chunk.instances.reserve(span / 40 + 4);
  chunk.offsets.reserve(span / 40 + 4);
  DXSdaiInstanceParser parser(m.text, m.dictionary, chunk);
  parser.SetReleasable(&m.file);
  parser.ParseInstances(stop);
  if (parser.SuppressedDiagnostics())
    GetStepTrace()->TraPut(3, "STEP reader: %zu more faults in one part of the file were not kept",
                           parser.SuppressedDiagnostics());
  // The parsed text is no longer needed in memory: strings are re-read (and paged in again) on demand.
  // Handing pages back interrupts every thread of the process (a TLB flush), so small pieces wait for
  // the one release of the whole text after parsing.
  if (chunk.stop > chunk.start && chunk.stop - chunk.start >= kMinReleaseBytes) m.file.Release(chunk.start, chunk.stop);
}
}  // namespace

bool DXSdaiModelLoader::ParseChunks(DXSdaiModel::Impl& m, std::uint64_t dataStart, unsigned threads) {
  const std::uint64_t bytes = m.text.size() - dataStart;
  size_t pieces = threads <= 1 ? 1 : static_cast<size_t>(std::min<std::uint64_t>(threads * 4, bytes / kMinPieceBytes));
  pieces = std::max<size_t>({pieces, 1, static_cast<size_t>((bytes + kMaxPieceBytes - 1) / kMaxPieceBytes)});
  const std::vector<std::uint64_t> starts = DXSdaiChunkSplitter::Split(m.text, dataStart, m.text.size(), pieces);
  const size_t n = starts.size();
  m.firstChunkNumber = DXSdaiChunkRegistry::Acquire(static_cast<std::uint32_t>(n), m.owner);
  if (m.firstChunkNumber == DXSdaiChunkRegistry::kNone) return false;
  m.chunkNumbers = static_cast<std::uint32_t>(n);
  auto stopOf = [&](size_t k) { return k + 1 < n ? starts[k + 1] : ~std::uint64_t{0}; };
  m.chunks.clear();
  m.chunks.resize(n);
  auto parseFrom = [&](size_t k, std::uint64_t start, std::uint64_t stop) {
    auto chunk = std::make_unique<DXSdaiParsedChunk>();
    chunk->index = static_cast<std::uint32_t>(k);
    chunk->number = m.firstChunkNumber + static_cast<std::uint32_t>(k);
    chunk->start = start;
    ParseOne(m, *chunk, stop);
    m.chunks[k] = std::move(chunk);
  };
  DXSdaiRunOnThreads(threads, n, [&](size_t k) { parseFrom(k, starts[k], stopOf(k)); });
  Repair(m, starts, threads, parseFrom);
  // Check each cut against where the piece before it really stopped; parse again from there if not. After
  // Repair this finds nothing in all but contrived files.
  for (size_t k = 1; k < m.chunks.size(); ++k) {
    const DXSdaiParsedChunk& before = *m.chunks[k - 1];
    if (before.reachedEnd) {
      m.chunks.resize(k);
      break;
    }
    if (before.stop == m.chunks[k]->start) continue;
    parseFrom(k, before.stop, std::max(stopOf(k), before.stop + 1));
  }
  return true;
}

template <class ParseFrom>
void DXSdaiModelLoader::Repair(DXSdaiModel::Impl& m, const std::vector<std::uint64_t>& starts, unsigned threads,
                               ParseFrom& parseFrom) {
  size_t n = m.chunks.size();
  size_t first = 1;
  while (first < n && !m.chunks[first - 1]->reachedEnd && m.chunks[first - 1]->stop == starts[first]) ++first;
  if (first >= n || m.chunks[first - 1]->reachedEnd) return;
  const std::string_view text = m.text;
  const std::uint64_t end = text.size();
  // Speculation, one piece per thread: where the lexer would stand at the next cut if this cut lay inside a
  // string (what puts cuts in the wrong place: a comment is rarer and is followed below when met).
  std::vector<DXSdaiScanPoint> ifInString(n);
  DXSdaiRunOnThreads(threads, n - first, [&](size_t i) {
    const size_t j = first + i;
    if (j + 1 < n)
      ifInString[j] = DXSdaiChunkSplitter::Follow(text, starts[j], DXSdaiScanState::InString, starts[j + 1]);
  });
  // From piece to piece, the true start of each: a piece parsed from its true start knows where the next
  // one starts; after a piece that was not, the scans tell.
  std::vector<std::uint64_t> truth(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(n));
  DXSdaiScanPoint at;  // the lexer at starts[j + 1], once a piece was found misplaced
  for (size_t j = first - 1; j + 1 < n; ++j) {
    const DXSdaiParsedChunk& chunk = *m.chunks[j];
    if (truth[j] == chunk.start) {
      if (chunk.reachedEnd) {
        n = j + 1;
        break;
      }
      truth[j + 1] = chunk.stop;
      if (truth[j + 1] != starts[j + 1])
        at = DXSdaiChunkSplitter::Follow(text, LastInstanceStart(chunk, starts[j + 1]), DXSdaiScanState::Outside,
                                         starts[j + 1]);
      continue;
    }
    if (at.state == DXSdaiScanState::InString)
      at = ifInString[j];
    else if (at.resume <= starts[j + 1])
      at = DXSdaiChunkSplitter::Follow(text, at.resume, DXSdaiScanState::Outside, starts[j + 1]);
    truth[j + 1] = at.state == DXSdaiScanState::Outside ? starts[j + 1]
                                                         : DXSdaiChunkSplitter::NextTrueBoundary(text, at, end);
    truth[j + 1] = std::max(truth[j + 1], truth[j]);
    if (truth[j + 1] >= end) {
      n = j + 1;
      break;
    }
  }
  m.chunks.resize(n);
  std::vector<size_t> misplaced;
  for (size_t j = first; j < n; ++j)
    if (truth[j] != m.chunks[j]->start) misplaced.push_back(j);
  DXSdaiRunOnThreads(threads, misplaced.size(), [&](size_t i) {
    const size_t j = misplaced[i];
    parseFrom(j, truth[j], j + 1 < starts.size() ? starts[j + 1] : ~std::uint64_t{0});
  });
}

std::uint64_t DXSdaiModelLoader::LastInstanceStart(const DXSdaiParsedChunk& chunk, std::uint64_t atOrBefore) {
  size_t lo = 0, hi = chunk.offsets.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (chunk.offsets[mid] <= atOrBefore) lo = mid + 1;
    else hi = mid;
  }
  return lo ? chunk.offsets[lo - 1] : chunk.start;
}

void DXSdaiModelLoader::MergeTypes(DXSdaiModel::Impl& m) {
  // The chunks' type tables are small: merged on one thread into the model's table. Instances keep their
  // chunk's index; each chunk maps it to the model's. Touching every instance again here would cost
  // more than the merge itself, since each piece's instances sit in the caches of the core that parsed it.
  std::unordered_map<std::string_view, std::uint32_t> global;  // keys live in the chunks' name storage
  for (size_t c = 0; c < m.chunks.size(); ++c) {
    DXSdaiParsedChunk& chunk = *m.chunks[c];
    chunk.typeMap.resize(chunk.types.size());
    for (size_t t = 0; t < chunk.types.size(); ++t) {
      const DXSdaiChunkType& local = chunk.types[t];
      auto [it, added] = global.emplace(local.key, static_cast<std::uint32_t>(m.types.size()));
      chunk.typeMap[t] = it->second;
      if (!added) continue;
      DXSdaiTypeEntry e;
      e.complex = local.complex;
      e.entities = local.entities;
      for (std::string_view p : local.partials) e.partials.emplace_back(p);
      e.sorted = e.partials;
      std::sort(e.sorted.begin(), e.sorted.end());
      for (size_t p = 0; p < e.sorted.size(); ++p) {
        if (p) e.name += '+';
        e.name += e.sorted[p];
      }
      e.known = std::all_of(e.entities.begin(), e.entities.end(), [](int x) { return x >= 0; });
      m.types.push_back(std::move(e));
    }
  }
  if (m.dictionary) {
    // One message per unknown type, at its first instance in file order.
    std::vector<bool> reported(m.types.size(), false);
    for (size_t c = 0; c < m.chunks.size(); ++c) {
      const DXSdaiParsedChunk& chunk = *m.chunks[c];
      for (size_t t = 0; t < chunk.types.size(); ++t) {
        const std::uint32_t g = chunk.typeMap[t];
        if (reported[g] || m.types[g].known) continue;
        reported[g] = true;
        const size_t k = chunk.types[t].firstInstance;
        const DXSdaiTypeEntry& type = m.types[g];
        for (size_t p = 0; p < type.partials.size(); ++p) {
          if (type.entities[p] >= 0) continue;
          DXSdaiDiagnostic d;
          d.kind = DXSdaiDiagnosticKind::UnknownEntity;
          d.message = DXSdaiMessageTable::Compose(d.kind, type.partials[p] + " is kept with its type name");
          d.offset = k < chunk.offsets.size() ? chunk.offsets[k] : 0;
          d.instanceId = k < chunk.instances.size() ? DXSdaiInstanceLayout::Id(chunk.instances[k]) : 0;
          m.diagnostics.push_back(std::move(d));
        }
      }
    }
  }
  // The chunks' tables stay with the model (they are small): freeing them here, away from the threads that
  // made them, would cost the load more than they weigh.
}

void DXSdaiModelLoader::Resolve(DXSdaiModel::Impl& m, unsigned threads) {
  DXSdaiReferenceResolver::BuildIdTable(m, m.diagnostics, threads);
  m.chunkFirst.clear();
  m.instanceCount = 0;
  for (auto& c : m.chunks) {
    m.chunkFirst.push_back(m.instanceCount);
    m.instanceCount += c->instances.size();
  }
  std::vector<std::vector<DXSdaiDiagnostic>> faults(m.chunks.size());
  DXSdaiRunOnThreads(threads, m.chunks.size(),
               [&](size_t k) { DXSdaiReferenceResolver::ResolveChunk(m, *m.chunks[k], faults[k]); });
  for (auto& f : faults)
    for (auto& d : f) m.diagnostics.push_back(std::move(d));
  for (auto& c : m.chunks) {
    c->offsets.clear();
    c->offsets.shrink_to_fit();
  }
}

void DXSdaiModelLoader::Finish(DXSdaiModel::Impl& m) {
  if (m.diagnostics.empty()) return;
  std::stable_sort(m.diagnostics.begin(), m.diagnostics.end(),
                   [](const DXSdaiDiagnostic& a, const DXSdaiDiagnostic& b) { return a.offset < b.offset; });
  DXSdaiLineTable lines(m.text);
  std::uint64_t released = 0;
  for (DXSdaiDiagnostic& d : m.diagnostics) {
    if (d.kind == DXSdaiDiagnosticKind::IoError) continue;
    lines.Locate(d.offset, d.line, d.column);
    // Counting lines pages the text in again: hand it back as the count moves on.
    if (d.offset > released + (1 << 20)) {
      m.file.Release(released, d.offset);
      released = d.offset;
    }
  }
  m.file.Release(released, m.text.size());
  for (const DXSdaiDiagnostic& d : m.diagnostics) DXSdaiErrorEvent::Raise(d);
}

int DXSdaiModelLoader::Load(DXSdaiModel::Impl& m, int result, std::uint64_t dataStart, unsigned threads) {
  if (threads == 0) threads = DXSdaiThreadPool::UsableCores();
  if (result == DXSdaiHeaderParser::Ok && !m.dictionary) {
    DXSdaiDiagnostic d;
    d.kind = DXSdaiDiagnosticKind::UnknownSchema;
    d.message = DXSdaiMessageTable::Compose(d.kind, "'" + m.schemaName + "': instances are kept without attribute names");
    m.diagnostics.push_back(std::move(d));
  }
  if (result != DXSdaiHeaderParser::Ok) {
    Finish(m);
    return result;
  }
  if (!ParseChunks(m, dataStart, threads)) {
    DXSdaiDiagnostic d;
    d.kind = DXSdaiDiagnosticKind::IoError;
    d.message = DXSdaiMessageTable::Compose(d.kind, "too many models are loaded in this process");
    m.diagnostics.push_back(std::move(d));
    Finish(m);
    return 1;
  }
  m.file.Release(dataStart, m.text.size());
  for (auto& c : m.chunks)
    for (auto& d : c->diagnostics) m.diagnostics.push_back(std::move(d));
  for (auto& c : m.chunks) c->diagnostics.clear();
  MergeTypes(m);
  Resolve(m, threads);
  for (auto& c : m.chunks)
    for (size_t k = 0; k < m.unkept.size(); ++k) m.unkept[k] += c->unkept[k];
  Finish(m);
  // Faults in the DATA part that left nothing of it: as unusable as a file without DATA.
  if (m.instanceCount == 0) {
    for (const DXSdaiDiagnostic& d : m.diagnostics)
      if (d.offset >= dataStart && d.kind != DXSdaiDiagnosticKind::UnknownSchema) return kNothingRead;
  }
  return 0;
}
