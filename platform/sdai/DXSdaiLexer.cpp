// DXSdaiLexer: splits Part 21 text into tokens, skipping blanks and comments.
#include "DXSdaiLexer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

#include "DXSdaiCell.h"
#include "DXSdaiInstanceBoundary.h"

using namespace DXSdaiLexerClass;

namespace {
// The power of ten of the first significant digit of the real written in [digits, end) (sign taken off),
// given its exponent: a real out of the range of a double is too large when it is positive, too small
// (and then zero) otherwise, whatever the sign of the exponent.
std::int64_t LeadingPower(const char* digits, const char* end, int exponent) {
  const char* p = digits;
  while (p < end && *p == '0') ++p;
  // Zeros before the first nonzero digit carry no weight, so counting starts at `p`. In 1000.0 the
  // run is four digits long and the answer is the exponent plus 3.
  const char* point = p;
  while (point < end && Is(static_cast<unsigned char>(*point), kDigit)) ++point;
  if (point > p) return exponent + (point - p) - 1;
  // Only zeros before the point: the zeros after it place the first significant digit.
  p = point < end && *point == '.' ? point + 1 : point;
  const char* zeros = p;
  while (p < end && *p == '0') ++p;
  // For 0.001E400 two zeros follow the point, so the answer is 400 - 2 - 1 = 397, which is too
  // large. For 123E-400 the branch above gives -398, which is too small.
  return exponent - (p - zeros) - 1;
}
}  // namespace

// Only the pointer is kept, so the text must outlive the lexer. A limit past the end is cut to the
// text's size, which lets every later read test against `_limit` alone.
DXSdaiLexer::DXSdaiLexer(std::string_view text, std::uint64_t position, std::uint64_t limit)
    : _text(text.data()), _pos(position), _limit(limit < text.size() ? limit : text.size()) {}

// Leaves `_pos` alone: the caller moves it past the faulty text first. `detail` is kept as a bare
// pointer, so it must outlive the lexer, as a literal does.
DXSdaiToken DXSdaiLexer::Fail(DXSdaiDiagnosticKind kind, std::uint64_t offset, const char* detail) {
  _errorKind = kind;
  _errorOffset = offset;
  _errorDetail = detail;
  DXSdaiToken t;
  t.kind = DXSdaiToken::Error;
  t.offset = offset;
  return t;
}


// Expects a sign or a digit at `start`. One pass gathers the digits, and the byte after them
// decides between integer and real.
DXSdaiToken DXSdaiLexer::LexNumber(std::uint64_t start) {
  std::uint64_t p = start;
  const bool negative = _text[p] == '-';
  if (_text[p] == '+' || _text[p] == '-') ++p;
  const std::uint64_t digitsStart = p;
  std::uint64_t magnitude = 0;
  bool overflow = false;
  while (p < _limit && Is(static_cast<unsigned char>(_text[p]), kDigit)) {
    const unsigned d = static_cast<unsigned>(_text[p] - '0');
    // The flag is never cleared, so once a digit is dropped the magnitude no longer counts: an
    // integer is refused below and a real is read again from its text.
    if (magnitude > (UINT64_MAX - d) / 10) overflow = true;
    else magnitude = magnitude * 10 + d;
    ++p;
  }
  if (p == digitsStart) {
    _pos = p;
    return Fail(DXSdaiDiagnosticKind::SyntaxError, start, "a sign must be followed by digits");
  }
  DXSdaiToken t;
  t.offset = start;
  if (p >= _limit || (_text[p] != '.' && _text[p] != 'E' && _text[p] != 'e')) {
    t.length = static_cast<std::uint32_t>(p - start);
    _pos = p;
    // The negative range reaches one further than the positive one: -9223372036854775808 is
    // accepted, 9223372036854775808 is not.
    if (overflow || magnitude > static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1 : 0))
      return Fail(DXSdaiDiagnosticKind::NumberOutOfRange, start, "the integer does not fit 64 bits");
    // Negating while still unsigned avoids signed overflow for the smallest 64-bit value.
    const std::int64_t v = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    // Values outside the inline range of a cell get their own kind, though the token carries the
    // value either way. ReadBigInteger can fetch such a value again from its offset.
    t.kind = (v > DXSdaiCell::kMaxInline || v < DXSdaiCell::kMinInline) ? DXSdaiToken::BigInteger : DXSdaiToken::Integer;
    t.value = v;
    return t;
  }
  // The digits go on into one mantissa; `scale` counts the fraction digits it holds.
  std::uint64_t mantissa = magnitude;
  int scale = 0;
  // Nineteen decimal digits always fit in 64 bits.
  bool exact = !overflow && p - digitsStart <= 19;
  if (_text[p] == '.') {
    ++p;
    const std::uint64_t fractionStart = p;
    while (p < _limit && Is(static_cast<unsigned char>(_text[p]), kDigit)) {
      // A digit that might not fit is left out and clears `exact`, because the mantissa then no
      // longer stands for the written number.
      if (mantissa <= (UINT64_MAX - 9) / 10) mantissa = mantissa * 10 + static_cast<unsigned>(_text[p] - '0');
      else exact = false;
      ++p;
    }
    scale = static_cast<int>(std::min<std::uint64_t>(p - fractionStart, 400));
  }
  bool negativeExponent = false;
  int exponent = 0;
  if (p < _limit && (_text[p] == 'E' || _text[p] == 'e')) {
    ++p;
    if (p < _limit && (_text[p] == '+' || _text[p] == '-')) negativeExponent = _text[p++] == '-';
    const std::uint64_t expStart = p;
    while (p < _limit && Is(static_cast<unsigned char>(_text[p]), kDigit)) {
      // Growth stops once the exponent has six digits, which keeps the int from overflowing:
      // 1E1234567 is held as 123456. from_chars reads the full exponent from the text itself.
      if (exponent < 100000) exponent = exponent * 10 + (_text[p] - '0');
      ++p;
    }
    if (p == expStart) {
      _pos = p;
      return Fail(DXSdaiDiagnosticKind::SyntaxError, start, "an exponent must have digits");
    }
    if (negativeExponent) exponent = -exponent;
  }
  _pos = p;
  t.length = static_cast<std::uint32_t>(p - start);
  t.kind = DXSdaiToken::Real;
  // Most reals of real files have few digits: a mantissa below 2^53 times an exact power of ten up to
  // 10^22 is one correctly rounded operation. Anything else goes to from_chars.
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const int e10 = exponent - scale;
  if (exact && mantissa <= (std::uint64_t{1} << 53) && e10 >= -22 && e10 <= 22) {
    double v = static_cast<double>(mantissa);
    // Negative powers divide, because 0.1 and its like have no exact double. 12.5 gives mantissa
    // 125 and scale 1, hence 125 / 10.
    v = e10 < 0 ? v / kPowers[-e10] : v * kPowers[e10];
    t.real = negative ? -v : v;
    return t;
  }
  double v = 0;
  // from_chars takes a leading minus but not a plus.
  const char* first = _text + (_text[start] == '+' ? start + 1 : start);
  const auto r = std::from_chars(first, _text + p, v, std::chars_format::general);
  // The same error code covers both too large and too small, and `v` is left unset, so the written
  // digits have to tell the two apart.
  if (r.ec == std::errc::result_out_of_range) {
    if (LeadingPower(_text + digitsStart, _text + p, exponent) > 0)
      return Fail(DXSdaiDiagnosticKind::NumberOutOfRange, start, "the real is too large");
    v = negative ? -0.0 : 0.0;  // below the smallest double: it is zero
  } else if (r.ec != std::errc() || r.ptr != _text + p) {
    return Fail(DXSdaiDiagnosticKind::SyntaxError, start, "malformed real");
  }
  t.real = v;
  return t;
}



bool DXSdaiLexer::MayFollowString(const char* text, std::uint64_t p, std::uint64_t limit) {
  for (;;) {
    while (p < limit && Is(static_cast<unsigned char>(text[p]), kBlank)) ++p;
    if (p + 1 < limit && text[p] == '/' && text[p + 1] == '*') {
      for (p += 2;;) {
        const void* star = p < limit ? std::memchr(text + p, '*', limit - p) : nullptr;
        if (!star) return true;  // the comment runs to the end of the text
        p = static_cast<const char*>(star) - text + 1;
        if (p < limit && text[p] == '/') break;
      }
      ++p;
      continue;
    }
    return p >= limit || text[p] == ',' || text[p] == ')';
  }
}

std::uint64_t DXSdaiLexer::ClosingQuote(const char* text, std::uint64_t quote, std::uint64_t limit,
                                        DXSdaiQuoteMemo* memo) {
  // Inside a window where a search failed, every lone apostrophe ends its string where it stands: the
  // runs of apostrophes after it are those the search saw, and none of them could end a string.
  if (memo && quote > memo->failFrom && quote < memo->failTo) return quote;
  if (MayFollowString(text, quote + 1, limit)) return quote;
  std::uint64_t bound;
  // Every position from `boundFrom` to `bound` shares the same next boundary, so the scan for it
  // need not be repeated.
  if (memo && quote + 1 >= memo->boundFrom && quote + 1 <= memo->bound) {
    bound = memo->bound;
  } else {
    bound = DXSdaiInstanceBoundary::Next(std::string_view(text, limit), quote + 1, limit);
    if (memo) {
      memo->boundFrom = quote + 1;
      memo->bound = bound;
    }
  }
  // In `'it's big',` the apostrophe at 3 is followed by `s`, so the walk goes on to the one at 9,
  // which a comma follows, and answers 9.
  for (std::uint64_t p = quote + 1;;) {
    const void* hit = p < bound ? std::memchr(text + p, '\'', bound - p) : nullptr;
    if (!hit) {
      if (memo) {
        memo->failFrom = quote;
        memo->failTo = bound;
      }
      return quote;
    }
    const std::uint64_t q = static_cast<std::uint64_t>(static_cast<const char*>(hit) - text);
    // A doubled apostrophe is an escaped one and is stepped over as a pair, so its second half is
    // never tried as an end.
    if (q + 1 < limit && text[q + 1] == '\'') {
      p = q + 2;
      continue;
    }
    if (MayFollowString(text, q + 1, limit)) return q;
    p = q + 1;
  }
}

std::uint64_t DXSdaiLexer::EndOfString(std::uint64_t quote) {
  const std::uint64_t close = ClosingQuote(_text, quote, _limit, &_quotes);
  // A different answer means that the apostrophe at `quote` became part of the string.
  if (close != quote && _strays) _strays->push_back(quote);
  return close;
}

// Skips doubled apostrophes as NextToken does and leaves the first lone one to ClosingQuote, so a
// string read again ends by the same rule.
std::uint64_t DXSdaiLexer::StringEnd(const char* text, std::uint64_t from, std::uint64_t limit,
                                     DXSdaiQuoteMemo* memo) {
  for (std::uint64_t p = from;;) {
    const void* q = p < limit ? std::memchr(text + p, '\'', limit - p) : nullptr;
    if (!q) return limit;
    p = static_cast<std::uint64_t>(static_cast<const char*>(q) - text) + 1;
    if (p < limit && text[p] == '\'') {
      ++p;
      continue;
    }
    return ClosingQuote(text, p - 1, limit, memo);
  }
}

std::string_view DXSdaiLexer::StringBody(std::string_view text, std::uint64_t quoteOffset) {
  const std::uint64_t n = text.size();
  // An offset at or past the end yields an empty view instead of making substr throw.
  if (quoteOffset + 1 > n) return text.substr(n);
  const std::uint64_t close = StringEnd(text.data(), quoteOffset + 1, n);
  return text.substr(quoteOffset + 1, close - (quoteOffset + 1));
}

// `firstLetter` is the offset after the opening dot and must not exceed the text's size, or substr
// throws. Without a closing dot the name runs to the end.
std::string_view DXSdaiLexer::EnumerationName(std::string_view text, std::uint64_t firstLetter) {
  std::uint64_t p = firstLetter;
  while (p < text.size() && text[p] != '.') ++p;
  return text.substr(firstLetter, p - firstLetter);
}

std::string_view DXSdaiLexer::BinaryDigits(std::string_view text, std::uint64_t quoteOffset) {
  std::uint64_t p = quoteOffset + 1;
  while (p < text.size() && text[p] != '"') ++p;
  return text.substr(quoteOffset + 1, p - quoteOffset - 1);
}

std::string_view DXSdaiLexer::KeywordAt(std::string_view text, std::uint64_t offset) {
  // Both classes are needed: `!` may start a name but is not in kName, so kName alone would give
  // an empty view for such a keyword.
  std::uint64_t p = offset;
  while (p < text.size() && Is(static_cast<unsigned char>(text[p]), kName | kNameStart)) ++p;
  return text.substr(offset, p - offset);
}

bool DXSdaiLexer::ReadBigInteger(std::string_view text, std::uint64_t offset, std::int64_t& out) {
  std::uint64_t p = offset;
  // The plus is skipped because from_chars refuses it; a minus is left for it to read.
  if (p < text.size() && text[p] == '+') ++p;
  std::uint64_t e = p;
  if (e < text.size() && text[e] == '-') ++e;
  while (e < text.size() && Is(static_cast<unsigned char>(text[e]), kDigit)) ++e;
  const auto r = std::from_chars(text.data() + p, text.data() + e, out);
  // False when there are no digits or the value does not fit 64 bits; `out` then keeps its old
  // value.
  return r.ec == std::errc();
}
