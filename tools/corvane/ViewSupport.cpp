// The Qt view's metrics and renderer, when the tool is built with them.
#include "tools/corvane/ViewSupport.h"

#include "host/HostError.h"

#if CORVANE_WITH_QT
#include "views/qt/PngRenderer.h"
#include "views/qt/QtTextMetrics.h"
#endif

namespace corvane::cli {

#if CORVANE_WITH_QT

bool haveView() {
    return true;
}

std::unique_ptr<host::TextMetrics> makeFontMetrics() {
    return std::make_unique<views::QtTextMetrics>();
}

void renderPng(const host::Surface& surface, const std::string& path) {
    views::savePng(surface, path);
}

#else

bool haveView() {
    return false;
}

std::unique_ptr<host::TextMetrics> makeFontMetrics() {
    return std::make_unique<host::FixedTextMetrics>();
}

void renderPng(const host::Surface&, const std::string& path) {
    throw host::HostError(host::err::InvalidProcedureCall,
                          "Cannot render " + path + ": this build has no Qt view to paint with");
}

#endif

}  // namespace corvane::cli
