// DXSdaiAggrInstance: an aggregate of values (an attribute's list or set, or an extent), 1-based.
#include "DXSdaiAggrInstance.h"

#include "DXSdaiModelImpl.h"

DXSdaiPrimitiveH DXSdaiAggrInstance::GetMember(int index) const {
  if (index < 1 || index > GetMemberCount()) return DXSdaiPrimitiveH();
  return _members[static_cast<size_t>(index - 1)];
}

void DXSdaiAggrInstance::AddMember(DXSdaiAppInstance* instance) {
  if (!instance) return;
  DXSdaiModel* model = instance->GetModel();
  _members.emplace_back(model, model->GetImpl()->DirectRef(instance));
}
