// ExpressParser: reads the declarations of an EXPRESS long form that the dictionary needs.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ExpressLexer.h"
#include "ExpressSchema.h"

// Keeps SCHEMA, TYPE and ENTITY (supertypes, ABSTRACT, explicit attributes, DERIVE redeclarations); skips
// constants, functions, procedures, rules, subtype constraints, INVERSE, UNIQUE and WHERE.
class ExpressParser {
 public:
  explicit ExpressParser(std::vector<ExpressToken> tokens) : _tokens(std::move(tokens)) {}
  // Answers false with a message naming the line on a construct it cannot read.
  bool Parse(ExpressSchema& schema, std::string& error);

 private:
  const ExpressToken& Peek(size_t ahead = 0) const;
  const ExpressToken& Next();
  bool IsWord(const char* word, size_t ahead = 0) const;
  bool IsSymbol(const char* symbol, size_t ahead = 0) const;
  bool Expect(const char* symbol);
  bool ExpectIdentifier(std::string& out);
  bool Fail(const std::string& message);

  bool ParseType(ExpressSchema& schema);
  bool ParseEntity(ExpressSchema& schema);
  bool ParseTypeExpr(std::unique_ptr<ExpressTypeExpr>& out);
  bool ParseAttributeNames(std::vector<ExpressAttribute>& out);
  bool SkipBalanced();                      // from an opening '(' or '[' to its match
  bool SkipPast(const char* symbol);        // to the next `symbol` at bracket depth 0, consumed
  bool SkipToWord(const char* word);        // to the next identifier `word`, consumed
  bool SkipAlgorithm();

  std::vector<ExpressToken> _tokens;
  size_t _pos = 0;
  std::string _error;
};
