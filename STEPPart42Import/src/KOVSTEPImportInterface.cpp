// KOVSTEPImportInterface: the walk of shape representations by kind, their unit factors and their elements.
#include "KOVSTEPImportInterface.h"

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVEnvironment.h"
#include "KOVSTEPToolsUnit.h"
#include "KOVSdaiRead.h"
#include "KOVStepColourImported.h"
#include "KOVStepImpElement.h"
#include "KOVStepImpFileManagers.h"
#include "KOVStepImpGroups.h"
#include "KOVStepImpVisibilityMngr.h"
#include "KOVStepImportLayer.h"
#include "KOVStepMapping.h"
#include "KOVStepOptions.h"
#include "KOVStepSdaiReaders.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"

namespace {

// Turns the shape representations of a STEP model into one list of converted elements, built on
// the first request and kept until Clean. GetListOfElements needs a model set by an
// InitializeAsInput overload, then walks either the given roots or the representations by kind.
// Each representation goes through GetShapeRepElements, which reads its unit factors, has
// GetListOfItems flatten its containers and converts the items one by one. The 1-based place of
// each converted item is kept in _positions, which RetrieveBodyStructure later uses to sort
// elements into geometrical sets.
KOVTrace* Trace() { return GetStepTrace(); }

// GetListOfElements walks these in the order written, so the order here decides the order, and
// hence the positions, of the elements in the list. The tessellated entry is skipped there unless
// the options allow polyhedral geometry.
const char* const kKinds[] = {
    "GEOMETRICALLY_BOUNDED_SURFACE_SHAPE_REPRESENTATION", "EDGE_BASED_WIREFRAME_SHAPE_REPRESENTATION",
    "MANIFOLD_SURFACE_SHAPE_REPRESENTATION",              "FACETED_BREP_SHAPE_REPRESENTATION",
    "ADVANCED_BREP_SHAPE_REPRESENTATION",                 "GEOMETRICALLY_BOUNDED_WIREFRAME_SHAPE_REPRESENTATION",
    "SHELL_BASED_WIREFRAME_SHAPE_REPRESENTATION",         "TESSELLATED_BREP_SHAPE_REPRESENTATION",
    "CONSTRUCTIVE_GEOMETRY_REPRESENTATION",
};

// A null instance gives a null aggregate, so callers can pass an attribute or member they have not
// tested and check a single pointer.
DXSdaiAggrInstance* Aggregate(DXSdaiAppInstance* instance, const char* name) {
  return instance ? instance->GetAttribute(name).GetAggregate() : nullptr;
}

// Only a null return counts as off; the text of the variable is not looked at.
bool FacesOnly() { return KOVGetEnv("KOVDXM2Z5FacesOnly") != nullptr; }

}  // namespace

KOVSTEPImportInterface::KOVSTEPImportInterface() {
  Trace()->TraPut(1, "Constructor KOVSTEPImportInterface...\n");
  // Options that already exist are shared. Only when there are none does this object create them,
  // and _ownOptions then tells the destructor to delete them.
  _options = KOVStepTools::GetStepOptions();
  if (!_options) {
    _options = KOVStepOptions::CreateCurrentOptions(0);
    _ownOptions = 1;
  }
  // No groups table is published until GetListOfElements has built one for its model.
  KOVStepImpGroups::SetStaticPtr(nullptr);
}

KOVSTEPImportInterface::~KOVSTEPImportInterface() {
  Trace()->TraPut(1, "Destructor KOVSTEPImportInterface...\n");
  Clean();
  if (_ownOptions) KOVStepOptions::DeleteCurrentOptions();
  // The static pointer is cleared only if it still points to this object's table, as another
  // interface may have published its own since. This has to come before the reset, or the pointer
  // would be left dangling.
  if (_groups && KOVStepImpGroups::StaticPtr == _groups.get()) KOVStepImpGroups::SetStaticPtr(nullptr);
  _groups.reset();
  // Drops the marks that GetListOfItems set on annotation geometry through
  // SetGeometryFromAnnotationSet.
  KOVStepImpElement::CloseGeometryFromAnnotationSet();
  _roots.RemoveAll();
  _positions.clear();
}

// These forms are refused; input comes in through the two overloads that take a DXSdaiModel.
HRESULT KOVSTEPImportInterface::InitializeAsInput(KOVBaseUnknown*) { return E_NOINTERFACE; }
HRESULT KOVSTEPImportInterface::InitializeAsInput(KOVUnicodeString, KOVUnicodeString) { return E_NOINTERFACE; }
HRESULT KOVSTEPImportInterface::InitializeAsInput(KOVUnicodeString) { return E_NOINTERFACE; }
HRESULT KOVSTEPImportInterface::InitializeAsOutput(KOVUnicodeString) { return E_NOINTERFACE; }

// A mapping from the caller is refused, since conversion goes through InternalMapping().
HRESULT KOVSTEPImportInterface::InitializeMapping(KOVExchangeMapping*) {
  Trace()->TraPut(1, "KOVSTEPImportInterface::InitializeMapping\n");
  return E_FAIL;
}

HRESULT KOVSTEPImportInterface::InitializeAsInput(DXSdaiModel* model, const KOVListPtrDXSdaiAppInstance& roots) {
  Trace()->TraPut(1, "KOVSTEPImportInterface::InitializeAsInput...\n");
  _model = model;
  // A non-empty list limits GetListOfElements to these representations; an empty one makes it walk
  // the whole model by kind.
  _roots = roots;
  return S_OK;
}

HRESULT KOVSTEPImportInterface::InitializeAsInput(DXSdaiModel* model, KOVUnicodeString name,
                                                  KOVUnicodeString extension) {
  Trace()->TraPut(1, "KOVSTEPImportInterface::InitializeAsInput...\n");
  // For example, name "part" and extension "stp" give "part.stp". The roots are left as they were.
  _docName = name + "." + extension;
  _model = model;
  return S_OK;
}

HRESULT KOVSTEPImportInterface::InitializeAsOutput(DXSdaiModel*, DXSdaiAppInstance*, DXSdaiAppInstance*,
                                                   DXSdaiAppInstance*) {
  Trace()->TraPut(1, "KOVSTEPImportInterface::InitializeAsOutput...\n");
  return E_NOINTERFACE;
}

HRESULT KOVSTEPImportInterface::Close() { return S_OK; }

// Drops the element list so that the next GetListOfElements builds a new one. Pointers handed out
// earlier by that method are invalid from here on. The model, the roots and the groups table stay;
// the groups table is replaced when the list is rebuilt.
HRESULT KOVSTEPImportInterface::Clean() {
  if (_elements) {
    _elements->RemoveAll();
    _elements.reset();
    _nbElements = 0;
  }
  DeleteInternalMapping();
  KOVStepImpFileManagers* managers = KOVStepImpFileManagers::Current();
  // The colour and layer tables belong to the current file managers, not to this object, so they
  // are emptied only when colours and layers are imported, _cleanPresentationTables is set and
  // managers exist.
  if (KOVStepTools::IsImportColorsLayers() && _cleanPresentationTables && managers) {
    if (KOVStepColourImported* colours = managers->StepColourImported()) colours->DeleteColourImported();
    if (KOVStepImportLayer* layers = managers->StepImportLayer()) layers->ClearMapping();
  }
  KOVStepImpVisibilityMngr::DeleteStepVisibilityMngr();
  return S_OK;
}

// Builds the list on the first call and returns the same pointer afterwards. The list stays owned
// by this object: callers must not delete it, nor use it after Clean.
KOVListValKOVBaseUnknown_var* KOVSTEPImportInterface::GetListOfElements() {
  Trace()->TraPut(2, " ===> KOVSTEPImportInterface::GetListOfElements\n");
  if (_elements) {
    Trace()->TraPut(2,
                    " <=== KOVSTEPImportInterface::GetListOfElements - Middle Return -  _ListOfElements already "
                    "exists.\n");
    return _elements.get();
  }
  // Tested before the list is allocated, so a call made too early does not leave an empty list
  // behind that later calls would return as finished.
  if (!_model) {
    Trace()->TraPut(2, " <=== KOVSTEPImportInterface::GetListOfElements - Middle Return - _SdaiModel is NULL !\n");
    return nullptr;
  }
  _elements = std::make_unique<KOVListValKOVBaseUnknown_var>();
  // A list rebuilt after Clean must not keep positions into the old one or a second groups table.
  _positions.clear();
  if (_groups && KOVStepImpGroups::StaticPtr == _groups.get()) KOVStepImpGroups::SetStaticPtr(nullptr);
  _groups.reset();
  KOVStepImpVisibilityMngr::CreateStepVisibilityMngr(_model);
  // Starts at 1, so groups are also imported when there are no options to ask.
  std::int16_t groupsFlag = 1;
  if (_options) _options->GroupsImportRequested(groupsFlag);
  if (!_options || groupsFlag) {
    _groups = std::make_unique<KOVStepImpGroups>();
    _groups->Init(_model);
    // Published before the first conversion, so the table can be reached through the static
    // pointer while elements are built.
    KOVStepImpGroups::SetStaticPtr(_groups.get());
  }
  if (_roots.IsEmpty()) {
    for (const char* kind : kKinds) {
      if (std::string_view(kind) == "TESSELLATED_BREP_SHAPE_REPRESENTATION" &&
          !(_options && _options->IsPolyhedralAllowed()))
        continue;
      ShapeRepGetListOfElements(kind);
    }
    // The literal 0 is an exact match for the int overload, which handles plain
    // SHAPE_REPRESENTATION instances. A null const char* would select the overload by kind
    // instead.
    ShapeRepGetListOfElements(0);
  } else {
    for (DXSdaiAppInstance* root : _roots) GetShapeRepElements(root);
  }
  Trace()->TraPut(2, " <=== KOVSTEPImportInterface::GetListOfElements\n");
  _nbElements = _elements->Size();
  if (_nbElements > 0) {
    // The list counts from 1, so its size is the index of the last element. The handle is null if
    // that element does not offer the property interface.
    KOVIExchangeProperty_var last = (*_elements)[_nbElements];
    int id = 0;
    // The count is raised to half the last id when that is larger: 10 elements with a last id of
    // 50 give 25, while a last id of 15 gives 7 and leaves 10.
    if (last && last->GetId(id) == S_OK && id / 2 > _nbElements) _nbElements = id / 2;
  }
  return _elements.get();
}

// Returns the number of representations of this kind, not the number of elements they gave. A kind
// the schema does not know gives 0.
int KOVSTEPImportInterface::ShapeRepGetListOfElements(const char* kind) {
  if (!_model) return 0;
  DXSdaiEntityDefinition* definition = _model->GetEntityDefinition(kind);
  if (!definition) return 0;
  // A copy: converting a representation may refill extents of the model.
  const std::vector<DXSdaiPrimitiveH> reps = definition->GetExtent()->Members();
  Trace()->TraPut(3, "\n Nb inst de %s = %d \n", kind, static_cast<int>(reps.size()));
  for (const DXSdaiPrimitiveH& rep : reps) GetShapeRepElements(rep.GetInstance());
  return static_cast<int>(reps.size());
}

// The argument is unused and only selects this overload. It starts from the shape definitions and
// converts the plain representations they use.
int KOVSTEPImportInterface::ShapeRepGetListOfElements(int) {
  if (!_model) return 0;
  std::vector<DXSdaiAppInstance*> definitions;
  CreateListWithNameEntity(_model, "SHAPE_DEFINITION_REPRESENTATION", definitions);
  int converted = 0;
  for (DXSdaiAppInstance* sdr : definitions) {
    if (!sdr) continue;
    DXSdaiAppInstance* rep = KOVSdaiRead::Instance(sdr, "USED_REPRESENTATION");
    DXSdaiAppInstance* def = KOVSdaiRead::Instance(sdr, "DEFINITION");
    // The type name is compared exactly, so a subtype such as ADVANCED_BREP_SHAPE_REPRESENTATION,
    // which is walked under its own kind, is not converted again here.
    if (!rep || !def || rep->GetTypeName() != "SHAPE_REPRESENTATION") continue;
    bool take = def->GetTypeName() == "PRODUCT_DEFINITION_SHAPE";
    // A plain property definition counts only under the name "supplemental geometry"; others can
    // describe things that are not the shape of the part.
    if (!take && def->GetTypeName() == "PROPERTY_DEFINITION") {
      KOVUnicodeString name;
      take = ReadAttrStringOfSdaiInstance(def, "NAME", name) && name.str() == "supplemental geometry";
    }
    if (!take) continue;
    GetShapeRepElements(rep);
    ++converted;
  }
  return converted;
}

void KOVSTEPImportInterface::GetShapeRepElements(DXSdaiAppInstance* rep) {
  if (!rep || !_elements) return;
  DXSdaiAppInstance* context = KOVSdaiRead::Instance(rep, "CONTEXT_OF_ITEMS");
  // Factors of 1.0 leave values unscaled; they apply when the representation has no context to
  // read units from.
  double angle = 1.0, length = 1.0;
  if (!context) {
    Trace()->TraPut(2, "<E> ContextofSR invalide: on prend les facteurs de conversion par defaut\n");
    Trace()->TraPut(2, " Facteurs de conversion par defaut : Angle = %lf ; Length = %lf\n", angle, length);
  } else if (KOVSTEPToolsUnit::GetUnitOfContext(context, angle, length)) {
    Trace()->TraPut(2, " Facteurs de conversion recuperes : Angle = %lf ; Length = %lf\n", angle, length);
  } else {
    Trace()->TraPut(2, "<E> GetUnitOfContext a retourne 0\n");
    Trace()->TraPut(2, " Facteurs de conversion par defaut : Angle = %lf ; Length = %lf\n", angle, length);
  }
  std::unique_ptr<KOVListPtrDXSdaiAppInstance> items = GetListOfItems(rep);
  if (!items) return;
  Trace()->TraPut(2, " Nombre d'elements a transferer : %d\n", items->Size());
  int appended = 0;
  for (DXSdaiAppInstance* item : *items) {
    KOVBaseUnknown_var element = InternalMapping()->Construct(item, angle, length);
    // An item that cannot be converted is left out of the list and gets no position, so the
    // positions have no gaps.
    if (!element) {
      Trace()->TraPut(7, " NOT SUPPORTED\n");
      continue;
    }
    _elements->Append(element);
    ++appended;
    // The size just after the append is the element's 1-based place, so the first element gets 1.
    // An item met again is appended again, but emplace keeps its first position.
    _positions.emplace(item, static_cast<std::uint64_t>(_elements->Size()));
  }
  if (appended > 0) UpdateTolerance(context, length);
}

// Reads the first uncertainty of the context and scales it by the length factor: 0.01 with a
// factor of 25.4 gives 0.254. _tolerance only ever grows here. A context without UNCERTAINTY
// leaves both _tolerance and the options untouched.
void KOVSTEPImportInterface::UpdateTolerance(DXSdaiAppInstance* context, double length) {
  double value = _tolerance;
  if (context) {
    DXSdaiAggrInstance* uncertainty = Aggregate(context, "UNCERTAINTY");
    if (!uncertainty) return;
    if (DXSdaiAppInstance* first = uncertainty->GetInstanceMember(1)) {
      double read = 0.0;
      if (ReadAttrValueDoubleOfSdaiInstance(first, "VALUE_COMPONENT", read)) {
        value = read * length;
        if (value > _tolerance) _tolerance = value;
      }
    }
  }
  if (_options) _options->SetTolerance(value);
}

// An estimate that works before the list is built. The number of REPRESENTATION_ITEM instances
// wins when the model knows that entity; otherwise it is the number of elements, or 100000 while
// that is still 0.
HRESULT KOVSTEPImportInterface::GetNbOfAllElements(int& count) {
  count = _nbElements > 0 ? _nbElements : 100000;
  if (_model)
    if (DXSdaiEntityDefinition* items = _model->GetEntityDefinition("REPRESENTATION_ITEM"))
      count = items->GetExtent()->GetMemberCount();
  return S_OK;
}

KOVIExchangeElement_var KOVSTEPImportInterface::CreateOutputElement(const KOVIID&) { return {}; }

KOVIExchangeElement_var KOVSTEPImportInterface::CreateOutputElement(KOVBaseUnknown_var& source) {
  source = nullptr;
  return {};
}

// S_FALSE passes a SUCCEEDED test and the argument is left untouched, so a caller must compare
// with S_OK to know whether it got a name.
HRESULT KOVSTEPImportInterface::GetProductName(KOVUnicodeString&) { return S_FALSE; }
HRESULT KOVSTEPImportInterface::SetProductName(KOVUnicodeString&) { return S_FALSE; }

// Never returns null: a null shell or one without CFS_FACES gives an empty list. Null members are
// passed on as they are, and GetListOfItems drops them with a trace.
std::unique_ptr<KOVListPtrDXSdaiAppInstance> KOVSTEPImportInterface::GetFacesFromShell(DXSdaiAppInstance* shell) {
  Trace()->TraPut(2, " ===> KOVSTEPImportInterface::GetFacesFromShell\n");
  auto faces = std::make_unique<KOVListPtrDXSdaiAppInstance>();
  if (!shell) return faces;
  if (DXSdaiAggrInstance* list = Aggregate(shell, "CFS_FACES"))
    for (int k = 1; k <= list->GetMemberCount(); ++k) faces->Append(list->GetInstanceMember(k));
  Trace()->TraPut(2, " <=== KOVSTEPImportInterface::GetFacesFromShell\n");
  return faces;
}

// A null item or a container without its members is skipped with a trace: dropping everything after it
// would lose the rest of the representation's geometry.
std::unique_ptr<KOVListPtrDXSdaiAppInstance> KOVSTEPImportInterface::GetListOfItems(DXSdaiAppInstance* rep) {
  Trace()->TraPut(2, " ===> KOVSTEPImportInterface::GetListOfItems\n");
  auto result = std::make_unique<KOVListPtrDXSdaiAppInstance>();
  if (!rep) return result;
  KOVUnicodeString repName;
  // True for supplemental geometry, told by its type or by its name. It decides both whether items
  // are marked as annotation geometry and whether loose items are accepted at all.
  const bool annotation = rep->IsKindOf("CONSTRUCTIVE_GEOMETRY_REPRESENTATION") ||
                          (ReadAttrStringOfSdaiInstance(rep, "NAME", repName) && repName.str() == "supplemental geometry");
  auto add = [&](DXSdaiAppInstance* instance, bool mark) {
    if (!instance) {
      Trace()->TraPut(4, "<E> KOVSTEPImportInterface::GetListOfItems: null member skipped in %s\n",
                      rep->GetLabel().c_str());
      return;
    }
    result->Append(instance);
    if (mark && annotation) KOVStepImpElement::SetGeometryFromAnnotationSet(instance);
  };
  auto addFaces = [&](DXSdaiAppInstance* shell) {
    const std::unique_ptr<KOVListPtrDXSdaiAppInstance> faces = GetFacesFromShell(shell);
    for (DXSdaiAppInstance* face : *faces) add(face, true);
  };
  auto missing = [&](DXSdaiAppInstance* item, const char* attribute) {
    Trace()->TraPut(4, "<E> KOVSTEPImportInterface::GetListOfItems: %s of %s missing, item skipped\n", attribute,
                    item->GetLabel().c_str());
  };
  DXSdaiAggrInstance* items = Aggregate(rep, "ITEMS");
  if (!items) return result;
  // Aggregates count from 1, so the last member is at GetMemberCount().
  for (int i = 1; i <= items->GetMemberCount(); ++i) {
    DXSdaiAppInstance* item = items->GetInstanceMember(i);
    if (!item) {
      Trace()->TraPut(4, "<E> KOVSTEPImportInterface::GetListOfItems: null item %d skipped in %s\n", i,
                      rep->GetLabel().c_str());
      continue;
    }
    if (item->IsKindOf("GEOMETRIC_SET") || item->IsKindOf("GEOMETRIC_CURVE_SET")) {
      DXSdaiAggrInstance* elements = Aggregate(item, "ELEMENTS");
      if (!elements) {
        missing(item, "ELEMENTS");
        continue;
      }
      // Only one level is opened: a set nested in ELEMENTS is added as a single item.
      for (int k = 1; k <= elements->GetMemberCount(); ++k) add(elements->GetInstanceMember(k), true);
    } else if (item->IsKindOf("EDGE_BASED_WIREFRAME_MODEL")) {
      DXSdaiAggrInstance* boundary = Aggregate(item, "EBWM_BOUNDARY");
      if (!boundary) {
        missing(item, "EBWM_BOUNDARY");
        continue;
      }
      for (int k = 1; k <= boundary->GetMemberCount(); ++k) {
        // A null member of the boundary gives a null aggregate too, so it takes the same skip as
        // an edge set without edges.
        DXSdaiAggrInstance* edges = Aggregate(boundary->GetInstanceMember(k), "CES_EDGES");
        if (!edges) {
          missing(item, "CES_EDGES");
          continue;
        }
        for (int e = 1; e <= edges->GetMemberCount(); ++e) add(edges->GetInstanceMember(e), true);
      }
    } else if (item->IsKindOf("SHELL_BASED_WIREFRAME_MODEL")) {
      DXSdaiAggrInstance* boundary = Aggregate(item, "SBWM_BOUNDARY");
      if (!boundary) {
        missing(item, "SBWM_BOUNDARY");
        continue;
      }
      for (int k = 1; k <= boundary->GetMemberCount(); ++k) addFaces(boundary->GetInstanceMember(k));
    } else if (item->IsKindOf("SHELL_BASED_SURFACE_MODEL")) {
      DXSdaiAggrInstance* boundary = Aggregate(item, "SBSM_BOUNDARY");
      if (!boundary) {
        missing(item, "SBSM_BOUNDARY");
        continue;
      }
      // Normally each shell stays one item. With faces only, a shell of six faces gives six items,
      // each converted on its own.
      const bool facesOnly = FacesOnly();
      for (int k = 1; k <= boundary->GetMemberCount(); ++k) {
        DXSdaiAppInstance* shell = boundary->GetInstanceMember(k);
        if (facesOnly)
          addFaces(shell);
        else
          add(shell, true);
      }
    } else if (item->IsKindOf("MANIFOLD_SOLID_BREP") || item->IsKindOf("FACETED_BREP")) {
      // A whole solid is added without the annotation mark, whatever the representation. In
      // faces-only mode a solid without OUTER adds nothing, as a null shell has no faces.
      if (FacesOnly()) addFaces(KOVSdaiRead::Instance(item, "OUTER"));
      else
        result->Append(item);
    } else if (annotation) {
      // Loose items are taken from annotation representations only. In any other representation a
      // bare point, curve or placement falls through and is ignored without a trace.
      if (item->IsKindOf("VERTEX")) {
        // A vertex without geometry contributes nothing.
        add(KOVSdaiRead::Instance(item, "VERTEX_GEOMETRY"), true);
      } else if (item->IsKindOf("COMPOSITE_CURVE") || item->IsKindOf("TRIMMED_CURVE") ||
                 item->IsKindOf("CARTESIAN_POINT") || item->IsKindOf("ADVANCED_FACE")) {
        add(item, true);
      } else if (item->IsKindOf("AXIS2_PLACEMENT_3D") || item->IsKindOf("PLANE")) {
        // Placements and planes are added but not marked as annotation geometry.
        add(item, false);
      }
    }
  }
  Trace()->TraPut(2, " <=== KOVSTEPImportInterface::GetListOfItems\n");
  return result;
}
