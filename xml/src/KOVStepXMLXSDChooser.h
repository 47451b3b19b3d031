// KOVStepXMLXSDChooser: pre-pass handler that finds the schema location a file declares.
#pragma once
#include "KOVSAXDefaultHandler.h"

class KOVStepXMLXSDChooser : public KOVSAXDefaultHandler {
 public:
  KOVStepXMLXSDChooser() = default;

  // E_ABORT, which stops the pre-pass, once a location naming an XSD file is kept.
  HRESULT StartElement(const KOVUnicodeString& nameSpace, const KOVUnicodeString& localName,
                       const KOVUnicodeString& qName, const KOVISAXAttributes* attributes) override;

  // Runs the pre-pass over the file; location is empty when none was found. The location is only
  // a key for choosing a schema edition, never a path to open.
  static HRESULT GetSchemaLocation(KOVStepXMLXSDChooser* chooser, const KOVUnicodeString& path,
                                   KOVUnicodeString& location);

  const KOVUnicodeString& GetLocation() const { return _location; }
  // True when the attribute that gave the location holds one URL alone, not namespace and location pairs.
  bool IsSingleLocation() const { return _tokens == 1; }

 protected:
  ~KOVStepXMLXSDChooser() override = default;

 private:
  KOVUnicodeString _location;
  size_t _tokens = 0;
};
