// KOVSAXXMLReaderOptions: names of the features a SAX reader can switch on.
#pragma once
#include "KOVExport.h"

struct KOV_EXPORT KOVSAXXMLReaderOptions {
  // Namespace processing: local names without prefix, namespace URIs reported.
  static constexpr const char* NamespacesFeature = "http://xml.org/sax/features/namespaces";
  // Prefixed names and xmlns attributes reported as attributes.
  static constexpr const char* NamespacePrefixFeature = "http://xml.org/sax/features/namespace-prefixes";
  // Validation against the grammar given to the schema loader.
  static constexpr const char* ValidationFeature = "http://xml.org/sax/features/validation";
};
