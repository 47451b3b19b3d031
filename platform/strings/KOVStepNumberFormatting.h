// Number-to-text conversion for every room of the library, independent of the process locale: the "C" locale's
// output, without any switch of the locale.
#pragma once
#include <cstdint>

#include "KOVDXUnicodeString.h"
#include "KOVExport.h"

// The integer in decimal: "-" for a negative value, no "+", no leading zeros.
KOV_EXPORT KOVDXUnicodeString IntegerToUnicodeString(std::int32_t value);

// kind 1 scientific, 2 fixed, 3 general (precision significant digits, trailing zeros removed), any other
// hexadecimal without "0x". A negative precision means 6. Empty when the text would not fit 511 characters.
KOV_EXPORT KOVDXUnicodeString RealToUnicodeString(double value, int kind, int precision);
