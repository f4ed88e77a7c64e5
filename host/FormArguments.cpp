// Arguments of a host form's members.
#include "host/FormArguments.h"

#include "host/HostError.h"

namespace corvane::host {

// Turns late-bound arguments into finite singles for a form. readFormMove sends width and height
// through formSizeArgument, so these may not be negative, while left and top may.
float formSizeArgument(const Variant& v) {
    const float f = v.toFiniteSingle();
    if (f < 0) throw HostError(err::InvalidPropertyValue);
    return f;
}

FormMove readFormMove(const Args& args, float currentTop) {
    if (args.empty() || args.size() > 4) {
        throw HostError(err::InvalidProcedureCall,
                        "Move takes a left, a top, a width and a height, of which only the left "
                        "is needed");
    }
    // Move(100, Empty, 50) gives left 100, top currentTop, width 50 and no height.
    auto given = [&](size_t i) { return i < args.size() && !args[i].isEmpty(); };
    FormMove m;
    m.left = args[0].toFiniteSingle();
    m.top = given(1) ? args[1].toFiniteSingle() : currentTop;
    if (given(2)) m.width = formSizeArgument(args[2]);
    if (given(3)) m.height = formSizeArgument(args[3]);
    return m;
}

}  // namespace corvane::host
