// KOVSysRTVWalker: the runtime view, a list of resource roots, and sub-folders appended below each root.
#pragma once
#include <string>
#include <vector>

#include "KOVExport.h"
#include "KOVTypes.h"
#include "KOVUnicodeString.h"

class KOV_EXPORT KOVSysRTVWalker {
 public:
  // Separator of the path lists that GetConcatenation answers and RAVELIN_RESOURCES holds.
  static constexpr char PathAggregator = ':';

  // Roots from the environment variable RAVELIN_RESOURCES (a list separated by ':'), else the
  // library's installed data folder.
  KOVSysRTVWalker();

  // Appends one folder name below every root; names with a separator or "." / ".." are refused.
  HRESULT AppendRTVSubDir(const KOVUnicodeString& name);
  // Every root followed by the appended folders, joined by PathAggregator.
  KOVUnicodeString GetConcatenation() const;

 private:
  std::vector<std::string> _roots;
  std::string _subPath;
};
