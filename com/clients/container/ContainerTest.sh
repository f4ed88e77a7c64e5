#!/usr/bin/env bash
# Runs the container under an X server of its own:
#   ContainerTest.sh WINE PREFIX win64|win32 WINEPREFIX_SCRIPT DLL CONTAINER OUTDIR [REFERENCE]
# Starts Xvfb on a free display, makes a fresh Wine prefix with that display (so its desktop can
# show windows and menus), registers the library in it, runs the container with the screenshot
# folder and converts the screenshots to PNG when a converter is there.
set -euo pipefail
wine=$1 prefix=$2 arch=$3 make_prefix=$4 dll=$5 container=$6 out=$7 reference=${8:-}
winpath() { echo "Z:${1//\//\\}"; }

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb=$!
cleanup() {
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -f "$display_file"
}
trap cleanup EXIT
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
done
[ -s "$display_file" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n1 "$display_file")

"$make_prefix" "$wine" "$prefix" "$arch"
export WINEPREFIX=$prefix WINEARCH=$arch WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= LC_ALL=C
"$wine" regsvr32 /s "$(winpath "$dll")"
rm -rf "$out"
mkdir -p "$out"
status=0
"$wine" "$container" "$(winpath "$out")" ${reference:+"$(winpath "$reference")"} || status=$?
if command -v convert >/dev/null; then
    for f in "$out"/*.bmp; do
        [ -e "$f" ] && { convert "$f" "${f%.bmp}.png" >/dev/null 2>&1 || true; }
    done
fi
exit $status
