// KOVXercesParser: reports the document type declaration, then lets the parser go on to its own handling.
#include "KOVXercesParser.h"

void KOVXercesParser::doctypeDecl(const xercesc::DTDElementDecl& elemDecl, const XMLCh* const publicId,
                                  const XMLCh* const systemId, const bool hasIntSubset, const bool hasExtSubset) {
  if (_onDoctype) _onDoctype();
  xercesc::SAX2XMLReaderImpl::doctypeDecl(elemDecl, publicId, systemId, hasIntSubset, hasExtSubset);
}
