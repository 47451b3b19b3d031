// KOVStepImpBodyStructure: a geometrical set ("GS", or "OGS" when ordered) of a part's tree of sets.
#pragma once
#include <cstdint>
#include <memory>

#include "KOVExport.h"
#include "KOVIExchangeBody.h"
#include "KOVIExchangeBodyStructure.h"
#include "KOVStepImpElement.h"

class KOV_EXPORT KOVStepImpBodyStructure : public KOVStepImpElement,
                                           public KOVIExchangeBodyStructure,
                                           public KOVIExchangeBody {
  KOV_EXTENDS(KOVStepImpBodyStructure, KOVStepImpElement, KOVIExchangeBodyStructure, KOVIExchangeBody)
 public:
  // Each builder answers a new set holding one reference, which the caller owns, or null.
  static KOVStepImpBodyStructure* BuildFakeGeometricalSet(unsigned long long id, const KOVUnicodeString& name,
                                                          bool shown);
  // Name, type, visibility and children of the source (children shared), under the new id.
  static KOVStepImpBodyStructure* BuildGeometricalSetCopy(unsigned long long id, const KOVStepImpBodyStructure* source);
  // Null unless the aspect describes itself as a geometrical set or an ordered one.
  static KOVStepImpBodyStructure* BuildGeometricalSetFromShapeAspect(unsigned long long id,
                                                                     DXSdaiAppInstance* const& aspect);
  // The set behind a handle, without an added reference; null for another object.
  static KOVStepImpBodyStructure* RetrieveImplementation(const KOVIExchangeBodyStructure_var& handle);

  // E_FAIL for an empty body when nonEmptyOnly.
  HRESULT AddBody(const KOVIExchangeBodyStructure_var& body, bool nonEmptyOnly);
  // Takes over the caller's reference (body becomes null); a refused body goes with it.
  HRESULT AbsorbBody(KOVStepImpBodyStructure*& body, bool nonEmptyOnly);
  HRESULT AddGeometricalElement(const KOVBaseUnknown_var& element);
  // S_FALSE when the element is not in the set.
  HRESULT RemoveGeometricalElement(const KOVBaseUnknown_var& element);
  HRESULT GetId(int* id) const;
  HRESULT GetName(KOVUnicodeString& name) const;
  // E_FAIL when the type text is empty.
  HRESULT GetType(KOVUnicodeString* type) const;
  HRESULT GetType(short* type) const;
  short IsShow() const { return _shown; }
  // The new visibility.
  bool ToggleVisibility();

  KOVListValKOVIExchangeBodyStructure_var* EnumDirectBodies() const override { return _subSets.get(); }
  KOVListValKOVBaseUnknown_var* EnumDirectGeometricalElements() const override { return _elements.get(); }
  int GetNumberOfGeometricalElements() const override;

  KOVListValKOVIExchangeEdge_var* EnumEdges() const override { return nullptr; }
  KOVListValKOVIExchangeFace_var* EnumFaces() const override { return nullptr; }
  KOVListValKOVIExchangeShell_var* EnumShells() const override { return nullptr; }
  KOVListValKOVIExchangeVertex_var* EnumVertices() const override { return nullptr; }
  KOVListValKOVIExchangeVolume_var* EnumVolumes() const override { return nullptr; }
  KOVListValKOVIExchangeEdge_var* EnumWires() const override { return nullptr; }
  HRESULT GetGeometricProperties(double* const centroid, double& volume, double& area) const override;

  // The property interfaces answer the set's own name, type, visibility and id.
  HRESULT GetName(KOVUnicodeString& name) override;
  short IsShow() override { return _shown; }
  HRESULT GetType(KOVUnicodeString& type) override;
  HRESULT GetType(short& code) override;
  HRESULT GetId(int& id) override;
  HRESULT IsGeometryFromAnnotationSet(unsigned char& flag) override;
  HRESULT IsFacetedGeometry(unsigned char& flag) override;
  HRESULT IsReferenceGeometry(unsigned char& flag) override;
  HRESULT MustComputeVPOnThisGeometry(unsigned char& flag) override;
  HRESULT IsMeshGeometry(short& kind) override;

 protected:
  ~KOVStepImpBodyStructure() override;

 private:
  explicit KOVStepImpBodyStructure(DXSdaiAppInstance* aspect);
  KOVStepImpBodyStructure(const KOVStepImpBodyStructure&) = delete;
  KOVStepImpBodyStructure& operator=(const KOVStepImpBodyStructure&) = delete;
  // Id, name, type, visibility, instance, mesh state and children (shared) of the source.
  void CopyFrom(const KOVStepImpBodyStructure& source);
  void UpdateGeometryInfo(const short& meshKind);

  std::uint64_t _id = 0;
  KOVUnicodeString _name;
  KOVUnicodeString _type{"GS"};
  std::uint8_t _shown = 1;
  std::unique_ptr<KOVListValKOVIExchangeBodyStructure_var> _subSets;
  std::unique_ptr<KOVListValKOVBaseUnknown_var> _elements;
  std::int16_t _meshKind = 0;
  bool _hasMesh = false;
  bool _hasNonMesh = false;
};
