// OLE colours as Qt colours: a plain colour is 0x00BBGGRR, a system colour 0x80000000 plus the
// index of one of the desktop's standard colours.
#pragma once

#include <QColor>

#include <cstdint>

namespace corvane::views {

// System colours take the usual light desktop palette (window text black, button face light
// grey, window white, highlight blue); an index outside the table gives black.
QColor oleColor(int32_t ole);

}  // namespace corvane::views
