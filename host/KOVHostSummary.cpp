// The short text summary of a host record.
#include "KOVHostSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "KOVHostJsonWriter.h"

namespace {

// Turns one host record into a plain-text report, built up in a single string stream. ToText
// writes the sections in a fixed order and fetches totals from the record's own counting methods,
// while the helpers above it format single values or write whole blocks. The formatting helpers
// hand back an empty string for data that is absent and Join drops empty parts, so a missing
// answer leaves no stray separator. The tree, the shape details and the PDM block are capped in
// lines, and a note says when something was cut. The record is only read, so the order of the
// sections matters to the reader of the text and not to the data.
std::string Num(double v) {
  char buf[64];
  // %g keeps six significant digits and drops trailing zeros: a value of 2.50 prints as 2.5 and
  // 1234567 as 1.23457e+06. The figures are for reading, not for computing with.
  std::snprintf(buf, sizeof buf, "%g", KOVHostJsonWriter::Rounded(v));
  return buf;
}

// The host receives every length in mm: the library scales the file's lengths by their context's factor.
std::string Mm(double v) { return Num(v) + " mm"; }
std::string Mm2(double v) { return Num(v) + " mm\u00b2"; }
std::string Mm3(double v) { return Num(v) + " mm\u00b3"; }
// Reads three consecutive doubles without a check, so p must point at three or more. Callers with
// a six-value box pass box for the first corner and box + 3 for the second.
std::string Point(const double* p) { return "(" + Num(p[0]) + ", " + Num(p[1]) + ", " + Num(p[2]) + ")"; }

// Empty parts are skipped together with their separator: "a", "" and "b" joined by ", " give "a,
// b". If all are empty the result is empty too, which callers test to leave out a whole line.
std::string Join(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// "1 solid", "2 solids", "0 solids".
std::string N(size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// The values a validation-property record holds.
std::string GvpText(const KOVDXGvp& g) {
  std::string text;
  // Both arguments are evaluated before the call, so the getters below run even where the matching
  // Has method says no; has only decides whether the text is kept.
  auto add = [&](bool has, const std::string& part) {
    if (has) text += (text.empty() ? "" : ", ") + part;
  };
  // One buffer serves all three centroids. That works because each centroid is turned into text
  // before the next getter overwrites c.
  double c[3], box[6];
  add(g.HasVolume(), "volume " + Mm3(g.GetVolume()));
  add(g.HasArea(), "area " + Mm2(g.GetArea()));
  add(g.HasShellArea(), "shell area " + Mm2(g.GetShellArea()));
  add(g.HasLength(), "length " + Mm(g.GetLength()));
  // The comma operator keeps the getter and the add under the same condition, in that order: c
  // must be filled before Point reads it.
  if (g.HasCentroid()) g.GetCentroid(c), add(true, "centroid " + Point(c) + " mm");
  if (g.HasShellCentroid()) g.GetShellCentroid(c), add(true, "shell centroid " + Point(c) + " mm");
  if (g.HasWireCentroid()) g.GetWireCentroid(c), add(true, "wire centroid " + Point(c) + " mm");
  if (g.GetBoundingBox(box)) add(true, "box " + Point(box) + " to " + Point(box + 3) + " mm");
  return text.empty() ? "none" : text;
}

// The figures of a comparison that compare something both sides hold, with their units: a quantity one side
// lacks was never compared, so its zero says nothing.
std::string DifferenceText(const KOVReport::PropertyCheck& check) {
  // Looking up a missing name with f[...] would insert it with the value 0, so has() is asked
  // before a figure is printed as a difference.
  std::map<std::string, double> f;
  for (const auto& [name, value] : KOVHostRecord::CheckFigures(check)) f[name] = value;
  auto has = [&](const char* name) { return f.count(name) > 0; };
  std::vector<std::string> parts;
  if (check.kind == "tessellated") {
    // Tessellated checks compare counts, not measures, and return early. With facets 120 and
    // file_facets 118 the text is "facets 120 (file 118)"; without the file's count the bracket is
    // left out.
    for (const char* what : {"facets", "segments"})
      if (has(what))
        parts.push_back(std::string(what) + " " + Num(f[what]) +
                        (has((std::string("file_") + what).c_str())
                             ? " (file " + Num(f[std::string("file_") + what]) + ")"
                             : std::string()));
    return Join(parts, ", ");
  }
  const KOVDXGvp &a = check.computed, &b = check.file;
  // Takes one of the Has methods as a member pointer and asks it of both records. The hasComputed
  // and hasFile flags come first, so a record that was not filled is not consulted.
  auto both = [&](bool (KOVDXGvp::*h)() const) { return check.hasComputed && check.hasFile && (a.*h)() && (b.*h)(); };
  auto percent = [&](const char* name) { return has(name) ? " (" + Num(f[name]) + " %)" : std::string(); };
  if (has("centroid_distance") && both(&KOVDXGvp::HasCentroid))
    parts.push_back("centroid " + Mm(f["centroid_distance"]));
  if (has("shell_centroid_distance") && both(&KOVDXGvp::HasShellCentroid))
    parts.push_back("shell centroid " + Mm(f["shell_centroid_distance"]));
  if (has("wire_centroid_distance") && both(&KOVDXGvp::HasWireCentroid))
    parts.push_back("wire centroid " + Mm(f["wire_centroid_distance"]));
  if (has("area") && both(&KOVDXGvp::HasArea)) parts.push_back("area " + Mm2(f["area"]) + percent("area_percent"));
  if (has("shell_area") && both(&KOVDXGvp::HasShellArea)) parts.push_back("shell area " + Mm2(f["shell_area"]));
  if (has("volume") && both(&KOVDXGvp::HasVolume))
    parts.push_back("volume " + Mm3(f["volume"]) + percent("volume_percent"));
  if (has("length") && both(&KOVDXGvp::HasLength))
    parts.push_back("length " + Mm(f["length"]) + percent("length_percent"));
  // The box and the child counts depend on the figure's presence alone; unlike the quantities
  // above they are not checked against both records.
  if (has("box_distance")) parts.push_back("box " + Mm(f["box_distance"]) + percent("box_percent"));
  if (has("counted")) parts.push_back("children counted " + Num(f["counted"]) + ", declared " + Num(f["declared"]));
  return Join(parts, ", ");
}

// What a comparison is of, for the validation headline.
std::string CheckNoun(const std::string& kind, size_t n) {
  static const std::map<std::string, std::pair<const char*, const char*>> nouns = {
      {"part", {"part", "parts"}},
      {"product", {"product", "products"}},
      {"occurrence", {"occurrence", "occurrences"}},
      {"children", {"child count", "child counts"}},
      {"tessellated", {"tessellated part", "tessellated parts"}},
      {"solid", {"solid", "solids"}}};
  const auto it = nouns.find(kind);
  // An unknown kind is shown under its own name: "1 weld", "2 weld checks". The temporary string
  // behind c_str() lives until the full expression ends, and N has copied it by then.
  if (it == nouns.end()) return N(n, kind.c_str(), (kind + " checks").c_str());
  return N(n, it->second.first, it->second.second);
}

// The file's length unit by the factor that brought it to mm.
std::string UnitName(double factor) {
  static const std::pair<double, const char*> units[] = {{25.4, "inches"},
                                                         {304.8, "feet"},
                                                         {1000, "metres"},
                                                         {10, "centimetres"},
                                                         {1e6, "kilometres"},
                                                         {1e-3, "micrometres"},
                                                         {0.0254, "thousandths of an inch"}};
  // The tolerance is relative because the factors run from 1e-3 to 1e6: for inches it allows about
  // 2.5e-8, for micrometres 1e-12. A factor of 1 is not in the table and would come out as "units
  // of 1 mm", so ToText filters it out first.
  for (const auto& [f, name] : units)
    if (std::fabs(factor - f) <= 1e-9 * f) return name;
  return "units of " + Num(factor) + " mm";
}

// The length factors of the elements received: one entry per distinct factor.
void LengthFactors(const KOVHostRecord::Document& d, std::set<double>& factors) {
  for (const auto& rep : d.representations) {
    // A representation may carry factors in released as well as on its elements, so both sources
    // go into the set. The set merges equal values only, without a tolerance.
    if (rep.released) factors.insert(rep.released->lengthFactors.begin(), rep.released->lengthFactors.end());
    for (const auto& e : rep.elements) factors.insert(e.lengthFactor);
  }
}

// Volume, area and centroid are printed unconditionally; the box is the one value with a flag, and
// its six numbers are read only when hasBox is set.
std::string Measures(const KOVHostModeller::Properties& p) {
  std::string text =
      "volume " + Mm3(p.volume) + ", area " + Mm2(p.area) + ", centroid " + Point(p.centroid.data()) + " mm";
  if (p.hasBox) text += ", box " + Point(p.box.data()) + " to " + Point(p.box.data() + 3) + " mm";
  return text;
}

// One part's solids and what could not be built, a few lines each: the JSON record has all of them.
void Shapes(const std::string& owner, const KOVHostModeller::Part& part, std::ostringstream& out) {
  // The cap covers the detail lines of the part, with its solids and its own failures sharing it.
  // The headline with the owner does not count.
  constexpr size_t kMaxLines = 10;
  if (!part.solids.empty()) {
    out << "  " << owner << ": " << N(part.solids.size(), "solid", "solids") << ", " << Measures(part.properties);
    if (part.FailedFaces()) out << ", " << N(part.FailedFaces(), "face", "faces") << " not built";
    out << "\n";
  }
  size_t lines = 0, skipped = 0;
  auto line = [&](const std::string& text) {
    // lines also counts what is not printed, so the first ten calls write and later ones add to
    // skipped. Thirteen details give ten lines and "... and 3 more lines".
    if (lines++ < kMaxLines)
      out << "    " << text << "\n";
    else
      ++skipped;
  };
  for (const KOVHostModeller::Solid& s : part.solids) {
    const std::string solid = "solid #" + std::to_string(s.id) + (s.name.empty() ? "" : " '" + s.name + "'");
    // With a single solid the headline has already given the part's measures, so they are listed
    // per solid only from two solids on.
    if (part.solids.size() > 1) line(solid + ": " + Measures(s.properties));
    for (const auto& f : s.failures)
      line(solid + ": " + f.kind + " #" + std::to_string(f.id) + " not built: " + f.reason);
    for (int shell : s.openShells) line(solid + ": shell #" + std::to_string(shell) + " does not close");
  }
  for (const auto& f : part.failures) line(f.kind + " #" + std::to_string(f.id) + " not built: " + f.reason);
  if (skipped) out << "    ... and " << skipped << " more lines in the JSON record\n";
}

// Prints the product structure depth first as an ASCII tree. The line budget is shared by all Root
// calls on one printer, and once it is spent each level stops in turn. It holds references to the
// record and the stream, so both must outlive it.
class TreePrinter {
 public:
  TreePrinter(const KOVHostRecord& r, std::ostringstream& out, size_t maxLines) : _r(r), _out(out), _max(maxLines) {}

  void Root(const std::string& key) {
    // A root key without a product still gets a line, showing the key itself; Children then finds
    // nothing and returns at once.
    const KOVHostRecord::Product* p = _r.Find(key);
    if (!Line(p ? Label(*p) : key)) return;
    Children(key, "");
  }
  bool Truncated() const { return _truncated; }

 private:
  static std::string Label(const KOVHostRecord::Product& p) {
    std::string s = p.name.empty() ? p.key : p.name;
    if (p.document) s += "  [part]";
    return s;
  }

  bool Line(const std::string& text) {
    // The flag is set when a line is refused, not when the budget is reached: a tree of exactly
    // _max lines counts as complete.
    if (_lines >= _max) {
      _truncated = true;
      return false;
    }
    ++_lines;
    _out << "  " << text << "\n";
    return true;
  }

  // Prints what hangs below key; indent is the prefix inherited from the levels above. The key
  // stays in _path only while its subtree is being printed, so a product used on two separate
  // branches is printed in full on both, while one that contains itself stops at the second visit.
  void Children(const std::string& key, const std::string& indent) {
    const KOVHostRecord::Product* p = _r.Find(key);
    if (!p || !_path.insert(key).second) return;  // the walk already refused cycles; this keeps printing finite
    for (size_t i = 0; i < p->instances.size(); ++i) {
      const auto& inst = p->instances[i];
      // The last instance needs to be known beforehand, as it gets the closing corner "`- " and
      // its subtree is indented with blanks instead of a "|" that would lead nowhere.
      bool last = i + 1 == p->instances.size();
      const KOVHostRecord::Product* child = _r.Find(inst.product);
      std::string text = indent + (last ? "`- " : "+- ") + (inst.name.empty() ? "(unnamed)" : inst.name) + " -> " +
                         (child ? Label(*child) : std::string("(no product)"));
      if (inst.translation)
        text += "  at (" + Num((*inst.translation)[0]) + ", " + Num((*inst.translation)[1]) + ", " +
                Num((*inst.translation)[2]) + ")";
      // Leaves the loop with break and not return, so that the erase at the end still removes the
      // key from _path.
      if (!Line(text)) break;
      if (child) Children(inst.product, indent + (last ? "   " : "|  "));
      if (_truncated) break;
    }
    // A referenced file's own structure hangs under the product that references it.
    if (p->document)
      for (const std::string& root : p->document->roots) {
        const KOVHostRecord::Product* r = _r.Find(root);
        // The "=> " line is printed even if the root is already on the current path; the call to
        // Children below then returns without going deeper.
        if (!Line(indent + "=> " + (r ? Label(*r) : root) + "  (" + p->document->path + ")")) break;
        if (r) Children(root, indent + "   ");
        if (_truncated) break;
      }
    _path.erase(key);
  }

  const KOVHostRecord& _r;
  std::ostringstream& _out;
  size_t _max;
  // Not reset between roots: this is what makes the budget cover the whole forest.
  size_t _lines = 0;
  bool _truncated = false;
  // Keys of the products from the current root down to the one being printed, not of all products
  // seen so far.
  std::set<std::string> _path;
};

// "designer Doe (ACME)" per owner, then "project Apollo": the lists come as (Role, Person, Organization)
// triples, the project last.
std::string Owners(const std::vector<KOVHostRecord::Property>& owner) {
  std::vector<std::string> people;
  std::string project;
  // The loop runs by index because a Role entry also consumes the Person and Organization that
  // follow it. Role "designer", Person "Doe", Organization "ACME", Project "Apollo" give "owner
  // designer Doe (ACME); project Apollo".
  for (size_t i = 0; i < owner.size(); ++i) {
    const auto& p = owner[i];
    if (p.name == "Project") {
      project = "project " + p.value;
    } else if (p.name == "Role") {
      std::string who = p.value;
      if (i + 1 < owner.size() && owner[i + 1].name == "Person") who += (who.empty() ? "" : " ") + owner[++i].value;
      // An empty organization is not consumed here. The next pass meets it as an entry that is
      // neither Project nor Role and steps over it. The bounds test must come before owner[i + 1]
      // is read.
      if (i + 1 < owner.size() && owner[i + 1].name == "Organization" && !owner[i + 1].value.empty())
        who += " (" + owner[++i].value + ")";
      people.push_back(who);
    }
  }
  return Join({people.empty() ? std::string() : "owner " + Join(people, ", "), project}, "; ");
}

// Differs from N in that zero gives an empty string, which Join then drops, so "0 PDM attributes"
// is never listed.
std::string Count(size_t n, const char* one, const char* many) {
  return n ? std::to_string(n) + " " + (n == 1 ? one : many) : std::string();
}

std::string LifeCycle(const std::optional<KOVHostRecord::LifeCycle>& l) {
  if (!l) return {};
  std::vector<std::string> numbers;
  for (const auto& id : l->productIdentifiers) numbers.push_back(id.value);
  std::string version;
  if (l->versionId) version = "version " + *l->versionId;
  // The rank is bracketed only behind a version id: id "B" with rank 2 gives "version B (rank 2)",
  // rank 2 alone gives "rank 2". Both tests see version as it was before the append.
  if (l->versionRank) version += (version.empty() ? "rank " : " (rank ") + std::to_string(*l->versionRank) + (version.empty() ? "" : ")");
  return Join({numbers.empty() ? std::string() : "number " + Join(numbers, ", "), version,
               l->creationDate ? "created " + *l->creationDate : std::string(),
               l->modificationDate ? "modified " + *l->modificationDate : std::string(),
               l->approvalStatus ? "approval " + *l->approvalStatus : std::string()},
              "; ");
}

// Kind 3 is a condition over other effectivities and is formatted recursively, so nesting shows as
// nested brackets. Operator 2 over a serial range 1 to 5 and the variants A and B gives
// "AND(serial 1..5, variant A,B)". A missing start or end is left blank, as in "serial 10..".
std::string Effectivity(const KOVHostRecord::Effectivity& e) {
  // Indexed directly by the operator number; the two blanks fill positions 0 and 1. The range test
  // below keeps other numbers, and a missing operator taken as 0, away from the table and prints
  // "condition".
  static const char* const operators[] = {"", "", "AND", "OR", "NOT", "EQUALS"};
  switch (e.kind) {
    case 1: return "serial " + e.start.value_or("") + ".." + e.end.value_or("");
    case 2: return "dates " + e.start.value_or("") + ".." + e.end.value_or("");
    case 4: return "variant " + Join(e.variants, ",");
    case 3: {
      std::vector<std::string> parameters;
      for (const auto& p : e.parameters) parameters.push_back(Effectivity(p));
      const int op = e.conditionOperator.value_or(0);
      return std::string(op >= 2 && op <= 5 ? operators[op] : "condition") + "(" + Join(parameters, ", ") + ")";
    }
    default: return "effectivity";
  }
}

// The file's own document and every product's, in the record's order.
std::vector<const KOVHostRecord::Document*> Documents(const KOVHostRecord& r) {
  // The pointers refer into the record and do not own anything, so they are valid only while the
  // record lives unchanged. The first one is the record's own document and cannot be null.
  std::vector<const KOVHostRecord::Document*> documents = {&r.document};
  for (const auto& [key, p] : r.products)
    if (p.document) documents.push_back(p.document.get());
  return documents;
}

// The configuration models and advanced filters of the documents, on one line.
void ConfigurationLine(const KOVHostRecord& r, std::ostringstream& out) {
  const std::vector<const KOVHostRecord::Document*> documents = Documents(r);
  std::vector<std::string> parts;
  bool any = false;
  for (const KOVHostRecord::Document* d : documents) {
    if (d->configuration) {
      any = true;
      const KOVHostRecord::Configuration& c = *d->configuration;
      // Without a successful model answer the attributes and versions are not looked at, yet the
      // line still says that a configuration was there.
      if (c.modelResult != S_OK) {
        parts.push_back("no model");
      } else {
        // Both counts run over all versions of the model, so a class that appears in two versions
        // counts twice.
        size_t classes = 0, variants = 0;
        for (const auto& v : c.versions) {
          classes += v.classes.size();
          for (const auto& k : v.classes) variants += k.variants.size();
        }
        std::string model = "model " + c.attributes.id.value_or("?");
        if (c.attributes.name && !c.attributes.name->empty()) model += " (" + *c.attributes.name + ")";
        parts.push_back(model + ", " + N(c.versions.size(), "version", "versions") + ", " +
                        N(classes, "variant class", "variant classes") + ", " + N(variants, "variant", "variants"));
      }
    }
    if (d->filters) {
      any = true;
      std::vector<std::string> filters;
      for (const auto& f : *d->filters) {
        std::vector<std::string> criteria;
        for (const auto& e : f.criteria) criteria.push_back(Effectivity(e));
        filters.push_back(f.id + (criteria.empty() ? "" : " (" + Join(criteria, ", ") + ")"));
      }
      // A filter list that is present but empty still gives "0 filters", which tells it apart from
      // a document without a list, which adds nothing.
      parts.push_back(N(d->filters->size(), "filter", "filters") + (filters.empty() ? "" : ": " + Join(filters, ", ")));
    }
  }
  if (any) out << "Configurations: " << Join(parts, "; ") << "\n";
}

// A product's name (its key without the UID) and the version, as the summary names products.
std::string ProductLabel(const std::string& key, const std::string& version) {
  // Cuts at the last '#', so one inside the name survives: "Bolt#2#77" becomes "Bolt#2". A key
  // without '#' is used whole.
  const size_t hash = key.rfind('#');
  const std::string name = hash == std::string::npos ? key : key.substr(0, hash);
  return version.empty() ? name : name + " " + version;
}

// The alternates of each base product, with what a substitution replaces, on one line.
void AlternatesLine(const KOVHostRecord& r, std::ostringstream& out) {
  const std::vector<const KOVHostRecord::Document*> documents = Documents(r);
  std::vector<std::string> parts;
  bool any = false;
  for (const KOVHostRecord::Document* d : documents) {
    if (!d->alternates) continue;
    // Set by the presence of a list, not by its length, so an empty list still produces a line
    // with its counts.
    any = true;
    for (const auto& set : *d->alternates) {
      std::vector<std::string> alternates;
      // An alternate with an occurrence replaces one particular instance, and the text names the
      // occurrence and its assembly. Without one it is just the product's label.
      for (const auto& a : set.alternates)
        alternates.push_back(
            ProductLabel(a.product, a.version) +
            (a.occurrence ? " at " + *a.occurrence + " in " + ProductLabel(a.assembly.value_or("?"), "") : ""));
      parts.push_back(ProductLabel(set.base, set.baseVersion) + " -> " + Join(alternates, ", "));
    }
  }
  if (!any) return;
  out << "Alternates: " << N(r.AlternateCount(), "alternate", "alternates") << ", "
      << N(r.SubstitutionCount(), "substitution", "substitutions");
  if (!parts.empty()) out << "; " << Join(parts, "; ");
  out << "\n";
}

// The PDM answers of each product, its instances and its document, a few lines each and at most maxLines in
// all: the JSON record has everything.
void PdmBlock(const KOVHostRecord& r, std::ostringstream& out, size_t maxLines) {
  // All lines are collected before anything is written, as the heading appears only if there are
  // some and the closing note needs the total.
  std::vector<std::string> lines;
  for (const auto& [key, p] : r.products) {
    std::vector<std::string> props = {
        Count(p.userProperties.size(), "user-defined property", "user-defined properties"),
        Count(p.plmAttributes.size(), "PDM attribute", "PDM attributes")};
    std::vector<std::string> names;
    for (const auto& e : p.extensions) names.push_back(e.name);
    if (!names.empty()) props.push_back("extensions " + Join(names, ", "));
    std::string validation;
    // A negative count is raised to 0 before the cast; -1 cast directly to size_t would print as
    // an enormous number.
    if (p.childCount) validation = N(static_cast<size_t>(std::max(*p.childCount, 0)), "child", "children");
    if (p.notionalSolidsCentroid) {
      const auto& c = *p.notionalSolidsCentroid;
      // Join is given the earlier text too, so the centroid follows the child count with a comma,
      // or stands alone when there was no count.
      validation = Join({validation, "centroid (" + Num(c[0]) + ", " + Num(c[1]) + ", " + Num(c[2]) + ")"}, ", ");
    }
    const std::string product = Join({LifeCycle(p.lifeCycle), p.plmType ? "type " + *p.plmType : std::string(),
                                      Owners(p.owner), Join(props, ", "),
                                      validation.empty() ? std::string() : "validation " + validation},
                                     "; ");
    std::vector<std::string> below;
    for (const auto& i : p.instances) {
      std::vector<std::string> effectivities;
      if (i.effectivities)
        for (const auto& e : *i.effectivities) effectivities.push_back(Effectivity(e));
      const std::string text =
          Join({Owners(i.owner), Count(i.userProperties.size(), "user-defined property", "user-defined properties"),
                Count(i.plmAttributes.size(), "PDM attribute", "PDM attributes"),
                effectivities.empty() ? std::string() : "effective " + Join(effectivities, ", ")},
               "; ");
      if (!text.empty()) below.push_back("    " + (i.name.empty() ? std::string("(unnamed)") : i.name) + ": " + text);
    }
    if (const KOVHostRecord::Document* d = p.document.get()) {
      // A part of the file itself repeats the file's header, printed above.
      std::vector<std::string> header;
      if (d->header != r.document.header)
        for (const auto& [k, v] : d->header)
          if (!v.empty()) header.push_back(k + " " + v);
      const std::string text =
          Join({Join(header, ", "), d->documentType ? (*d->documentType == 0 ? "geometry" : "not geometry") : "",
                LifeCycle(d->lifeCycle), Owners(d->owner), Count(d->userAttributes.size(), "user attribute", "user attributes")},
               "; ");
      if (!text.empty()) below.push_back("    document: " + text);
    }
    // A product without answers of its own is still named, with "-", when its instances or
    // document have some; otherwise the indented lines would seem to belong to the product before.
    if (product.empty() && below.empty()) continue;
    lines.push_back("  " + (p.name.empty() ? key : p.name) + ": " + (product.empty() ? "-" : product));
    lines.insert(lines.end(), below.begin(), below.end());
  }
  if (lines.empty()) return;
  out << "PDM:\n";
  // The cap counts plain lines, not products, so the output may stop between a product and its
  // instances.
  for (size_t i = 0; i < lines.size() && i < maxLines; ++i) out << lines[i] << "\n";
  if (lines.size() > maxLines) out << "  ... and " << lines.size() - maxLines << " more lines in the JSON record\n";
}

}  // namespace

// Values other than 0 and 1, negative ones included, read as information, so an unexpected
// severity does not show as an error.
const char* KOVHostSummary::SeverityText(int severity) {
  switch (severity) {
    case 0: return "error";
    case 1: return "warning";
    default: return "information";
  }
}

// maxTreeLines limits the product tree and, separately, the PDM block, so the two together may
// take twice that number of lines.
std::string KOVHostSummary::ToText(const KOVHostRecord& r, size_t maxTreeLines) {
  std::ostringstream out;
  // Both conditions must hold for "imported": the status must be 0 and the result a success code.
  // SUCCEEDED accepts any non-negative HRESULT, so S_FALSE passes as well as S_OK.
  out << r.input << ": " << (r.status == 0 && SUCCEEDED(r.taskResult) ? "imported" : "import failed") << " through "
      << (r.outputDocument.empty() ? std::string("no output document") : r.outputDocument) << " (result "
      << KOVHostJsonWriter::ResultName(r.taskResult) << ", status " << r.status << ")\n";

  std::vector<std::string> header;
  for (const auto& [k, v] : r.document.header)
    if (!v.empty()) header.push_back(k + " " + v);
  if (!header.empty()) out << "Header: " << Join(header, ", ") << "\n";

  out << "Products and instances:\n";
  if (r.roots.empty()) out << "  (no product structure)\n";
  // One printer for all roots, so that they share the line budget and Truncated() answers for the
  // whole tree.
  TreePrinter tree(r, out, maxTreeLines);
  for (const auto& root : r.roots) tree.Root(root);
  if (tree.Truncated()) out << "  ... (tree cut at " << maxTreeLines << " lines; the JSON record has everything)\n";

  size_t reps = 0;
  std::map<std::string, int> elementKinds;
  auto countReps = [&](const KOVHostRecord::Document& d) {
    for (const auto& rep : d.representations) {
      // Representations count only when present, while their element kinds are added up either
      // way.
      reps += rep.present ? 1 : 0;
      for (const auto& [kind, n] : KOVHostRecord::ElementKinds(rep)) elementKinds[kind] += n;
    }
  };
  countReps(r.document);
  for (const auto& [k, p] : r.products)
    if (p.document) countReps(*p.document);
  out << "Received: " << N(r.ProductCount(), "product", "products") << ", "
      << N(r.InstanceCount(), "instance", "instances") << ", "
      << N(r.DocumentCount(), "part document", "part documents") << ", " << N(reps, "representation", "representations")
      << ", " << N(r.options.size(), "conversion option", "conversion options") << "\n";
  // The unit line belongs to the elements and is printed only with them, since the factors are
  // taken from the elements' own data.
  if (!elementKinds.empty()) {
    out << "Elements:";
    for (const auto& [kind, n] : elementKinds) out << " " << n << " " << kind;
    out << "\n";
    std::set<double> factors;
    LengthFactors(r.document, factors);
    for (const auto& [k, p] : r.products)
      if (p.document) LengthFactors(*p.document, factors);
    std::vector<std::string> converted;
    // The set is sorted, so smaller units come first: factors 1, 25.4 and 1000 give "inches and
    // metres". An exact 1.0 means the lengths were already in mm.
    for (double f : factors)
      if (f != 1.0) converted.push_back(UnitName(f));
    out << "Units: lengths in mm, areas in mm\u00b2, volumes in mm\u00b3"
        << (converted.empty() ? std::string(", as in the file")
                              : "; the file's lengths in " + Join(converted, " and ") + " were converted to mm")
        << "\n";
  }
  for (const KOVHostRecord::ReportCount& c : r.reportCounts) {
    // 3: no conversion for the kind; 6: its construction stopped or it was dropped; 0: its trimming failed.
    // "AlternateProduct" counts the alternates' messages under their severity, not entities.
    if (c.name == "AlternateProduct" || (c.code != 3 && c.code != 6 && c.code != 0) || c.count <= 0) continue;
    out << "Not converted: " << c.count << " " << c.name
        << (c.code == 6   ? " (its conversion failed)"
            : c.code == 0 ? " (its trimming failed)"
                          : "")
        << "\n";
  }
  if (const KOVHostRecord::PresentationCounts p = r.CountPresentation(); p.colours + p.layers + p.groups + p.hidden > 0)
    out << "Presentation: " << N(p.colours, "colour", "colours") << ", " << N(p.layers, "layer", "layers") << ", "
        << N(p.groups, "group", "groups") << ", " << N(p.hidden, "hidden element", "hidden elements") << "\n";
  const KOVHostShapeWalk::TopologyCounts topology = r.TopologyCount();
  if (topology.solids || topology.shells || topology.faces || topology.edges || topology.vertices)
    out << "Topology: " << N(topology.solids, "solid", "solids") << ", " << N(topology.shells, "shell", "shells")
        << ", " << N(topology.faces, "face", "faces") << ", " << N(topology.edges, "edge", "edges") << ", "
        << N(topology.vertices, "vertex", "vertices") << "\n";
  if (const size_t attributes = r.AttributeCount()) out << "User-defined attributes: " << attributes << "\n";

  double volume = 0, area = 0;
  if (r.ShapeTotals(volume, area)) {
    // Totals over the parts, not their placements: said where a part may be placed several times.
    out << "Shapes: volume " << Mm3(volume) << ", area " << Mm2(area)
        << (r.InstanceCount() ? " (each part counted once)" : "") << "\n";
    if (r.document.shapes) Shapes(r.document.path.empty() ? r.input : r.document.path, *r.document.shapes, out);
    for (const auto& [key, p] : r.products)
      if (p.document && p.document->shapes) Shapes(key, *p.document->shapes, out);
  }
  if (const KOVHostBodyWalk::Counts bodies = r.BodyCount(); bodies.bodies)
    out << "Bodies: " << bodies.bodies << ", geometrical sets: " << bodies.sets << "\n";
  if (const KOVHostTessWalk::Counts tessellated = r.TessellatedCount(); tessellated.nodes)
    out << "Tessellated: " << N(tessellated.nodes, "node", "nodes") << ", "
        << N(tessellated.triangles, "triangle", "triangles") << "\n";
  if (const KOVHostPmiWalk::Counts pmi = r.PmiCount(); pmi.pmi + pmi.views + pmi.savedViews > 0) {
    out << "PMI: " << N(pmi.pmi, "record", "records");
    // Opens the bracket before the first type and becomes a comma after it. The bracket is closed
    // below only if there was a type, so the two must stay in step.
    const char* separator = " (";
    for (const auto& [type, n] : pmi.byType) {
      // rfind with position 0 tests for a prefix without searching the rest, and 9 is that
      // prefix's length. "VURN_PVN_Text" shows as "Text"; an empty type, or the bare prefix, shows
      // as "untyped".
      const std::string shown = type.rfind("VURN_PVN_", 0) == 0 ? type.substr(9) : type;
      out << separator << (shown.empty() ? "untyped" : shown) << " " << n;
      separator = ", ";
    }
    if (!pmi.byType.empty()) out << ")";
    size_t linked = 0, received = 0;
    r.PmiLinkResolution(linked, received);
    out << ", " << N(pmi.views, "view", "views") << ", " << N(pmi.savedViews, "saved view", "saved views") << ", "
        << N(linked, "linked element", "linked elements") << " (" << received << " received), "
        << N(pmi.semanticLinks, "semantic link", "semantic links") << "\n";
  }
  if (const KOVHostSemanticPMIWalk::Counts pmi = r.SemanticPMICount(); pmi.sets)
    out << "Semantic PMI: " << N(pmi.sets, "annotation set", "annotation sets") << ", "
        << N(pmi.dimensions, "dimension", "dimensions") << ", " << N(pmi.tolerances, "tolerance", "tolerances") << ", "
        << N(pmi.datums, "datum", "datums") << ", " << N(pmi.datumSystems, "datum system", "datum systems") << ", "
        << N(pmi.shapeAspects, "shape aspect", "shape aspects") << "\n";
  if (const KOVHostKinematicsWalk::Record& k = r.kinematics; !k.mechanisms.empty() || !k.animations.empty()) {
    out << "Kinematics: " << N(k.mechanisms.size(), "mechanism", "mechanisms") << ", "
        << N(k.JointCount(), "joint", "joints") << ", " << N(k.animations.size(), "animation", "animations");
    if (!k.checks.empty()) {
      // Only the agreeing checks are counted; the rest follow by subtraction, which cannot wrap
      // because agree is at most the number of checks.
      const size_t agree = std::count_if(k.checks.begin(), k.checks.end(), [](const auto& c) { return c.agree(); });
      out << "; validation properties: " << agree << " agree, " << k.checks.size() - agree << " disagree";
    }
    out << "\n";
    for (const auto& c : k.checks)
      if (!c.agree())
        out << "  " << c.owner << " property " << c.property << ": file " << c.file << ", counted " << c.counted
            << "\n";
  }

  // These three write nothing when the record has no such data, so they are called without a test.
  PdmBlock(r, out, maxTreeLines);
  ConfigurationLine(r, out);
  AlternatesLine(r, out);

  // The headline follows the comparisons listed below it; the task's status alone speaks when none was recorded.
  out << "Validation: ";
  const std::vector<KOVReport::PropertyCheck>& checks = r.validationChecks;
  if (checks.empty()) {
    switch (r.gvpStatus) {
      case 0: out << "the validation properties agree\n"; break;
      case 1: out << "the validation properties disagree\n"; break;
      default: out << "no validation-property check made\n"; break;
    }
  } else {
    // A vector with a linear search instead of a map, because a map would sort the kinds and lose
    // the order in which the checks were made.
    std::vector<std::pair<std::string, size_t>> kinds;  // in the order first made
    size_t disagree = 0;
    for (const KOVReport::PropertyCheck& check : checks) {
      disagree += check.agreement ? 0 : 1;
      auto it = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == check.kind; });
      if (it == kinds.end()) kinds.emplace_back(check.kind, 1);
      else ++it->second;
    }
    std::vector<std::string> checked;
    for (const auto& [kind, n] : kinds) checked.push_back(CheckNoun(kind, n));
    // A status of 1 makes the headline "disagree" even if every listed check agrees; the "n of m"
    // part is then left out, as it counts the listed checks only.
    out << "the validation properties " << (disagree || r.gvpStatus == 1 ? "disagree" : "agree") << " (checked "
        << Join(checked, ", ");
    if (disagree) out << "; " << disagree << " of " << checks.size() << (disagree == 1 ? " disagrees" : " disagree");
    out << ")\n";
  }
  // Runs over nothing when no check was recorded, so it needs no place in the branch above.
  for (const KOVReport::PropertyCheck& check : checks) {
    out << "  " << check.kind << (check.owner.empty() ? "" : " " + check.owner) << ": "
        << (check.agreement ? "agree" : "disagree") << "\n";
    if (check.hasFile) out << "    file:       " << GvpText(check.file) << "\n";
    if (check.hasComputed) out << "    computed:   " << GvpText(check.computed) << "\n";
    if (const std::string difference = DifferenceText(check); !difference.empty())
      out << "    difference: " << difference << "\n";
  }

  out << "Messages:";
  // "none" requires both lists to be empty; the host's own walk errors count as messages here and
  // are printed last.
  if (r.messages.empty() && r.walkErrors.empty()) out << " none";
  out << "\n";
  for (const auto& m : r.messages) {
    // The key stands in for a missing text. The line below adds it in brackets only when both
    // exist and differ, so the same words are not printed twice.
    out << "  " << SeverityText(m.severity) << ": " << (m.text.empty() ? m.key : m.text);
    if (!m.key.empty() && !m.text.empty() && m.text != m.key) out << " [" << m.key << "]";
    out << "\n";
  }
  for (const auto& e : r.walkErrors) out << "  host: " << e << "\n";
  return out.str();
}
