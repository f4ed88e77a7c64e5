#!/usr/bin/env bash
# Makes the view tests' own Wine prefix: ViewPrefix.sh WINE PREFIX win64|win32 WINEPREFIX_SCRIPT.
# A fresh prefix as the other tests get (the script that makes theirs), with Wine's null graphics
# driver, so that its desktop and windows exist whether or not there is a display.
set -euo pipefail
wine=$1 prefix=$2 arch=$3 make_prefix=$4
"$make_prefix" "$wine" "$prefix" "$arch"
export WINEPREFIX=$prefix WINEARCH=$arch WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
"$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
wineserver -w
