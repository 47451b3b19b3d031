// The neutral record of what the stand-in host received from an input document: the walk fills it, the writers read it.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "KOVHostBodyWalk.h"
#include "KOVHostKinematicsWalk.h"
#include "KOVHostModeller.h"
#include "KOVHostPmiWalk.h"
#include "KOVHostSemanticPMIWalk.h"
#include "KOVHostShapeWalk.h"
#include "KOVHostTessWalk.h"
#include "KOVReport.h"
#include "KOVTypes.h"

class KOVHostRecord {
 public:
  // A name, value and type triple, as the exchange lists hand them (type empty when the list has none).
  struct Property {
    std::string name;
    std::string value;
    std::string type;
  };

  // An identifier with its role and context, as the life-cycle lists hand them.
  struct Identifier {
    std::string value, role, context;
  };
  // What an object's life-cycle interface answered: each entry only for a successful answer (S_FALSE marks an
  // answer made of defaults, such as the identifiers of an object that states none of its own).
  struct LifeCycle {
    std::vector<Identifier> versionIdentifiers, productIdentifiers;
    std::optional<std::string> productName, versionId, creationDate, modificationDate, approvalStatus;
    std::optional<int> versionRank;
    std::vector<Property> attributes;
  };
  // One effectivity element; a condition holds its parameters.
  struct Effectivity {
    int kind = 0;  // 1 serial, 2 date interval, 3 condition, 4 variability
    int indication = 0;
    std::string context;
    std::optional<std::string> start, end;
    std::optional<int> conditionOperator;
    std::vector<Effectivity> parameters;
    std::optional<int> variabilityMode;
    std::vector<std::string> variants;
    std::string category;
  };
  // The attributes a configuration object answered, each only for an S_OK answer.
  struct ConfigAttributes {
    std::optional<std::string> id, versionId, description, name;
  };
  // A variant of a class, reached through its relationship (whose identifier it keeps).
  struct ConfigVariant {
    std::string relationship;
    std::optional<std::string> id;
    ConfigAttributes attributes;
  };
  // A version's use of a variant class, and the class.
  struct ConfigVariantClass {
    std::optional<int> optional;
    std::vector<Property> owner;
    std::optional<std::string> creationDate, modificationDate;
    std::optional<std::string> id;  // the class's identifier; none for a use that names no class
    ConfigAttributes attributes;
    std::optional<bool> exclusive;
    std::vector<ConfigVariant> variants;
  };
  struct ConfigVersion {
    ConfigAttributes attributes;
    std::optional<LifeCycle> lifeCycle;
    std::vector<ConfigVariantClass> classes;
  };
  // The configuration model of a document and what the host walked of it.
  struct Configuration {
    HRESULT modelResult = E_FAIL;  // of GetConfigModel; the keys below only with a model
    ConfigAttributes attributes;
    std::vector<Property> owner;
    std::optional<std::string> revision;
    std::optional<LifeCycle> lifeCycle;
    std::vector<ConfigVersion> versions;
  };
  // One advanced filter: its texts, the keys of the products it refers to and its criteria.
  struct Filter {
    std::string id, name, description;
    std::vector<std::string> products;
    std::vector<Effectivity> criteria;
  };
  // One alternate of a base product: the key of the product that may replace it; for a substitution also the
  // assembly's product key and the name of the occurrence it replaces.
  struct Alternate {
    std::string product, version;  // versions of one part share their product key
    std::optional<std::string> assembly, occurrence;
  };
  struct AlternateSet {
    std::string base, baseVersion;  // the key and version of the base product; empty when none came back
    std::vector<Alternate> alternates;
  };
  // A named group of properties an object hands out beside its own.
  struct Extension {
    std::string name;
    std::vector<KOVHostShapeWalk::Attribute> properties;
  };

  // What the counts and the summary need of a representation's elements and topology: kept when these were written
  // as they were walked and let go.
  struct ShapeDigest {
    std::map<std::string, int> kinds;  // elements by kind
    KOVHostShapeWalk::TopologyCounts topology;
    size_t attributes = 0;
    std::set<std::array<double, 3>> colours;
    std::set<int> layers;
    std::set<std::string> groups;
    size_t hidden = 0;
    std::vector<int> ids;  // of the elements, shells, faces, loops, edges and vertices, sorted
    std::set<double> lengthFactors;  // of the elements' contexts: what brought the file's lengths to mm
  };
  // Makes a digest element by element, as a walk reads them, then of the topology they reached.
  class ShapeDigester {
   public:
    void Add(const KOVHostShapeWalk::Element& element);
    // An edge that is not kept in the topology handed to Finish.
    void AddEdge(const KOVHostShapeWalk::Edge& edge);
    ShapeDigest Finish(const KOVHostShapeWalk::Topology& topology);

   private:
    ShapeDigest _digest;
    size_t _edges = 0;
    std::set<int> _solids, _shells, _faces, _ids;
  };

  // One representation asked by name: what the document answered and what the host read from it.
  struct Representation {
    std::string name;
    HRESULT result = S_FALSE;
    bool present = false;
    std::vector<KOVHostShapeWalk::Element> elements;  // of a boundary representation
    KOVHostShapeWalk::Topology topology;              // its shared edges and vertices
    std::vector<KOVHostTessWalk::Node> tessellated;   // of a tessellated representation
    std::vector<KOVHostBodyWalk::Set> bodies;         // of a boundary representation
    std::vector<KOVHostPmiWalk::Node> pmi = {};       // the annotations of a tessellated annotation representation
    std::optional<KOVHostSemanticPMIWalk::AnnotationSet> annotationSet = std::nullopt;  // of an annotation set
    // Set once the elements and topology were let go; the digest then stands for them.
    std::shared_ptr<const ShapeDigest> released = nullptr;

    // The digest of the elements and topology, whether they are held or were let go.
    ShapeDigest Digest() const;
    // Keeps the digest (when there are elements or topology) and lets the elements and topology go.
    void ReleaseShapes();
  };

  // Header and PDM information, orientation and validation properties of one input document.
  struct Document {
    std::string path;
    std::map<std::string, std::string> header;  // getter name without "GetDocument" -> text, only for S_OK answers
    std::optional<int> orientation;
    std::map<std::string, std::vector<double>> validationProperties;  // property code -> values, only for S_OK answers
    std::vector<Representation> representations;
    std::vector<std::string> roots;  // keys of its root products, for a document with a product structure
    // What the modeller built of its boundary representation, when the host was asked to build shapes.
    std::optional<KOVHostModeller::Part> shapes;
    // PDM information of a document described in the file that references it.
    std::optional<int> documentType;  // 0 geometry, 3 another kind
    std::vector<Property> userAttributes, owner, plmAttributes;
    std::optional<std::string> plmType;
    std::optional<LifeCycle> lifeCycle;
    // What the configuration and advanced-filter representations gave, when the document answered them.
    std::optional<Configuration> configuration;
    std::optional<std::vector<Filter>> filters;
    // What the alternates representation gave, when the document answered it.
    std::optional<std::vector<AlternateSet>> alternates;
  };

  struct Instance {
    std::string name;
    std::string description;
    std::string product;  // key of the reference product; empty when none came back
    std::optional<std::array<double, 9>> matrix;
    std::optional<std::array<double, 3>> translation;
    std::vector<Property> objectInformation;
    // PDM information of the occurrence.
    std::vector<Property> owner, plmAttributes;
    std::optional<std::string> plmType;
    std::vector<KOVHostShapeWalk::Attribute> userProperties;
    std::optional<LifeCycle> lifeCycle;
    std::optional<std::vector<Effectivity>> effectivities;  // none when the library gives no effectivities
  };

  struct Product {
    std::string key;
    std::string name;
    std::optional<std::string> version, productName, description, externalName;
    std::optional<int> sourceType;
    std::optional<int> uid;
    std::optional<std::string> filePath;
    std::optional<std::string> plmType;
    std::optional<std::string> approvalStatus, approvalLevel, revision;
    std::optional<std::string> fileName, fileExtension, currentFilePath, originalFilePath;
    std::optional<int> isInternalComponent;
    std::vector<KOVHostShapeWalk::Attribute> userProperties;
    std::vector<Property> plmAttributes, owner, approver, objectInformation;
    std::vector<Instance> instances;
    std::unique_ptr<Document> document;  // the product's own input document, when it gave one
    HRESULT documentResult = S_FALSE;
    std::optional<LifeCycle> lifeCycle;
    std::vector<Extension> extensions;
    // The assembly validation properties the file states for the product.
    std::optional<int> childCount;
    std::optional<std::array<double, 3>> notionalSolidsCentroid;
  };

  // One message of the import, with its severity (0 error, 1 warning, 2 information).
  struct Message {
    Message() = default;
    // Written {severity, catalogue, key, text} where a message has no parameters.
    Message(int severity, std::string catalogue, std::string key, std::string text,
            std::vector<std::string> parameters = {})
        : severity(severity),
          catalogue(std::move(catalogue)),
          key(std::move(key)),
          text(std::move(text)),
          parameters(std::move(parameters)) {}
    int severity = 2;
    std::string catalogue;
    std::string key;
    std::string text;
    std::vector<std::string> parameters;  // of a keyed message, in order
  };

  std::string input;           // the file as the user named it
  std::string outputDocument;  // the component name of the output document that converted it
  std::vector<std::pair<std::string, std::string>> options;  // conversion options, in the order handed over
  Document document;                                         // the top input document
  std::vector<std::string> roots;                            // keys of the top document's root products, in order
  std::map<std::string, Product> products;                   // by key
  std::vector<Message> messages;
  // Motions and mechanisms of every document and product walked, with the checks of their validation properties.
  KOVHostKinematicsWalk::Record kinematics;
  std::vector<std::string> walkErrors;  // what the walk could not read, for the user

  // The outcome of the import task.
  HRESULT taskResult = S_OK;
  int status = 0;
  int gvpStatus = -1;
  // The validation-property comparisons of the run, in the order they were made.
  std::vector<KOVReport::PropertyCheck> validationChecks;
  // The figures of a comparison by name ("centroid_distance", "volume_percent", ...), those it has, in order.
  static std::vector<std::pair<std::string, double>> CheckFigures(const KOVReport::PropertyCheck& check);
  bool createdDocument = false;
  bool converted = false;
  // The conversion report's counts of the run by entity name and code (3: the kind has no conversion, 6: its
  // construction stopped on an error, 0: its trimming failed, 1: converted), one entry per name and code, by name.
  struct ReportCount {
    std::string name;
    int code = 0;
    int count = 0;
  };
  std::vector<ReportCount> reportCounts;
  // The counts of the report's lines from firstLine on, as reportCounts holds them.
  static std::vector<ReportCount> ReportCountsOf(const KOVReport& report, size_t firstLine);

  // Distinct colours, layers and group names the elements of every document received, and the hidden elements.
  struct PresentationCounts {
    size_t colours = 0;
    size_t layers = 0;
    size_t groups = 0;
    size_t hidden = 0;
  };
  PresentationCounts CountPresentation() const;

  size_t InstanceCount() const;
  size_t DocumentCount() const;
  // User-defined attributes received: of the products, and of the elements of every document walked.
  size_t AttributeCount() const;
  // Products reached from the roots, counted once each.
  size_t ProductCount() const { return products.size(); }
  // Distinct solids, shells, faces, edges and vertices over the documents received, each part once.
  KOVHostShapeWalk::TopologyCounts TopologyCount() const;
  // The elements of a representation by kind, whether they are held or were let go.
  static std::map<std::string, int> ElementKinds(const Representation& representation);
  // Volume and area summed over the solids of the documents received, each part once; false when no shapes were built.
  bool ShapeTotals(double& volume, double& area) const;
  // Bodies and the geometrical sets below them over the documents received.
  KOVHostBodyWalk::Counts BodyCount() const;
  // Tessellated nodes and their triangles over the documents received.
  KOVHostTessWalk::Counts TessellatedCount() const;
  // PMI records, View and Group records over the documents received, each annotation once.
  KOVHostPmiWalk::Counts PmiCount() const;
  // The distinct geometry ids the PMI point at, and how many of them name an element, shell, face, loop, edge,
  // vertex, geometrical set or tessellated node that some document handed the host.
  void PmiLinkResolution(size_t& linked, size_t& received) const;
  // Annotation sets and their dimensions, tolerances, datums, datum systems and shape aspects over the documents.
  KOVHostSemanticPMIWalk::Counts SemanticPMICount() const;
  // Documents that gave a configuration model, and the variants of every variant class below those models.
  size_t ConfigurationCount() const;
  size_t VariantCount() const;
  // Alternates that apply everywhere, and substitutions (alternates at one occurrence), over the documents.
  size_t AlternateCount() const;
  size_t SubstitutionCount() const;
  // Answers the product of that key, or null.
  const Product* Find(const std::string& key) const;

  // The record the last conversion of this process filled (the host keeps one import at a time).
  static std::shared_ptr<KOVHostRecord> Last();
  static void SetLast(std::shared_ptr<KOVHostRecord> record);
};
