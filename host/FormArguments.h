// Reading the arguments of a host form's members the same way for every form (the in-memory one
// and the views' real windows).
#pragma once

#include <optional>

#include "host/Object.h"

namespace corvane::host {

// A width or height given to a form: error 6 when infinite or not a number, 380 when negative.
float formSizeArgument(const Variant& v);

// The arguments of "Move": a left, then optionally a top, a width and a height; one left out or
// Empty keeps the form's current value (the top is given as currentTop). Error 5 for no left or
// more than four arguments, 6 for a value that is infinite or not a number.
struct FormMove {
    float left = 0;
    float top = 0;
    std::optional<float> width;
    std::optional<float> height;
};
FormMove readFormMove(const Args& args, float currentTop);

}  // namespace corvane::host
