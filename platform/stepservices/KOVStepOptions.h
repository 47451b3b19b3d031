// KOVStepOptions: the current STEP import options, with settable answers and the defaults of an ordinary import.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "KOVExport.h"

// Values of KinematicImportRequested.
enum KinematicExchangeRequested : int {
  KinematicMotionRequested = 0,
  KinematicMechanismRequested = 1,
  KinematicsRequested = 2,
  KinematicNoneRequested = -1,
};

class KOV_EXPORT KOVStepOptions {
 public:
  KOVStepOptions() = default;
  virtual ~KOVStepOptions() = default;
  KOVStepOptions(const KOVStepOptions&) = delete;
  KOVStepOptions& operator=(const KOVStepOptions&) = delete;

  // Current options. CreateCurrentOptions makes new options current when there are none and answers the
  // current ones; DeleteCurrentOptions deletes options it made and leaves no current options.
  static KOVStepOptions* CreateCurrentOptions(int mode = 0);
  static void DeleteCurrentOptions();
  static KOVStepOptions* GetCurrentOptions();
  // Makes caller-owned options current (null: none); options made by CreateCurrentOptions are deleted
  // when they stop being current.
  static void SetCurrentOptions(KOVStepOptions* options);

  int ImportLayers() const { return _importLayers; }
  int InstanceStyling() const { return _instanceStyling; }
  int AssemblyPropertiesRequested() const { return _assemblyProperties; }
  int IsActiveSTEPPersistenceMode() const { return _persistenceMode; }
  bool IsPolyhedralAllowed() const { return _polyhedral; }
  int KinematicImportRequested() const { return _kinematics; }
  int KinematicsValidationPropertiesRequested() const { return _kinematicsVP; }
  // 0 allows the composites representation.
  int GetCompositesMode() const { return _compositesMode; }
  // Non-zero suppresses the tessellated-annotation blocks of the report.
  int SuppressPVNReport() const { return _suppressPVNReport; }

  void SetPrefixForDgc(const char* prefix) { _prefixForDgc = prefix ? prefix : ""; }
  const std::string& GetPrefixForDgc() const { return _prefixForDgc; }

  // Overwrites the tolerances that were set (the caller presets the others); answers how many it wrote.
  virtual int GetGVPTolerances(double tolerances[4]) const;
  // Answers non-zero and writes the validation-property level when one was set.
  virtual int GetGVPCheckMode(int& mode) const;
  // Writes the groups switch (0: do not read groups); answers non-zero.
  virtual int GroupsImportRequested(std::int16_t& flag) const;
  // Receives the model's scaled uncertainty.
  virtual void SetTolerance(double& scaledUncertainty);

  // Writes the options to the conversion report, one line each, and to the STEP trace at the given level.
  void WriteOptionRpt(int level) const;

  void SetImportLayers(int value) { _importLayers = value; }
  void SetInstanceStyling(int value) { _instanceStyling = value; }
  void SetAssemblyPropertiesRequested(int value) { _assemblyProperties = value; }
  void SetActiveSTEPPersistenceMode(int value) { _persistenceMode = value; }
  void SetPolyhedralAllowed(bool value) { _polyhedral = value; }
  void SetKinematicImportRequested(int value) { _kinematics = value; }
  void SetKinematicsValidationPropertiesRequested(int value) { _kinematicsVP = value; }
  void SetCompositesMode(int value) { _compositesMode = value; }
  void SetSuppressPVNReport(int value) { _suppressPVNReport = value; }
  void SetGVPTolerance(int index, double value);  // index 0..3; others ignored
  void SetGVPCheckMode(int mode) { _gvpCheckMode = mode; }
  void SetGroupsImport(std::int16_t flag) { _groupsImport = flag; }
  // The last uncertainty received, if any.
  std::optional<double> GetReceivedTolerance() const { return _receivedTolerance; }

 private:
  int _importLayers = 1;
  int _instanceStyling = 1;
  int _assemblyProperties = 0;
  int _persistenceMode = 0;
  bool _polyhedral = false;
  int _kinematics = KinematicNoneRequested;
  int _kinematicsVP = 0;
  int _compositesMode = 0;
  int _suppressPVNReport = 0;
  std::string _prefixForDgc;
  std::array<std::optional<double>, 4> _gvpTolerances;
  std::optional<int> _gvpCheckMode;
  std::int16_t _groupsImport = 1;
  std::optional<double> _receivedTolerance;
};
