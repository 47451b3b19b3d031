// KOVXercesParser: the platform's SAX2 parser, told about a document type declaration as soon as it starts.
#pragma once
#include <functional>

#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>

class KOVXercesParser : public xercesc::SAX2XMLReaderImpl {
 public:
  explicit KOVXercesParser(std::function<void()> onDoctype) : _onDoctype(std::move(onDoctype)) {}

  // Called before the internal subset is read, so a refused declaration is never used.
  void doctypeDecl(const xercesc::DTDElementDecl& elemDecl, const XMLCh* const publicId, const XMLCh* const systemId,
                   const bool hasIntSubset, const bool hasExtSubset) override;

 private:
  std::function<void()> _onDoctype;
};
