#!/usr/bin/env bash
# A guide's code blocks against the sources the build compiles: each indented block that follows
# a line "<!-- compiled: PATH -->" must appear line for line in that file (PATH taken from the
# source folder), as it is or indented by a multiple of four spaces, so a program or a part of
# one that the guide shows cannot drift from the one built.
#   check_guide.sh GUIDE SOURCE-DIR
set -euo pipefail
guide=$1
root=$2
[ -r "$guide" ] || { echo "$guide: cannot be read" >&2; exit 1; }

awk -v guide="$guide" -v root="$root" '
function slurp(file,   line, text, status) {
    text = ""
    while ((status = (getline line < file)) > 0) text = text line "\n"
    close(file)
    return status < 0 ? "" : text
}
function fail(message) {
    printf "%s:%d: %s\n", guide, marker, message > "/dev/stderr"
    failed = 1
}
# The block with each of its lines that is not blank indented by the given spaces.
function indented(text, spaces,   out, n, lines, i) {
    out = ""
    n = split(text, lines, "\n")
    for (i = 1; i < n; i++) out = out (lines[i] == "" ? "" : spaces) lines[i] "\n"
    return out
}
function found(text, source,   spaces, depth) {
    spaces = ""
    for (depth = 0; depth <= 4; depth++) {
        if (index(source, indented(text, spaces)) > 0) return 1
        spaces = spaces "    "
    }
    return 0
}
function finish(   source, n, lines, i) {
    if (path == "") return
    sub(/\n+$/, "\n", block)
    checked++
    source = slurp(root "/" path)
    if (block == "") {
        fail("no code block after the marker")
    } else if (source == "") {
        fail(path " cannot be read")
    } else if (!found(block, source)) {
        n = split(block, lines, "\n")
        for (i = 1; i < n; i++) {
            if (index(source, lines[i] "\n") == 0) break
        }
        fail("the block differs from " path (i < n ? ", first at \"" lines[i] "\"" : \
             " in the order of its lines"))
    }
    path = ""
}
{
    if (path != "") {
        if ($0 ~ /^    /) { block = block substr($0, 5) "\n"; inside = 1; next }
        if ($0 ~ /^[ \t]*$/) { if (inside) block = block "\n"; next }
        finish()
    }
    if ($0 ~ /^<!-- compiled: [^ ]+ -->[ \t]*$/) {
        path = $3
        marker = NR
        block = ""
        inside = 0
    }
}
END {
    finish()
    if (checked == 0) {
        printf "%s: no block is marked as compiled\n", guide > "/dev/stderr"
        failed = 1
    }
    if (!failed) printf "%s: %d compiled blocks match their sources\n", guide, checked
    exit failed
}' "$guide"
