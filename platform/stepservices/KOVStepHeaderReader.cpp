// A small reader of the HEADER section, so that the schema and file name are known before the DATA is read.
#include "KOVStepHeaderReader.h"

#include <cctype>
#include <fstream>

#include "DXSdaiString.h"

namespace {
// A header parameter: a string, a list, or any other token kept as text.
struct Value {
  enum Kind { String, List, Other } kind = Other;
  std::string text;  // raw string content, or the token
  std::vector<Value> items;
};

enum class Status { Ok, NeedMore, Bad };

class Parser {
 public:
  explicit Parser(std::string_view text) : _text(text) {}

  // Skips blanks and comments; NeedMore when a comment is still open at the end.
  Status Skip() {
    for (;;) {
      while (_pos < _text.size() && std::isspace(static_cast<unsigned char>(_text[_pos]))) ++_pos;
      if (_pos + 1 < _text.size() && _text[_pos] == '/' && _text[_pos + 1] == '*') {
        size_t end = _text.find("*/", _pos + 2);
        if (end == std::string_view::npos) return Status::NeedMore;
        _pos = end + 2;
        continue;
      }
      if (_pos + 1 >= _text.size() && _pos < _text.size() && _text[_pos] == '/') return Status::NeedMore;
      return _pos < _text.size() ? Status::Ok : Status::NeedMore;
    }
  }

  Status Keyword(std::string& word) {
    if (Status s = Skip(); s != Status::Ok) return s;
    size_t start = _pos;
    while (_pos < _text.size() &&
           (std::isalnum(static_cast<unsigned char>(_text[_pos])) || _text[_pos] == '_' || _text[_pos] == '-' ||
            _text[_pos] == '!'))
      ++_pos;
    if (_pos == _text.size()) return Status::NeedMore;
    if (_pos == start) return Status::Bad;
    word.assign(_text.substr(start, _pos - start));
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return Status::Ok;
  }

  Status Expect(char c) {
    if (Status s = Skip(); s != Status::Ok) return s;
    if (_text[_pos] != c) return Status::Bad;
    ++_pos;
    return Status::Ok;
  }

  Status Parameter(Value& out, int depth) {
    if (depth > 64) return Status::Bad;
    if (Status s = Skip(); s != Status::Ok) return s;
    char c = _text[_pos];
    if (c == '\'') {
      out.kind = Value::String;
      ++_pos;
      for (;;) {
        size_t quote = _text.find('\'', _pos);
        if (quote == std::string_view::npos) return Status::NeedMore;
        if (quote + 1 >= _text.size()) return Status::NeedMore;
        if (_text[quote + 1] == '\'') {
          out.text.append(_text.substr(_pos, quote + 2 - _pos));
          _pos = quote + 2;
          continue;
        }
        out.text.append(_text.substr(_pos, quote - _pos));
        _pos = quote + 1;
        return Status::Ok;
      }
    }
    if (c == '(') {
      out.kind = Value::List;
      ++_pos;
      return Items(out.items, depth + 1);
    }
    // A token up to the next separator; a typed parameter NAME(...) keeps its inner value as one item.
    size_t start = _pos;
    while (_pos < _text.size() && _text[_pos] != ',' && _text[_pos] != ')' && _text[_pos] != '(' &&
           _text[_pos] != ';' && _text[_pos] != '\'' && !std::isspace(static_cast<unsigned char>(_text[_pos])))
      ++_pos;
    if (_pos == _text.size()) return Status::NeedMore;
    if (_pos == start) return Status::Bad;
    out.text.assign(_text.substr(start, _pos - start));
    if (Status s = Skip(); s != Status::Ok) return s;
    if (_text[_pos] == '(') {
      ++_pos;
      return Items(out.items, depth + 1);
    }
    return Status::Ok;
  }

  // Parameters up to the closing parenthesis (the opening one already read).
  Status Items(std::vector<Value>& items, int depth) {
    if (Status s = Skip(); s != Status::Ok) return s;
    if (_text[_pos] == ')') {
      ++_pos;
      return Status::Ok;
    }
    for (;;) {
      Value v;
      if (Status s = Parameter(v, depth); s != Status::Ok) return s;
      items.push_back(std::move(v));
      if (Status s = Skip(); s != Status::Ok) return s;
      if (_text[_pos] == ')') {
        ++_pos;
        return Status::Ok;
      }
      if (_text[_pos] != ',') return Status::Bad;
      ++_pos;
    }
  }

  size_t Position() const { return _pos; }

 private:
  std::string_view _text;
  size_t _pos = 0;
};

std::string Decode(const Value& v) {
  return v.kind == Value::String ? DXSdaiString::ConvertToUnicode(v.text).str() : std::string();
}

Status ParseHeader(std::string_view text, KOVStepHeaderReader::Header& header) {
  Parser p(text);
  std::string word;
  if (Status s = p.Keyword(word); s != Status::Ok) return s;
  if (word != "ISO-10303-21") return Status::Bad;
  if (Status s = p.Expect(';'); s != Status::Ok) return s;
  if (Status s = p.Keyword(word); s != Status::Ok) return s;
  if (word != "HEADER") return Status::Bad;
  if (Status s = p.Expect(';'); s != Status::Ok) return s;
  for (;;) {
    if (Status s = p.Keyword(word); s != Status::Ok) return s;
    if (word == "ENDSEC") return p.Expect(';');
    Value record;
    if (Status s = p.Expect('('); s != Status::Ok) return s;
    if (Status s = p.Items(record.items, 1); s != Status::Ok) return s;
    if (Status s = p.Expect(';'); s != Status::Ok) return s;
    if (word == "FILE_NAME") {
      if (!record.items.empty()) header.fileName = Decode(record.items[0]);
      if (record.items.size() > 5) header.originatingSystem = Decode(record.items[5]);
    } else if (word == "FILE_SCHEMA" && !record.items.empty()) {
      const Value& list = record.items[0];
      if (list.kind == Value::List) {
        for (const Value& name : list.items)
          if (name.kind == Value::String) header.schemas.push_back(Decode(name));
      } else if (list.kind == Value::String) {
        header.schemas.push_back(Decode(list));
      }
    }
  }
}
}  // namespace

KOVStepHeaderReader::Header KOVStepHeaderReader::Parse(std::string_view text) {
  Header header;
  switch (ParseHeader(text, header)) {
    case Status::Ok:
      header.valid = true;
      break;
    case Status::NeedMore:
      header = Header();
      header.error = "the header section is not closed";
      break;
    case Status::Bad:
      header = Header();
      header.error = "the file does not start with a Part 21 header";
      break;
  }
  return header;
}

KOVStepHeaderReader::Header KOVStepHeaderReader::ReadFile(const std::string& path) {
  Header header;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    header.error = "cannot open " + path;
    return header;
  }
  std::string text;
  size_t want = 64u << 10;
  for (;;) {
    size_t old = text.size();
    text.resize(want);
    in.read(text.data() + old, static_cast<std::streamsize>(want - old));
    text.resize(old + static_cast<size_t>(in.gcount()));
    Header parsed;
    Status status = ParseHeader(text, parsed);
    if (status == Status::Ok) {
      parsed.valid = true;
      return parsed;
    }
    if (status == Status::Bad || !in || text.size() >= kMaxHeaderBytes) return Parse(text);
    want = std::min(want * 2, kMaxHeaderBytes);
  }
}
