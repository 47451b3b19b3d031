// Label dictionary over an unordered map.
#include "KOVHashDico.h"

// Wraps a hash map from label text to untyped pointers, where entering, finding and removing all
// go by the key's str() text.
KOVHashDico::KOVHashDico(int capacity) {
  if (capacity > 0) _entries.reserve(static_cast<size_t>(capacity));
}

int KOVHashDico::Insert(const KOVUnicodeString& key, void* value) {
  return _entries.emplace(key.str(), value).second ? 1 : 0;
}

void* KOVHashDico::Locate(const KOVUnicodeString& key) const {
  auto it = _entries.find(key.str());
  // A stored null looks the same as a missing key here; Contains tells them apart.
  return it == _entries.end() ? nullptr : it->second;
}

bool KOVHashDico::Contains(const KOVUnicodeString& key) const { return _entries.count(key.str()) != 0; }

void* KOVHashDico::Remove(const KOVUnicodeString& key) {
  auto it = _entries.find(key.str());
  if (it == _entries.end()) return nullptr;
  // Read before the erase, which invalidates the iterator.
  void* value = it->second;
  _entries.erase(it);
  return value;
}

void KOVHashDico::RemoveAll() { _entries.clear(); }

int KOVHashDico::Size() const { return static_cast<int>(_entries.size()); }

void KOVHashDico::ForEach(const std::function<void(const std::string&, void*)>& visit) const {
  // The visitor must not insert or remove entries, since that can invalidate this loop's iterator.
  for (const auto& [key, value] : _entries) visit(key, value);
}
