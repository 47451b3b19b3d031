// KOVHostPdmWalk: the PDM questions the host asks of products, instances and documents beside their structure.
#pragma once
#include "KOVHostRecord.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangeProduct.h"
#include "KOVIExchangeProductInstance.h"

class KOVHostPdmWalk {
 public:
  // Life cycle, extensions and assembly validation properties of a product.
  static void ReadProduct(KOVIExchangeProduct* product, KOVHostRecord::Product& out);
  // Owners, PLM attributes, user properties, life cycle and effectivities of an occurrence.
  static void ReadInstance(KOVIExchangeProductInstance* instance, KOVHostRecord::Instance& out);
  // Document type, user attributes, owners, PLM attributes and life cycle of a document.
  static void ReadDocument(KOVIExchangeInputDocument* document, KOVHostRecord::Document& out);

  // Nothing answered: no identifier, name, version, date, status or attribute.
  static bool IsEmpty(const KOVHostRecord::LifeCycle& lifeCycle);
};
