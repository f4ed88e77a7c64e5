#!/usr/bin/env bash
# Makes a fresh Wine prefix for one test run: WinePrefix.sh WINE PREFIX win64|win32.
# No crash dialog (a failing program ends with its exit code instead of waiting for a click), no
# download prompts for Mono or Gecko, and nothing of an earlier run left in it.
set -euo pipefail
wine=$1 prefix=$2 arch=$3
export WINEPREFIX=$prefix WINEARCH=$arch WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
# A server still running on the old prefix would keep its registry alive.
wineserver -k 2>/dev/null || true
rm -rf "$prefix"
WINELOADER=$wine "$wine" wineboot -i >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -w
