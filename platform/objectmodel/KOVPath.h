// Path splitting and real paths of the object-model runtime.
#pragma once
#include "KOVExport.h"
#include "KOVUnicodeString.h"

// Splits path at its last separator ('/' or '\'): directory (without the separator, "" when none) and file name.
KOV_EXPORT void KOVSplitPath(const KOVUnicodeString& path, KOVUnicodeString& directory, KOVUnicodeString& name);
// As KOVSplitPath, the directory of a relative path being made absolute from the current directory.
KOV_EXPORT void KOVSplitPathEx(const KOVUnicodeString& path, KOVUnicodeString& directory, KOVUnicodeString& name);
// The canonical path (links and "." / ".." resolved) of an existing file; path itself when there is none.
KOV_EXPORT KOVUnicodeString KOVGetRealPath(const KOVUnicodeString& path);
