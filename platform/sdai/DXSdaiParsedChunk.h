// DXSdaiParsedChunk: what one piece of a DATA section parses into (values, instances, local type names, faults).
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "DXSdaiAppInstance.h"
#include "DXSdaiDiagnostic.h"
#include "DXSdaiOffsetList.h"
#include "DXSdaiSchemaDictionary.h"
#include "KOVExport.h"

// A type name as the chunk met it: a simple entity, or the partials of a complex instance in file order.
struct KOV_EXPORT DXSdaiChunkType {
  std::vector<std::string_view> partials;  // upper case, file order
  std::vector<int> entities;               // dictionary index per partial, -1 when unknown
  std::vector<std::vector<std::uint16_t>> accepted;  // per known partial, per parameter: bit t set when cell tag t fits
  std::string_view key;        // the name, or for a complex instance "(" and the partials joined by '+'
  std::uint32_t firstInstance = 0;  // the chunk's first instance of the type
  bool complex = false;
};

struct KOV_EXPORT DXSdaiParsedChunk {
  std::uint32_t index = 0;       // position among the model's chunks
  std::uint32_t number = 0;      // process-wide number (DXSdaiChunkRegistry), in each instance's flags
  std::uint64_t start = 0;       // where parsing began (an instance boundary)
  std::uint64_t stop = 0;        // first instance start at or after the chunk's end, or kReachedEnd
  bool reachedEnd = false;       // END-ISO-10303-21 or the end of the text was met
  bool sawEndOfData = false;     // an ENDSEC closed the last DATA section properly
  DXSdaiInstanceId maxId = 0;    // the largest id among the instances, kept as they are parsed

  std::vector<std::uint64_t> cells;             // DXSdaiCell values and blocks
  std::vector<DXSdaiAppInstance> instances;     // file order; the type is the chunk's index (see typeMap)
  DXSdaiOffsetList offsets;                     // file offset of each instance's '#', for messages
  std::vector<DXSdaiChunkType> types;
  std::vector<std::uint32_t> typeMap;           // chunk type index -> the model's type index, once merged
  std::unordered_map<std::string_view, std::uint32_t> typeIndex;  // key: partial names joined by '+'
  std::deque<std::string> names;                // storage of the type names (the text is not read again for them)
  std::vector<DXSdaiDiagnostic> diagnostics;
  std::array<std::uint64_t, kDXSdaiDiagnosticKinds> unkept{};  // faults only counted, by kind (see kMaxDiagnostics)
};
