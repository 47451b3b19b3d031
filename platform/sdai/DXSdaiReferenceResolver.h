// DXSdaiReferenceResolver: the id table of a model and the turning of #n references into instance positions.
#pragma once
#include <vector>

#include "DXSdaiInternal.h"
#include "DXSdaiModelImpl.h"

class DXSDAI_INTERNAL DXSdaiReferenceResolver {
 public:
  // Fills the model's id table from its chunks. Of two instances with one id the first is kept: the later
  // ones are removed from their chunk and reported.
  static void BuildIdTable(DXSdaiModel::Impl& model, std::vector<DXSdaiDiagnostic>& diagnostics, unsigned threads);
  // Rewrites every reference cell of one chunk; a reference to a missing instance becomes unset and is reported.
  static void ResolveChunk(DXSdaiModel::Impl& model, DXSdaiParsedChunk& chunk, std::vector<DXSdaiDiagnostic>& diagnostics);

 private:
  static bool Insert(DXSdaiModel::Impl& model, DXSdaiInstanceId id, std::uint32_t position);
  // Fills the dense table on all threads; false on one thread or when an id is used twice (then the
  // sequential path fills it, removing and reporting the later instances).
  static bool FillDenseInParallel(DXSdaiModel::Impl& model, unsigned threads);
};
