// DXSdaiModelLoader: reads Part 21 text into a model: header, parallel parse of the DATA part, ids, references.
#pragma once
#include "DXSdaiInternal.h"
#include "DXSdaiModelImpl.h"

class DXSDAI_INTERNAL DXSdaiModelLoader {
 public:
  // The model's text and header are set (headerResult and dataStart as the header parser gave them); answers 0, or a
  // positive value when there is no usable header or DATA section.
  static int Load(DXSdaiModel::Impl& model, int headerResult, std::uint64_t dataStart, unsigned threads);

 private:
  static bool ParseChunks(DXSdaiModel::Impl& model, std::uint64_t dataStart, unsigned threads);
  static void MergeTypes(DXSdaiModel::Impl& model);
  static void Resolve(DXSdaiModel::Impl& model, unsigned threads);
  static void Finish(DXSdaiModel::Impl& model);
};
