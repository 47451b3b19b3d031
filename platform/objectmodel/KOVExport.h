// KOV_EXPORT: marks what a library offers its users. The libraries build with hidden visibility, so a class or
// function of an installed header that lacks the mark cannot be linked from outside.
#pragma once

#define KOV_EXPORT __attribute__((visibility("default")))
