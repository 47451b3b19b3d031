// DXSDAI_INTERNAL: marks the reader's internal classes as local to the library, so calls between them are direct.
#pragma once

#define DXSDAI_INTERNAL __attribute__((visibility("hidden")))
