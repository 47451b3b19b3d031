// KOVStepOptionsFromVURN: the process-wide conversion options (name and value pairs) that the host passes to an import.
#pragma once
#include <memory>
#include <vector>

#include "KOVExport.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVTypes.h"
#include "KOVUnicodeString.h"

class KOV_EXPORT KOVStepOptionsFromVURN {
 public:
  // The singleton, or null when the host created none.
  static KOVStepOptionsFromVURN* GetInstance();
  // Creates the singleton when absent (the host's part) and answers it.
  static KOVStepOptionsFromVURN* CreateInstance();
  // Deletes the singleton; later GetInstance calls answer null.
  static void DeleteInstance();

  // Records an option; a name already present gets the new value and keeps its place.
  // E_INVALIDARG for an empty name.
  HRESULT SetVURNConversionOptionForStep(const KOVUnicodeString& name, const KOVUnicodeString& value);
  // True when the option is present with the value "TRUE" (any letter case) or "1".
  bool GetBooleanOption(const KOVUnicodeString& name) const;
  // Answers true and the value when the option is present.
  bool GetOption(const KOVUnicodeString& name, KOVUnicodeString& value) const;
  // Every option in the order first set; both lists are replaced.
  void GetAllOptions(std::vector<KOVUnicodeString>& names, std::vector<KOVUnicodeString>& values) const;
  void GetAllOptions(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) const;

 private:
  KOVStepOptionsFromVURN() = default;
  friend struct std::default_delete<KOVStepOptionsFromVURN>;
  ~KOVStepOptionsFromVURN() = default;

  std::vector<KOVUnicodeString> _names;
  std::vector<KOVUnicodeString> _values;
};
