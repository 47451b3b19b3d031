// KOVHostConfigWalk: the configuration model, the advanced filters and the alternates a document presents, as the
// host walks them.
#pragma once
#include "KOVHostRecord.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangeProduct.h"

class KOVHostConfigWalk {
 public:
  // The representation names it asks, in this order; a document that answers none keeps its record unchanged.
  static const std::vector<std::string>& RepresentationNames();
  // Asks the document for each of them and records what it walked of those it answered.
  static void Read(KOVIExchangeInputDocument* document, KOVHostRecord::Document& out);

  // The key the host files a product under: its name, "#" and its UID (0 when none).
  static std::string ProductKey(KOVIExchangeProduct* product);
};
