// KOVSdaiRead: the one way the library reads attributes of instances and lists the instances of an entity.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "KOVExport.h"
#include "KOVUnicodeString.h"

class DXSdaiAggrInstance;
class DXSdaiAppInstance;
class DXSdaiModel;
class DXSdaiPrimitiveH;

// Every read looks through a typed value (PARAMETER_VALUE(0.5), LABEL('x')) to the value inside. A null
// instance, an attribute the entity lacks, `$` and `*` all read as nothing. The readers that answer bool write
// their output only when they answer true.
namespace KOVSdaiRead {

// The attribute's value as written; a None value when there is none.
KOV_EXPORT DXSdaiPrimitiveH Value(const DXSdaiAppInstance* instance, std::string_view name);
// The instance the attribute refers to, or null.
KOV_EXPORT DXSdaiAppInstance* Instance(const DXSdaiAppInstance* instance, std::string_view name);
// The aggregate the attribute holds, or null.
KOV_EXPORT DXSdaiAggrInstance* Aggregate(const DXSdaiAppInstance* instance, std::string_view name);
// The members of an aggregate, in order, as instances: null for a member that is no instance.
KOV_EXPORT std::vector<DXSdaiAppInstance*> Members(const DXSdaiAggrInstance* aggregate);
// The members of the aggregate the attribute holds, as Members reads them; empty when it holds none.
KOV_EXPORT std::vector<DXSdaiAppInstance*> Members(const DXSdaiAppInstance* instance, std::string_view name);
// A string, decoded to UTF-8.
KOV_EXPORT bool String(const DXSdaiAppInstance* instance, std::string_view name, KOVUnicodeString& out);
// An enumeration, boolean or logical: its name in upper case without the dots.
KOV_EXPORT bool Enumeration(const DXSdaiAppInstance* instance, std::string_view name, std::string& out);
// A string, or else the name of an enumeration.
KOV_EXPORT bool Text(const DXSdaiAppInstance* instance, std::string_view name, KOVUnicodeString& out);
// Text's value, empty when there is none.
KOV_EXPORT KOVUnicodeString Text(const DXSdaiAppInstance* instance, std::string_view name);
// An integer that fits an int, or a real truncated toward zero when the result fits (COUNT_MEASURE(2.)).
KOV_EXPORT bool Integer(const DXSdaiAppInstance* instance, std::string_view name, int& out);
// A real or an integer.
KOV_EXPORT bool Real(const DXSdaiAppInstance* instance, std::string_view name, double& out);
// True only for the boolean .T.
KOV_EXPORT bool IsTrue(const DXSdaiAppInstance* instance, std::string_view name);
// The leading numbers of a list, at most capacity of them, up to the first member that is none; answers how many.
KOV_EXPORT int Reals(const DXSdaiAppInstance* instance, std::string_view name, double* out, int capacity);

// True when the model's schema defines the entity.
KOV_EXPORT bool Knows(DXSdaiModel* model, std::string_view entity);
// The instances of the entity and its subtypes (complex instances too) in file order; empty when the schema
// does not define the entity.
KOV_EXPORT std::vector<DXSdaiAppInstance*> Extent(DXSdaiModel* model, std::string_view entity);
// The size of that extent.
KOV_EXPORT int ExtentCount(DXSdaiModel* model, std::string_view entity);
// Extent, and for an entity the schema does not define, the instances written with that entity name (alone or
// as a partial of a complex instance).
KOV_EXPORT std::vector<DXSdaiAppInstance*> InstancesNamed(DXSdaiModel* model, std::string_view entity);

}  // namespace KOVSdaiRead
