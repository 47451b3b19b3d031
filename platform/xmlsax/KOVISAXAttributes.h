// KOVISAXAttributes: the attributes of an opening element, by qualified name or by index.
#pragma once
#include <cstddef>
#include <string_view>

#include "KOVExport.h"
#include "KOVTypes.h"
#include "KOVUnicodeString.h"

class KOV_EXPORT KOVISAXAttributes {
 public:
  virtual ~KOVISAXAttributes() = default;

  virtual size_t GetLength() const = 0;
  // Local name: without prefix when namespace processing is on, the whole name otherwise.
  virtual KOVUnicodeString GetLocalName(size_t index) const = 0;
  virtual KOVUnicodeString GetQName(size_t index) const = 0;
  virtual KOVUnicodeString GetValue(size_t index) const = 0;
  // S_OK with the value of the attribute named qName; S_FALSE with an empty value when it is absent,
  // so that an absent attribute stays distinct from an empty one.
  virtual HRESULT GetValue(const KOVUnicodeString& qName, KOVUnicodeString& value) const = 0;
  // Whether the attribute at index has that qualified name, or that local name ignoring case; the name is ASCII.
  // The parser's adapter answers without converting its own text.
  virtual bool QNameIs(size_t index, std::string_view name) const { return GetQName(index).str() == name; }
  virtual bool LocalNameMatches(size_t index, std::string_view name) const {
    return GetLocalName(index).Compare(KOVUnicodeString(name)) > 0;
  }
  // The value at index into a text the caller keeps, whose room is reused: no new text for each element.
  virtual void ReadValue(size_t index, KOVUnicodeString& value) const { value = GetValue(index); }
};
