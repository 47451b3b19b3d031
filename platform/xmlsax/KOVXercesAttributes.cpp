// KOVXercesAttributes: reads the parser's attribute list, converting names and values to UTF-8.
#include "KOVXercesAttributes.h"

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

HRESULT KOVXercesAttributes::GetValue(const KOVUnicodeString& qName, KOVUnicodeString& value) const {
  std::u16string name = KOVXercesText::FromUTF8(qName.str());
  const XMLCh* found = _attributes.getValue(name.c_str());
  if (!found) {
    value = KOVUnicodeString();
    return S_FALSE;
  }
  value = KOVUnicodeString(KOVXercesText::ToUTF8(found));
  return S_OK;
}
