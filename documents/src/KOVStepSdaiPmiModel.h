// KOVStepSdaiPmiModel: what the PMI readings of all the products of one model share, read from the model once.
//
// The table is asked for once per product, and every product's reading needs the same model-wide maps (links to
// geometry, validation properties, saved views, annotation planes): reading them per product made an import of a
// many-part file with PMI quadratic in its parts. Everything a reading selects by representation context is kept
// here by context, so that a product without PMI costs a few look-ups.
#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "KOVStepSdaiReaders.h"
#include "KOVUnicodeString.h"

class DXSdaiAppInstance;
class DXSdaiModel;
class KOVStepColourImported;

class KOVStepSdaiPmiModel {
 public:
  // A "pmi validation property" or "annotation validation property" of the model.
  struct ValidationProperty {
    DXSdaiAppInstance* definition;
    DXSdaiAppInstance* target;
    DXSdaiAppInstance* representation;
    std::string name;
  };
  // A saved view: a draughting model (saved) whose items show another one (base), as a representation relationship
  // relates them.
  struct SavedView {
    DXSdaiAppInstance* base;
    DXSdaiAppInstance* saved;
  };

  explicit KOVStepSdaiPmiModel(DXSdaiModel* model);
  KOVStepSdaiPmiModel(const KOVStepSdaiPmiModel&) = delete;
  KOVStepSdaiPmiModel& operator=(const KOVStepSdaiPmiModel&) = delete;

  DXSdaiModel* Model() const { return _model; }

  // Every draughting model, and the factors of the first one with a context (1 when none has).
  const std::vector<DXSdaiAppInstance*>& DraughtingModels() const { return _draughtingModels; }
  double AngleFactor() const { return _angleFactor; }
  double LengthFactor() const { return _lengthFactor; }
  // The unnamed draughting models in the context (every one when context is null), in model order; with
  // withContext, those without a context are left out even for a null context.
  const std::vector<DXSdaiAppInstance*>& UnnamedDraughtingModels(DXSdaiAppInstance* context, bool withContext) const;
  // The REP of the first default view whose REP is in the context (any context when null), or null.
  DXSdaiAppInstance* DefaultView(DXSdaiAppInstance* context) const;
  // The saved views whose base is in the context (every one when null), in model order.
  const std::vector<SavedView>& SavedViews(DXSdaiAppInstance* context) const;
  // The validation properties, in model order: all of them; those whose representation is in the context (every
  // one when null); the "pmi validation property" ones of a target.
  const std::vector<ValidationProperty>& ValidationProperties(DXSdaiAppInstance* context) const;
  const std::vector<const ValidationProperty*>& PmiValidationPropertiesOf(DXSdaiAppInstance* target) const;
  // The MODEL_GEOMETRIC_VIEW of a saved draughting model, or null.
  DXSdaiAppInstance* ViewOfModel(DXSdaiAppInstance* saved) const;
  // The ITEM of the first annotation plane (model order) whose ELEMENTS hold the element, or null.
  DXSdaiAppInstance* AnnotationPlaneOf(const DXSdaiAppInstance* element) const;
  // The callouts that DRAUGHTING_CALLOUT_RELATIONSHIPs relate to a relating callout, in model order, or null.
  const std::vector<DXSdaiAppInstance*>* RelatedCallouts(DXSdaiAppInstance* relating) const;
  // Whether the representation is the USED_REPRESENTATION of a shape definition representation.
  bool IsProductShape(const DXSdaiAppInstance* representation) const { return _productShapes.count(representation); }

  // The DEFINITIONs of the "PMI representation to presentation link" associations of an annotation, in model order.
  const std::vector<DXSdaiAppInstance*>& SemanticLinksOf(const DXSdaiAppInstance* annotation) const;

  const KOVAppInstanceMultiMap& AOToSA() const { return _aoToSA; }
  const KOVAppInstanceMultiMap& SAToGISU() const { return _saToGISU; }
  const KOVAppInstanceMultiMap& SARelationship() const { return _saRelationship; }
  const KOVAppInstanceMultiMap& ElemToVPRep() const { return _elemToVPRep; }

  // The colour and line style of one member of a presented PMI set.
  struct CurveStyleWrite {
    unsigned int id;
    double colour[3];
    KOVUnicodeString font;
    double width;
  };
  bool CurveStylesRead() const { return _curveStylesRead; }
  void SetCurveStyles(std::vector<CurveStyleWrite> writes);
  // Writes the curve styles into the table, in their order: once per table, since the writes are the same every
  // time and nothing else writes those records' colours or lines (their alpha alone may change).
  void ApplyCurveStyles(KOVStepColourImported* table);

 private:
  void ReadDraughtingModels();
  void ReadLinks();
  void ReadValidationProperties();
  void ReadViews();

  DXSdaiModel* _model;
  std::vector<DXSdaiAppInstance*> _draughtingModels;
  double _angleFactor = 1.0, _lengthFactor = 1.0;
  std::vector<DXSdaiAppInstance*> _unnamed, _unnamedWithContext;
  std::unordered_map<const DXSdaiAppInstance*, std::vector<DXSdaiAppInstance*>> _unnamedOfContext;
  DXSdaiAppInstance* _firstDefaultView = nullptr;
  std::unordered_map<const DXSdaiAppInstance*, DXSdaiAppInstance*> _defaultViewOfContext;
  std::vector<SavedView> _savedViews;
  std::unordered_map<const DXSdaiAppInstance*, std::vector<SavedView>> _savedViewsOfContext;
  std::unordered_map<const DXSdaiAppInstance*, DXSdaiAppInstance*> _viewOfModel;
  std::vector<ValidationProperty> _validationProperties;
  std::unordered_map<const DXSdaiAppInstance*, std::vector<ValidationProperty>> _validationPropertiesOfContext;
  std::unordered_map<const DXSdaiAppInstance*, std::vector<const ValidationProperty*>> _pmiValidationOfTarget;
  std::unordered_map<const DXSdaiAppInstance*, DXSdaiAppInstance*> _planeOfElement;
  std::unordered_map<const DXSdaiAppInstance*, std::vector<DXSdaiAppInstance*>> _relatedCallouts;
  std::unordered_set<const DXSdaiAppInstance*> _productShapes;
  std::unordered_map<const DXSdaiAppInstance*, std::vector<DXSdaiAppInstance*>> _semanticLinks;
  KOVAppInstanceMultiMap _aoToSA, _saToGISU, _saRelationship, _elemToVPRep;
  std::vector<CurveStyleWrite> _curveStyleWrites;
  bool _curveStylesRead = false;
  const KOVStepColourImported* _stylesAppliedTo = nullptr;
};
