// KOVStepReaderFaults: the faults the Part 21 reader met in a file, told to the user.
#pragma once

class DXSdaiModel;

class KOVStepReaderFaults {
 public:
  // Puts through the exchange error channel one warning per kind of fault of the model (catalogue
  // "KOVStepMsg", keys "KOVStepMsg.Imp.Read.<kind>"; parameters: the count, the line and column of the
  // first, and its text), in the order of the first of each kind in the file. When `readResult` is
  // positive, nothing of the file could be used: the error "KOVStepMsg.Imp.Read.NothingRead" comes first.
  // Notes on the file against the dictionary (unknown entities, an unknown schema) stay in the STEP trace.
  static void Report(const DXSdaiModel* model, int readResult);
};
