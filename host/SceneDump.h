// Scene dumps: a surface and its loaded elements written as JSON Lines, the form the script
// runner's --dump and Host.Dump produce and that checks read back.
//
// The first line describes the surface: {"surface":NAME,"width":W,"height":H}. Then comes one
// line per loaded element, frontmost first, with the keys in this order:
//   name, index (null for a single element), kind, z (0 = frontmost), left, top, width,
//   height, visible, tag, tooltip
// followed by those of its kind:
//   image        picture ([w, h] in pixels, or null), source (null without a picture), stretch
//   label        caption, fore, backstyle, autosize, font
//   textbox      text
//   combobox     text, entries
//   progressbar  min, max, value
//   datepicker   value (yyyy-mm-dd), format, text
//   list         entries
//   keytip       caption (a key tip: a label laid over the design for keyboard access)
// A font is {"name":…,"size":…,"bold":…,"italic":…,"charset":…}. Colours are the OLE colour as
// the host language's signed 32-bit Long (a system colour such as 0x80000008 is negative).
// Numbers are the shortest decimal text that reads back as the same value (967.5, 0.1 for the
// float 0.1f); a value that is not finite, which JSON cannot hold, is written as null. Text
// that is not valid UTF-8 has each bad byte replaced by U+FFFD so every line stays valid JSON.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "host/Element.h"
#include "host/Surface.h"

namespace corvane::host {

// JSON pieces, exposed for the script runner's own output and for tests.
std::string dumpNumber(float v);
std::string dumpNumber(double v);
std::string dumpString(std::string_view utf8);

// One element's line (without the line break); z is its place in the surface's order.
std::string dumpElementLine(const Element& e, int z);
// The surface's line (without the line break).
std::string dumpSurfaceLine(const Surface& surface);

// The whole dump, every line ended by "\n".
void writeSceneDump(const Surface& surface, std::ostream& out);
std::string sceneDump(const Surface& surface);
// Writes the dump to a file; error 75 (path/file access) naming the path when it cannot.
void writeSceneDumpFile(const Surface& surface, const std::string& path);

}  // namespace corvane::host
