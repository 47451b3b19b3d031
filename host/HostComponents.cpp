// The stand-in host's static registration objects.
#include "KOVComponentRegistry.h"
