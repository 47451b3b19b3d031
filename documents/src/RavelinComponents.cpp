// The library's static registration objects: loading libRavelin registers its components.
#include "KOVComponentRegistry.h"
