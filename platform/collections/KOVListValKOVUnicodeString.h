// The value list of strings that carries option names, values and attribute texts.
#pragma once
#include "KOVListVal.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_LISTVAL(KOVUnicodeString)
