// KOVTime: a moment of the local clock and its text.
#pragma once
#include <ctime>
#include <optional>

#include "KOVExport.h"
#include "KOVUnicodeString.h"

class KOV_EXPORT KOVTime {
 public:
  static KOVTime GetCurrentLocalTime();
  // The local time written with strftime's format, e.g. "%Y-%m-%dT%H:%M:%S".
  KOVUnicodeString ConvertToString(const char* format) const;

  // Test hook: the clock answers this moment until it is given none again.
  static void SetClockForTests(std::optional<std::time_t> now);

 private:
  explicit KOVTime(std::time_t time) : _time(time) {}
  std::time_t _time;
};
