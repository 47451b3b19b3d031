// DXSdaiModel: the instances of one Part 21 file, its header, its schema and the reader's diagnostics.
#include "DXSdaiModel.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>

#include "DXSdaiMessageTable.h"
#include "DXSdaiModelImpl.h"
#include "DXSdaiModelLoader.h"
#include "DXSdaiSession.h"
#include "DXSdaiSourceFileState.h"

// Fronts the loaded state held in Impl. ReadFile and ReadBuffer wrap their input in a source file
// and pass it to Read, which empties the model, takes over the source's text, header and
// diagnostics, and hands the DATA section to DXSdaiModelLoader. Entity definitions and the index
// of referencing instances are built on first request and cached under cacheMutex. Instance and
// definition pointers belong to the model and do not outlast its next read.
DXSdaiModel::DXSdaiModel(std::string name, std::string schemaName) : _impl(std::make_unique<Impl>(this)) {
  _impl->name = std::move(name);
  _impl->schemaName = std::move(schemaName);
  if (!_impl->schemaName.empty()) _impl->dictionary = DXSdaiSchemaDictionary::ForFileSchema(_impl->schemaName);
}

DXSdaiModel::~DXSdaiModel() = default;

namespace {
// One limit for the whole process, not one per model; atomic so that threads may set and read it
// at the same time.
std::atomic<std::uint64_t> g_maxInstanceValues{DXSdaiModel::kDefaultMaxInstanceValues};
}  // namespace

void DXSdaiModel::SetMaxInstanceValues(std::uint64_t values) {
  // Kept below the top of the range, so that the reader's count can always pass it.
  g_maxInstanceValues.store(values == 0 ? kDefaultMaxInstanceValues : std::min(values, ~std::uint64_t{0} >> 1));
}

std::uint64_t DXSdaiModel::GetMaxInstanceValues() { return g_maxInstanceValues.load(); }

int DXSdaiModel::ReadFile(const std::string& path, unsigned threads) {
  DXSdaiSourceFile source;
  // The outcome is not checked here: Read sees a failed open through IsOpen and turns it into an
  // IoError diagnostic.
  source.Open(path);
  return Read(std::move(source), threads);
}

int DXSdaiModel::ReadBuffer(std::string_view text, unsigned threads) {
  DXSdaiSourceFile source;
  source.OpenBuffer(text);
  return Read(std::move(source), threads);
}

int DXSdaiModel::Read(DXSdaiSourceFile&& source, unsigned threads) {
  // Comes before the open check, so a source that failed to open still leaves the model empty
  // instead of holding the previous file.
  _impl->Clear();
  if (!source.IsOpen()) {
    DXSdaiDiagnostic d;
    d.kind = DXSdaiDiagnosticKind::IoError;
    d.message = DXSdaiMessageTable::Compose(d.kind, source.GetPath() + ": " +
                                                        (source._state ? source._state->openError : std::string()));
    _impl->diagnostics.push_back(d);
    DXSdaiErrorEvent::Raise(d);
    return 1;
  }
  DXSdaiSourceFile::State& s = *source._state;
  _impl->file = std::move(s.file);
  _impl->ownedText = std::move(s.ownedText);
  // The view is made from the string in its new place: moving a short std::string can copy its
  // characters, which would leave a view of the old one dangling.
  _impl->text = s.ownsText ? std::string_view(_impl->ownedText) : _impl->file.Text();
  _impl->header = std::move(s.header);
  _impl->diagnostics = std::move(s.diagnostics);
  if (!_impl->header.schemas.empty()) {
    _impl->schemaName = std::move(s.schemaName);
    _impl->dictionary = s.dictionary;
  } else {
    _impl->dictionary = _impl->schemaName.empty() ? nullptr : DXSdaiSchemaDictionary::ForFileSchema(_impl->schemaName);
  }
  // These two are copied out because s refers into the state that is destroyed just below.
  const int headerResult = s.headerResult;
  const std::uint64_t dataStart = s.dataStart;
  source._state.reset();
  return DXSdaiModelLoader::Load(*_impl, headerResult, dataStart, threads);
}

const std::string& DXSdaiModel::GetName() const { return _impl->name; }
const std::string& DXSdaiModel::GetSchemaName() const { return _impl->schemaName; }
const DXSdaiSchemaDictionary* DXSdaiModel::GetDictionary() const { return _impl->dictionary; }
const DXSdaiHeader& DXSdaiModel::GetHeader() const { return _impl->header; }
const std::vector<DXSdaiDiagnostic>& DXSdaiModel::GetDiagnostics() const { return _impl->diagnostics; }

// Adds the faults that were only counted to those kept in the list: 100 kept and 40 counted give
// 140. A kind outside the counter array contributes only its kept entries.
std::uint64_t DXSdaiModel::GetFaultCount(DXSdaiDiagnosticKind kind) const {
  const auto k = static_cast<size_t>(kind);
  std::uint64_t n = k < _impl->unkept.size() ? _impl->unkept[k] : 0;
  for (const DXSdaiDiagnostic& d : _impl->diagnostics) n += d.kind == kind;
  return n;
}

DXSdaiEntityDefinition* DXSdaiModel::GetEntityDefinition(std::string_view entityName) {
  if (!_impl->dictionary) return nullptr;
  const int index = _impl->dictionary->FindEntity(entityName);
  if (index < 0) return nullptr;
  std::lock_guard<std::mutex> lock(_impl->cacheMutex);
  auto& slot = _impl->definitions[index];
  // The map holds unique_ptrs, so a returned definition keeps its address when later insertions
  // rehash the map.
  if (!slot) slot = std::make_unique<DXSdaiEntityDefinition>(this, _impl->dictionary->Entity(index).name, index);
  return slot.get();
}

size_t DXSdaiModel::GetInstanceCount() const { return _impl->instanceCount; }
DXSdaiAppInstance* DXSdaiModel::GetInstance(size_t position) const { return _impl->InstanceAtPosition(position); }
DXSdaiAppInstance* DXSdaiModel::FindInstance(DXSdaiInstanceId id) const { return _impl->FindById(id); }

std::vector<DXSdaiAppInstance*> DXSdaiModel::GetReferencingInstances(DXSdaiAppInstance* target,
                                                                     std::string_view entityName,
                                                                     std::string_view attributeName) {
  DXSdaiEntityDefinition* definition = GetEntityDefinition(entityName);
  if (!definition || !target) return {};
  std::string attribute(attributeName);
  // Upper case makes "name" and "Name" share one cache entry.
  for (char& c : attribute) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto key = std::make_pair(definition->GetIndex(), attribute);
  {
    std::lock_guard<std::mutex> lock(_impl->cacheMutex);
    const auto it = _impl->referencing.find(key);
    if (it != _impl->referencing.end()) {
      const auto hit = it->second.find(target);
      // An indexed attribute whose target has no users answers with an empty list, without walking
      // the extent again.
      return hit == it->second.end() ? std::vector<DXSdaiAppInstance*>{} : hit->second;
    }
  }
  // Built with cacheMutex released: the mutex is not recursive and Impl::AggregateOf locks it too.
  // Two threads may build the same index at once; the later one replaces the earlier, and callers
  // hold copies.
  std::unordered_map<const DXSdaiAppInstance*, std::vector<DXSdaiAppInstance*>> index;
  DXSdaiAggrInstance extent;
  _impl->FillExtent(definition->GetIndex(), extent);
  // Walks the value and its nested aggregates; an instance is listed once per referenced target.
  std::function<void(const DXSdaiPrimitiveH&, DXSdaiAppInstance*, int)> walk = [&](const DXSdaiPrimitiveH& v,
                                                                                   DXSdaiAppInstance* owner, int depth) {
    if (depth > 64) return;
    const DXSdaiPrimitiveH value = v.CrossPrimitive();
    if (DXSdaiAppInstance* i = value.GetInstance()) {
      auto& users = index[i];
      // Owners are walked one after another, so comparing with the last entry is enough to avoid
      // repeats. If #9 holds (#5, #5, #7), both #5 and #7 list #9 once.
      if (users.empty() || users.back() != owner) users.push_back(owner);
      return;
    }
    if (const DXSdaiAggrInstance* a = value.GetAggregate())
      for (const DXSdaiPrimitiveH& m : a->Members()) walk(m, owner, depth + 1);
  };
  for (const DXSdaiPrimitiveH& m : extent.Members()) {
    DXSdaiAppInstance* owner = m.GetInstance();
    walk(owner->GetAttribute(attribute), owner, 0);
  }
  std::lock_guard<std::mutex> lock(_impl->cacheMutex);
  auto& cached = _impl->referencing[key];
  cached = std::move(index);
  const auto hit = cached.find(target);
  return hit == cached.end() ? std::vector<DXSdaiAppInstance*>{} : hit->second;
}
