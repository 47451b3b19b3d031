// KOVStepImpElement: base of every element the shape import hands to the host for one STEP instance.
#pragma once
#include <memory>
#include <unordered_set>

#include "KOVExchangeIdPropertyAdapter.h"
#include "KOVExport.h"
#include "KOVIExchangeConversionFactors.h"
#include "KOVIExchangeExtendedGraphicProperty.h"
#include "KOVIExchangeGroupProperty.h"
#include "KOVIExchangeProperty.h"
#include "KOVIExchangePropertyOnGeometricalElement.h"
#include "KOVIExchangeUserProperties.h"
#include "KOVListPtr.h"
#include "KOVListValKOVUnicodeString.h"

class DXSdaiAppInstance;
class DXSdaiModel;
struct KOVStepLineage;

class KOV_EXPORT KOVStepImpElement : public KOVExchangeIdPropertyAdapter,
                                     public KOVIExchangeProperty,
                                     public KOVIExchangeGroupProperty,
                                     public KOVIExchangePropertyOnGeometricalElement,
                                     public KOVIExchangeUserProperties,
                                     public KOVIExchangeExtendedGraphicProperty,
                                     public KOVIExchangeConversionFactors {
  KOV_IMPLEMENTS(KOVStepImpElement, KOVIExchangeIdProperty, KOVIExchangeProperty, KOVIExchangeGroupProperty,
                 KOVIExchangePropertyOnGeometricalElement, KOVIExchangeUserProperties,
                 KOVIExchangeExtendedGraphicProperty, KOVIExchangeConversionFactors)
 public:
  explicit KOVStepImpElement(DXSdaiAppInstance* instance);
  // A synthetic element: no instance, an id of its own from the synthetic counter.
  KOVStepImpElement();

  HRESULT GetElementUniqueId(KOVUnicodeString& id) override;
  HRESULT GetName(KOVUnicodeString& name) override;
  HRESULT GetColor(double& red, double& green, double& blue) override;
  short IsShow() override;
  HRESULT GetType(KOVUnicodeString& type) override;
  HRESULT GetType(short& code) override;
  KOVUnicodeString GetInfo() override;
  HRESULT GetId(int& id) override;
  int GetLayerValue() override;
  HRESULT GetElemTypeValue(int& type) override;
  HRESULT GetElemWidthValue(double& width) override;
  HRESULT GetGroupsNames(KOVListValKOVUnicodeString*& names) override;
  HRESULT IsGeometryFromAnnotationSet(unsigned char& flag) override;
  HRESULT IsFacetedGeometry(unsigned char& flag) override;
  HRESULT IsReferenceGeometry(unsigned char& flag) override;
  HRESULT MustComputeVPOnThisGeometry(unsigned char& flag) override;
  HRESULT IsMeshGeometry(short& flag) override;
  virtual HRESULT IsNeutralFiberOfComposite(unsigned char& flag);
  virtual HRESULT SetNeutralFiberOfComposite(const unsigned char& flag);
  HRESULT GetUserProperties(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                            KOVListValKOVUnicodeString& types, KOVListValKOVUnicodeString& fourth,
                            KOVListValKOVUnicodeString& fifth) override;
  HRESULT GetTransparency(double& transparency) override;
  HRESULT GetEdgeColor(double* red, double* green, double* blue) override;
  HRESULT GetId64(long long* id) override;
  HRESULT GetBehaviorAttributes(int& first, int& second, int& third) override;
  virtual void SetConversionFactors(double angle, double length);
  HRESULT GetConversionFactors(double* angle, double* length) const override;

  DXSdaiAppInstance* GetSdaiInstance() const { return _instance; }
  // The instances this element was built from (null for an element of a representation's items).
  const std::shared_ptr<const KOVStepLineage>& GetLineage() const { return _lineage; }
  void SetLineage(std::shared_ptr<const KOVStepLineage> lineage) { _lineage = std::move(lineage); }
  void PutSdaiInstance(DXSdaiAppInstance* instance) { _instance = instance; }
  // 1 when the instance has a NAME other than empty or one blank (then in name), else 0.
  int GetInstanceName(KOVUnicodeString& name) const;
  // The element takes ownership of the list; a list it held before is deleted.
  void SetGroupsNames(KOVListValKOVUnicodeString*& names);
  void SetFaceted(unsigned char faceted) { _faceted = faceted; }
  // The order of the element's record in the colour table (its style entry), 0 without one; looked up once.
  int GetColourLookup();

  // The model of generic naming; null forgets it and everything found in it.
  static void SetSdaiModel(DXSdaiModel* model);
  static void SetGeometryFromAnnotationSet(DXSdaiAppInstance* instance);
  static void CloseGeometryFromAnnotationSet();
  static int AnnotationSetCapacity() { return _MaxElemCG; }

  static int compteur;
  static int compteurmax;

 protected:
  ~KOVStepImpElement() override;

 private:
  int Lookup(double* red, double* green, double* blue, double* alpha);

  unsigned char _faceted = 0;
  DXSdaiAppInstance* _instance = nullptr;
  double _angle = 1.0;
  double _length = 1.0;
  int _lookup = -1;
  std::unique_ptr<KOVListValKOVUnicodeString> _groupNames;
  std::shared_ptr<const KOVStepLineage> _lineage;
  int _syntheticId = 0;

  static int _IdPolyLoop;
  static DXSdaiModel* _my_model;
  // The annotation-set table: its members in a set, since every element looks itself up in it, with the
  // number of entries stored and the capacity the table has grown to.
  static std::unordered_set<const DXSdaiAppInstance*> _TabElemCG;
  static int _NbrElemCG;
  static int _MaxElemCG;
};
