// ExpressParser: reads the declarations of an EXPRESS long form that the dictionary needs.
#include "ExpressParser.h"

#include <cstring>

// A recursive-descent parser moves one cursor through the token list and fills an ExpressSchema.
// Parse dispatches on the keyword of each declaration; ParseType and ParseEntity read what is
// kept, while the skip methods run over the rest by counting brackets or looking for a closing
// word. Methods return false on failure, and the first message recorded travels up to Parse. The
// token list must hold at least one token and end with End, because reads past the end give the
// last token again.
const ExpressToken& ExpressParser::Peek(size_t ahead) const {
  size_t at = _pos + ahead;
  return at < _tokens.size() ? _tokens[at] : _tokens.back();
}

// The cursor stops on the last token, so End is returned again and again and the skip loops can
// detect it. The reference stays valid because the list does not change during parsing.
const ExpressToken& ExpressParser::Next() {
  const ExpressToken& token = Peek();
  if (_pos + 1 < _tokens.size()) ++_pos;
  return token;
}

bool ExpressParser::IsWord(const char* word, size_t ahead) const {
  const ExpressToken& token = Peek(ahead);
  return token.kind == ExpressTokenKind::Identifier && token.text == word;
}

bool ExpressParser::IsSymbol(const char* symbol, size_t ahead) const {
  const ExpressToken& token = Peek(ahead);
  return token.kind == ExpressTokenKind::Symbol && token.text == symbol;
}

// The first message wins, so a caller failing later cannot replace the cause. The position comes
// from the next unread token, so call this before consuming the offending one.
bool ExpressParser::Fail(const std::string& message) {
  if (_error.empty()) {
    const ExpressToken& token = Peek();
    _error = "line " + std::to_string(token.line) + ": " + message +
             (token.kind == ExpressTokenKind::End ? " (at end of file)" : " (at '" + token.text + "')");
  }
  return false;
}

bool ExpressParser::Expect(const char* symbol) {
  if (!IsSymbol(symbol)) return Fail(std::string("expected '") + symbol + "'");
  Next();
  return true;
}

// Keywords are plain identifiers to the lexer, so this accepts them as names too.
bool ExpressParser::ExpectIdentifier(std::string& out) {
  if (Peek().kind != ExpressTokenKind::Identifier) return Fail("expected a name");
  out = Next().text;
  return true;
}

// Callers check for the opening bracket first, since the first token is consumed whatever it is.
// Round and square brackets share one count. Brackets inside string literals are String tokens and
// do not disturb it.
bool ExpressParser::SkipBalanced() {
  int depth = 0;
  do {
    const ExpressToken& token = Next();
    if (token.kind == ExpressTokenKind::End) return Fail("unbalanced brackets");
    if (token.kind == ExpressTokenKind::Symbol) {
      if (token.text == "(" || token.text == "[") ++depth;
      if (token.text == ")" || token.text == "]") --depth;
    }
  } while (depth > 0);
  return true;
}

bool ExpressParser::SkipPast(const char* symbol) {
  int depth = 0;
  for (;;) {
    const ExpressToken& token = Next();
    if (token.kind == ExpressTokenKind::End) return Fail(std::string("missing '") + symbol + "'");
    if (token.kind != ExpressTokenKind::Symbol) continue;
    // The match is tested before the depth changes, so a separator inside brackets, as in F(a;
    // b);, is passed over and the last one ends the skip.
    if (depth == 0 && token.text == symbol) return true;
    if (token.text == "(" || token.text == "[") ++depth;
    if (token.text == ")" || token.text == "]") --depth;
  }
}

bool ExpressParser::SkipToWord(const char* word) {
  while (!IsWord(word)) {
    if (Peek().kind == ExpressTokenKind::End) return Fail(std::string("missing ") + word);
    Next();
  }
  Next();
  return true;
}

// Must start on the opening keyword itself: reading it raises the depth to 1, and the matching
// END_ word brings it back to 0. If the caller consumed the keyword, the count would be off by
// one.
bool ExpressParser::SkipAlgorithm() {
  // Functions, procedures and rules may hold local algorithms: count their nesting.
  int depth = 0;
  for (;;) {
    const ExpressToken& token = Next();
    if (token.kind == ExpressTokenKind::End) return Fail("unterminated function, procedure or rule");
    if (token.kind != ExpressTokenKind::Identifier) continue;
    if (token.text == "FUNCTION" || token.text == "PROCEDURE" || token.text == "RULE") ++depth;
    if (token.text == "END_FUNCTION" || token.text == "END_PROCEDURE" || token.text == "END_RULE") {
      if (--depth == 0) return Expect(";");
    }
  }
}

bool ExpressParser::ParseTypeExpr(std::unique_ptr<ExpressTypeExpr>& out) {
  using Kind = ExpressTypeExpr::Kind;
  // Replaces whatever out held with a fresh node, which lets the recursive calls below reuse the
  // same pointer.
  out = std::make_unique<ExpressTypeExpr>();
  const ExpressToken& token = Peek();
  if (token.kind != ExpressTokenKind::Identifier) return Fail("expected a type");
  const std::string word = token.text;
  Next();
  static const struct { const char* word; Kind kind; } kSimple[] = {
      {"INTEGER", Kind::Integer}, {"REAL", Kind::Real},       {"NUMBER", Kind::Number},
      {"STRING", Kind::String},   {"BOOLEAN", Kind::Boolean}, {"LOGICAL", Kind::Logical},
      {"BINARY", Kind::Binary},   {"GENERIC", Kind::Generic}, {"GENERIC_ENTITY", Kind::Generic}};
  for (const auto& simple : kSimple) {
    if (word == simple.word) {
      out->kind = simple.kind;
      if (IsSymbol("(") && !SkipBalanced()) return false;   // width of STRING, REAL, BINARY
      if (IsWord("FIXED")) Next();
      if (IsSymbol(":")) {                                     // GENERIC : label
        Next();
        std::string label;
        if (!ExpectIdentifier(label)) return false;
      }
      return true;
    }
  }
  if (word == "LIST" || word == "SET" || word == "BAG" || word == "ARRAY" || word == "AGGREGATE") {
    out->kind = Kind::Aggregate;
    if (IsSymbol(":")) {   // AGGREGATE : label
      Next();
      std::string label;
      if (!ExpectIdentifier(label)) return false;
    }
    if (IsSymbol("[") && !SkipBalanced()) return false;
    if (!IsWord("OF")) return Fail("expected OF");
    Next();
    while (IsWord("OPTIONAL") || IsWord("UNIQUE")) Next();
    // Bounds, OPTIONAL and UNIQUE are dropped and only the nesting is kept: LIST [1:?] OF SET OF
    // POINT becomes an Aggregate of an Aggregate of the Named type POINT.
    return ParseTypeExpr(out->element);
  }
  if (word == "EXTENSIBLE") {
    if (IsWord("GENERIC_ENTITY")) Next();
    // Starts over on the same out, so the word leaves no trace in the result and the SELECT or
    // ENUMERATION after it fills the node.
    return ParseTypeExpr(out);
  }
  if (word == "SELECT") {
    out->kind = Kind::Select;
    if (IsWord("BASED_ON")) {
      Next();
      std::string base;
      if (!ExpectIdentifier(base)) return false;
      if (IsWord("WITH")) Next();
    }
    // The member list is checked for balanced brackets but not stored; a SELECT without a list is
    // accepted.
    if (IsSymbol("(")) return SkipBalanced();
    return true;
  }
  if (word == "ENUMERATION") {
    out->kind = Kind::Enumeration;
    if (IsWord("BASED_ON")) {
      Next();
      std::string base;
      if (!ExpectIdentifier(base)) return false;
      if (IsWord("WITH")) Next();
    }
    if (IsWord("OF")) Next();
    // Without a list the type is still an enumeration, with no items.
    if (!IsSymbol("(")) return true;
    Next();
    for (;;) {
      std::string item;
      if (!ExpectIdentifier(item)) return false;
      out->items.push_back(std::move(item));
      if (IsSymbol(")")) break;
      if (!Expect(",")) return false;
    }
    Next();
    return true;
  }
  // Any other word is taken as a reference without a lookup, since the type or entity may be
  // declared further down. DictionaryBuilder resolves it once the schema is complete.
  out->kind = Kind::Named;
  out->name = word;
  return true;
}

bool ExpressParser::ParseType(ExpressSchema& schema) {
  std::string name;
  const int line = Peek().line;
  if (!ExpectIdentifier(name) || !Expect("=")) return false;
  std::unique_ptr<ExpressTypeExpr> expr;
  if (!ParseTypeExpr(expr)) return false;
  // The jump to END_TYPE passes over any WHERE rules after the type.
  if (!Expect(";") || !SkipToWord("END_TYPE") || !Expect(";")) return false;
  if (!schema.types.emplace(name, std::move(expr)).second) {
    // Set directly instead of through Fail, so that the message gives the line of the declaration
    // and not of the token after it. No earlier error can be lost, as parsing stops at the first
    // one.
    _error = "line " + std::to_string(line) + ": type " + name + " declared twice";
    return false;
  }
  return true;
}

// Reads the names before the colon, so A, B : REAL gives two entries. Type and OPTIONAL are not
// known yet and are filled in by the caller.
bool ExpressParser::ParseAttributeNames(std::vector<ExpressAttribute>& out) {
  out.clear();
  for (;;) {
    ExpressAttribute attribute;
    attribute.line = Peek().line;
    // The backslash is checked one token ahead, so an attribute simply called SELF is still read
    // as a name.
    if (IsWord("SELF") && IsSymbol("\\", 1)) {
      Next();
      Next();
      if (!ExpectIdentifier(attribute.redeclaredFrom) || !Expect(".")) return false;
    }
    if (!ExpectIdentifier(attribute.name)) return false;
    if (IsWord("RENAMED")) return Fail("RENAMED redeclarations are not supported");
    out.push_back(std::move(attribute));
    if (!IsSymbol(",")) return true;
    Next();
  }
}

bool ExpressParser::ParseEntity(ExpressSchema& schema) {
  ExpressEntity entity;
  entity.line = Peek().line;
  if (!ExpectIdentifier(entity.name)) return false;
  // The clauses of the head are accepted in any order up to the semicolon. The SUPERTYPE OF
  // expression is skipped, as the hierarchy is taken from the SUBTYPE OF lists alone.
  while (!IsSymbol(";")) {
    if (IsWord("ABSTRACT")) {
      Next();
      entity.isAbstract = true;
    } else if (IsWord("SUPERTYPE")) {
      Next();
      if (IsWord("OF")) {
        Next();
        if (!IsSymbol("(")) return Fail("expected '('");
        if (!SkipBalanced()) return false;
      }
    } else if (IsWord("SUBTYPE") && IsWord("OF", 1)) {
      Next();
      Next();
      if (!Expect("(")) return false;
      for (;;) {
        std::string supertype;
        if (!ExpectIdentifier(supertype)) return false;
        entity.supertypes.push_back(std::move(supertype));
        if (IsSymbol(")")) break;
        if (!Expect(",")) return false;
      }
      Next();
    } else {
      return Fail("unexpected token in the head of entity " + entity.name);
    }
  }
  Next();

  // Explicit attributes have no keyword of their own, so their list ends at the first of these
  // words. An entity without attributes meets one at once.
  const auto atSectionEnd = [this] {
    return IsWord("DERIVE") || IsWord("INVERSE") || IsWord("UNIQUE") || IsWord("WHERE") || IsWord("END_ENTITY");
  };
  while (!atSectionEnd()) {
    std::vector<ExpressAttribute> names;
    if (!ParseAttributeNames(names) || !Expect(":")) return false;
    bool optional = false;
    if (IsWord("OPTIONAL")) {
      Next();
      optional = true;
    }
    std::unique_ptr<ExpressTypeExpr> expr;
    if (!ParseTypeExpr(expr) || !Expect(";")) return false;
    // All names of one declaration share a single immutable type node, because the unique_ptr
    // cannot be copied to each.
    std::shared_ptr<const ExpressTypeExpr> shared(std::move(expr));
    for (ExpressAttribute& attribute : names) {
      attribute.optional = optional;
      attribute.type = shared;
      entity.explicitAttributes.push_back(std::move(attribute));
    }
  }
  if (IsWord("DERIVE")) {
    Next();
    while (!atSectionEnd()) {
      std::vector<ExpressAttribute> names;
      if (!ParseAttributeNames(names) || !Expect(":")) return false;
      if (!SkipPast(";")) return false;
      for (ExpressAttribute& attribute : names) {
        if (!attribute.redeclaredFrom.empty()) entity.derivedRedeclarations.push_back(std::move(attribute));
      }
    }
  }
  if (!SkipToWord("END_ENTITY") || !Expect(";")) return false;
  // Name and line are copied first, since the entity may be moved from by the time the error
  // message needs them.
  const std::string name = entity.name;
  const int line = entity.line;
  if (!schema.entities.emplace(name, std::move(entity)).second) {
    _error = "line " + std::to_string(line) + ": entity " + name + " declared twice";
    return false;
  }
  return true;
}

bool ExpressParser::Parse(ExpressSchema& schema, std::string& error) {
  _pos = 0;
  _error.clear();
  bool ok = true;
  bool inSchema = false;
  while (ok && Peek().kind != ExpressTokenKind::End) {
    if (IsWord("SCHEMA")) {
      if (inSchema) {
        ok = Fail("only one schema per file is supported");
        break;
      }
      Next();
      inSchema = true;
      // Anything between the schema name and the semicolon, such as a version string, is ignored.
      ok = ExpectIdentifier(schema.name) && SkipPast(";");
    } else if (!inSchema) {
      ok = Fail("expected SCHEMA");
    } else if (IsWord("TYPE")) {
      Next();
      ok = ParseType(schema);
    } else if (IsWord("ENTITY")) {
      Next();
      ok = ParseEntity(schema);
    } else if (IsWord("FUNCTION") || IsWord("PROCEDURE") || IsWord("RULE")) {
      ok = SkipAlgorithm();
    } else if (IsWord("CONSTANT")) {
      ok = SkipToWord("END_CONSTANT") && Expect(";");
    } else if (IsWord("SUBTYPE_CONSTRAINT")) {
      ok = SkipToWord("END_SUBTYPE_CONSTRAINT") && Expect(";");
    } else if (IsWord("USE") || IsWord("REFERENCE")) {
      ok = SkipPast(";");
    } else if (IsWord("END_SCHEMA")) {
      Next();
      ok = Expect(";");
      break;
    } else {
      ok = Fail("unexpected declaration");
    }
  }
  // Any other token before SCHEMA has failed already, so this catches input that holds nothing but
  // blanks and remarks.
  if (ok && schema.name.empty()) ok = Fail("no SCHEMA");
  // On failure the schema may hold the declarations read so far, so callers must go by the result.
  if (!ok) error = _error;
  return ok;
}
