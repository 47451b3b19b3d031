// Placeholder membership of callouts and annotation planes, by a forward walk of their members.
#include "KOVStepToolsPMI.h"

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"

namespace {
// Answers whether a callout or an annotation plane contains a placeholder by going through the
// members of its aggregate attribute and stopping at the first hit. Each member is first resolved
// to an entity instance, directly or through the primitive it crosses to. The plane test applies
// both the placeholder test and the callout test to a member, so it finds placeholders up to two
// levels down. A null argument, another entity type or an absent aggregate gives 0.
DXSdaiAppInstance* AsInstance(const DXSdaiPrimitiveH& value) {
  if (DXSdaiAppInstance* instance = value.GetInstance()) return instance;
  return value.CrossPrimitive().GetInstance();
}

bool IsPlaceholder(const DXSdaiAppInstance* instance) {
  return instance && instance->IsKindOf("ANNOTATION_PLACEHOLDER_OCCURRENCE");
}
}  // namespace

int KOVStepToolsPMI::IsDraughtingCalloutOfPlaceHolder(const DXSdaiAppInstance* callout) {
  if (!callout || !callout->IsKindOf("DRAUGHTING_CALLOUT")) return 0;
  DXSdaiAggrInstance* contents = callout->GetAttribute("CONTENTS").GetAggregate();
  if (!contents) return 0;
  for (const DXSdaiPrimitiveH& member : contents->Members())
    if (IsPlaceholder(AsInstance(member))) return 1;
  return 0;
}

int KOVStepToolsPMI::IsAnnotationPlaneOfPlaceHolder(const DXSdaiAppInstance* plane) {
  if (!plane || !plane->IsKindOf("ANNOTATION_PLANE")) return 0;
  DXSdaiAggrInstance* elements = plane->GetAttribute("ELEMENTS").GetAggregate();
  if (!elements) return 0;
  for (const DXSdaiPrimitiveH& member : elements->Members()) {
    DXSdaiAppInstance* element = AsInstance(member);
    // Both tests accept null, so a member that resolves to no instance is just passed over.
    if (IsPlaceholder(element) || IsDraughtingCalloutOfPlaceHolder(element)) return 1;
  }
  return 0;
}
