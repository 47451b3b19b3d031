// DXSdaiCell: one parsed value in eight bytes (a real as itself, everything else tagged in the NaN space).
#pragma once
#include <cstdint>
#include <cstring>

#include "KOVExport.h"

// A real is stored as its own bits; the reader never stores a NaN or -infinity, so every pattern whose top
// twelve bits are all ones is free for tagged values: four bits of tag, 48 bits of payload. Texts (strings,
// enumerations, binaries, type names, big integers) are file offsets and are re-read on demand: they cost no
// copy while loading.
class KOV_EXPORT DXSdaiCell {
 public:
  enum Tag : std::uint8_t {
    Unset = 0,       // `$`, or a dangling reference once resolved
    Derived = 1,     // `*`
    Integer = 2,     // payload: the value, 48-bit two's complement
    BigInteger = 3,  // payload: offset of the number's text (it does not fit 48 bits)
    String = 4,      // payload: offset of the opening quote
    Enumeration = 5, // payload: offset of the first letter after the dot
    Binary = 6,      // payload: offset of the opening double quote
    Reference = 7,   // payload: the #n id while parsing, the instance position once resolved
    Aggregate = 8,   // payload: slot of a block [count, members...] in the same chunk
    Typed = 9,       // payload: slot of a block [type name offset, value] in the same chunk
    Rows = 10,       // payload: slot of a block [count | width << 32, count * width numbers]: a list of
                     // equal lists of numbers (points, triangles) without a block per inner list
    RowView = 11,    // never stored: what a handle on one inner list of a Rows block reads as
    Real = 15,       // not a tag of the NaN space: the cell holds a double
  };

  static constexpr std::uint64_t kTagMask = 0xFFF0000000000000ULL;
  static constexpr std::uint64_t kPayloadMask = 0x0000FFFFFFFFFFFFULL;
  static constexpr std::int64_t kMaxInline = (std::int64_t{1} << 47) - 1;
  static constexpr std::int64_t kMinInline = -(std::int64_t{1} << 47);

  static std::uint64_t Make(Tag tag, std::uint64_t payload) {
    return kTagMask | (std::uint64_t{tag} << 48) | (payload & kPayloadMask);
  }
  static std::uint64_t MakeInteger(std::int64_t v) { return Make(Integer, static_cast<std::uint64_t>(v)); }
  // Callers pass only finite values or +infinity-free reals: NaN and -infinity would read as tags.
  static std::uint64_t MakeReal(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
  }

  static Tag TagOf(std::uint64_t cell) {
    if ((cell & kTagMask) != kTagMask) return Real;
    return static_cast<Tag>((cell >> 48) & 0xF);
  }
  static std::uint64_t Payload(std::uint64_t cell) { return cell & kPayloadMask; }
  static std::int64_t IntegerOf(std::uint64_t cell) {
    // Sign-extend the 48-bit payload.
    return static_cast<std::int64_t>(cell << 16) >> 16;
  }
  static bool IsList(std::uint64_t cell) {
    const Tag t = TagOf(cell);
    return t == Aggregate || t == Rows || t == RowView;
  }
  static double RealOf(std::uint64_t cell) {
    double v;
    std::memcpy(&v, &cell, sizeof v);
    return v;
  }
};
