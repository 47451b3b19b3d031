// Attribute readers of SDAI instances, lists of instances by entity name and reverse maps of one attribute.
#pragma once
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "DXSdaiPrimitiveH.h"
#include "KOVExport.h"
#include "KOVListPtr.h"
#include "KOVUnicodeString.h"

class DXSdaiAppInstance;
class DXSdaiModel;

KOV_DECLARE_LISTPTR(DXSdaiAppInstance)

// Every reader answers true and writes its output only when the instance has the attribute set with a
// value of the asked kind; otherwise it answers false and leaves the output as it was.

// A string (a typed string such as LABEL('x') too), decoded to UTF-8.
KOV_EXPORT bool ReadAttrStringOfSdaiInstance(const DXSdaiAppInstance* instance, const char* attribute,
                                             KOVUnicodeString& value);
// An entity instance, directly or through a select.
KOV_EXPORT bool ReadAttrSdaiInstanceOfSdaiInstance(const DXSdaiAppInstance* instance, const char* attribute,
                                                   DXSdaiAppInstance*& value);
// The members of an aggregate, in order (the vector is replaced).
KOV_EXPORT bool ReadAttrVectorOfSdaiInstance(const DXSdaiAppInstance* instance, const char* attribute,
                                             std::vector<DXSdaiPrimitiveH>& members);
// The members of an aggregate as instances (through selects); a member that is no instance gives null.
KOV_EXPORT bool ReadAttrVectorOfSdaiInstance(const DXSdaiAppInstance* instance, const char* attribute,
                                             std::vector<DXSdaiAppInstance*>& members);
// An integer, directly or through a select; a real (COUNT_MEASURE(2.)) is truncated toward zero when
// it fits an int.
KOV_EXPORT bool ReadAttrValueIntOfSdaiInstance(const DXSdaiAppInstance* instance, const char* attribute, int& value);
// A real or an integer, directly or through a select.
KOV_EXPORT bool ReadAttrValueDoubleOfSdaiInstance(const DXSdaiAppInstance* instance, const char* attribute,
                                                  double& value);

// Instances of the entity and its subtypes (complex instances included) in model order; for a name the
// schema does not know, the instances whose type name is that name. Never null.
KOV_EXPORT std::unique_ptr<KOVListPtrDXSdaiAppInstance> CreateListWithNameEntity(DXSdaiModel* model,
                                                                                 const char* entityName);
// Same, into a vector (replaced); answers the count.
KOV_EXPORT int CreateListWithNameEntity(DXSdaiModel* model, const char* entityName,
                                        std::vector<DXSdaiAppInstance*>& instances);

using KOVAppInstanceMap = std::unordered_map<const DXSdaiAppInstance*, DXSdaiAppInstance*>;
// Ordered by key so that the values of one key keep their insertion order.
using KOVAppInstanceMultiMap = std::multimap<const DXSdaiAppInstance*, DXSdaiAppInstance*>;

// Maps each instance that the attribute of an instance of entityName refers to (directly, through a select
// or as a member of an aggregate) to that instance of entityName; the first in model order holds.
// The map is emptied first; answers the number of keys.
KOV_EXPORT int BuildAppInstanceMapping(DXSdaiModel* model, const char* entityName, const char* attribute,
                                       KOVAppInstanceMap& map);
// Same, keeping every referring instance in model order.
KOV_EXPORT int BuildAppInstanceMapping(DXSdaiModel* model, const char* entityName, const char* attribute,
                                       KOVAppInstanceMultiMap& map);
// The mapped instance, or null.
KOV_EXPORT DXSdaiAppInstance* GetMappedAppInstanceH(const KOVAppInstanceMap& map, const DXSdaiAppInstance* key);
// Appends every value stored under the key, in the order they were inserted; answers how many.
KOV_EXPORT int GetMappedAppInstanceHList(const KOVAppInstanceMultiMap& map, const DXSdaiAppInstance* key,
                                         std::vector<DXSdaiAppInstance*>& values);
