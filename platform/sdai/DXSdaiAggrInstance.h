// DXSdaiAggrInstance: an aggregate of values (an attribute's list or set, or an extent), 1-based.
#pragma once
#include <vector>

#include "DXSdaiPrimitiveH.h"
#include "KOVExport.h"

class KOV_EXPORT DXSdaiAggrInstance {
 public:
  DXSdaiAggrInstance() = default;
  explicit DXSdaiAggrInstance(std::vector<DXSdaiPrimitiveH> members) : _members(std::move(members)) {}

  int GetMemberCount() const { return static_cast<int>(_members.size()); }
  // 1-based; an index out of range answers a None value.
  DXSdaiPrimitiveH GetMember(int index) const;
  DXSdaiAppInstance* GetInstanceMember(int index) const { return GetMember(index).GetInstance(); }
  DXSdaiAggrInstance* GetAggregateMember(int index) const { return GetMember(index).GetAggregate(); }
  const std::vector<DXSdaiPrimitiveH>& Members() const { return _members; }

  // Editing, for working lists built from extents.
  void Empty() { _members.clear(); }
  void AddMember(const DXSdaiPrimitiveH& value) { _members.push_back(value); }
  void AddMember(DXSdaiAppInstance* instance);

 private:
  std::vector<DXSdaiPrimitiveH> _members;
};

// Forward iteration over an aggregate: Beginning(), then Next() answers true while a member is current.
class KOV_EXPORT DXSdaiIterInstance {
 public:
  DXSdaiIterInstance() = default;
  explicit DXSdaiIterInstance(const DXSdaiAggrInstance* aggregate) : _aggregate(aggregate) {}
  void Beginning() { _position = 0; }
  bool Next() { return _aggregate && ++_position <= _aggregate->GetMemberCount(); }
  DXSdaiPrimitiveH GetCurrentValue() const { return _aggregate ? _aggregate->GetMember(_position) : DXSdaiPrimitiveH(); }
  DXSdaiAppInstance* GetCurrentMember() const { return GetCurrentValue().GetInstance(); }
  DXSdaiAggrInstance* GetCurrentAggregate() const { return GetCurrentValue().GetAggregate(); }

 private:
  const DXSdaiAggrInstance* _aggregate = nullptr;
  int _position = 0;
};
