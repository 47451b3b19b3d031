// DictionaryBuilder: turns a parsed schema into the dictionary's flat tables (sorted entities, Part 21 order).
#include "DictionaryBuilder.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace {

// Build resolves the names in a parsed schema and flattens inheritance, so that entities refer to
// each other and to shared attribute records by index. It rejects supertype cycles, numbers the
// entities, collects redeclarations by slot, gathers enumerations and then assembles the entities.
// One Resolver serves these passes: it looks names up, caches slot orders and keeps the first
// error, which Build copies out when a lookup fails. A slot names an attribute by its first
// declarer, so a redeclaration changes what a slot holds without adding a slot.
std::string At(const ExpressEntity& entity) { return "line " + std::to_string(entity.line) + ": entity " + entity.name; }

// An inherited or own explicit attribute, named by the entity that first declares it.
struct Slot {
  // Owner and name form the key together, so equal attribute names from two supertypes stay
  // separate slots.
  std::string owner;
  std::string name;
  bool operator<(const Slot& other) const { return std::tie(owner, name) < std::tie(other.owner, other.name); }
  bool operator==(const Slot& other) const { return owner == other.owner && name == other.name; }
};

// Holds the schema by reference and hands out pointers into it, so the schema must outlive the
// resolver and stay unchanged while orders are cached.
class Resolver {
 public:
  explicit Resolver(const ExpressSchema& schema) : _schema(schema) {}

  bool Fail(const std::string& message) {
    if (_error.empty()) _error = message;
    return false;
  }
  const std::string& Error() const { return _error; }

  const ExpressEntity* FindEntity(const std::string& name) const {
    auto it = _schema.entities.find(name);
    return it == _schema.entities.end() ? nullptr : &it->second;
  }

  // Slots of an entity in Part 21 order: supertypes depth-first in SUBTYPE OF order, each once, then its own.
  bool Order(const ExpressEntity& entity, std::vector<Slot>& out) {
    auto cached = _orders.find(entity.name);
    if (cached != _orders.end()) {
      out = cached->second;
      return true;
    }
    out.clear();
    // The set spans the whole walk, so a shared supertype counts at its first visit only. With D a
    // subtype of (B, C) and both subtypes of A, the slots come out as A, B, C, D.
    std::set<std::string> seen{entity.name};
    std::function<bool(const ExpressEntity&)> collect = [&](const ExpressEntity& current) {
      for (const std::string& supertypeName : current.supertypes) {
        const ExpressEntity* supertype = FindEntity(supertypeName);
        if (!supertype) return Fail(At(current) + ": unknown supertype " + supertypeName);
        if (!seen.insert(supertypeName).second) continue;
        if (!collect(*supertype)) return false;
      }
      for (const ExpressAttribute& attribute : current.explicitAttributes) {
        // A redeclared attribute already has a slot from its first declarer; a second one would
        // shift every later position.
        if (attribute.redeclaredFrom.empty()) out.push_back({current.name, attribute.name});
      }
      return true;
    };
    if (!collect(entity)) return false;
    _orders.emplace(entity.name, out);
    return true;
  }

  // The slot a `SELF\entity.attribute` redeclaration refers to.
  bool FindSlot(const ExpressEntity& user, const ExpressAttribute& redeclaration, Slot& out) {
    const ExpressEntity* from = FindEntity(redeclaration.redeclaredFrom);
    if (!from) return Fail(At(user) + ": redeclaration through unknown entity " + redeclaration.redeclaredFrom);
    std::vector<Slot> slots;
    if (!Order(*from, slots)) return false;
    // The search covers the inherited slots too, so the result carries the first declarer: if A
    // declares X and B is a subtype of A, SELF\B.X gives the slot (A, X).
    for (const Slot& slot : slots) {
      if (slot.name == redeclaration.name) {
        out = slot;
        return true;
      }
    }
    return Fail(At(user) + ": " + redeclaration.redeclaredFrom + " has no explicit attribute " + redeclaration.name);
  }

  // Every supertype of an entity, transitively, self excluded.
  std::set<std::string> Ancestors(const ExpressEntity& entity) {
    std::set<std::string> result;
    std::vector<const ExpressEntity*> stack{&entity};
    while (!stack.empty()) {
      const ExpressEntity* current = stack.back();
      stack.pop_back();
      for (const std::string& name : current->supertypes) {
        const ExpressEntity* supertype = FindEntity(name);
        // The insert test puts each name on the stack once, so the walk ends even on a cycle. The
        // starting entity's own name then lands in the result, which is what Build tests for.
        // Unknown names are left for later steps to report.
        if (supertype && result.insert(name).second) stack.push_back(supertype);
      }
    }
    return result;
  }

  // Kind and type name of an attribute type, following defined types to what they stand for.
  void Classify(const ExpressTypeExpr& expr, std::string& type, std::string& typeName, int depth = 0) {
    using Kind = ExpressTypeExpr::Kind;
    // typeName is filled once and then kept, so the outermost name survives the recursion: with
    // TYPE LENGTH = REAL, an attribute of type LENGTH gives Real and LENGTH. Callers pass typeName
    // in empty.
    switch (expr.kind) {
      case Kind::Integer: type = "Integer"; return;
      case Kind::Real: type = "Real"; return;
      case Kind::Number: type = "Number"; return;
      case Kind::String: type = "String"; return;
      case Kind::Boolean: type = "Boolean"; return;
      case Kind::Logical: type = "Logical"; return;
      case Kind::Binary: type = "Binary"; return;
      case Kind::Generic: type = "Other"; return;
      case Kind::Select: type = "Select"; return;
      case Kind::Enumeration: type = "Enumeration"; return;
      case Kind::Aggregate: {
        type = "Aggregate";
        const ExpressTypeExpr* element = expr.element.get();
        while (element && element->kind == Kind::Aggregate) element = element->element.get();
        if (element && element->kind == Kind::Named && typeName.empty()) typeName = element->name;
        return;
      }
      case Kind::Named: {
        if (typeName.empty()) typeName = expr.name;
        if (_schema.entities.count(expr.name)) {
          type = "Entity";
          return;
        }
        auto it = _schema.types.find(expr.name);
        // The depth limit ends defined types that refer to each other in a circle. These and
        // unknown names become Other rather than an error, with typeName still set.
        if (it == _schema.types.end() || depth > 32) {
          type = "Other";
          return;
        }
        // An aggregate defined type keeps its own name rather than its element's.
        Classify(*it->second, type, typeName, depth + 1);
        return;
      }
    }
    type = "Other";
  }

 private:
  const ExpressSchema& _schema;
  std::map<std::string, std::vector<Slot>> _orders;
  std::string _error;
};

}  // namespace

// All five fields take part, because records that compare equal are merged into one; leaving a
// field out would merge attributes that differ in it.
bool BuiltAttribute::operator<(const BuiltAttribute& other) const {
  return std::tie(name, type, typeName, optional, derived) <
         std::tie(other.name, other.type, other.typeName, other.optional, other.derived);
}

bool DictionaryBuilder::Build(const ExpressSchema& schema, BuiltDictionary& out, std::string& error) {
  Resolver resolver(schema);
  out = BuiltDictionary{};
  out.schemaName = schema.name;

  // A cycle in the supertype graph would make the Part 21 order meaningless.
  for (const auto& [name, entity] : schema.entities) {
    if (resolver.Ancestors(entity).count(name)) {
      error = At(entity) + " is its own supertype";
      return false;
    }
  }

  std::map<std::string, std::uint32_t> indexOf;
  for (const auto& [name, entity] : schema.entities) {   // std::map: already sorted by name
    // The size is read before the insertion, so entities get 0, 1, 2 and so on. The final loop
    // walks the same map, which makes each number the entity's position in out.entities.
    indexOf.emplace(name, static_cast<std::uint32_t>(indexOf.size()));
  }

  // Explicit and derived redeclarations, by the entity that makes them.
  struct Redeclarations {
    std::map<Slot, const ExpressAttribute*> retyped;
    std::set<Slot> derived;
  };
  std::map<std::string, Redeclarations> redeclarations;
  for (const auto& [name, entity] : schema.entities) {
    Redeclarations& own = redeclarations[name];
    for (const ExpressAttribute& attribute : entity.explicitAttributes) {
      if (attribute.redeclaredFrom.empty()) continue;
      Slot slot;
      if (!resolver.FindSlot(entity, attribute, slot)) {
        error = resolver.Error();
        return false;
      }
      own.retyped.emplace(slot, &attribute);
    }
    for (const ExpressAttribute& attribute : entity.derivedRedeclarations) {
      Slot slot;
      if (!resolver.FindSlot(entity, attribute, slot)) {
        error = resolver.Error();
        return false;
      }
      own.derived.insert(slot);
    }
  }

  // Enumeration types, following defined types down to the enumeration they stand for.
  for (const auto& [name, expr] : schema.types) {
    const ExpressTypeExpr* current = expr.get();
    // The step limit breaks circular definitions. A name that is an entity or unknown ends the
    // walk with null, and the type is then not listed.
    for (int depth = 0; current && current->kind == ExpressTypeExpr::Kind::Named && depth < 32; ++depth) {
      auto it = schema.types.find(current->name);
      current = it == schema.types.end() ? nullptr : it->second.get();
    }
    if (current && current->kind == ExpressTypeExpr::Kind::Enumeration) {
      out.enumerations.push_back({name, current->items});
    }
  }

  std::map<BuiltAttribute, std::uint32_t> recordIndex;
  for (const auto& [name, entity] : schema.entities) {
    BuiltEntity built;
    built.name = name;
    built.isAbstract = entity.isAbstract;
    for (const std::string& supertype : entity.supertypes) {
      // This test must precede the lookup, since operator[] would add an unknown name with index 0
      // and point at the first entity.
      if (!indexOf.count(supertype)) {
        error = At(entity) + ": unknown supertype " + supertype;
        return false;
      }
      built.supertypes.push_back(indexOf[supertype]);
    }
    const std::set<std::string> ancestors = resolver.Ancestors(entity);
    for (const std::string& ancestor : ancestors) built.ancestors.push_back(indexOf[ancestor]);
    std::sort(built.ancestors.begin(), built.ancestors.end());

    std::vector<Slot> slots;
    if (!resolver.Order(entity, slots)) {
      error = resolver.Error();
      return false;
    }
    // The nearest retyping wins: the entity's own, else the first met walking supertypes in order.
    std::vector<std::string> nearestFirst{name};
    {
      std::set<std::string> seen{name};
      // The list is its own work queue and grows during the walk, so the loop goes by index;
      // push_back may invalidate iterators. This order is breadth-first, unlike that of the slots.
      // FindEntity cannot give null here, as Order has already resolved the whole supertype graph
      // of this entity.
      for (size_t i = 0; i < nearestFirst.size(); ++i) {
        const ExpressEntity* current = resolver.FindEntity(nearestFirst[i]);
        for (const std::string& supertype : current->supertypes) {
          if (seen.insert(supertype).second) nearestFirst.push_back(supertype);
        }
      }
    }
    built.ownAttributeBegin = 0;
    for (const Slot& slot : slots) {
      // Inherited slots come first, so their count is where the own ones start: three inherited
      // and two own slots give 3.
      if (slot.owner != name) ++built.ownAttributeBegin;
      const ExpressEntity* owner = resolver.FindEntity(slot.owner);
      const ExpressAttribute* declaration = nullptr;
      for (const ExpressAttribute& attribute : owner->explicitAttributes) {
        if (attribute.redeclaredFrom.empty() && attribute.name == slot.name) declaration = &attribute;
      }
      const ExpressAttribute* effective = declaration;
      bool derived = false;
      bool retyped = false;
      for (const std::string& user : nearestFirst) {
        const Redeclarations& their = redeclarations[user];
        // One derived redeclaration at any distance is enough, whereas only the nearest retyping
        // counts.
        if (their.derived.count(slot)) derived = true;
        auto it = their.retyped.find(slot);
        if (!retyped && it != their.retyped.end()) {
          effective = it->second;
          retyped = true;
        }
      }
      BuiltAttribute record;
      record.name = slot.name;
      // The flag follows the retyping if there is one, so redeclaring an OPTIONAL attribute
      // without that word makes it non-optional here.
      record.optional = effective->optional;
      record.derived = derived;
      resolver.Classify(*effective->type, record.type, record.typeName);
      // The index offered is the position a new record would take. If an equal record exists,
      // emplace leaves the map alone and returns that entry, so its index is reused.
      auto [it, inserted] = recordIndex.emplace(record, static_cast<std::uint32_t>(out.attributes.size()));
      if (inserted) out.attributes.push_back(record);
      built.attributes.push_back(it->second);
    }
    out.entities.push_back(std::move(built));
  }
  return true;
}
