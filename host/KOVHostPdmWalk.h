// KOVHostPdmWalk: the PDM questions the host asks of products, instances and documents beside their structure.
#pragma once
#include <optional>

#include "KOVHostRecord.h"
#include "KOVIExchangeEffectivityElement.h"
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

  // What an object's life cycle answers; none when it has no life cycle or answers nothing.
  static std::optional<KOVHostRecord::LifeCycle> ReadLifeCycle(KOVBaseUnknown* object);
  // One effectivity element with its parameters.
  static KOVHostRecord::Effectivity ReadEffectivity(KOVIExchangeEffectivityElement* element);

  // Nothing answered: no identifier, name, version, date, status or attribute.
  static bool IsEmpty(const KOVHostRecord::LifeCycle& lifeCycle);
};
