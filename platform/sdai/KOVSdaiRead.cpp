// KOVSdaiRead: attribute reads and entity lists over the SDAI model.
#include "KOVSdaiRead.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiEntityDefinition.h"
#include "DXSdaiModel.h"
#include "DXSdaiPrimitiveH.h"

namespace KOVSdaiRead {

namespace {
// The common path of the typed reads below. A null instance becomes a default value in Value and
// goes through the same calls, so the readers need no null test of their own.
DXSdaiPrimitiveH Inner(const DXSdaiAppInstance* instance, std::string_view name) {
  return Value(instance, name).CrossPrimitive();
}

// Folds a null model and an undefined entity into one null result, which leaves callers a single
// test.
DXSdaiAggrInstance* ExtentOf(DXSdaiModel* model, std::string_view entity) {
  DXSdaiEntityDefinition* definition = model ? model->GetEntityDefinition(entity) : nullptr;
  return definition ? definition->GetExtent() : nullptr;
}
}  // namespace

DXSdaiPrimitiveH Value(const DXSdaiAppInstance* instance, std::string_view name) {
  return instance ? instance->GetAttribute(name) : DXSdaiPrimitiveH();
}

DXSdaiAppInstance* Instance(const DXSdaiAppInstance* instance, std::string_view name) {
  return Inner(instance, name).GetInstance();
}

DXSdaiAggrInstance* Aggregate(const DXSdaiAppInstance* instance, std::string_view name) {
  return Inner(instance, name).GetAggregate();
}

std::vector<DXSdaiAppInstance*> Members(const DXSdaiAggrInstance* aggregate) {
  std::vector<DXSdaiAppInstance*> out;
  if (!aggregate) return out;
  out.reserve(aggregate->Members().size());
  // Pushes a null instead of skipping, so that positions stay equal to those in the aggregate;
  // code that pairs two lists by index depends on it.
  for (const DXSdaiPrimitiveH& member : aggregate->Members()) out.push_back(member.CrossPrimitive().GetInstance());
  return out;
}

std::vector<DXSdaiAppInstance*> Members(const DXSdaiAppInstance* instance, std::string_view name) {
  return Members(Aggregate(instance, name));
}

bool String(const DXSdaiAppInstance* instance, std::string_view name, KOVUnicodeString& out) {
  DXSdaiString text;
  // Reading into a local first keeps `out` as the caller left it when the attribute is no string.
  if (!Inner(instance, name).GetString(text)) return false;
  out = text.ConvertToUnicode();
  return true;
}

bool Enumeration(const DXSdaiAppInstance* instance, std::string_view name, std::string& out) {
  return Inner(instance, name).GetEnum(out);
}

bool Text(const DXSdaiAppInstance* instance, std::string_view name, KOVUnicodeString& out) {
  const DXSdaiPrimitiveH value = Inner(instance, name);
  DXSdaiString text;
  if (value.GetString(text)) {
    out = text.ConvertToUnicode();
    return true;
  }
  // Reached only when the value is no string, so a string takes precedence and the enumeration
  // name is the fallback.
  std::string enumeration;
  if (!value.GetEnum(enumeration)) return false;
  out = KOVUnicodeString(enumeration);
  return true;
}

KOVUnicodeString Text(const DXSdaiAppInstance* instance, std::string_view name) {
  KOVUnicodeString out;
  // The result can be ignored because a failed read leaves `out` untouched, which here means still
  // empty.
  Text(instance, name, out);
  return out;
}

bool Integer(const DXSdaiAppInstance* instance, std::string_view name, int& out) {
  const DXSdaiPrimitiveH value = Inner(instance, name);
  if (value.Kind() == DXSdaiValueKind::Integer) {
    std::int64_t wide = 0;
    // The range is tested at 64 bits before narrowing: 3000000000 answers false instead of
    // wrapping to a negative int.
    if (!value.GetInteger(wide) || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
      return false;
    out = static_cast<int>(wide);
    return true;
  }
  double real = 0.0;
  if (value.Kind() != DXSdaiValueKind::Real || !value.GetReal(real)) return false;
  // Truncation comes before the range test, so 2147483647.5 becomes 2147483647 and is accepted,
  // while 2147483648.0 is refused. -2.9 reads as -2.
  const double truncated = std::trunc(real);
  // The finite test is needed for NaN: both range comparisons are false for it, and it would
  // otherwise reach the cast, which is undefined for such a value.
  if (!std::isfinite(truncated) || truncated < std::numeric_limits<int>::min() ||
      truncated > std::numeric_limits<int>::max())
    return false;
  out = static_cast<int>(truncated);
  return true;
}

bool Real(const DXSdaiAppInstance* instance, std::string_view name, double& out) {
  double real = 0.0;
  if (!Inner(instance, name).GetReal(real)) return false;
  out = real;
  return true;
}

bool IsTrue(const DXSdaiAppInstance* instance, std::string_view name) {
  DXSdaiBoolean value = DXSdaiFALSE;
  return Inner(instance, name).GetBoolean(value) && value == DXSdaiTRUE;
}

int Reals(const DXSdaiAppInstance* instance, std::string_view name, double* out, int capacity) {
  const DXSdaiAggrInstance* list = Aggregate(instance, name);
  if (!list) return 0;
  int read = 0;
  for (const DXSdaiPrimitiveH& member : list->Members()) {
    double value = 0.0;
    // Capacity is tested first, so nothing is written past the buffer, and a capacity of 0 reads
    // nothing. Stopping at the first non-number, not skipping it, keeps out[i] equal to member i:
    // (1.,2.,$,4.) yields 2 values. Entries beyond the returned count are left as they were.
    if (read >= capacity || !member.CrossPrimitive().GetReal(value)) break;
    out[read++] = value;
  }
  return read;
}

bool Knows(DXSdaiModel* model, std::string_view entity) {
  return model && model->GetEntityDefinition(entity) != nullptr;
}

std::vector<DXSdaiAppInstance*> Extent(DXSdaiModel* model, std::string_view entity) {
  std::vector<DXSdaiAppInstance*> out;
  const DXSdaiAggrInstance* extent = ExtentOf(model, entity);
  if (!extent) return out;
  out.reserve(extent->Members().size());
  // Members that are no instance are dropped here, whereas ExtentCount takes the aggregate's own
  // member count without looking at them.
  for (const DXSdaiPrimitiveH& member : extent->Members())
    if (DXSdaiAppInstance* instance = member.GetInstance()) out.push_back(instance);
  return out;
}

int ExtentCount(DXSdaiModel* model, std::string_view entity) {
  const DXSdaiAggrInstance* extent = ExtentOf(model, entity);
  return extent ? extent->GetMemberCount() : 0;
}

std::vector<DXSdaiAppInstance*> InstancesNamed(DXSdaiModel* model, std::string_view entity) {
  // A null model also goes this way, since Extent answers it with an empty list. The scan below
  // then has a model and an entity its schema lacks.
  if (!model || Knows(model, entity)) return Extent(model, entity);
  // Entities outside the schema are still in the model under their own type name.
  std::vector<DXSdaiAppInstance*> out;
  // The comparisons below are exact, so the name is put in upper case once, before the loop;
  // my_entity then finds MY_ENTITY.
  const std::string wanted = KOVUnicodeString(std::string(entity)).ToUpper().str();
  // Walks every instance of the model on each call, so the cost grows with the file and not with
  // the number of matches. Subtypes are not found this way, as only written names are compared.
  for (size_t i = 0, n = model->GetInstanceCount(); i < n; ++i) {
    DXSdaiAppInstance* instance = model->GetInstance(i);
    if (!instance) continue;
    if (instance->GetTypeName() == wanted) {
      out.push_back(instance);
    } else if (instance->IsComplex()) {
      // Partials are looked at only when the whole type name did not match, so an instance is
      // added at most once.
      const std::vector<std::string> partials = instance->GetPartialNames();
      if (std::find(partials.begin(), partials.end(), wanted) != partials.end()) out.push_back(instance);
    }
  }
  return out;
}

}  // namespace KOVSdaiRead
