// Small helpers of the SDAI tests: a Part 21 text around a DATA body, and a printable form of values.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "DXSdaiModel.h"
#include "DXSdaiSession.h"

// A one-line header (so the DATA body starts on line 2) naming `schema`.
inline std::string Part21(const std::string& body, const std::string& schema = "AUTOMOTIVE_DESIGN") {
  // The body goes in verbatim, so it may close the section and open another with ENDSEC; and DATA;
  // of its own. The schema is set between quotes, which lets a caller pass several names separated
  // by ','.
  return "ISO-10303-21;HEADER;FILE_DESCRIPTION((''),'2;1');FILE_NAME('t','',(''),(''),'','','');FILE_SCHEMA(('" +
         schema + "'));ENDSEC;DATA;\n" + body + "\nENDSEC;END-ISO-10303-21;\n";
}

// The model is returned whether or not reading succeeded, so a caller that cares must pass result
// and check for 0.
inline std::unique_ptr<DXSdaiModel> Load(const std::string& text, int* result = nullptr, unsigned threads = 1) {
  auto model = std::make_unique<DXSdaiModel>("test", "");
  const int r = model->ReadBuffer(text, threads);
  if (result) *result = r;
  return model;
}

// A value as text: i:42 r:1.5 s:raw e:NAME b:T l:U x:0FF $ * #n (a,b) NAME(v).
inline std::string Render(const DXSdaiPrimitiveH& v) {
  // Lists and typed values call Render again for what they hold, so nesting of any depth comes out
  // as nested parentheses.
  switch (v.Kind()) {
    case DXSdaiValueKind::None: return "$";
    case DXSdaiValueKind::Derived: return "*";
    case DXSdaiValueKind::Integer: {
      std::int64_t i = 0;
      v.GetInteger(i);
      return "i:" + std::to_string(i);
    }
    case DXSdaiValueKind::Real: {
      double d = 0;
      v.GetReal(d);
      char buf[64];
      // Seventeen significant digits tell any two different doubles apart, which is why 0.1 prints
      // as 0.10000000000000001.
      std::snprintf(buf, sizeof buf, "r:%.17g", d);
      return buf;
    }
    case DXSdaiValueKind::String: {
      DXSdaiString s;
      v.GetString(s);
      // The raw text keeps directives and doubled apostrophes as the file wrote them.
      return "s:" + s.Raw();
    }
    case DXSdaiValueKind::Enumeration: {
      std::string e;
      v.GetEnum(e);
      return "e:" + e;
    }
    case DXSdaiValueKind::Boolean: {
      DXSdaiBoolean b = DXSdaiFALSE;
      v.GetBoolean(b);
      return b == DXSdaiTRUE ? "b:T" : "b:F";
    }
    case DXSdaiValueKind::Logical: {
      DXSdaiLogical l = DXSdaiLogicalFALSE;
      v.GetLogical(l);
      // Only the unknown value is expected as a logical, since .T. and .F. arrive as booleans;
      // anything else shows up as l:?.
      return l == DXSdaiLogicalUNKNOWN ? "l:U" : "l:?";
    }
    case DXSdaiValueKind::Binary: {
      std::string x;
      v.GetBinary(x);
      return "x:" + x;
    }
    case DXSdaiValueKind::Instance: return v.GetInstance()->GetLabel();
    case DXSdaiValueKind::Aggregate: {
      std::string s = "(";
      const DXSdaiAggrInstance* a = v.GetAggregate();
      // Aggregate members are numbered from 1 to the count inclusive.
      for (int k = 1; k <= a->GetMemberCount(); ++k) s += (k > 1 ? "," : "") + Render(a->GetMember(k));
      return s + ")";
    }
    case DXSdaiValueKind::Typed: {
      DXSdaiSelectH sel;
      v.GetSelect(sel);
      return sel.GetTypeName() + "(" + Render(sel.GetValue()) + ")";
    }
  }
  return "?";
}
