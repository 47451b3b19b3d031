// DXSdaiAppInstance: one entity instance of a model (simple or complex), compact and pointer-stable.
#include "DXSdaiAppInstance.h"

#include <cctype>

#include "DXSdaiChunkRegistry.h"
#include "DXSdaiInstanceLayout.h"
#include "DXSdaiModelImpl.h"
#include "DXSdaiSchemaDictionary.h"
#include "DXSdaiSession.h"

// Answers questions about one instance from its two packed words, which hold no pointer to the
// model. The chunk number in them leads through the process-wide registry to the owning model,
// whose implementation supplies the type record, the dictionary and the chunk's cells. Almost
// every method takes that path and dereferences the result unchecked, so an instance may be used
// only while its chunk numbers are still registered to a model.
DXSdaiInstanceId DXSdaiAppInstance::GetId() const { return DXSdaiInstanceLayout::Id(*this); }
std::string DXSdaiAppInstance::GetLabel() const {
  std::string label = std::to_string(GetId());
  label.insert(label.begin(), '#');
  return label;
}
DXSdaiModel* DXSdaiAppInstance::GetModel() const {
  return DXSdaiChunkRegistry::Owner(DXSdaiInstanceLayout::ChunkNumber(*this));
}

const std::string& DXSdaiAppInstance::GetTypeName() const { return GetModel()->GetImpl()->TypeOf(*this).name; }
bool DXSdaiAppInstance::IsComplex() const { return DXSdaiInstanceLayout::IsComplex(*this); }
std::vector<std::string> DXSdaiAppInstance::GetPartialNames() const { return GetModel()->GetImpl()->TypeOf(*this).sorted; }

bool DXSdaiAppInstance::IsKindOf(std::string_view entityName) const {
  const DXSdaiModel::Impl* m = GetModel()->GetImpl();
  // Without a dictionary the entity index is -1, and the name is passed along as well so the model
  // still has something to compare.
  const int entity = m->dictionary ? m->dictionary->FindEntity(entityName) : -1;
  return m->IsKindOf(*this, entity, entityName);
}

bool DXSdaiAppInstance::IsKnownType() const { return GetModel()->GetImpl()->TypeOf(*this).known; }

DXSdaiPrimitiveH DXSdaiAppInstance::GetAttribute(std::string_view attributeName) const {
  if (DXSdaiErrorEvent::failingReads.load(std::memory_order_relaxed)) [[unlikely]]
    DXSdaiErrorEvent::CheckRead(attributeName);
  DXSdaiModel* model = GetModel();
  const std::uint64_t ref = model->GetImpl()->AttributeRef(*this, attributeName);
  if (ref == DXSdaiModel::Impl::kNoValue) return DXSdaiPrimitiveH();
  return DXSdaiPrimitiveH(model, ref);
}

// Asks the dictionary, not the stored values: an attribute written as `$` still counts. Partials
// with a negative entity index are skipped.
bool DXSdaiAppInstance::HasAttribute(std::string_view attributeName) const {
  const DXSdaiModel::Impl* m = GetModel()->GetImpl();
  if (!m->dictionary) return false;
  for (int e : m->TypeOf(*this).entities)
    if (e >= 0 && m->dictionary->FindAttribute(e, attributeName) >= 0) return true;
  return false;
}

bool DXSdaiAppInstance::IsAttributeSet(std::string_view attributeName) const {
  return GetAttribute(attributeName).IsSet();
}

size_t DXSdaiAppInstance::GetParameterCount() const {
  const DXSdaiModel::Impl* m = GetModel()->GetImpl();
  // LocalChunk gives the index within this model's chunks, unlike the process-wide number in the
  // record.
  const std::vector<std::uint64_t>& cells = m->chunks[m->LocalChunk(*this)]->cells;
  const std::uint64_t params = DXSdaiInstanceLayout::Params(*this);
  if (!IsComplex()) return cells[params];
  size_t n = 0;
  // For a complex instance the block lists partials, and each cell's payload is the slot of that
  // partial's own block, which starts with its count.
  for (std::uint64_t k = 0; k < cells[params]; ++k) n += cells[DXSdaiCell::Payload(cells[params + 1 + k])];
  return n;
}

DXSdaiPrimitiveH DXSdaiAppInstance::GetParameter(size_t index) const {
  DXSdaiModel* model = GetModel();
  const DXSdaiModel::Impl* m = model->GetImpl();
  const std::uint32_t c = m->LocalChunk(*this);
  const std::vector<std::uint64_t>& cells = m->chunks[c]->cells;
  const std::uint64_t params = DXSdaiInstanceLayout::Params(*this);
  if (!IsComplex()) {
    if (index >= cells[params]) return DXSdaiPrimitiveH();
    return DXSdaiPrimitiveH(model, DXSdaiModel::Impl::Ref(c, params + 1 + index));
  }
  // Walks the partials, taking each count off the index: with counts 2 and 3, index 3 becomes 1 in
  // the second block, slot block + 2.
  for (std::uint64_t k = 0; k < cells[params]; ++k) {
    const std::uint64_t block = DXSdaiCell::Payload(cells[params + 1 + k]);
    if (index < cells[block]) return DXSdaiPrimitiveH(model, DXSdaiModel::Impl::Ref(c, block + 1 + index));
    index -= cells[block];
  }
  return DXSdaiPrimitiveH();
}
