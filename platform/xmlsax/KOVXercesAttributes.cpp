// KOVXercesAttributes: reads the parser's attribute list, converting names and values to UTF-8.
#include "KOVXercesAttributes.h"

#include <algorithm>
#include <string>

#include "KOVXercesText.h"

size_t KOVXercesAttributes::GetLength() const { return _attributes.getLength(); }

KOVUnicodeString KOVXercesAttributes::GetLocalName(size_t index) const {
  return KOVUnicodeString(KOVXercesText::ToUTF8(_attributes.getLocalName(index)));
}

KOVUnicodeString KOVXercesAttributes::GetQName(size_t index) const {
  return KOVUnicodeString(KOVXercesText::ToUTF8(_attributes.getQName(index)));
}

KOVUnicodeString KOVXercesAttributes::GetValue(size_t index) const {
  return KOVUnicodeString(KOVXercesText::ToUTF8(_attributes.getValue(index)));
}

void KOVXercesAttributes::ReadValue(size_t index, KOVUnicodeString& value) const {
  const XMLCh* text = _attributes.getValue(index);
  if (!_scratch || !text) {
    value = GetValue(index);
    return;
  }
  size_t length = 0;
  while (text[length]) ++length;
  KOVXercesText::ToUTF8(text, length, *_scratch);
  value.Assign(*_scratch);
}

namespace {
// An ASCII name against the parser's UTF-16 one, without converting either.
bool SameAsciiName(std::string_view name, const XMLCh* other) {
  if (!other) return false;
  size_t i = 0;
  for (; i < name.size(); ++i)
    if (other[i] != static_cast<XMLCh>(static_cast<unsigned char>(name[i]))) return false;
  return other[i] == 0;
}

bool IsAsciiName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0 && u < 0x80;
  });
}

// Only ASCII letters have a case that can turn them into one another's ASCII form.
XMLCh FoldedAscii(XMLCh c) { return c >= 'a' && c <= 'z' ? static_cast<XMLCh>(c - 32) : c; }
}  // namespace

HRESULT KOVXercesAttributes::GetValue(const KOVUnicodeString& qName, KOVUnicodeString& value) const {
  const std::string& text = qName.str();
  const XMLCh* found = nullptr;
  // Every element asks for a few attributes by name: an ASCII name is looked for in place.
  if (IsAsciiName(text)) {
    for (XMLSize_t i = 0; i < _attributes.getLength() && !found; ++i)
      if (SameAsciiName(text, _attributes.getQName(i))) found = _attributes.getValue(i);
  } else {
    std::u16string name = KOVXercesText::FromUTF8(text);
    found = _attributes.getValue(name.c_str());
  }
  if (!found) {
    value = KOVUnicodeString();
    return S_FALSE;
  }
  value = KOVUnicodeString(KOVXercesText::ToUTF8(found));
  return S_OK;
}

bool KOVXercesAttributes::QNameIs(size_t index, std::string_view name) const {
  return index < _attributes.getLength() && SameAsciiName(name, _attributes.getQName(index));
}

bool KOVXercesAttributes::LocalNameMatches(size_t index, std::string_view name) const {
  if (index >= _attributes.getLength()) return false;
  const XMLCh* local = _attributes.getLocalName(index);
  if (!local) return false;
  size_t i = 0;
  for (; i < name.size(); ++i)
    if (local[i] == 0 || FoldedAscii(local[i]) != FoldedAscii(static_cast<XMLCh>(static_cast<unsigned char>(name[i]))))
      return false;
  return local[i] == 0;
}
