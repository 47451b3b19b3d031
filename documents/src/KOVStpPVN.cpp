// KOVStpPVN: the record's copy, its file id and its trace dump.
#include "KOVStpPVN.h"

#include <string>

#include "DXSdaiAppInstance.h"
#include "KOVTrace.h"

// Copies a record under another flag and without its leaders, reads its instance number and traces
// it as one text. The full copy runs first, so the clearing touches the new object alone: from a
// source with 3 leaders, the copy has 0 and the source keeps 3.
KOVStpPVN::KOVStpPVN(const KOVStpPVN& source, int flag) : KOVStpPVN(source) {
  Flag = flag;
  Leaders.clear();
  LeaderCount = 0;
}

// Answers -1 when the record has no instance.
int KOVStpPVN::GetId() const { return Instance ? static_cast<int>(Instance->GetId()) : -1; }

void KOVStpPVN::dump() const {
  std::string text = "flag : " + std::to_string(Flag) + "Type : " + Type.str() + " SubType : " + SubType.str() +
                     "\n Name : " + Name.str();
  if (PolylineCount != 0) text += " NbPolylines : " + std::to_string(PolylineCount);
  if (ArcCount != 0) text += " NbArcOfCircles : " + std::to_string(ArcCount);
  if (AssociatedCount != 0 && !AssociatedIndices.empty()) {
    text += " NbAssociatedAnnotations : " + std::to_string(AssociatedCount) + " (";
    for (int index : AssociatedIndices) text += std::to_string(index) + " ";
    text += ")\n";
  }
  // Either count opens this branch, but the list is printed only if LinkIds has entries.
  if (LinkCount == 0 && ExtraLinkCount == 0) {
    text += "\n";
  } else {
    if (!LinkIds.empty()) {
      text += " NbLinkedEntities : " + std::to_string(LinkCount) + " (";
      for (int id : LinkIds) text += std::to_string(id) + " ";
      text += ")\n";
    }
    text += "\n";
  }
  GetStepTrace()->TraPutText(3, text);
}
