// DXSdaiModelLoader: reads Part 21 text into a model: header, parallel parse of the DATA part, ids, references.
#pragma once
#include <cstdint>
#include <vector>

#include "DXSdaiInternal.h"
#include "DXSdaiModelImpl.h"

class DXSDAI_INTERNAL DXSdaiModelLoader {
 public:
  // Answered when the DATA part held faults and no instance could be kept.
  static constexpr int kNothingRead = 4;
  // The model's text and header are set (headerResult and dataStart as the header parser gave them); answers 0, or a
  // positive value when there is no usable header or DATA section (see DXSdaiHeaderParser) or kNothingRead.
  static int Load(DXSdaiModel::Impl& model, int headerResult, std::uint64_t dataStart, unsigned threads);

 private:
  static bool ParseChunks(DXSdaiModel::Impl& model, std::uint64_t dataStart, unsigned threads);
  // After a first parse from guessed cuts: finds the true start of every piece after the first misplaced
  // one and parses those again, in parallel.
  template <class ParseFrom>
  static void Repair(DXSdaiModel::Impl& model, const std::vector<std::uint64_t>& starts, unsigned threads,
                     ParseFrom& parseFrom);
  // Offset of the last instance of the piece that starts at or before the offset; the piece's start if none.
  static std::uint64_t LastInstanceStart(const DXSdaiParsedChunk& chunk, std::uint64_t atOrBefore);
  static void MergeTypes(DXSdaiModel::Impl& model);
  static void Resolve(DXSdaiModel::Impl& model, unsigned threads);
  static void Finish(DXSdaiModel::Impl& model);
};
