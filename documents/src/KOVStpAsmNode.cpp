// The occurrence record: trace dump.
#include "KOVStpAsmNode.h"

#include "DXSdaiAppInstance.h"
#include "KOVTrace.h"

// Traces an occurrence as one line at level 3, built by successive writes: null NAUO or RR drops
// its field, and the last write ends the line.
KOVStpAsmNode::~KOVStpAsmNode() = default;

void KOVStpAsmNode::dump() const {
  KOVTrace* trace = GetStepTrace();
  trace->TraPut(3, "NAME : %s -", name.c_str());
  if (NAUO) trace->TraPut(3, "NAUO=%s -", NAUO->GetLabel().c_str());
  if (RR) trace->TraPut(3, "RR=%s -", RR->GetLabel().c_str());
  trace->TraPut(3, "Rang_pere : %d -", Rang_pere);
  trace->TraPut(3, "Rang_fils : %d \n", Rang_fils);
}
