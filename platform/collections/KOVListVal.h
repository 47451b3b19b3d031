// KOVListVal<T>: value list with 1-based positions, as the platform's typed value lists.
#pragma once
#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "KOVExport.h"
#include "KOVTypes.h"

// Positions run from 1 to Size(). Reading outside that range throws std::out_of_range rather
// than touching memory the list does not own; inserting or removing there answers false.
// Handles held as values are released when the list drops them.
template <class T>
class KOV_EXPORT KOVListVal {
 public:
  KOVListVal() = default;
  explicit KOVListVal(int capacity) { Reserve(capacity); }
  KOVListVal(std::initializer_list<T> values) : _items(values) {}

  int Size() const { return static_cast<int>(_items.size()); }
  bool IsEmpty() const { return _items.empty(); }
  void Reserve(int capacity) {
    if (capacity > 0) _items.reserve(static_cast<size_t>(capacity));
  }

  T& operator[](int position) { return _items[Index(position)]; }
  const T& operator[](int position) const { return _items[Index(position)]; }

  void Append(const T& value) { _items.push_back(value); }
  void Append(T&& value) { _items.push_back(std::move(value)); }
  void Append(const KOVListVal& other) { _items.insert(_items.end(), other._items.begin(), other._items.end()); }
  // Inserts before position (Size()+1 appends).
  bool InsertAt(int position, const T& value) {
    if (position < 1 || position > Size() + 1) return false;
    _items.insert(_items.begin() + (position - 1), value);
    return true;
  }
  bool RemovePosition(int position) {
    if (position < 1 || position > Size()) return false;
    _items.erase(_items.begin() + (position - 1));
    return true;
  }
  // Removes the first element equal to value: S_OK, or S_FALSE when there is none.
  HRESULT RemoveValue(const T& value) {
    auto it = std::find(_items.begin(), _items.end(), value);
    if (it == _items.end()) return S_FALSE;
    _items.erase(it);
    return S_OK;
  }
  void RemoveAll() { _items.clear(); }
  // Position of the first element equal to value at or after start, 0 when there is none.
  int Locate(const T& value, int start = 1) const {
    for (int i = std::max(start, 1); i <= Size(); ++i)
      if (_items[static_cast<size_t>(i - 1)] == value) return i;
    return 0;
  }
  void Swap(int a, int b) { std::swap(_items[Index(a)], _items[Index(b)]); }

  bool operator==(const KOVListVal& other) const { return _items == other._items; }

  auto begin() { return _items.begin(); }
  auto end() { return _items.end(); }
  auto begin() const { return _items.begin(); }
  auto end() const { return _items.end(); }

 private:
  size_t Index(int position) const {
    if (position < 1 || position > Size())
      throw std::out_of_range("list position " + std::to_string(position) + " outside 1.." + std::to_string(Size()));
    return static_cast<size_t>(position - 1);
  }
  std::vector<T> _items;
};

// Declares KOVListVal<T> under the platform's typedef name, e.g. KOV_DECLARE_LISTVAL(KOVIExchangeEdge_var)
// gives KOVListValKOVIExchangeEdge_var.
#define KOV_DECLARE_LISTVAL(T) using KOVListVal##T = KOVListVal<T>;
