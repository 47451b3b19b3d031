// DXSdaiInstanceLayout: the reader's and the model's access to the private layout of DXSdaiAppInstance.
#pragma once
#include <cstdint>

#include "DXSdaiAppInstance.h"

struct DXSdaiInstanceLayout {
  static constexpr std::uint32_t kComplex = 1;

  static DXSdaiAppInstance Make(DXSdaiModel* model, DXSdaiInstanceId id, std::uint32_t type, bool complex,
                                std::uint32_t chunk, std::uint64_t params) {
    DXSdaiAppInstance i;
    i._model = model;
    i._id = id;
    i._type = type;
    i._flags = (complex ? kComplex : 0) | (chunk << 8);
    i._params = params;
    return i;
  }
  static DXSdaiInstanceId Id(const DXSdaiAppInstance& i) { return i._id; }
  static std::uint32_t Type(const DXSdaiAppInstance& i) { return i._type; }
  static void SetType(DXSdaiAppInstance& i, std::uint32_t type) { i._type = type; }
  static bool IsComplex(const DXSdaiAppInstance& i) { return (i._flags & kComplex) != 0; }
  static std::uint32_t Chunk(const DXSdaiAppInstance& i) { return i._flags >> 8; }
  static void SetChunk(DXSdaiAppInstance& i, std::uint32_t chunk) { i._flags = (i._flags & 0xFF) | (chunk << 8); }
  static std::uint64_t Params(const DXSdaiAppInstance& i) { return i._params; }
  static void SetModel(DXSdaiAppInstance& i, DXSdaiModel* model) { i._model = model; }
};
