// DXSdaiPrimitiveH: a handle on one value of the model (an attribute, an aggregate member, a select).
#include "DXSdaiPrimitiveH.h"

#include <algorithm>
#include <cctype>

#include "DXSdaiLexer.h"
#include "DXSdaiModelImpl.h"

namespace {
using Impl = DXSdaiModel::Impl;

// A handle without a model reads as an Unset cell. The getters that test the tag first therefore
// return false or null for it before they touch the model pointer.
std::uint64_t CellOf(DXSdaiModel* model, std::uint64_t ref) {
  return model ? model->GetImpl()->CellAt(ref) : DXSdaiCell::Make(DXSdaiCell::Unset, 0);
}

// There is no null check here: callers must already have seen the Enumeration tag, which a handle
// without a model cannot give.
std::string_view EnumText(DXSdaiModel* model, std::uint64_t cell) {
  return DXSdaiLexer::EnumerationName(model->GetImpl()->text, DXSdaiCell::Payload(cell));
}

// The letter passed in must be upper case, since only the name is folded. A name of more than one
// letter does not match: t matches 'T', TRUE does not.
bool IsLetter(std::string_view name, char upper) {
  return name.size() == 1 && std::toupper(static_cast<unsigned char>(name[0])) == upper;
}
}  // namespace

DXSdaiValueKind DXSdaiPrimitiveH::Kind() const {
  const std::uint64_t cell = CellOf(_model, _ref);
  switch (DXSdaiCell::TagOf(cell)) {
    case DXSdaiCell::Unset: return DXSdaiValueKind::None;
    case DXSdaiCell::Derived: return DXSdaiValueKind::Derived;
    case DXSdaiCell::Integer:
    // Large integers report the same kind as ordinary ones, so an Integer kind does not promise
    // that the value fits an int, or even that GetInteger succeeds.
    case DXSdaiCell::BigInteger:
      return DXSdaiValueKind::Integer;
    case DXSdaiCell::Real: return DXSdaiValueKind::Real;
    case DXSdaiCell::String: return DXSdaiValueKind::String;
    case DXSdaiCell::Enumeration: {
      // The cell has one tag for booleans, logicals and enumerations, so the spelling alone
      // decides and the schema is not asked. A logical attribute holding .T. is reported as
      // Boolean; only .U. gives Logical.
      const std::string_view n = EnumText(_model, cell);
      if (IsLetter(n, 'T') || IsLetter(n, 'F')) return DXSdaiValueKind::Boolean;
      if (IsLetter(n, 'U')) return DXSdaiValueKind::Logical;
      return DXSdaiValueKind::Enumeration;
    }
    case DXSdaiCell::Binary: return DXSdaiValueKind::Binary;
    case DXSdaiCell::Reference: return DXSdaiValueKind::Instance;
    case DXSdaiCell::Aggregate:
    case DXSdaiCell::Rows:
    case DXSdaiCell::RowView:
      return DXSdaiValueKind::Aggregate;
    case DXSdaiCell::Typed: return DXSdaiValueKind::Typed;
    default: return DXSdaiValueKind::None;
  }
}

// An aggregate counts as set even when it has no members.
bool DXSdaiPrimitiveH::IsSet() const {
  const DXSdaiValueKind k = Kind();
  return k != DXSdaiValueKind::None && k != DXSdaiValueKind::Derived;
}
bool DXSdaiPrimitiveH::IsInstance() const { return Kind() == DXSdaiValueKind::Instance; }
bool DXSdaiPrimitiveH::IsAggregate() const { return Kind() == DXSdaiValueKind::Aggregate; }
bool DXSdaiPrimitiveH::IsSelect() const { return Kind() == DXSdaiValueKind::Typed; }
bool DXSdaiPrimitiveH::IsInteger() const { return Kind() == DXSdaiValueKind::Integer; }
// Integers pass too, because GetReal converts them. To tell 5 from 5.0, ask IsInteger first.
bool DXSdaiPrimitiveH::IsReal() const {
  const DXSdaiValueKind k = Kind();
  return k == DXSdaiValueKind::Real || k == DXSdaiValueKind::Integer;
}
bool DXSdaiPrimitiveH::IsString() const { return Kind() == DXSdaiValueKind::String; }
bool DXSdaiPrimitiveH::IsEnum() const {
  const DXSdaiValueKind k = Kind();
  return k == DXSdaiValueKind::Enumeration || k == DXSdaiValueKind::Boolean || k == DXSdaiValueKind::Logical;
}

// A typed value that wraps a reference gives null here: go through CrossPrimitive first.
DXSdaiAppInstance* DXSdaiPrimitiveH::GetInstance() const {
  const std::uint64_t cell = CellOf(_model, _ref);
  if (DXSdaiCell::TagOf(cell) != DXSdaiCell::Reference) return nullptr;
  return _model->GetImpl()->InstanceOf(DXSdaiCell::Payload(cell));
}

DXSdaiAggrInstance* DXSdaiPrimitiveH::GetAggregate() const {
  return _model ? _model->GetImpl()->AggregateOf(_ref) : nullptr;
}

// -1 means that the value has no member list, which callers can tell from a count of 0.
int DXSdaiPrimitiveH::GetMemberCount() const {
  Impl::Members run;
  if (!_model || !_model->GetImpl()->MembersOf(_ref, run)) return -1;
  return static_cast<int>(run.count);
}

DXSdaiPrimitiveH DXSdaiPrimitiveH::GetMemberValue(int index) const {
  Impl::Members run;
  if (!_model || index < 1 || !_model->GetImpl()->MembersOf(_ref, run)) return {};
  // Indexes start at 1: in a list of three, index 3 reads offset 2, while 0 and 4 give an empty
  // handle.
  if (static_cast<std::uint64_t>(index) > run.count) return {};
  return DXSdaiPrimitiveH(_model, run.Ref(static_cast<std::uint64_t>(index) - 1));
}

// The loop of GetReals and GetIntegers reads the member cells directly: these are the hot reads of tessellated
// geometry, millions of short lists of numbers.
// The numbers among the n member cells from `first` in the cells of chunk c.
template <class T, bool kReals>
static int ReadBlock(DXSdaiModel* model, const std::vector<std::uint64_t>& cells, std::uint32_t c,
                     std::uint64_t first, std::uint64_t n, T* out, int capacity) {
  // Counts every number met, also those beyond the capacity, so a result above the capacity tells
  // the caller how much room is needed. Members that are not numbers leave no gap: (1.0, $, 3.0)
  // writes 1.0 and 3.0 and answers 2, so positions in the output need not match positions in the
  // list.
  int found = 0;
  for (std::uint64_t k = 0; k < n; ++k) {
    const std::uint64_t member = cells[first + k];
    T value{};
    switch (DXSdaiCell::TagOf(member)) {
      case DXSdaiCell::Real:
        // Inside the switch, continue moves on to the next member and so skips the store below,
        // while break leads to it.
        if (!kReals) continue;
        value = static_cast<T>(DXSdaiCell::RealOf(member));
        break;
      case DXSdaiCell::Integer: {
        const std::int64_t v = DXSdaiCell::IntegerOf(member);
        // The double version takes any stored integer, the int version drops what an int cannot
        // hold: 3000000000 is read by GetReals but not counted by GetIntegers.
        if (!kReals && (v < INT32_MIN || v > INT32_MAX)) continue;
        value = static_cast<T>(v);
        break;
      }
      default: {
        // Typed and large values take the general road.
        DXSdaiPrimitiveH h = DXSdaiPrimitiveH(model, Impl::Ref(c, first + k));
        // Only one layer of typing is removed. Strings, references and unset members also come
        // this way and are dropped by the kind tests below.
        if (h.IsSelect()) h = h.CrossPrimitive();
        if constexpr (kReals) {
          double v = 0;
          if (!h.IsReal() || !h.GetReal(v)) continue;
          value = v;
        } else {
          int v = 0;
          if (!h.IsInteger() || !h.GetInteger(v)) continue;
          value = v;
        }
      }
    }
    if (found < capacity) out[found] = value;
    ++found;
  }
  return found;
}

template <class T, bool kReals>
static int ReadNumbers(DXSdaiModel* model, std::uint64_t ref, T* out, int capacity) {
  Impl::Members run;
  if (!model || !model->GetImpl()->MembersOf(ref, run)) return -1;
  // The members of a Rows block are lists: none of them is a number.
  if (run.rows) return 0;
  return ReadBlock<T, kReals>(model, model->GetImpl()->chunks[run.chunk]->cells, run.chunk, run.first, run.count,
                              out, capacity);
}

template <class T, bool kReals>
static int ReadRows(DXSdaiModel* model, std::uint64_t ref, T* out, int width, int& fewest, int& most) {
  // Answers the number of rows, or -1 when there is no list. The output needs room for rows times
  // width values. With width 3 and rows of 3, 2 and 4 numbers, fewest is 2 and most is 4: the
  // short row ends in a zero and the fourth number is counted but not written. The data is regular
  // only when both equal the width.
  fewest = most = 0;
  Impl::Members run;
  if (!model || !model->GetImpl()->MembersOf(ref, run)) return -1;
  const Impl* impl = model->GetImpl();
  const std::uint32_t c = run.chunk;
  const std::vector<std::uint64_t>& cells = impl->chunks[c]->cells;
  const int n = static_cast<int>(run.count);
  if (run.rows && run.width == static_cast<std::uint32_t>(width) && n > 0) {
    // Rows as wide as asked for, of plain numbers (the common case): one pass over the block. A value the
    // pass cannot take as it is (a real asked for as an integer, an integer too large) leaves it to the
    // general road below, which writes every row again.
    const std::uint64_t* src = cells.data() + run.first;
    // Both factors are widened before the multiplication, so a large block cannot overflow an int.
    const size_t total = static_cast<size_t>(n) * static_cast<size_t>(width);
    size_t i = 0;
    for (; i < total; ++i) {
      // Any tag other than Real is read as an Integer, so this pass relies on Rows blocks holding
      // just these two kinds of cell.
      const std::uint64_t member = src[i];
      if (DXSdaiCell::TagOf(member) == DXSdaiCell::Real) {
        if (!kReals) break;
        out[i] = static_cast<T>(DXSdaiCell::RealOf(member));
      } else {
        const std::int64_t v = DXSdaiCell::IntegerOf(member);
        if (!kReals && (v < INT32_MIN || v > INT32_MAX)) break;
        out[i] = static_cast<T>(v);
      }
    }
    // Falls short of the total only when the pass was broken off; the partly written output is
    // then overwritten below.
    if (i == total) {
      fewest = most = width;
      return n;
    }
  }
  for (int k = 1; k <= n; ++k) {
    T* row = out + static_cast<size_t>(k - 1) * static_cast<size_t>(width);
    // Clears what a broken-off pass left behind and pads rows that have too few numbers.
    for (int m = 0; m < width; ++m) row[m] = T{};
    int found = 0;
    if (run.rows) {
      // Rows of one block: the numbers of row after row, with no block per row to look up.
      found = ReadBlock<T, kReals>(model, cells, c, run.first + static_cast<std::uint64_t>(k - 1) * run.width,
                                   run.width, row, width);
    } else {
      const std::uint64_t slot = run.first + static_cast<std::uint64_t>(k - 1);
      const std::uint64_t memberCell = cells[slot];
      // A nested list lives in the chunk of its parent: its cells are read from there directly.
      if (DXSdaiCell::TagOf(memberCell) == DXSdaiCell::Aggregate) {
        // The first cell of a list block is its member count and the members follow: for block 10
        // with cells[10] equal to 3, they are cells 11 to 13.
        const std::uint64_t block = DXSdaiCell::Payload(memberCell);
        found = ReadBlock<T, kReals>(model, cells, c, block + 1, cells[block], row, width);
      } else if (DXSdaiCell::TagOf(memberCell) == DXSdaiCell::Typed) {
        // A typed member that is not a list answers -1, which is turned into an empty row so that
        // fewest stays at 0 or more. Members of other kinds also count as empty rows.
        found = std::max(0, ReadNumbers<T, kReals>(
                                model, DXSdaiPrimitiveH(model, Impl::Ref(c, slot)).CrossPrimitive().Ref(), row, width));
      }
    }
    // The first row sets fewest, which would otherwise stay at its initial 0.
    if (k == 1 || found < fewest) fewest = found;
    if (found > most) most = found;
  }
  return n;
}

int DXSdaiPrimitiveH::GetRealRows(double* out, int width, int& fewest, int& most) const {
  return ReadRows<double, true>(_model, _ref, out, width, fewest, most);
}

int DXSdaiPrimitiveH::GetIntegerRows(int* out, int width, int& fewest, int& most) const {
  return ReadRows<int, false>(_model, _ref, out, width, fewest, most);
}

int DXSdaiPrimitiveH::GetReals(double* out, int capacity) const {
  return ReadNumbers<double, true>(_model, _ref, out, capacity);
}

int DXSdaiPrimitiveH::GetIntegers(int* out, int capacity) const {
  return ReadNumbers<int, false>(_model, _ref, out, capacity);
}

// Only a typed value carries a type name. A plain value comes back as itself with an empty name,
// so callers can treat both forms alike.
bool DXSdaiPrimitiveH::GetSelect(DXSdaiSelectH& out) const {
  if (!IsSet()) return false;
  if (Kind() == DXSdaiValueKind::Typed) {
    out = DXSdaiSelectH(_model->GetImpl()->TypeNameOfTyped(_ref), CrossPrimitive());
  } else {
    out = DXSdaiSelectH(std::string(), *this);
  }
  return true;
}

// Reals are refused even when whole: 2.0 is not converted. A large integer is read again from the
// text, which can fail.
bool DXSdaiPrimitiveH::GetInteger(std::int64_t& out) const {
  const std::uint64_t cell = CellOf(_model, _ref);
  switch (DXSdaiCell::TagOf(cell)) {
    case DXSdaiCell::Integer:
      out = DXSdaiCell::IntegerOf(cell);
      return true;
    case DXSdaiCell::BigInteger:
      return DXSdaiLexer::ReadBigInteger(_model->GetImpl()->text, DXSdaiCell::Payload(cell), out);
    default:
      return false;
  }
}

// Refuses values outside the int range instead of cutting them off, and leaves the output
// untouched on failure.
bool DXSdaiPrimitiveH::GetInteger(int& out) const {
  std::int64_t v = 0;
  if (!GetInteger(v) || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool DXSdaiPrimitiveH::GetReal(double& out) const {
  const std::uint64_t cell = CellOf(_model, _ref);
  if (DXSdaiCell::TagOf(cell) == DXSdaiCell::Real) {
    out = DXSdaiCell::RealOf(cell);
    return true;
  }
  // Integers above 2^53 can lose their last digits as a double: 9007199254740993 becomes
  // 9007199254740992.
  std::int64_t v = 0;
  if (!GetInteger(v)) return false;
  out = static_cast<double>(v);
  return true;
}

// The cell refers to the model's text and does not hold the characters, so each call reads the
// text again.
bool DXSdaiPrimitiveH::GetString(DXSdaiString& out) const {
  const std::uint64_t cell = CellOf(_model, _ref);
  if (DXSdaiCell::TagOf(cell) != DXSdaiCell::String) return false;
  out = DXSdaiString(DXSdaiLexer::StringBody(_model->GetImpl()->text, DXSdaiCell::Payload(cell)));
  return true;
}

// Booleans and logicals are answered too, as T, F or U, in upper case however the file spells
// them.
bool DXSdaiPrimitiveH::GetEnum(std::string& name) const {
  const std::uint64_t cell = CellOf(_model, _ref);
  if (DXSdaiCell::TagOf(cell) != DXSdaiCell::Enumeration) return false;
  name = EnumText(_model, cell);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return true;
}

bool DXSdaiPrimitiveH::GetBoolean(DXSdaiBoolean& out) const {
  if (Kind() != DXSdaiValueKind::Boolean) return false;
  // Kind has already limited the name to T or F, so anything but T is false.
  out = IsLetter(EnumText(_model, CellOf(_model, _ref)), 'T') ? DXSdaiTRUE : DXSdaiFALSE;
  return true;
}

bool DXSdaiPrimitiveH::GetLogical(DXSdaiLogical& out) const {
  const DXSdaiValueKind k = Kind();
  // Boolean must be accepted as well, since Kind reports a logical that is true or false that way.
  if (k != DXSdaiValueKind::Boolean && k != DXSdaiValueKind::Logical) return false;
  const std::string_view n = EnumText(_model, CellOf(_model, _ref));
  out = IsLetter(n, 'T') ? DXSdaiLogicalTRUE : IsLetter(n, 'F') ? DXSdaiLogicalFALSE : DXSdaiLogicalUNKNOWN;
  return true;
}

bool DXSdaiPrimitiveH::GetBinary(std::string& out) const {
  const std::uint64_t cell = CellOf(_model, _ref);
  if (DXSdaiCell::TagOf(cell) != DXSdaiCell::Binary) return false;
  out = DXSdaiLexer::BinaryDigits(_model->GetImpl()->text, DXSdaiCell::Payload(cell));
  return true;
}

// Removes one layer of typing and returns any other value unchanged, so it can be called without
// testing the kind first. References marked as direct instances are returned as they are, before
// their bits are split into chunk and slot.
DXSdaiPrimitiveH DXSdaiPrimitiveH::CrossPrimitive() const {
  const std::uint64_t cell = CellOf(_model, _ref);
  if (DXSdaiCell::TagOf(cell) != DXSdaiCell::Typed || (_ref & Impl::kDirectInstance)) return *this;
  const std::uint64_t chunk = _ref >> Impl::kChunkShift;
  // The wrapped value lies in the same chunk, one slot after the block's first: payload 40 leads
  // to slot 41.
  return DXSdaiPrimitiveH(_model, Impl::Ref(static_cast<std::uint32_t>(chunk), DXSdaiCell::Payload(cell) + 1));
}
