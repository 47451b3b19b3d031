// KOVStepXMLKinematicTexts: the number, triple, actuation and occurrence readers that the kinematic objects share.
#pragma once
#include <string>
#include <vector>

#include "KOVListValKOVUnicodeString.h"
#include "KOVStepXMLNode.h"
#include "KOVTypes.h"

class KOVStepXMLKinematicTexts {
 public:
  KOVStepXMLKinematicTexts() = delete;

  // The longest leading decimal number of the text, locale-independent; 0.0 when there is none or it is out of
  // range. whole tells whether the number was the whole text.
  static double StringToDouble(const KOVUnicodeString& text, bool* whole = nullptr);
  // A number as the whole text: false, value untouched, for an empty or unreadable text.
  static bool ConvertReal(const KOVUnicodeString& text, double& value);
  static bool ConvertInteger(const KOVUnicodeString& text, int& value);
  // The blank-separated tokens of the text; runs of blanks make no empty tokens.
  static std::vector<std::string> Tokens(const KOVUnicodeString& text);
  // Exactly three tokens give their numbers (StringToDouble); otherwise false and nothing written.
  static bool ReadThree(const KOVUnicodeString& text, double xyz[3]);
  // "positive_only" 1, "negative_only" 2, "bidirectional" 3, anything else 0.
  static int ActuationCode(const KOVUnicodeString& text);

  // The child of that tag, else the one inside the container the reader files it in ("Occurrence" in an
  // "OccurrenceContainer", "ViewOccurrenceRelationship" in an "NAOUContainer"): a reference to an occurrence
  // met inside another object lies in such a container.
  static KOVStepXMLNode* ChildThroughContainer(const KOVStepXMLNode* node, const char* tag);
  // The "Occurrence" that a link association or a base-link association names, or null.
  static KOVStepXMLNode* AssociatedOccurrence(const KOVStepXMLNode* association);
  // Appends the occurrence's unique id, then the "id" of its part's identifier: S_OK when both were appended.
  static HRESULT AppendOccurrenceAndPart(KOVStepXMLNode* occurrence, KOVListValKOVUnicodeString& list);
};
