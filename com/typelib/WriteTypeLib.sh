#!/usr/bin/env bash
# Writes the type library at build time by running corvane_tlbgen under Wine:
#   WriteTypeLib.sh WINE PREFIX win64|win32 TLBGEN.exe OUT.tlb
# PREFIX is the build folder's own Wine prefix, made the first time (about 15 s) and kept: a
# prefix an interrupted build left half made is made again, and a lock makes steps that start
# together wait for the one that makes it. The library is written beside OUT and moved over it,
# so a failed run leaves no partial library behind; every failure ends with what Wine said.
set -euo pipefail
wine=$1 prefix=$2 arch=$3 tool=$4 out=$5
export WINEPREFIX=$prefix WINEARCH=$arch WINELOADER=$wine WINEDEBUG=-all
export WINEDLLOVERRIDES=mscoree,mshtml=  # no prompts for Mono or Gecko

# What Wine says goes to a file: a wineserver started by the run keeps the output it inherited
# open for seconds after the program ends, and a pipe (the build tool's) would wait for it.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
fail() {
    echo "error: writing $out under Wine: $1" >&2
    tail -n 20 "$log" >&2
    exit 1
}
run() {  # run SECONDS COMMAND...: the command under Wine, its output in the log
    timeout "$@" >"$log" 2>&1 </dev/null
}

command -v "$wine" >/dev/null || fail "no Wine loader at $wine"
mkdir -p "$(dirname "$prefix")" "$(dirname "$out")"
(
    flock 9
    if [ ! -f "$prefix/.corvane-made" ]; then
        rm -rf "${prefix:?}"
        run 300 "$wine" wineboot -i || fail "$wine could not make the prefix $prefix ($arch)"
        # A program that crashes ends with its exit code instead of waiting for a click.
        run 60 "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD \
            /d 0 /f || fail "could not set up the prefix $prefix"
        wineserver -w >/dev/null 2>&1 </dev/null  # the registry is saved: the prefix is made
        touch "$prefix/.corvane-made"
    fi
) 9>"$prefix.lock"

tmp=$out.part
rm -f "$tmp"
status=0
run 120 "$wine" "$tool" "$tmp" || status=$?
if [ "$status" -ne 0 ]; then
    rm -f "$tmp"
    [ "$status" -eq 124 ] && fail "$tool did not finish within 120 s"
    fail "$tool failed with exit code $status"
fi
[ -s "$tmp" ] || fail "$tool wrote no library"
mv -f "$tmp" "$out"
