// Polyhedral mesh stand-ins: this folder grows with the tessellated-face operators that need it.
#pragma once
