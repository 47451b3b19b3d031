// DXSdaiToken: one token of Part 21 text, located by byte offset; numbers already converted.
#pragma once
#include <cstdint>

#include "KOVExport.h"

struct KOV_EXPORT DXSdaiToken {
  enum Kind : std::uint8_t {
    End,           // end of the text
    Keyword,       // entity or section name, ISO-10303-21 and END-ISO-10303-21 included
    InstanceName,  // #n; value holds n
    Integer,       // value holds it
    BigInteger,    // an integer beyond 48 bits that still fits 64: re-read from the text on demand
    Real,          // real holds it
    String,        // offset at the opening quote
    Enumeration,   // offset at the first dot
    Binary,        // offset at the opening double quote
    Dollar,
    Star,
    LParen,
    RParen,
    Comma,
    Equals,
    Semicolon,
    Error,         // the lexer's error() says which
  };

  DXSdaiToken() = default;
  // Field by field: the lexer writes a token's fields one by one, and a copy read back as one wide load
  // could not be forwarded from those stores (a stall on every token of the inner loop).
  DXSdaiToken(const DXSdaiToken& o) : kind(o.kind), length(o.length), offset(o.offset), value(o.value) {}
  DXSdaiToken& operator=(const DXSdaiToken& o) {
    kind = o.kind;
    length = o.length;
    offset = o.offset;
    value = o.value;
    return *this;
  }

  Kind kind = End;
  std::uint32_t length = 0;   // bytes of the token's text
  std::uint64_t offset = 0;   // byte offset of its first character
  union {
    std::int64_t value = 0;
    double real;
  };
};
