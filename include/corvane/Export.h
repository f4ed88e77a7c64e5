// Marks the declarations a shared Corvane library exports; everything else in it stays hidden.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define CORVANE_EXPORT __attribute__((visibility("default")))
#else
#define CORVANE_EXPORT
#endif
