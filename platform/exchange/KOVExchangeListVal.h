// KOVExchangeListVal: the 1-based value lists that the exchange interfaces pass, and their names.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "KOVUnicodeString.h"
#include "KOVVar.h"

#if __has_include("KOVListVal.h")
#include "KOVListVal.h"
template <class T>
using KOVExchangeListVal = KOVListVal<T>;
#else
// A list of values indexed from 1, as the host's collections are. Out-of-range access throws
// std::out_of_range rather than reading past the end.
template <class T>
class KOVExchangeListVal {
 public:
  KOVExchangeListVal() = default;

  int Size() const { return static_cast<int>(_items.size()); }
  bool IsEmpty() const { return _items.empty(); }

  T& operator[](int i) { return _items.at(Index(i)); }
  const T& operator[](int i) const { return _items.at(Index(i)); }

  void Append(const T& value) { _items.push_back(value); }
  void Append(T&& value) { _items.push_back(std::move(value)); }
  void Append(const KOVExchangeListVal& other) { _items.insert(_items.end(), other._items.begin(), other._items.end()); }

  // Removes the item at 1-based position i; false when there is none.
  bool RemovePosition(int i) {
    if (i < 1 || i > Size()) return false;
    _items.erase(_items.begin() + (i - 1));
    return true;
  }
  // 1-based position of the first item equal to value at or after position from; 0 when absent.
  int Locate(const T& value, int from = 1) const {
    for (int i = from < 1 ? 1 : from; i <= Size(); ++i)
      if (_items[static_cast<size_t>(i - 1)] == value) return i;
    return 0;
  }
  void RemoveAll() { _items.clear(); }

  auto begin() { return _items.begin(); }
  auto end() { return _items.end(); }
  auto begin() const { return _items.begin(); }
  auto end() const { return _items.end(); }

 private:
  static size_t Index(int i) {
    if (i < 1) throw std::out_of_range("list position below 1");
    return static_cast<size_t>(i - 1);
  }
  std::vector<T> _items;
};
#endif

using KOVListValKOVUnicodeString = KOVExchangeListVal<KOVUnicodeString>;
using KOVListValKOVBaseUnknown_var = KOVExchangeListVal<KOVBaseUnknown_var>;
