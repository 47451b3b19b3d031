// KOVReport: the conversion report, kept in memory line by line in the order received.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "KOVDXGvp.h"
#include "KOVExport.h"
#include "KOVUnicodeString.h"

class KOV_EXPORT KOVReport {
 public:
  struct Line {
    std::string call;  // the operation that wrote it, e.g. "PutCharMsg"
    std::string text;
  };

  void PutReport(const KOVUnicodeString& name, int code, int count);
  void PutCharMsg(const KOVUnicodeString& text);
  // computed 1: properties computed by the host; 0: read from the file.
  void PutMsgGeometricProperties(int computed, const KOVDXGvp& gvp);
  // Properties of a named product; box is six values (minimum then maximum corner) or null for none.
  void PutMsgGeometricProperties(const KOVUnicodeString& name, const KOVDXGvp& gvp, int formationNumber,
                                 const double* box);
  // Assembly check: agreement, product, counted and declared children, computed and file centroids.
  void PutMsgCheckProperties(int agreement, const KOVUnicodeString& name, int pendingInstances, int avpChildCount,
                             const double computed[3], const double file[3]);
  // Geometric check: agreement and the twelve values of the comparison in the caller's order.
  void PutMsgCheckProperties(int agreement, double v1, double v2, double v3, double v4, double v5, double v6,
                             double v7, double v8, double v9, double v10, double v11, double v12);
  // Occurrence check: agreement, error, label, computed and file points.
  void PutMsgCheckProperties(int agreement, double error, const KOVUnicodeString& label, const double computed[3],
                             const double file[3]);
  // Combines ok (1 agree, 0 disagree) into the status of key: one disagreement makes it 0 for good.
  void UpdatePropertiesStatus(const KOVUnicodeString& key, int ok);
  // Writes one line with the status of every key.
  void PutMsgPropertiesStatus();
  // Tessellated properties; a null centroid or box is a value not given.
  void PutMsgTessellatedProperties(int computed, int facets, int segments, const double* surfaceCentroid,
                                   const double* wireCentroid, double area, double length, const double* box);

  // One comparison of validation properties as the checks wrote it: whose, the two sides, the verdict and the
  // check's figures (for a part or product: centroid, shell centroid and wire centroid distances in mm; area,
  // shell area, volume and length differences; area, volume and length errors in percent; box figures, -1
  // when the box was not compared).
  struct PropertyCheck {
    std::string kind;   // "part", "product", "occurrence", "children" or "tessellated"
    std::string owner;  // product name, "parent.occurrence", empty for the part
    bool hasComputed = false, hasFile = false;
    KOVDXGvp computed, file;
    int agreement = 0;
    std::vector<double> figures;
    int counted = 0, declared = 0;  // children
  };
  std::vector<PropertyCheck> GetPropertyChecks() const;
  // A comparison made outside the report's own calls (the tessellated one).
  void AddPropertyCheck(PropertyCheck check);

  std::vector<Line> GetLines() const;
  bool Contains(const std::string& fragment) const;
  // -1 when the key got no status, else 0 or 1.
  int GetPropertiesStatus(const KOVUnicodeString& key) const;
  void Clear();

 private:
  void Put(const char* call, std::string text);
  mutable std::mutex _mutex;
  std::vector<Line> _lines;
  std::vector<PropertyCheck> _checks;
  PropertyCheck _pending;  // the sides written so far of the comparison to come
  std::map<std::string, int> _status;
};

// The conversion report of the process, or null while it is switched off.
KOV_EXPORT KOVReport* StaticReport();
// Test and host hooks: switch the report off (StaticReport answers null) or on, and empty it.
KOV_EXPORT void KOVSetStaticReportActive(bool active);
KOV_EXPORT void KOVResetStaticReport();
