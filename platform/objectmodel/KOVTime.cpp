// The local clock, with a fixed moment for tests.
#include "KOVTime.h"

namespace {
// While this is empty, GetCurrentLocalTime reads the system clock.
std::optional<std::time_t>& FixedClock() {
  static std::optional<std::time_t> fixed;
  return fixed;
}
}  // namespace

KOVTime KOVTime::GetCurrentLocalTime() { return KOVTime(FixedClock() ? *FixedClock() : std::time(nullptr)); }

KOVUnicodeString KOVTime::ConvertToString(const char* format) const {
  std::tm local{};
  if (!format || !localtime_r(&_time, &local)) return {};
  char text[128];
  // strftime answers 0 when the result and its terminator exceed the 128 bytes, which makes the
  // returned text empty.
  const size_t n = std::strftime(text, sizeof text, format, &local);
  return KOVUnicodeString(std::string(text, n));
}

void KOVTime::SetClockForTests(std::optional<std::time_t> now) { FixedClock() = now; }
