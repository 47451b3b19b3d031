// KOVStepXMLXSDChooser: keeps the first schema-location token naming an XSD file, stopping the pass there.
#include "KOVStepXMLXSDChooser.h"

#include "KOVIXMLSAX2Factory.h"
#include "KOVToken.h"

HRESULT KOVStepXMLXSDChooser::StartElement(const KOVUnicodeString&, const KOVUnicodeString&, const KOVUnicodeString&,
                                           const KOVISAXAttributes* attributes) {
  if (!attributes) return S_OK;
  for (size_t i = 0; i < attributes->GetLength(); ++i) {
    // Without namespace processing the name keeps its prefix ("xsi:schemaLocation").
    std::string name = attributes->GetLocalName(i).str();
    size_t colon = name.rfind(':');
    if (colon != std::string::npos) name = name.substr(colon + 1);
    if (KOVUnicodeString(name).Compare("schemalocation") <= 0) continue;
    const std::vector<std::string> tokens = KOVToken::Split(attributes->GetValue(i).str(), " ");
    _tokens = tokens.size();
    for (const std::string& token : tokens) {
      _location = KOVUnicodeString(token);
      if (_location.SearchSubString(".xsd") > 0) return E_ABORT;
    }
  }
  return S_OK;
}

HRESULT KOVStepXMLXSDChooser::GetSchemaLocation(KOVStepXMLXSDChooser* chooser, const KOVUnicodeString& path,
                                                KOVUnicodeString& location) {
  if (!chooser) return E_INVALIDARG;
  KOVIXMLSAX2Factory_var factory;
  HRESULT hr = CreateKOVIXMLSAX2Factory(CLSID_XML4C_SAX, factory);
  if (FAILED(hr) || !factory) return FAILED(hr) ? hr : E_FAIL;
  KOVISAXXMLReader_var reader;
  hr = factory->CreateSAXXMLReader(reader);
  if (FAILED(hr) || !reader) return FAILED(hr) ? hr : E_FAIL;
  if (FAILED(hr = reader->SetContentHandler(chooser))) return hr;
  if (FAILED(hr = reader->SetErrorHandler(chooser))) return hr;
  KOVIXMLInputSource_var source;
  hr = factory->CreateInputSource(path, "ProductStructure", source);
  if (FAILED(hr) || !source) return FAILED(hr) ? hr : E_FAIL;
  hr = reader->Parse(source.get());
  location = chooser->_location;
  reader->SetContentHandler(nullptr);
  reader->SetErrorHandler(nullptr);
  return hr;
}
