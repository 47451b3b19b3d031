// KOVEStepXMLPMIDimension: the DimensionValue children of a dimension, read on first use.
#include "KOVEStepXMLPMIDimension.h"

#include "KOVEStepXMLPMISetter.h"
#include "KOVStepXMLNode.h"
#include "KOVStepXMLPMIRegistry.h"
#include "KOVStepXMLServices.h"

// Turns the DimensionValue children of a dimension node into lists of values, tolerances and fits.
// Initialize hands each child to ReadValue, which appends to the member lists directly, and clears
// all three lists if one child fails. The getters copy the lists out, and SplitDeviation serves
// the fits by parting letters from grade at the first digit.
void KOVEStepXMLPMIDimension::SplitDeviation(const KOVUnicodeString& deviation, KOVUnicodeString& letters,
                                             KOVUnicodeString& grade) {
  const std::string& text = deviation.str();
  const size_t digit = text.find_first_of("0123456789");
  // Without a digit, digit is npos and substr takes the whole text, so "js" gives the letters "js"
  // and an empty grade.
  letters = KOVUnicodeString(text.substr(0, digit));
  // The test is needed because substr throws when its start lies past the end, as npos does.
  grade = digit == std::string::npos ? KOVUnicodeString() : KOVUnicodeString(text.substr(digit));
}

HRESULT KOVEStepXMLPMIDimension::ReadValue(const KOVStepXMLNode* dimension, const KOVStepXMLNode* value) {
  // One unit serves the main value and both limits, so a value without it cannot be read.
  const KOVStepXMLNode* unit = value->GetFirstChildNamed("Unit");
  if (!unit) return E_FAIL;
  const KOVUnicodeString upper = value->GetAttribute("UpperLimit");
  const KOVUnicodeString lower = value->GetAttribute("LowerLimit");
  KOVExchangePMIValueDescriptor descriptor;
  // These two flags sit on the dimension, not on the value, so each value of the dimension repeats
  // them as qualifiers.
  if (KOVStepXMLServices::Equals(dimension->GetAttribute("TheoreticalExact"), "true"))
    descriptor.qualifiers.push_back("TheoreticalExact");
  if (KOVStepXMLServices::Equals(dimension->GetAttribute("Auxiliary"), "true"))
    descriptor.qualifiers.push_back("Auxiliary");
  if (const KOVStepXMLNode* qualifiers = value->GetFirstChildNamed("Qualifiers")) {
    std::vector<KOVStepXMLNode*> formats;
    qualifiers->GetChildren("ValueFormatTypeQualifier", formats);
    for (const KOVStepXMLNode* format : formats) {
      // Formats are optional detail: a null entry, or one without its ValueFormatType child, is
      // passed over and does not fail the value.
      if (!format) continue;
      if (const KOVStepXMLNode* type = format->GetFirstChildNamed("ValueFormatType"))
        descriptor.formats.push_back(type->GetAttribute("ValueFormatType"));
    }
  }
  KOVUnicodeString text;
  const std::string& type = value->GetType().str();
  // The node type decides which attribute holds the main number: TolerancedValue, LimitedValue or
  // ValueComponent. For another type text stays as constructed, and the outcome rests with
  // ReadValueWithUnit below.
  if (type == "ValueWithTolerances") {
    text = value->GetAttribute("TolerancedValue");
    KOVExchangePMIToleranceLimits limits;
    if (FAILED(KOVStepXMLPMIRegistry::ReadValueWithUnit(unit, lower, limits.lower)) ||
        FAILED(KOVStepXMLPMIRegistry::ReadValueWithUnit(unit, upper, limits.upper)))
      return E_FAIL;
    // Stored before the main value is read. Should that reading fail, Initialize removes this
    // entry again.
    _tolerances.push_back(std::move(limits));
  } else if (type == "LimitsAndFits") {
    KOVExchangePMILimitsAndFits fit;
    SplitDeviation(value->GetAttribute("Deviation"), fit.deviation, fit.grade);
    fit.fittingType = value->GetAttribute("FittingType");
    _fits.push_back(std::move(fit));
    text = value->GetAttribute("LimitedValue");
  } else if (type == "NumericalValue") {
    text = value->GetAttribute("ValueComponent");
  }
  if (FAILED(KOVStepXMLPMIRegistry::ReadValueWithUnit(unit, text, descriptor.value))) return E_FAIL;
  // Each value read adds one descriptor, but only some add a tolerance or a fit, so the lists do
  // not run in parallel. A NumericalValue followed by a ValueWithTolerances gives two values and
  // one tolerance, which belongs to the second value.
  _values.push_back(std::move(descriptor));
  return S_OK;
}

HRESULT KOVEStepXMLPMIDimension::Initialize() {
  if (_initialised) return S_FALSE;
  // This class is an extension, so the node is that of the object it extends, not its own.
  const KOVStepXMLNode* node = KOVEStepXMLPMISetter::NodeOf(GetExtended());
  if (!node) return E_FAIL;
  _setId = node->GetAttribute("SetID");
  std::vector<KOVStepXMLNode*> values;
  node->GetChildren("DimensionValue", values);
  // A failure keeps nothing of what was read before it, so that a later try starts afresh.
  _values.clear();
  _tolerances.clear();
  _fits.clear();
  for (const KOVStepXMLNode* value : values) {
    // A null child counts as a failure too, so the values are kept all together or not at all.
    if (value && SUCCEEDED(ReadValue(node, value))) continue;
    _values.clear();
    _tolerances.clear();
    _fits.clear();
    return E_FAIL;
  }
  // A dimension without DimensionValue children also gets here, with three empty lists.
  _initialised = true;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDimension::GetValueList(const KOVUnicodeString&,
                                              std::vector<KOVExchangePMIValueDescriptor>& values) {
  if (FAILED(Initialize())) return E_FAIL;
  values = _values;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDimension::GetToleranceList(std::vector<KOVExchangePMIToleranceLimits>& tolerances) {
  if (FAILED(Initialize())) return E_FAIL;
  tolerances = _tolerances;
  return S_OK;
}

HRESULT KOVEStepXMLPMIDimension::GetLimitsAndFitsList(std::vector<KOVExchangePMILimitsAndFits>& fits) {
  if (FAILED(Initialize())) return E_FAIL;
  fits = _fits;
  return S_OK;
}
