// KOVStepReadAssignment: attribute reads shared by the PDM readers (instances, texts, integers, assignment items).
#pragma once
#include <string_view>

#include "KOVUnicodeString.h"

class DXSdaiAggrInstance;
class DXSdaiAppInstance;
class DXSdaiModel;

class KOVStepReadAssignment {
 public:
  // The instance an attribute refers to (through a select too), or null.
  static DXSdaiAppInstance* Instance(DXSdaiAppInstance* owner, std::string_view attribute);
  // The aggregate of an attribute, or null.
  static DXSdaiAggrInstance* Aggregate(DXSdaiAppInstance* owner, std::string_view attribute);
  // Reads a string attribute (through a select too); false when unset or not a string.
  static bool Text(DXSdaiAppInstance* owner, std::string_view attribute, KOVUnicodeString& out);
  static bool Integer(DXSdaiAppInstance* owner, std::string_view attribute, int& out);
  // The extent of an entity in the model (subtypes included), or null when the schema lacks it.
  static DXSdaiAggrInstance* Extent(DXSdaiModel* model, std::string_view entity);
  // The formation a product definition stands for (its FORMATION), or null.
  static DXSdaiAppInstance* Formation(DXSdaiAppInstance* productDefinition);
  // Whether the aggregate holds the instance (by identity).
  static bool Holds(const DXSdaiAggrInstance* items, const DXSdaiAppInstance* instance);
};
