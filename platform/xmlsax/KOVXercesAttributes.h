// KOVXercesAttributes: the attributes of one opening element as the parser reports them.
#pragma once
#include <string>
#include <xercesc/sax2/Attributes.hpp>

#include "KOVISAXAttributes.h"

class KOVXercesAttributes : public KOVISAXAttributes {
 public:
  // scratch, when given, is the room values are converted in before they are copied out.
  explicit KOVXercesAttributes(const xercesc::Attributes& attributes, std::string* scratch = nullptr)
      : _attributes(attributes), _scratch(scratch) {}

  size_t GetLength() const override;
  KOVUnicodeString GetLocalName(size_t index) const override;
  KOVUnicodeString GetQName(size_t index) const override;
  KOVUnicodeString GetValue(size_t index) const override;
  HRESULT GetValue(const KOVUnicodeString& qName, KOVUnicodeString& value) const override;
  bool QNameIs(size_t index, std::string_view name) const override;
  bool LocalNameMatches(size_t index, std::string_view name) const override;
  void ReadValue(size_t index, KOVUnicodeString& value) const override;

 private:
  const xercesc::Attributes& _attributes;
  std::string* _scratch;
};
