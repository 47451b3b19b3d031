// Writes a host record as JSON in the layout documented in host/JSON.md.
#pragma once
#include <string>

#include "KOVHostRecord.h"

class KOVHostJsonOutput;

class KOVHostJsonWriter {
 public:
  // The whole record as one JSON text (keys of maps sorted), for records small enough to be held.
  static std::string ToText(const KOVHostRecord& record);
  // Writes the record to a file; answers false with a reason when the file cannot be written.
  static bool WriteFile(const KOVHostRecord& record, const std::string& path, std::string& reason);
  static void WriteRecord(KOVHostJsonOutput& out, const KOVHostRecord& record);

  // The record written while the host walks: the products in key order, each up to its document, the documents
  // from their representations on, each representation as it is read, then the top document, and the rest once
  // the import is over.
  static void BeginProducts(KOVHostJsonOutput& out);
  static void BeginProduct(KOVHostJsonOutput& out, const KOVHostRecord::Product& product);
  static void EndProduct(KOVHostJsonOutput& out);
  static void BeginDocument(KOVHostJsonOutput& out);
  static void WriteRepresentation(KOVHostJsonOutput& out, const KOVHostRecord::Representation& representation);
  // A representation whose elements are written one by one as they are read: its keys up to them, the elements
  // (only when there are some), then the rest of its keys from what it holds.
  static void BeginRepresentation(KOVHostJsonOutput& out, const KOVHostRecord::Representation& representation);
  static void BeginElements(KOVHostJsonOutput& out);
  static void WriteElement(KOVHostJsonOutput& out, const KOVHostShapeWalk::Element& element);
  static void EndElements(KOVHostJsonOutput& out);
  // Its edges one by one in id order, then its vertices (of topology) once the edges are written.
  static void BeginEdges(KOVHostJsonOutput& out);
  static void WriteEdge(KOVHostJsonOutput& out, const KOVHostShapeWalk::Edge& edge);
  static void EndEdges(KOVHostJsonOutput& out, const KOVHostShapeWalk::Topology& topology);
  static void EndRepresentation(KOVHostJsonOutput& out, const KOVHostRecord::Representation& representation);
  static void EndDocument(KOVHostJsonOutput& out, const KOVHostRecord::Document& document);
  static void WriteDocument(KOVHostJsonOutput& out, const KOVHostRecord::Document& document);
  static void WriteNull(KOVHostJsonOutput& out);
  // Ends the products and opens the top document.
  static void BeginTopDocument(KOVHostJsonOutput& out);
  static void EndRecord(KOVHostJsonOutput& out, const KOVHostRecord& record);

  // The name of a result code ("S_OK", "E_FAIL", ...), or its eight hexadecimal digits.
  static std::string ResultName(HRESULT hr);
  // Doubles are written rounded to 1e-9 so that the text is stable across builds.
  static double Rounded(double value);
};
