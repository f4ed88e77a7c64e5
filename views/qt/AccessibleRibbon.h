// The accessibility model of a control offered through Qt's accessibility API: the surface widget
// answers as the ribbon, each node of the model as an interface of its own with its press
// action, and each field as its real widget, so the desktop's accessibility bus sees the tree.
#pragma once

#include <functional>

#include "chrome/Accessibility.h"

namespace corvane::views {

class SurfaceWidget;

// Gives the widget the model that build makes from its control; build runs only while the
// widget shows a surface. The first call installs the factory that answers for surface widgets.
void setAccessibleModel(SurfaceWidget& widget, std::function<chrome::AccessibleNode()> build);

}  // namespace corvane::views
