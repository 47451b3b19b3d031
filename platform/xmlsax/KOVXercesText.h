// KOVXercesText: conversion between the parser's UTF-16 text and UTF-8 strings.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <xercesc/util/XercesDefs.hpp>

class KOVXercesText {
 public:
  // Unpaired surrogates become U+FFFD.
  static std::string ToUTF8(const XMLCh* text, size_t length);
  static std::string ToUTF8(const XMLCh* text);
  // The same into out, whose room is kept: no allocation once it is large enough.
  static void ToUTF8(const XMLCh* text, size_t length, std::string& out);
  // Invalid UTF-8 bytes become U+FFFD.
  static std::u16string FromUTF8(std::string_view text);
};
