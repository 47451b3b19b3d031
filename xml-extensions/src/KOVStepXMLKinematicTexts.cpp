// The readers of numbers, triples, actuations and link occurrences shared by the kinematic objects.
#include "KOVStepXMLKinematicTexts.h"

#include <charconv>
#include <cmath>

#include "KOVStepXMLServices.h"
#include "KOVStepXMLUniqueNodeId.h"
#include "KOVToken.h"

// Turns attribute texts into numbers, triples and codes, and finds the occurrence behind a link,
// all in static functions without state. Numbers are read in two ways: StringToDouble accepts a
// leading number and falls back to 0.0, while ConvertReal and ConvertInteger report failure.
// ReadThree uses the lenient way. For a link, AssociatedOccurrence finds the node that
// AppendOccurrenceAndPart then lists.
double KOVStepXMLKinematicTexts::StringToDouble(const KOVUnicodeString& text, bool* whole) {
  const std::string& s = text.str();
  double value = 0.0;
  // Reading stops at the first character that does not fit, so "2.5mm" gives 2.5 with whole false.
  // A leading blank or plus sign is not accepted, so "+1" gives 0.0.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  const bool read = ec == std::errc();
  if (whole) *whole = read && end == s.data() + s.size();
  return read ? value : 0.0;
}

bool KOVStepXMLKinematicTexts::ConvertReal(const KOVUnicodeString& text, double& value) {
  return !text.IsNull() && text.ConvertToNum(value);
}

bool KOVStepXMLKinematicTexts::ConvertInteger(const KOVUnicodeString& text, int& value) {
  return !text.IsNull() && text.ConvertToNum(value);
}

std::vector<std::string> KOVStepXMLKinematicTexts::Tokens(const KOVUnicodeString& text) {
  return KOVToken::Split(text.str(), " \t\r\n");
}

bool KOVStepXMLKinematicTexts::ReadThree(const KOVUnicodeString& text, double xyz[3]) {
  const std::vector<std::string> tokens = Tokens(text);
  if (tokens.size() != 3) return false;
  // Only the token count decides success: "1 x 3" gives 1, 0, 3 and true, while "1 2" gives false.
  for (size_t i = 0; i < 3; ++i) xyz[i] = StringToDouble(KOVUnicodeString(tokens[i]));
  return true;
}

int KOVStepXMLKinematicTexts::ActuationCode(const KOVUnicodeString& text) {
  if (text == KOVUnicodeString("bidirectional")) return 3;
  if (text == KOVUnicodeString("positive_only")) return 1;
  if (text == KOVUnicodeString("negative_only")) return 2;
  return 0;
}

KOVStepXMLNode* KOVStepXMLKinematicTexts::ChildThroughContainer(const KOVStepXMLNode* node, const char* tag) {
  if (!node) return nullptr;
  // A direct child wins over one inside a container.
  if (KOVStepXMLNode* direct = node->GetFirstChildNamed(tag)) return direct;
  // The view makes the comparisons below compare characters; on plain pointers they would compare
  // addresses.
  const std::string_view name(tag);
  const char* container = name == "Occurrence"                   ? "OccurrenceContainer"
                          : name == "ViewOccurrenceRelationship" ? "NAOUContainer"
                                                                 : nullptr;
  if (!container) return nullptr;
  KOVStepXMLNode* inside = node->GetFirstChildNamed(container);
  return inside ? inside->GetFirstChildNamed(tag) : nullptr;
}

KOVStepXMLNode* KOVStepXMLKinematicTexts::AssociatedOccurrence(const KOVStepXMLNode* association) {
  return ChildThroughContainer(association, "Occurrence");
}

HRESULT KOVStepXMLKinematicTexts::AppendOccurrenceAndPart(KOVStepXMLNode* occurrence,
                                                          KOVListValKOVUnicodeString& list) {
  if (!occurrence) return E_FAIL;
  // Appended before the part is looked up, so E_FAIL can leave the occurrence id alone in the
  // list.
  list.Append(GetUniqueNodeId(occurrence));
  KOVStepXMLNode* identifier = nullptr;
  if (FAILED(KOVStepXMLServices::GetNodeByPath(
          occurrence,
          {"OccurrenceContainer", "PartView", "PartVersion", "Versions", "Part", "IdentifierContainer", "Identifier"},
          identifier)))
    return E_FAIL;
  list.Append(identifier->GetAttribute("id"));
  return S_OK;
}
