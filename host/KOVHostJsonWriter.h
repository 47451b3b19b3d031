// Writes a host record as JSON in the layout documented in host/JSON.md.
#pragma once
#include <iosfwd>
#include <string>

#include "KOVHostRecord.h"

class KOVHostJsonWriter {
 public:
  // The whole record as one JSON text (two-space indent, keys of maps sorted).
  static std::string ToText(const KOVHostRecord& record);
  // Writes the text to a file; answers false with a reason when the file cannot be written.
  static bool WriteFile(const KOVHostRecord& record, const std::string& path, std::string& reason);
  // The name of a result code ("S_OK", "E_FAIL", ...), or its eight hexadecimal digits.
  static std::string ResultName(HRESULT hr);
  // Doubles are written rounded to 1e-9 so that the text is stable across builds.
  static double Rounded(double value);
};
