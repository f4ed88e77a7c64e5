#!/usr/bin/env bash
# The build step's failures: WriteTypeLibTest.sh SCRIPT WINE PREFIX ARCH TLBGEN.exe SCRATCH
# A program Wine cannot start and a missing Wine loader each fail the step with a message that
# names the cause and leave the library an earlier run wrote as it was; the writer replaces it.
set -uo pipefail
script=$1 wine=$2 prefix=$3 arch=$4 tlbgen=$5 scratch=$6
mkdir -p "$scratch"
out=$scratch/Corvane.tlb
failures=0

expect_failure() {  # expect_failure TEXT WINE TOOL
    local text=$1
    echo earlier >"$out"
    if err=$(bash "$script" "$2" "$prefix" "$arch" "$3" "$out" 2>&1); then
        echo "FAIL: the step succeeded with $3 under $2"
        failures=$((failures + 1))
        return
    fi
    if [[ $err != *"$text"* ]]; then
        echo "FAIL: the message does not say \"$text\":"
        echo "$err"
        failures=$((failures + 1))
    fi
    if [ "$(cat "$out")" != earlier ] || [ -e "$out.part" ]; then
        echo "FAIL: a failed run changed $out or left $out.part"
        failures=$((failures + 1))
    fi
}

expect_failure "failed with exit code" "$wine" "$scratch/missing.exe"
expect_failure "no Wine loader at $scratch/wine" "$scratch/wine" "$tlbgen"
echo earlier >"$out"
if ! bash "$script" "$wine" "$prefix" "$arch" "$tlbgen" "$out" || [ "$(head -c 4 "$out")" != MSFT ] ||
    [ -e "$out.part" ]; then
    echo "FAIL: the writer did not replace $out with a library"
    failures=$((failures + 1))
fi
rm -rf "$scratch"
[ "$failures" -eq 0 ] && echo "both failures reported, the library replaced"
exit "$failures"
