// KOVDXAnnotationSetVP: the process-wide collector of PMI validation properties, computed and read,
// compared record by record when the input document closes.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KOVTypes.h"
#include "KOVUnicodeString.h"

class KOVReport;

class KOVDXAnnotationSetVP {
 public:
  // Kinds of records.
  enum KOVPVNKind { kTessellated = 0, kPolyline = 1, kCapture = 3 };

  struct Record {
    int id = 0;
    std::string name, secondName;
    int kind = kTessellated;
    std::map<std::string, double> computed;
    std::map<std::string, double> read;
  };

  // Makes the current collector when there is none; answers it.
  static KOVDXAnnotationSetVP* CreateInstance();
  // Null while validation properties are not collected.
  static KOVDXAnnotationSetVP* GetCurrentInstance();
  static void DeleteCurrentInstance();

  // Starts the record of id (a second call for the same id renames it and keeps its values).
  HRESULT CreateNewPVNVP(int id, const KOVUnicodeString& name, const KOVUnicodeString& secondName, int kind);
  // One named value of a record; E_INVALIDARG when the record was not created.
  HRESULT AddComputedValue(int id, const std::string& what, double value);
  HRESULT AddReadValue(int id, const std::string& what, double value);

  // Compares, for every record in id order, each value read with the value computed under the same name
  // (counts exactly, measures within KOVDXGvp's relative tolerance, coordinates within its absolute
  // tolerance); writes one line per record and the status key "PVN" to report when it is not null.
  // 1 when all agree (or nothing was read), 0 otherwise.
  int CompareAllPVNVP(KOVReport* report) const;

  const Record* GetRecord(int id) const;
  int GetRecordCount() const { return static_cast<int>(_records.size()); }

 private:
  std::map<int, Record> _records;
};
