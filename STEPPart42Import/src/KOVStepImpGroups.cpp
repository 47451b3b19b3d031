// The groups table of an import and its process-wide publication.
#include "KOVStepImpGroups.h"

#include "DXSdaiAppInstance.h"

KOVStepImpGroups* KOVStepImpGroups::StaticPtr = nullptr;

int KOVStepImpGroups::Init(DXSdaiModel* model) {
  _groups.clear();
  if (!model) return 0;
  return GetNbGroups();
}

void KOVStepImpGroups::SetStaticPtr(KOVStepImpGroups* groups) { StaticPtr = groups; }

int KOVStepImpGroups::StaticGetGroupsNames(KOVListValKOVUnicodeString*& names, DXSdaiAppInstance* instance) {
  if (!StaticPtr) return 0;
  names = new KOVListValKOVUnicodeString();
  if (!instance) return 0;
  for (const Group& group : StaticPtr->_groups)
    if (group.members.count(instance->GetId())) names->Append(group.name);
  int count = names->Size();
  if (count == 0) {
    delete names;
    names = nullptr;
  }
  return count;
}
