// Minimal implementations of the product-structure interfaces: queries, counts and the walk a host makes.
#include <gtest/gtest.h>

#include "KOVComponentRegistry.h"

#include "KOVIAStepSettingAtt.h"
#include "KOVIDXImportedObject.h"
#include "KOVIExchangeAdvProgressTask.h"
#include "KOVIExchangeDocumentHeaderInfo.h"
#include "KOVIExchangeDocumentOrientation.h"
#include "KOVIExchangeFileInfo.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangeLogError.h"
#include "KOVIExchangeOutputDocument.h"
#include "KOVIExchangePLMObject.h"
#include "KOVIExchangePLMProperties.h"
#include "KOVIExchangeProductRepresentation.h"
#include "KOVIExchangeProgressTask.h"
#include "KOVIExchangeProperty.h"
#include "KOVIExchangeRepresentationInit.h"
#include "KOVIExchangeSemanticAnnotationRepresentation.h"
#include "KOVIExchangeUserProperties.h"
#include "KOVIExchangeValidationProperties.h"
#include "KOVIInputFilterServices.h"
#include "KOVIQivStepSettingAtt.h"
#include "KOVIResolvedInputFilter.h"

namespace {

// Runs small implementations of the exchange interfaces the way a host would. FakeDocument builds
// a two-level assembly in Initialize and hands it out by representation name; Walk turns that tree
// into text, either straight from a test or inside FakeOutput::Convert. Other interfaces of an
// object are reached by assigning one handle to another, which queries it. The fakes derive from
// Tracked and share this counter, so a test that checks it must first let its handles go out of
// scope.
int g_alive = 0;

// Counts live objects so that a test sees every reference given back.
struct Tracked {
  Tracked() { ++g_alive; }
  ~Tracked() { --g_alive; }
};

class FakeProduct;

// An occurrence of a product inside an assembly, with its own name and placement. It holds a
// reference to the product it places, so several instances can share one product.
class FakeInstance : public KOVIExchangeProductInstance, public KOVIExchangeProperty, Tracked {
  KOV_IMPLEMENTS(FakeInstance, KOVIExchangeProductInstance, KOVIExchangeProperty)
 public:
  FakeInstance(KOVUnicodeString name, KOVIExchangeProduct* child) : _name(std::move(name)), _child(child) {}
  HRESULT GetReferenceProduct(KOVIExchangeProduct_var& product) override;
  HRESULT GetNameAndDescription(KOVUnicodeString& name, KOVUnicodeString& description) override {
    name = _name;
    description = "";
    return S_OK;
  }
  HRESULT GetPlacement(double (&matrix)[9], double (&translation)[3]) override {
    // The indexes 0, 4 and 8 are the multiples of 4 in a nine-element array, which are the
    // diagonal of a 3 by 3 matrix, so this writes the identity.
    for (int i = 0; i < 9; ++i) matrix[i] = (i % 4 == 0) ? 1.0 : 0.0;
    translation[0] = 10.0;
    translation[1] = 0.0;
    translation[2] = 0.0;
    return S_OK;
  }
  // The property getters that return HRESULT fail without writing their outputs. IsShow, GetInfo
  // and GetLayerValue have no error channel, so they return a plain value instead.
  HRESULT GetName(KOVUnicodeString&) override { return E_FAIL; }
  HRESULT GetColor(double&, double&, double&) override { return E_FAIL; }
  short IsShow() override { return 1; }
  HRESULT GetType(KOVUnicodeString&) override { return E_FAIL; }
  HRESULT GetType(short&) override { return E_FAIL; }
  KOVUnicodeString GetInfo() override { return {}; }
  HRESULT GetId(int&) override { return E_FAIL; }
  int GetLayerValue() override { return 10000; }
  HRESULT GetElemTypeValue(int&) override { return E_FAIL; }
  HRESULT GetElemWidthValue(double&) override { return E_FAIL; }

 private:
  KOVUnicodeString _name;
  KOVIExchangeProduct_var _child;
};

// A node of the product tree that also answers the owner and approval queries. Its children are
// instances rather than products, so a placement belongs to the occurrence and not to the shared
// part.
class FakeProduct : public KOVIExchangeProduct, public KOVIExchangePLMObject, Tracked {
  KOV_IMPLEMENTS(FakeProduct, KOVIExchangeProduct, KOVIExchangePLMObject)
 public:
  explicit FakeProduct(KOVUnicodeString name) : _name(std::move(name)) {}
  void AddChild(const KOVUnicodeString& occurrence, KOVIExchangeProduct* child) {
    KOVIExchangeProductInstance_var instance;
    // The local handle takes over the creation reference and the list adds its own. When the
    // handle goes out of scope, the list is left as the owner of the instance.
    instance.Attach(new FakeInstance(occurrence, child));
    _children.Append(instance);
  }
  HRESULT GetDocument(KOVIExchangeInputDocument_var& document) override {
    document = nullptr;
    return E_FAIL;
  }
  // S_FALSE is a success code, so a caller that tests only with FAILED would carry on with a path
  // that was never written.
  HRESULT GetFilePath(KOVUnicodeString&) override { return S_FALSE; }
  HRESULT GetUID(int& uid) override {
    uid = 7;
    return S_OK;
  }
  HRESULT GetInstanceList(KOVListValKOVIExchangeProductInstance_var& instances) override {
    // A product without children reports failure instead of an empty list, and Walk relies on this
    // to end its recursion. Otherwise the children are appended, so entries already in the
    // caller's list stay.
    if (_children.IsEmpty()) return E_FAIL;
    instances.Append(_children);
    return S_OK;
  }
  HRESULT GetProductAttributes(KOVUnicodeString& name, KOVUnicodeString&, KOVUnicodeString&, KOVUnicodeString&,
                               KOVUnicodeString&, SourceTypes& source) override {
    // Only the name and the source are written. The four remaining strings keep whatever the
    // caller had in them.
    name = _name;
    source = SourceBought;
    return S_OK;
  }
  HRESULT GetOwnerInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override {
    // Names and values are parallel lists: the entry at one position in names belongs to the same
    // position in values, so both must grow together.
    names.Append("PERSON");
    values.Append("someone");
    return S_OK;
  }
  HRESULT GetApprovalInformation(KOVUnicodeString& status, KOVUnicodeString& level, KOVUnicodeString&) override {
    status = "approved";
    level = "final";
    return S_OK;
  }
  HRESULT GetApprovalInformation(KOVUnicodeString& status, KOVUnicodeString&) override {
    KOVUnicodeString level, third;
    // The shorter overload calls the longer one and drops the level, so the status has a single
    // origin. Its second string is left untouched.
    return GetApprovalInformation(status, level, third);
  }
  HRESULT GetApproverInformation(KOVListValKOVUnicodeString&, KOVListValKOVUnicodeString&) override { return S_FALSE; }
  HRESULT GetRevisionInformation(KOVUnicodeString&) override { return E_FAIL; }
  HRESULT GetObjectInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override {
    names.Append("CATEGORY");
    values.Append("part");
    return S_OK;
  }

 private:
  KOVUnicodeString _name;
  KOVListValKOVIExchangeProductInstance_var _children;
};

// An instance made without a product fails here and leaves the output as it was. Otherwise the
// assignment gives the caller a reference of its own.
HRESULT FakeInstance::GetReferenceProduct(KOVIExchangeProduct_var& product) {
  if (!_child) return E_FAIL;
  product = _child;
  return S_OK;
}

// Carries the generic and the product-specific interface on one object. A host first gets it by
// name as a representation, then queries the same object for its root products.
class FakeStructure : public KOVIExchangeRepresentation, public KOVIExchangeProductRepresentation, Tracked {
  KOV_IMPLEMENTS(FakeStructure, KOVIExchangeRepresentation, KOVIExchangeProductRepresentation)
 public:
  explicit FakeStructure(KOVIExchangeProduct* root) : _root(root) {}
  HRESULT GetRepresentationType(KOVUnicodeString& type) override {
    type = "ProductStructureRepresentation";
    return S_OK;
  }
  HRESULT GetRepresentationName(KOVUnicodeString&) override { return E_FAIL; }
  HRESULT GetRootProducts(KOVListValKOVIExchangeProduct_var& products) override {
    products.Append(_root);
    return S_OK;
  }

 private:
  KOVIExchangeProduct_var _root;
};

// The input side of the tests: it owns the structure, and through it the whole product tree, plus
// the log and filter given to it.
class FakeDocument : public KOVIExchangeInputDocument,
                     public KOVIExchangeDocumentOrientation,
                     public KOVIInputFilterServices,
                     Tracked {
  KOV_IMPLEMENTS(FakeDocument, KOVIExchangeInputDocument, KOVIExchangeDocumentOrientation, KOVIInputFilterServices)
 public:
  HRESULT Initialize(const KOVUnicodeString& path) override {
    // A null path is refused before anything is stored, so the same document can still be
    // initialized properly afterwards.
    if (path.IsNull()) return S_FALSE;
    _path = path;
    KOVIExchangeProduct_var leaf;
    // A single Bolt product is shared by both instances below. The tree therefore has two products
    // and two instances, although a walk lists Bolt twice.
    leaf.Attach(new FakeProduct("Bolt"));
    auto* top = new FakeProduct("Assembly");
    top->AddChild("Bolt.1", leaf.get());
    top->AddChild("Bolt.2", leaf.get());
    _structure.Attach(new FakeStructure(top));
    // The new expression left one reference on top and FakeStructure took another. Giving back the
    // first leaves the structure as owner; without this the assembly and its children would
    // outlive the document and g_alive would not return to 0.
    top->Release();
    return S_OK;
  }
  HRESULT GetRepresentation(const KOVUnicodeString& name, KOVIExchangeRepresentation_var& representation) override {
    // The output is cleared first, so a caller never keeps an earlier representation after a
    // refusal. An unknown name gives S_FALSE, while the known name gives E_FAIL when there is no
    // structure, as before Initialize or after Close.
    representation = nullptr;
    if (name != KOVUnicodeString("ProductStructureRepresentation")) return S_FALSE;
    representation = _structure;
    return representation ? S_OK : E_FAIL;
  }
  HRESULT GetDocumentPATH(KOVUnicodeString& path) override {
    path = _path;
    return S_OK;
  }
  HRESULT GetDocumentURL(KOVUnicodeString&) override { return S_OK; }
  HRESULT GetDocumentDescription(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT SetLogError(KOVIExchangeLogError* log) override {
    // The handle takes its own reference to the log and releases the previous one, so passing null
    // is how a caller detaches a log.
    _log = log;
    return S_OK;
  }
  HRESULT Close() override {
    // Close gives up the document's own references only. Representations and products already
    // handed out live on for as long as their holders keep them.
    _structure = nullptr;
    _log = nullptr;
    return S_OK;
  }
  HRESULT SetOption(const KOVUnicodeString&, const KOVUnicodeString&) override { return E_FAIL; }
  HRESULT GetDocumentOrientation(Orientation& orientation) override {
    orientation = OrientationYUp;
    return S_OK;
  }
  HRESULT ApplyFilter(const KOVIResolvedInputFilter_var& filter) override {
    // A null filter is rejected before the assignment, so a filter applied earlier stays in place.
    if (!filter) return E_INVALIDARG;
    _filter = filter;
    return S_OK;
  }

 private:
  KOVUnicodeString _path;
  KOVIExchangeRepresentation_var _structure;
  KOVIExchangeLogError_var _log;
  KOVIResolvedInputFilter_var _filter;
};

class FakeLog : public KOVIExchangeLogError, Tracked {
  KOV_IMPLEMENTS(FakeLog, KOVIExchangeLogError)
 public:
  HRESULT AddLine(const KOVUnicodeString& text, int kind, int severity) override {
    // Text, kind and severity are joined with spaces into one line, so a test can compare all
    // three at once: "converted", 4 and 2 give "converted 4 2".
    lines.Append(text + " " + KOVUnicodeString::FromNum(kind) + " " + KOVUnicodeString::FromNum(severity));
    return S_OK;
  }
  HRESULT CloseLog() override {
    ++closed;
    return S_OK;
  }
  KOVListValKOVUnicodeString lines;
  int closed = 0;
};

// What a host records of a walk: one line per product and instance, depth-first.
void Walk(const KOVIExchangeProduct_var& product, const KOVUnicodeString& indent, KOVListValKOVUnicodeString& out) {
  // The fatal assertions used here need a function returning void, and a failure ends only the
  // current level of the recursion. The callers therefore also check the size of the output list.
  KOVUnicodeString name, version, productName, description, externalName;
  KOVIExchangeProduct::SourceTypes source = KOVIExchangeProduct::SourceNotKnown;
  ASSERT_EQ(product->GetProductAttributes(name, version, productName, description, externalName, source), S_OK);
  out.Append(indent + name);
  KOVListValKOVIExchangeProductInstance_var instances;
  // Failure is how a product says it has no children, so it ends this branch normally instead of
  // failing the test.
  if (FAILED(product->GetInstanceList(instances))) return;
  for (const auto& instance : instances) {
    KOVUnicodeString occurrence, text;
    ASSERT_EQ(instance->GetNameAndDescription(occurrence, text), S_OK);
    double matrix[9];
    double translation[3];
    ASSERT_EQ(instance->GetPlacement(matrix, translation), S_OK);
    // An instance is indented two spaces deeper than its assembly and its product four. From an
    // empty indent this gives "Assembly", "  Bolt.1 @10", "    Bolt", where 10 is the first
    // translation component.
    out.Append(indent + "  " + occurrence + " @" + KOVUnicodeString::FromNum(translation[0]));
    KOVIExchangeProduct_var child;
    ASSERT_EQ(instance->GetReferenceProduct(child), S_OK);
    // Products are visited once per instance, not once per object, so a shared part appears under
    // each of its occurrences.
    Walk(child, indent + "    ", out);
  }
}

TEST(ExchangeInterfaces, HostWalksTheStructureAndEveryReferenceIsGivenBack) {
  // The counter is shared between tests, so an object left over from an earlier one would spoil
  // the totals below. This stops the test at once in that case.
  ASSERT_EQ(g_alive, 0);
  {
    KOVIExchangeInputDocument_var document;
    document.Attach(new FakeDocument);
    ASSERT_EQ(document->Initialize(""), S_FALSE);
    ASSERT_EQ(document->Initialize("asm.stp"), S_OK);

    KOVIExchangeRepresentation_var representation;
    EXPECT_EQ(document->GetRepresentation("BoundaryRepresentation", representation), S_FALSE);
    EXPECT_FALSE(representation);
    ASSERT_EQ(document->GetRepresentation("ProductStructureRepresentation", representation), S_OK);
    // The assignment between handle types queries the same object for another interface and leaves
    // the handle null if it is not implemented, hence the check that follows.
    KOVIExchangeProductRepresentation_var structure = representation;
    ASSERT_TRUE(structure);
    KOVListValKOVIExchangeProduct_var roots;
    ASSERT_EQ(structure->GetRootProducts(roots), S_OK);
    ASSERT_EQ(roots.Size(), 1);

    KOVListValKOVUnicodeString tree;
    Walk(roots[1], "", tree);
    const char* expected[] = {"Assembly", "  Bolt.1 @10", "    Bolt", "  Bolt.2 @10", "    Bolt"};
    ASSERT_EQ(tree.Size(), 5);
    // List positions start at 1 and array indexes at 0, which is why the expected text is taken
    // from i - 1.
    for (int i = 1; i <= tree.Size(); ++i) EXPECT_EQ(tree[i], KOVUnicodeString(expected[i - 1])) << i;

    // 3 products and instances, 1 structure, 1 document.
    EXPECT_EQ(g_alive, 1 + 1 + 2 + 2);
    // The handles representation, structure and roots still hold the tree after Close. The count
    // can reach 0 only when the enclosing block ends, so it is checked outside.
    EXPECT_EQ(document->Close(), S_OK);
  }
  EXPECT_EQ(g_alive, 0);
}

template <class I>
bool Answers(const KOVBaseUnknown_var& object) {
  // The conversion does the query, and a null handle means the interface is missing. The reference
  // gained is released on return, so calling this leaves the object's count unchanged.
  KOVVar<I> handle = object;
  return static_cast<bool>(handle);
}

TEST(ExchangeInterfaces, QueriesAnswerOnlyTheInterfacesImplemented) {
  KOVIExchangeInputDocument_var document;
  document.Attach(new FakeDocument);
  const KOVBaseUnknown_var object = document;
  struct Case {
    const char* name;
    // A function pointer lets one table cover many interface types, because each row names its own
    // instantiation of Answers.
    bool (*answers)(const KOVBaseUnknown_var&);
    bool expected;
  };
  const Case cases[] = {
      {"input document", Answers<KOVIExchangeInputDocument>, true},
      {"orientation", Answers<KOVIExchangeDocumentOrientation>, true},
      {"filter services", Answers<KOVIInputFilterServices>, true},
      {"header info", Answers<KOVIExchangeDocumentHeaderInfo>, false},
      {"validation properties", Answers<KOVIExchangeValidationProperties>, false},
      {"output document", Answers<KOVIExchangeOutputDocument>, false},
      {"product", Answers<KOVIExchangeProduct>, false},
      {"representation init", Answers<KOVIExchangeRepresentationInit>, false},
      {"semantic annotations", Answers<KOVIExchangeSemanticAnnotationRepresentation>, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answers(object), c.expected) << c.name;
  // The two references are document and object. A higher number would mean that one of the queries
  // above kept a reference.
  EXPECT_EQ(document->RefCount(), 2u);

  // The pointer starts with a dummy non-null value so that the test can tell whether a refused
  // query really sets it to null.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(document->QueryInterface(IID_KOVIExchangeProduct, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);

  KOVIExchangeDocumentOrientation_var orientation = document;
  ASSERT_TRUE(orientation);
  KOVIExchangeDocumentOrientation::Orientation code = KOVIExchangeDocumentOrientation::OrientationUnset;
  EXPECT_EQ(orientation->GetDocumentOrientation(code), S_OK);
  EXPECT_EQ(code, 2);
  // The orientation handle is a further reference to the same object, added to document and
  // object: 2 + 1 = 3.
  EXPECT_EQ(document->RefCount(), 3u);
}

TEST(ExchangeInterfaces, FilterAndLogAreHeldByReference) {
  KOVIExchangeInputDocument_var document;
  document.Attach(new FakeDocument);
  KOVIInputFilterServices_var filters = document;
  ASSERT_TRUE(filters);
  EXPECT_EQ(filters->ApplyFilter(nullptr), E_INVALIDARG);

  // The handle is typed on the concrete class because the test reads its public lines as well as
  // its reference count.
  KOVVar<FakeLog> log;
  log.Attach(new FakeLog);
  ASSERT_EQ(document->SetLogError(log.get()), S_OK);
  // The test's handle and the document's handle make 2. Setting a null log below must bring the
  // count back to 1.
  EXPECT_EQ(log->RefCount(), 2u);
  ASSERT_EQ(document->SetLogError(nullptr), S_OK);
  EXPECT_EQ(log->RefCount(), 1u);
  log->AddLine("Set YUp Orientation", 4, 2);
  ASSERT_EQ(log->lines.Size(), 1);
  EXPECT_EQ(log->lines[1], KOVUnicodeString("Set YUp Orientation 4 2"));
}

// An output document as a host writes it: records the options and the walk, hands out what it made.
class FakeOutput : public KOVIExchangeOutputDocument, public KOVIDXImportedObject, Tracked {
  KOV_IMPLEMENTS(FakeOutput, KOVIExchangeOutputDocument, KOVIDXImportedObject)
 public:
  HRESULT Initialize() override { return S_OK; }
  HRESULT SetConversionOptions(const KOVListValKOVUnicodeString& names,
                               const KOVListValKOVUnicodeString& values) override {
    // The sizes are compared before anything is appended, so an unpaired list leaves the recorded
    // options unchanged.
    if (names.Size() != values.Size()) return E_INVALIDARG;
    for (int i = 1; i <= names.Size(); ++i) options.Append(names[i] + "=" + values[i]);
    return S_OK;
  }
  HRESULT Convert(const KOVIExchangeInputDocument_var& input) override {
    KOVIExchangeRepresentation_var representation;
    // Conversion reports 0 for success and 1 for failure. Since 1 is a success code to the FAILED
    // macro, callers have to compare with 0. The test against S_OK also rejects the S_FALSE given
    // for an unknown representation.
    if (!input || input->GetRepresentation("ProductStructureRepresentation", representation) != S_OK) return 1;
    KOVIExchangeProductRepresentation_var structure = representation;
    KOVListValKOVIExchangeProduct_var roots;
    if (!structure || FAILED(structure->GetRootProducts(roots))) return 1;
    for (const auto& root : roots) Walk(root, "", tree);
    // Keeping a reference here lets the result be fetched later, even after the input document has
    // been closed.
    _created = representation;
    if (_log) _log->AddLine("converted", 4, 2);
    return 0;
  }
  HRESULT Close() override {
    // Only the log is released. The created object is kept, so GetImportedDocument can still
    // answer after Close.
    _log = nullptr;
    return S_OK;
  }
  HRESULT SetLogError(KOVIExchangeLogError* log) override {
    _log = log;
    return S_OK;
  }
  HRESULT GetImportedDocument(KOVBaseUnknown_var& document) override {
    document = _created;
    // Before a successful conversion there is nothing to hand out, so the output becomes null and
    // the call fails.
    return document ? S_OK : E_FAIL;
  }
  KOVListValKOVUnicodeString options;
  KOVListValKOVUnicodeString tree;

 private:
  KOVIExchangeLogError_var _log;
  KOVBaseUnknown_var _created;
};

TEST(ExchangeInterfaces, ConversionThroughComponentsCreatedByName) {
  // The factories return a new object holding its creation reference. The names must be removed
  // again at the end of the test, or they would stay registered for whatever runs next.
  KOVComponentRegistry::Instance().Register("TestOutputDocument", [] { return new FakeOutput; });
  KOVComponentRegistry::Instance().Register("TestInputDocument", [] { return new FakeDocument; });
  {
    KOVIExchangeInputDocument_var input;
    ASSERT_EQ(KOVInstantiateComponent("TestInputDocument", IID_KOVIExchangeInputDocument, input.Out()), S_OK);
    KOVIExchangeOutputDocument_var output;
    ASSERT_EQ(KOVInstantiateComponent("TestOutputDocument", IID_KOVIExchangeOutputDocument, output.Out()), S_OK);
    KOVIExchangeInputDocument_var none;
    // The component exists but lacks the requested interface, so creation must fail with a null
    // handle. The object made on the way has to be freed as well, which the final g_alive check
    // covers.
    EXPECT_TRUE(FAILED(KOVInstantiateComponent("TestOutputDocument", IID_KOVIExchangeInputDocument, none.Out())));
    EXPECT_FALSE(none);
    // A count of 1 shows that the creation reference was handed over and none was left behind by
    // the registry or the query.
    ASSERT_EQ(input->RefCount(), 1u);

    KOVVar<FakeLog> log;
    log.Attach(new FakeLog);
    ASSERT_EQ(input->Initialize("asm.stp"), S_OK);
    ASSERT_EQ(output->Initialize(), S_OK);
    KOVListValKOVUnicodeString names, values;
    names.Append("DisplayAxis");
    values.Append("RotateZXY");
    ASSERT_EQ(output->SetConversionOptions(names, values), S_OK);
    // Now there are two names and one value. The refused call must add nothing, which is why the
    // recorded options still number 1 at the end.
    names.Append("Unpaired");
    EXPECT_EQ(output->SetConversionOptions(names, values), E_INVALIDARG);
    ASSERT_EQ(output->SetLogError(log.get()), S_OK);
    ASSERT_EQ(output->Convert(input), 0);
    // A null input fails before the walk and before the log line, so the tree stays at 5 entries
    // and the log at 1 line.
    EXPECT_EQ(output->Convert(nullptr), 1);
    ASSERT_EQ(input->Close(), S_OK);

    KOVIDXImportedObject_var imported = output;
    ASSERT_TRUE(imported);
    KOVBaseUnknown_var created;
    ASSERT_EQ(imported->GetImportedDocument(created), S_OK);
    // The input is already closed here, so the structure survives through the references of the
    // output and of this handle. The temporary checks that it still answers the product interface.
    EXPECT_TRUE(KOVIExchangeProductRepresentation_var(created));
    ASSERT_EQ(output->Close(), S_OK);
    // Closing the output has dropped its reference to the log. The input was given no log, so only
    // the test's handle remains.
    EXPECT_EQ(log->RefCount(), 1u);

    // The recorded options and tree are members of the fake and not of the interface, so the test
    // goes through the implementation object to read them.
    auto* recorded = dynamic_cast<FakeOutput*>(output->GetImpl());
    ASSERT_NE(recorded, nullptr);
    ASSERT_EQ(recorded->options.Size(), 1);
    EXPECT_EQ(recorded->options[1], KOVUnicodeString("DisplayAxis=RotateZXY"));
    EXPECT_EQ(recorded->tree.Size(), 5);
    ASSERT_EQ(log->lines.Size(), 1);
    EXPECT_EQ(log->lines[1], KOVUnicodeString("converted 4 2"));
  }
  KOVComponentRegistry::Instance().Unregister("TestOutputDocument");
  KOVComponentRegistry::Instance().Unregister("TestInputDocument");
  // The handles went out of scope with the block above, so any object still counted would be a
  // reference that was not given back.
  EXPECT_EQ(g_alive, 0);
}

}  // namespace
