// Raw collections: 1-based lists of ints, doubles and untyped pointers.
#pragma once
#include "KOVListVal.h"

using KOVRawCollint = KOVListVal<int>;
using KOVRawColldouble = KOVListVal<double>;
using KOVRawCollPV = KOVListVal<void*>;
