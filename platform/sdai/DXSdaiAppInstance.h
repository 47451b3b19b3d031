// DXSdaiAppInstance: one entity instance of a model (simple or complex), compact and pointer-stable.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "DXSdaiPrimitiveH.h"
#include "DXSdaiTypes.h"
#include "KOVExport.h"

class KOV_EXPORT DXSdaiAppInstance {
 public:
  DXSdaiInstanceId GetId() const;           // the #n of the file
  std::string GetLabel() const;             // "#n"
  DXSdaiModel* GetModel() const;

  // The entity name in upper case; for a complex instance the partial names in ascending ASCII order joined by "+".
  const std::string& GetTypeName() const;
  bool IsComplex() const;
  // Entity names of the partials, ascending (one name for a simple instance).
  std::vector<std::string> GetPartialNames() const;
  // True for the entity, its subtypes, and a complex instance with such a partial. Case-insensitive name.
  bool IsKindOf(std::string_view entityName) const;
  DXSdaiBoolean IsKindOfSdai(std::string_view entityName) const { return IsKindOf(entityName) ? DXSdaiTRUE : DXSdaiFALSE; }
  // True when the type is known to the dictionary of the model's schema.
  bool IsKnownType() const;

  // Attribute by name (case-insensitive), inherited ones included; for a complex instance any partial's.
  // An attribute the entity does not have answers a None value, never an error.
  DXSdaiPrimitiveH GetAttribute(std::string_view attributeName) const;
  bool HasAttribute(std::string_view attributeName) const;
  // Set: present and neither `$` nor `*`.
  bool IsAttributeSet(std::string_view attributeName) const;
  DXSdaiBoolean TestAttribute(std::string_view attributeName) const { return IsAttributeSet(attributeName) ? DXSdaiTRUE : DXSdaiFALSE; }

  // Parameters by position, as written (for a complex instance, partials in file order, flattened).
  size_t GetParameterCount() const;
  DXSdaiPrimitiveH GetParameter(size_t index) const;

 private:
  friend class DXSdaiModel;
  friend struct DXSdaiInstanceLayout;
  DXSdaiAppInstance() = default;
  // Layout owned by the model implementation (DXSdaiInstanceLayout reads and writes it): 16 bytes.
  std::uint64_t _word0 = 0;  // bits 0-47: the id; bits 48-63: type index bits 0-15
  std::uint64_t _word1 = 0;  // bits 0-31: parameter block slot; bit 32: complex; bits 33-55: chunk number;
                             // bits 56-63: type index bits 16-23
};
