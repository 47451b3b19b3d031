// CreateZ6LogFile: the host's factory of conversion log files, which the host installs.
#pragma once
#include <functional>

#include "KOVExport.h"
#include "KOVIExchangeLogError.h"
#include "KOVUnicodeString.h"

// Answers a new log (one reference for the caller) for path, or a failure with log null when the
// host installed no factory or its factory made nothing. flags is passed on to the factory.
KOV_EXPORT HRESULT CreateZ6LogFile(const KOVUnicodeString& path, KOVIExchangeLogError*& log, int flags);

// The host's factory: answers a new log with a count of 1, or null.
using KOVLogFileFactory = std::function<KOVIExchangeLogError*(const KOVUnicodeString& path, int flags)>;
// Installs (or, when empty, removes) the factory.
KOV_EXPORT void KOVSetLogFileFactory(KOVLogFileFactory factory);
