// Locale-free formatting of integers and reals, with the forms of the C library's printf conversions.
#include "KOVStepNumberFormatting.h"

#include <bit>
#include <charconv>
#include <cmath>

namespace {
// The limit of a result: the C buffer the formatting had, 512 characters with its terminating NUL.
constexpr size_t kBufferSize = 512;
constexpr int kLargestPrecision = 999999999;
// Masks for the IEEE 754 double: the sign is the top bit, the payload mask covers the 52 fraction
// bits, and the quiet bit is the highest of those.
constexpr std::uint64_t kSignBit = 0x8000000000000000ull;
constexpr std::uint64_t kQuietBit = 0x0008000000000000ull;
constexpr std::uint64_t kPayloadMask = 0x000fffffffffffffull;
}  // namespace

KOVDXUnicodeString IntegerToUnicodeString(std::int32_t value) {
  // The longest value, -2147483648, takes 11 characters.
  char buffer[16];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return {};
  return KOVDXUnicodeString(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

KOVDXUnicodeString RealToUnicodeString(double value, int kind, int precision) {
  char buffer[kBufferSize];
  char* const last = buffer + kBufferSize - 1;  // room for the NUL
  char* at = buffer;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  // The sign comes from the bit and not from a comparison with zero, so -0.0 and negative NaNs
  // keep their "-"; the conversions below then see only the magnitude.
  if (bits & kSignBit) *at++ = '-';
  const double magnitude = std::fabs(value);
  std::string_view word;
  if (std::isinf(magnitude)) {
    word = "inf";
  } else if (std::isnan(magnitude)) {
    const std::uint64_t payload = bits & kPayloadMask;
    // A clear quiet bit marks a signaling NaN. A negative quiet NaN with no other payload bit
    // becomes "-nan(ind)".
    if (!(payload & kQuietBit))
      word = "nan(snan)";
    else if ((bits & kSignBit) && payload == kQuietBit)
      word = "nan(ind)";
    else
      word = "nan";
  }
  if (!word.empty()) return KOVDXUnicodeString(std::string(buffer, at) + std::string(word));

  std::to_chars_result result{};
  if (kind == 1 || kind == 2) {
    if (precision < 0) precision = 6;
    if (precision > kLargestPrecision) return {};
    result = std::to_chars(at, last, magnitude, kind == 1 ? std::chars_format::scientific : std::chars_format::fixed,
                           precision);
  } else if (kind == 3) {
    if (precision < 0) precision = 6;
    // Precision 0 counts as one significant digit. With precision 3, 1234.5 gives "1.23e+03".
    result = std::to_chars(at, last, magnitude, std::chars_format::general, precision == 0 ? 1 : precision);
  } else {
    // In hexadecimal a negative precision selects the shortest exact form.
    result = precision < 0 ? std::to_chars(at, last, magnitude, std::chars_format::hex)
                           : std::to_chars(at, last, magnitude, std::chars_format::hex, precision);
  }
  // to_chars fails when the text does not fit: 1e300 in fixed form with 300 decimals needs 602
  // characters and gives an empty result.
  if (result.ec != std::errc()) return {};
  return KOVDXUnicodeString(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}
