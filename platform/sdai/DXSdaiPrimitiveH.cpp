// DXSdaiPrimitiveH: a handle on one value of the model (an attribute, an aggregate member, a select).
#include "DXSdaiPrimitiveH.h"

#include <cctype>

#include "DXSdaiLexer.h"
#include "DXSdaiModelImpl.h"

namespace {
using Impl = DXSdaiModel::Impl;

std::uint64_t CellOf(DXSdaiModel* model, std::uint64_t ref) {
  return model ? model->GetImpl()->CellAt(ref) : DXSdaiCell::Make(DXSdaiCell::Unset, 0);
}

std::string_view EnumText(DXSdaiModel* model, std::uint64_t cell) {
  return DXSdaiLexer::EnumerationName(model->GetImpl()->text, DXSdaiCell::Payload(cell));
}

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
    case DXSdaiCell::BigInteger:
      return DXSdaiValueKind::Integer;
    case DXSdaiCell::Real: return DXSdaiValueKind::Real;
    case DXSdaiCell::String: return DXSdaiValueKind::String;
    case DXSdaiCell::Enumeration: {
      const std::string_view n = EnumText(_model, cell);
      if (IsLetter(n, 'T') || IsLetter(n, 'F')) return DXSdaiValueKind::Boolean;
      if (IsLetter(n, 'U')) return DXSdaiValueKind::Logical;
      return DXSdaiValueKind::Enumeration;
    }
    case DXSdaiCell::Binary: return DXSdaiValueKind::Binary;
    case DXSdaiCell::Reference: return DXSdaiValueKind::Instance;
    case DXSdaiCell::Aggregate: return DXSdaiValueKind::Aggregate;
    case DXSdaiCell::Typed: return DXSdaiValueKind::Typed;
    default: return DXSdaiValueKind::None;
  }
}

bool DXSdaiPrimitiveH::IsSet() const {
  const DXSdaiValueKind k = Kind();
  return k != DXSdaiValueKind::None && k != DXSdaiValueKind::Derived;
}
bool DXSdaiPrimitiveH::IsInstance() const { return Kind() == DXSdaiValueKind::Instance; }
bool DXSdaiPrimitiveH::IsAggregate() const { return Kind() == DXSdaiValueKind::Aggregate; }
bool DXSdaiPrimitiveH::IsSelect() const { return Kind() == DXSdaiValueKind::Typed; }
bool DXSdaiPrimitiveH::IsInteger() const { return Kind() == DXSdaiValueKind::Integer; }
bool DXSdaiPrimitiveH::IsReal() const {
  const DXSdaiValueKind k = Kind();
  return k == DXSdaiValueKind::Real || k == DXSdaiValueKind::Integer;
}
bool DXSdaiPrimitiveH::IsString() const { return Kind() == DXSdaiValueKind::String; }
bool DXSdaiPrimitiveH::IsEnum() const {
  const DXSdaiValueKind k = Kind();
  return k == DXSdaiValueKind::Enumeration || k == DXSdaiValueKind::Boolean || k == DXSdaiValueKind::Logical;
}

DXSdaiAppInstance* DXSdaiPrimitiveH::GetInstance() const {
  const std::uint64_t cell = CellOf(_model, _ref);
  if (DXSdaiCell::TagOf(cell) != DXSdaiCell::Reference) return nullptr;
  return _model->GetImpl()->InstanceOf(DXSdaiCell::Payload(cell));
}

DXSdaiAggrInstance* DXSdaiPrimitiveH::GetAggregate() const {
  return _model ? _model->GetImpl()->AggregateOf(_ref) : nullptr;
}

bool DXSdaiPrimitiveH::GetSelect(DXSdaiSelectH& out) const {
  if (!IsSet()) return false;
  if (Kind() == DXSdaiValueKind::Typed) {
    out = DXSdaiSelectH(_model->GetImpl()->TypeNameOfTyped(_ref), CrossPrimitive());
  } else {
    out = DXSdaiSelectH(std::string(), *this);
  }
  return true;
}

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
  std::int64_t v = 0;
  if (!GetInteger(v)) return false;
  out = static_cast<double>(v);
  return true;
}

bool DXSdaiPrimitiveH::GetString(DXSdaiString& out) const {
  const std::uint64_t cell = CellOf(_model, _ref);
  if (DXSdaiCell::TagOf(cell) != DXSdaiCell::String) return false;
  out = DXSdaiString(DXSdaiLexer::StringBody(_model->GetImpl()->text, DXSdaiCell::Payload(cell)));
  return true;
}

bool DXSdaiPrimitiveH::GetEnum(std::string& name) const {
  const std::uint64_t cell = CellOf(_model, _ref);
  if (DXSdaiCell::TagOf(cell) != DXSdaiCell::Enumeration) return false;
  name = EnumText(_model, cell);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return true;
}

bool DXSdaiPrimitiveH::GetBoolean(DXSdaiBoolean& out) const {
  if (Kind() != DXSdaiValueKind::Boolean) return false;
  out = IsLetter(EnumText(_model, CellOf(_model, _ref)), 'T') ? DXSdaiTRUE : DXSdaiFALSE;
  return true;
}

bool DXSdaiPrimitiveH::GetLogical(DXSdaiLogical& out) const {
  const DXSdaiValueKind k = Kind();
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

DXSdaiPrimitiveH DXSdaiPrimitiveH::CrossPrimitive() const {
  const std::uint64_t cell = CellOf(_model, _ref);
  if (DXSdaiCell::TagOf(cell) != DXSdaiCell::Typed || (_ref & Impl::kDirectInstance)) return *this;
  const std::uint64_t chunk = _ref >> Impl::kChunkShift;
  return DXSdaiPrimitiveH(_model, Impl::Ref(static_cast<std::uint32_t>(chunk), DXSdaiCell::Payload(cell) + 1));
}
