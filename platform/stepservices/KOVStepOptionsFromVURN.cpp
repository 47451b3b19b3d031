// The conversion-option singleton: an ordered list of name and value pairs.
#include "KOVStepOptionsFromVURN.h"

namespace {
// Holds named conversion options in one process-wide object and answers them by name. Names and
// values sit in two parallel vectors joined by index, so both must grow together. The object has
// to be created before a lookup of the instance answers anything but null, and deleting it
// invalidates the pointers handed out earlier.
std::unique_ptr<KOVStepOptionsFromVURN>& Slot() {
  static std::unique_ptr<KOVStepOptionsFromVURN> instance;
  return instance;
}
}  // namespace

KOVStepOptionsFromVURN* KOVStepOptionsFromVURN::GetInstance() { return Slot().get(); }

KOVStepOptionsFromVURN* KOVStepOptionsFromVURN::CreateInstance() {
  // The constructor is private, which std::make_unique could not reach, so the object is made with
  // new here.
  if (!Slot()) Slot().reset(new KOVStepOptionsFromVURN());
  return Slot().get();
}

void KOVStepOptionsFromVURN::DeleteInstance() { Slot().reset(); }

HRESULT KOVStepOptionsFromVURN::SetVURNConversionOptionForStep(const KOVUnicodeString& name,
                                                               const KOVUnicodeString& value) {
  if (name.IsNull()) return E_INVALIDARG;
  for (size_t i = 0; i < _names.size(); ++i) {
    // Overwriting in place keeps names unique: setting A=1, B=2, A=3 leaves A=3, B=2 in that
    // order.
    if (_names[i] == name) {
      _values[i] = value;
      return S_OK;
    }
  }
  _names.push_back(name);
  _values.push_back(value);
  return S_OK;
}

bool KOVStepOptionsFromVURN::GetOption(const KOVUnicodeString& name, KOVUnicodeString& value) const {
  for (size_t i = 0; i < _names.size(); ++i) {
    if (_names[i] == name) {
      value = _values[i];
      return true;
    }
  }
  return false;
}

bool KOVStepOptionsFromVURN::GetBooleanOption(const KOVUnicodeString& name) const {
  KOVUnicodeString value;
  if (!GetOption(name, value)) return false;
  KOVUnicodeString upper = value.ToUpper();
  // Only these two texts count: "true" becomes "TRUE" and passes, while "yes" or a missing option
  // answers false.
  return upper == KOVUnicodeString("TRUE") || upper == KOVUnicodeString("1");
}

void KOVStepOptionsFromVURN::GetAllOptions(std::vector<KOVUnicodeString>& names,
                                           std::vector<KOVUnicodeString>& values) const {
  names = _names;
  values = _values;
}

void KOVStepOptionsFromVURN::GetAllOptions(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) const {
  // Append adds at the end, so earlier content has to go first.
  names.RemoveAll();
  values.RemoveAll();
  for (size_t i = 0; i < _names.size(); ++i) {
    names.Append(_names[i]);
    values.Append(_values[i]);
  }
}
