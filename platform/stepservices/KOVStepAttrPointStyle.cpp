// Point marker names to host marker codes.
#include "KOVStepAttrPointStyle.h"

#include <array>

namespace {
// Keeps a list of integer marker codes that grows by one with each SetPointTypeImp call and is
// read back by position. InitTabPointStyleImport empties it, after which entry numbers start again
// from 1.
struct Marker {
  const char* name;
  int code;
};
constexpr std::array<Marker, 7> kMarkers{{
    {"x", 1}, {"dot", 2}, {"plus", 3}, {"asterisk", 4}, {"ring", 5}, {"square", 6}, {"triangle", 7}}};
}  // namespace

void KOVStepAttrPointStyle::InitTabPointStyleImport() { _types.clear(); }

void KOVStepAttrPointStyle::SetPointTypeImp(const KOVUnicodeString& markerName) {
  int code = 1;
  for (const Marker& m : kMarkers) {
    if (markerName.Compare(KOVUnicodeString(m.name)) != 0) {
      code = m.code;
      break;
    }
  }
  _types.push_back(code);
}

int KOVStepAttrPointStyle::GetPointTypeImp(int entry) const {
  // Entry 1 is element 0 of the vector, so 0 and negative entries are rejected first.
  if (entry < 1 || entry > static_cast<int>(_types.size())) return -1;
  return _types[static_cast<size_t>(entry - 1)];
}
