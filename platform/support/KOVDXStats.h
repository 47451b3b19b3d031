// KOVDXStats: conversion statistics: timers, resident memory, and the properties of the whole model.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <vector>

#include "KOVExport.h"

class KOV_EXPORT KOVDXStats {
 public:
  // The statistics of the current conversion, null when none are kept.
  static KOVDXStats* KOVDXStatsCurrent();
  // The host makes and drops the current statistics.
  static KOVDXStats* CreateCurrent();
  static void DeleteCurrent();

  void StartTimer(int id);
  // Ends timer id and adds its time to the timer's total; nothing when it was not started.
  void EndTimer(int id);
  // Seconds of the last timer ended.
  double GetLastTimerTime() const { return _lastDelta; }
  // Seconds since the previous call (or since the statistics were made): the time of one stage.
  double GetDeltaTime();
  // Seconds accumulated by timer id.
  double GetTotalTime(int id) const;

  // Resident memory of the process in bytes (the kernel's count of resident pages), 0 when unknown.
  static std::int64_t ResidentMemory();
  // Measuring window for slot: start remembers the resident size, end keeps the growth since then.
  void StartMemoryUsed(int slot);
  void EndMemoryUsed(int slot);
  // Resident memory now, and the largest value seen by this object since the last reset.
  std::int64_t GetMemoryUsed();
  std::int64_t GetLocalMemoryPeak() const { return _peak; }
  void ResetLocalMemoryPeak() { _peak = 0; }
  // Growth of slot's last window in bytes.
  std::int64_t GetMemoryDelta(int slot) const;

  struct GeometricProperties {
    double volume = 0, area = 0, length = 0;
    double centroid[3] = {0, 0, 0};
    double point[3] = {0, 0, 0};
  };
  void UpdateGeometricProperties(double volume, double area, double length, const double centroid[3],
                                 const double point[3]);
  const GeometricProperties& GetGeometricProperties() const { return _properties; }

  struct PVNCall {
    double length;
    double centre[3];
    int linkCount, classCode;
  };
  // PMI totals: length accumulated, every call kept.
  void ComposeGlobalGVPforPVN(double length, const double centre[3], int linkCount, int classCode);
  double GetGlobalPVNLength() const { return _pvnLength; }
  const std::vector<PVNCall>& GetPVNCalls() const { return _pvnCalls; }

 private:
  using Clock = std::chrono::steady_clock;
  std::map<int, Clock::time_point> _running;
  std::map<int, double> _totals;
  double _lastDelta = 0.0;
  Clock::time_point _stageStart = Clock::now();
  std::map<int, std::int64_t> _memoryStart, _memoryDelta;
  std::int64_t _peak = 0;
  GeometricProperties _properties;
  double _pvnLength = 0.0;
  std::vector<PVNCall> _pvnCalls;
};
