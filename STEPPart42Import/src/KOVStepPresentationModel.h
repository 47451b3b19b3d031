// Model queries shared by the presentation tables: an entity's instances, where a missing entity, a null extent
// and an empty one all mean that there are none.
#pragma once
#include <vector>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"

inline bool KOVStepSchemaHas(DXSdaiModel* model, const char* entity) {
  return model && model->GetEntityDefinition(entity) != nullptr;
}

// A private copy, in extent order, without null members.
inline std::vector<DXSdaiAppInstance*> KOVStepInstancesOf(DXSdaiModel* model, const char* entity) {
  std::vector<DXSdaiAppInstance*> instances;
  DXSdaiEntityDefinition* definition = model ? model->GetEntityDefinition(entity) : nullptr;
  DXSdaiAggrInstance* extent = definition ? definition->GetExtent() : nullptr;
  if (!extent) return instances;
  instances.reserve(extent->Members().size());
  for (const DXSdaiPrimitiveH& member : extent->Members())
    if (DXSdaiAppInstance* instance = member.GetInstance()) instances.push_back(instance);
  return instances;
}

// The number of instances, null members included (0 for a missing entity or a null extent).
inline int KOVStepExtentSize(DXSdaiModel* model, const char* entity) {
  DXSdaiEntityDefinition* definition = model ? model->GetEntityDefinition(entity) : nullptr;
  DXSdaiAggrInstance* extent = definition ? definition->GetExtent() : nullptr;
  return extent ? extent->GetMemberCount() : 0;
}

// The members of an aggregate attribute, as instances (null for a member that is none); empty when unset.
inline std::vector<DXSdaiAppInstance*> KOVStepMembersOf(const DXSdaiAppInstance* instance, const char* attribute) {
  std::vector<DXSdaiAppInstance*> members;
  DXSdaiAggrInstance* aggregate = instance ? instance->GetAttribute(attribute).GetAggregate() : nullptr;
  if (!aggregate) return members;
  members.reserve(aggregate->Members().size());
  for (const DXSdaiPrimitiveH& member : aggregate->Members()) {
    DXSdaiAppInstance* value = member.GetInstance();
    if (!value && member.IsSelect()) value = member.CrossPrimitive().GetInstance();
    members.push_back(value);
  }
  return members;
}

inline DXSdaiAppInstance* KOVStepInstanceAt(const DXSdaiAppInstance* instance, const char* attribute) {
  if (!instance) return nullptr;
  DXSdaiPrimitiveH value = instance->GetAttribute(attribute);
  if (DXSdaiAppInstance* direct = value.GetInstance()) return direct;
  return value.IsSelect() ? value.CrossPrimitive().GetInstance() : nullptr;
}
