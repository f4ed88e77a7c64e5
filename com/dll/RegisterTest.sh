#!/usr/bin/env bash
# Registers or unregisters Corvane.dll with regsvr32 in the test run's Wine prefix and checks the
# registry:   RegisterTest.sh register|unregister WINE PREFIX win64|win32 'Z:\...\Corvane.dll'
# register checks every key the library writes; unregister checks that all of them are gone, that
# the keys beside them are the ones there were before registering, and that unregistering again
# succeeds. Each step reads the registry with one Wine process, as each costs about a second.
set -euo pipefail
step=$1 wine=$2 prefix=$3 arch=$4 dll=$5
export WINEPREFIX=$prefix WINEARCH=$arch WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
# The parent keys' listing before registering, compared after unregistering.
before=$prefix.corvane-keys

main='{4347520A-1DA4-44A2-9EE4-3BC0E4D81054}'
classic='{1B5BA1BF-3DBB-49A4-A32E-28D162AEFDDD}'
libid='{27BC18A3-A88A-45F1-8130-993176FD901B}'
# The dual interfaces and the event interfaces of both controls.
interfaces=('{3D225824-3B58-4F66-AEF6-AB337A067AFA}' '{B83D9E08-F962-4543-B864-4AE66B8117E3}'
            '{711CC8F5-5042-4382-8223-6C8837786D43}' '{4CA2EE46-856C-4296-BCD9-DBFCCE6A8E46}')
root='HKEY_CLASSES_ROOT'
ours=("CLSID\\$main" "CLSID\\$classic" 'Corvane.DEREdededUriderav' 'Corvane.VERIrazarUravuduz'
      "TypeLib\\$libid")
for iid in "${interfaces[@]}"; do ours+=("Interface\\$iid"); done
parents=('' 'CLSID' 'TypeLib' 'Interface')

fail=0
problem() {
    echo "FAIL: $*" >&2
    fail=1
}

# Runs reg query for each argument ("KEY" or "KEY /s") in one command processor; none of the keys
# holds a blank, and quotes would not survive the way Wine hands the command line to cmd. Prints
# one line per key ("KEY") and one per value ("KEY|NAME|TYPE|DATA"); keys that are not there
# print nothing.
query() {
    local commands='' key
    for key in "$@"; do commands+="reg query $key & "; done
    "$wine" cmd /c "${commands%& }" 2>/dev/null | tr -d '\r' | awk '
        /^HKEY_/ { key = $0; print key; next }
        /^    / && key != "" {
            line = substr($0, 5)
            n = index(line, "    "); name = substr(line, 1, n - 1); rest = substr(line, n + 4)
            n = index(rest, "    ")
            if (n == 0) { type = rest; data = "" } else { type = substr(rest, 1, n - 1); data = substr(rest, n + 4) }
            print key "|" name "|" type "|" data
        }' || true
}

# Every key and value the library writes, with what is under them.
ourKeys() {
    local args=() key
    for key in "${ours[@]}"; do args+=("$root\\$key /s"); done
    query "${args[@]}"
}

# The keys directly under the parents of the library's keys, sorted.
parentListing() {
    local args=() key
    for key in "${parents[@]}"; do args+=("$root${key:+\\$key}"); done
    query "${args[@]}" | awk '!/[|]/' | sort
}

expectLine() {
    grep -qxF -- "$1" <<<"$dump" || problem "missing: $1"
}

case $step in
register)
    parentListing >"$before"
    "$wine" regsvr32 /s "$dll" || problem "regsvr32 exited with $?"
    dump=$(ourKeys)
    misc=$((0x100 | 0x20000 | 0x80 | 0x10 | 0x1))  # the OLEMISC flags of the controls
    for entry in "$main|DEREdededUriderav|30000|Ribbon with tabs, categories, buttons and fields" \
                 "$classic|VERIrazarUravuduz|30001|Classic ribbon with tabs, categories and buttons"; do
        IFS='|' read -r clsid name bitmap description <<<"$entry"
        key="$root\\CLSID\\$clsid"
        expectLine "$key|(Default)|REG_SZ|$description"
        expectLine "$key\\InprocServer32|(Default)|REG_SZ|$dll"
        expectLine "$key\\InprocServer32|ThreadingModel|REG_SZ|Apartment"
        expectLine "$key\\ProgID|(Default)|REG_SZ|Corvane.$name"
        expectLine "$key\\Programmable"
        expectLine "$key\\Control"
        expectLine "$key\\MiscStatus|(Default)|REG_SZ|0"
        expectLine "$key\\MiscStatus\\1|(Default)|REG_SZ|$misc"
        expectLine "$key\\ToolboxBitmap32|(Default)|REG_SZ|$dll,$bitmap"
        expectLine "$key\\TypeLib|(Default)|REG_SZ|$libid"
        expectLine "$key\\Version|(Default)|REG_SZ|1.0"
        expectLine "$root\\Corvane.$name\\CLSID|(Default)|REG_SZ|$clsid"
    done
    # The type library's own registration, under its locale and this width's system kind.
    found=0
    while IFS= read -r line; do
        if [[ $line == "$root\\TypeLib\\$libid\\1.0\\"*"\\$arch|(Default)|REG_SZ|$dll" ]]; then found=1; fi
    done <<<"$dump"
    ((found)) || problem "the type library is not registered for $arch with $dll"
    for iid in "${interfaces[@]}"; do
        expectLine "$root\\Interface\\$iid\\TypeLib|(Default)|REG_SZ|$libid"
    done
    ;;
unregister)
    "$wine" regsvr32 /u /s "$dll" || problem "regsvr32 /u exited with $?"
    "$wine" regsvr32 /u /s "$dll" || problem "unregistering again exited with $?"
    dump=$(ourKeys; echo '--'; parentListing)
    left=$(awk '/^--$/ { exit } { print }' <<<"$dump")
    [[ -z $left ]] || problem "left after unregistering:"$'\n'"$left"
    if [[ -f $before ]]; then
        diff <(awk 'after { print } /^--$/ { after = 1 }' <<<"$dump") "$before" >&2 ||
            problem "the keys beside the library's changed (< after, > before)"
    else
        problem "no listing from before registering: $before"
    fi
    ;;
*)
    echo "usage: $0 register|unregister WINE PREFIX ARCH DLL" >&2
    exit 2
    ;;
esac
exit $fail
