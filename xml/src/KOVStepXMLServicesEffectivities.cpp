// KOVStepXMLServices: serial, dated and conditional effectivities as the host's effectivity elements.
//
// Conditions nest through "Parameters", and their children may be references: a file can make a condition
// its own parameter, directly or further down, or share one condition many times over. The walk keeps the
// conditions on its current path, a depth bound and a bound on the conditions it builds, so such a file gives a
// finite tree (the repeated condition is left out) instead of a stack overflow or an exponential one.
#include <algorithm>
#include <vector>

#include "KOVEnvironment.h"
#include "KOVExchangeConditionEffectivityElement.h"
#include "KOVExchangeDateIntervalEffectivityElement.h"
#include "KOVExchangeSerialEffectivityElement.h"
#include "KOVExchangeVariabilityEffectivityElement.h"
#include "KOVStepXMLServices.h"

namespace {

constexpr int kIndication = 1;
// Bounds the recursion of Condition. The outermost condition is entered with a path of size 0 and
// the 256th with size 255; the 257th meets size 256 and is left out.
constexpr size_t kMaxConditionDepth = 256;
// Needed besides the cycle check, because sharing is no cycle: 20 conditions in a chain, each
// reaching the next by two routes, would unfold to 2^20 - 1 = 1,048,575 elements at a depth of
// only 20.
constexpr size_t kMaxConditions = 100000;

// One walk is passed by reference through the whole recursion. The path grows and shrinks with the
// nesting, while the count of conditions left only goes down.
struct Walk {
  std::vector<const KOVStepXMLNode*> path;  // the conditions being read, outermost first
  size_t left = kMaxConditions;
};

bool Named(const KOVStepXMLNode* node, const char* name) { return KOVStepXMLServices::Equals(node->GetName(), name); }

// Tells apart the kinds of effectivity, which share an element name and differ in their type.
bool Typed(const KOVStepXMLNode* node, const char* type) { return KOVStepXMLServices::Equals(node->GetType(), type); }

// Returns 0 for an unknown text, which Condition takes as "no operator"; an operator constant with
// the value 0 would therefore be treated as unknown.
int ConditionOperator(const KOVUnicodeString& type) {
  static const std::pair<const char*, int> operators[] = {{"AND", KOVIExchangeEffectivityElement::OperatorAnd},
                                                         {"OR", KOVIExchangeEffectivityElement::OperatorOr},
                                                         {"NOT", KOVIExchangeEffectivityElement::OperatorNot},
                                                         {"EQUALS", KOVIExchangeEffectivityElement::OperatorEquals}};
  for (const auto& [text, op] : operators)
    if (KOVStepXMLServices::Equals(type, text)) return op;
  return 0;
}

// The variant an option element of the file names, with the category it belongs to.
KOVIExchangeEffectivityElement_var Variability(const KOVStepXMLNode* option, const KOVUnicodeString& context) {
  KOVExchangeVariabilityEffectivityInfos infos;
  infos.mode = 1;
  infos.variantIds.Append(option->GetIdentifier());
  // Without a category the variant is still returned, with the category id left as it was
  // constructed.
  if (KOVStepXMLNode* category = option->GetFirstChild("SpecificationCategory"))
    infos.categoryId = category->GetIdentifier();
  auto* element = new KOVExchangeVariabilityEffectivityElement(kIndication, context);
  element->SetVariabilityEffectivityInfos(infos);
  KOVIExchangeEffectivityElement_var out;
  out.Attach(element);
  return out;
}

// A bound of a date interval: the text when it is a date; an other text is reported and left empty.
KOVUnicodeString DateBound(const KOVStepXMLNode* node, const char* attribute) {
  const KOVUnicodeString text = node->GetAttribute(attribute);
  // A missing bound returns here too, as null text and without a message, so an interval open at
  // one side is not reported as an error.
  if (text.IsNull() || KOVDXUnicodeString(text).ParseISO8601()) return text;
  KOVStepXMLServices::ReportDateNotISO(text, node->uid);
  return {};
}

// Builds the element of one condition and calls itself for nested ones. Each refusal returns null,
// which the calling level drops from its parameters, so the rest of the tree survives.
KOVIExchangeEffectivityElement_var Condition(KOVStepXMLNode* node, const KOVUnicodeString& context, Walk& walk) {
  if (!node) return {};
  KOVStepXMLNode* condition = Named(node, "Condition") ? node : node->GetFirstChild("Condition");
  std::vector<const KOVStepXMLNode*>& path = walk.path;
  // The path holds only the conditions whose parameters are being read. If A lists A, the inner
  // call finds A there and returns null; if two siblings share B, B has been removed after the
  // first and is read again for the second.
  if (!condition || walk.left == 0 || path.size() >= kMaxConditionDepth ||
      std::find(path.begin(), path.end(), condition) != path.end())
    return {};
  // Counted before the operator is looked up, so conditions with an unknown operator use up the
  // bound as well.
  --walk.left;
  const int op = ConditionOperator(condition->GetAttribute("ConditionType"));
  // Leaving before the parameters are read drops everything nested below an unknown operator.
  if (op == 0) return {};
  auto* element = new KOVExchangeConditionEffectivityElement(kIndication, context);
  KOVIExchangeEffectivityElement_var out;
  out.Attach(element);
  element->SetConditionOperator(op);

  KOVListValKOVIExchangeEffectivityElement_var parameters;
  if (KOVStepXMLNode* holder = condition->GetFirstChild("Parameters")) {
    // Pushed only around the loop over the parameters. The loop has no early return, so the pop
    // below always matches; a return added between them would leave the condition on the path and
    // make later uses of it look like cycles.
    path.push_back(condition);
    for (const KOVStepXMLNode::ChildLinks& links : holder->GetChildTable()) {
      for (KOVStepXMLNode* child : links.nodes) {
        if (!child) continue;
        // Starts empty for each child, so an element of another name or type adds nothing.
        KOVIExchangeEffectivityElement_var parameter;
        if (Named(child, "Condition"))
          parameter = Condition(child, context, walk);
        else if (Named(child, "Specification"))
          parameter = Variability(child, context);
        else if (Named(child, "Effectivity") && Typed(child, "SerialEffectivity"))
          parameter = KOVStepXMLServices::ReadSerialEffectivity(child, context);
        else if (Named(child, "Effectivity") && Typed(child, "DatedEffectivity"))
          parameter = KOVStepXMLServices::ReadDatedEffectivity(child, context);
        // A condition can end up with fewer parameters than the file lists: an "AND" of a serial
        // effectivity and a dated one without bounds keeps only the serial one.
        if (parameter) parameters.Append(parameter);
      }
    }
    path.pop_back();
  }
  // With no usable parameter the element is still returned, carrying its operator alone.
  if (!parameters.IsEmpty()) element->SetConditionParameters(parameters);
  return out;
}

}  // namespace

HRESULT KOVStepXMLServices::ReadEffectivities(KOVStepXMLNode* node,
                                              KOVListValKOVIExchangeEffectivityElement_var& elements) {
  // Tested before the node, so a null node gives S_OK only when configurations are enabled. The
  // list is appended to and not cleared in either case.
  if (!KOVDXEnvironmentVariable::HasBeenSet("STEPPDM_Configuration")) return E_NOTIMPL;
  if (!node) return S_OK;
  std::vector<KOVStepXMLNode*> assignments;
  node->GetChildren("EffectivityAssignment", assignments);
  for (KOVStepXMLNode* assignment : assignments) {
    KOVStepXMLNode* effectivity = assignment ? assignment->GetFirstChild("AssignedEffectivity") : nullptr;
    if (!effectivity) continue;
    KOVStepXMLNode* contextNode = effectivity->GetFirstChild("EffectivityContext");
    // An effectivity without its own context falls back to the first product concept below the
    // root of the file. The identifier found is also passed down to the elements nested in a
    // condition.
    if (!contextNode && node->root) contextNode = node->root->GetFirstChild("ProductConcept");
    const KOVUnicodeString context = contextNode ? contextNode->GetIdentifier() : KOVUnicodeString();
    KOVIExchangeEffectivityElement_var element;
    if (Typed(effectivity, "SerialEffectivity"))
      element = ReadSerialEffectivity(effectivity, context);
    else if (Typed(effectivity, "DatedEffectivity"))
      element = ReadDatedEffectivity(effectivity, context);
    else if (Typed(effectivity, "ConditionalConfiguration") || Typed(effectivity, "ConditionalEffectivity"))
      element = ReadEffectivityElement(effectivity, context);
    // Effectivities of other types, or without usable content, are skipped and do not change the
    // result, so S_OK may come with nothing appended.
    if (element) elements.Append(element);
  }
  return S_OK;
}

KOVIExchangeEffectivityElement_var KOVStepXMLServices::ReadEffectivityElement(KOVStepXMLNode* node,
                                                                              const KOVUnicodeString& context) {
  // A new walk for each call gives every assigned effectivity an empty path and the full count of
  // conditions; a large one takes nothing from the next.
  Walk walk;
  return Condition(node, context, walk);
}

KOVIExchangeEffectivityElement_var KOVStepXMLServices::ReadSerialEffectivity(KOVStepXMLNode* node,
                                                                             const KOVUnicodeString& context) {
  if (!node) return {};
  const KOVUnicodeString start = node->GetAttribute("StartId"), end = node->GetAttribute("EndId");
  // One bound is enough: with only a "StartId" the end is set to a null text.
  if (start.IsNull() && end.IsNull()) return {};
  auto* element = new KOVExchangeSerialEffectivityElement(kIndication, context);
  element->SetStart(start);
  element->SetEnd(end);
  KOVIExchangeEffectivityElement_var out;
  out.Attach(element);
  return out;
}

KOVIExchangeEffectivityElement_var KOVStepXMLServices::ReadDatedEffectivity(KOVStepXMLNode* node,
                                                                            const KOVUnicodeString& context) {
  if (!node) return {};
  // Both bounds are read before either is tested, so two bad dates give two messages. If only the
  // start is bad, the interval is still built from the end alone.
  const KOVUnicodeString start = DateBound(node, "StartDefinition"), end = DateBound(node, "EndDefinition");
  if (start.IsNull() && end.IsNull()) return {};
  auto* element = new KOVExchangeDateIntervalEffectivityElement(kIndication, context);
  element->SetStart(start);
  element->SetEnd(end);
  KOVIExchangeEffectivityElement_var out;
  out.Attach(element);
  return out;
}
