// The product record: root test and trace dump.
#include "KOVStpAsmProd.h"

#include "DXSdaiAppInstance.h"
#include "KOVTrace.h"

// Tells from two stored codes whether a product is a root, and traces the record at level 3.
KOVStpAsmProd::~KOVStpAsmProd() = default;

// The initial isAPart of -1 matches no root kind, so a record not yet classified answers false.
bool KOVStpAsmProd::IsRoot() const { return isAChild == 0 && (isAPart == 0 || isAPart == 2 || isAPart == 3); }

void KOVStpAsmProd::dump() const {
  KOVTrace* trace = GetStepTrace();
  trace->TraPut(3, "Name : %s -", name.c_str());
  trace->TraPut(3, "isAPart=%d -", isAPart);
  trace->TraPut(3, "isAChild=%d -", isAChild);
  trace->TraPut(3, "isExternal=%d -", isExternal);
  int n = static_cast<int>(shapeRepresentations.size());
  trace->TraPut(3, "NbShapeRep=%d -", n);
  // Labels count from 1; a null entry is skipped but keeps its number.
  for (int i = 1; i <= n; ++i)
    if (DXSdaiAppInstance* representation = shapeRepresentations[i - 1])
      trace->TraPut(3, "ShapeRep[%d]=%s \n", i, representation->GetLabel().c_str());
  trace->TraPut(3, "\n");
}
