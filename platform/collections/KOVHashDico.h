// KOVHashDico: dictionary from a text label to a plain pointer it does not own.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>

#include "KOVExport.h"
#include "KOVUnicodeString.h"

class KOV_EXPORT KOVHashDico {
 public:
  explicit KOVHashDico(int capacity = 0);

  // Enters value under key: 1 when entered, 0 when the key was already there (its first value is kept,
  // so a value the caller allocated for the key is never silently lost).
  int Insert(const KOVUnicodeString& key, void* value);
  // The value held under key, or null.
  void* Locate(const KOVUnicodeString& key) const;
  bool Contains(const KOVUnicodeString& key) const;
  // Answers the value removed, or null.
  void* Remove(const KOVUnicodeString& key);
  void RemoveAll();
  int Size() const;
  // Visits every entry (in no set order).
  void ForEach(const std::function<void(const std::string& key, void* value)>& visit) const;

 private:
  std::unordered_map<std::string, void*> _entries;
};
