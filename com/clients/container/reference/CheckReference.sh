#!/usr/bin/env bash
# Makes the container's reference picture again with the script runner and fails when the
# committed one is stale:  CheckReference.sh CORVANE PYTHON WORKDIR
set -euo pipefail
corvane=$1 python=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
"$corvane" run "$here/ribbon.script" --metrics fixed --png "$work/ribbon-run.png" \
    --dump "$work/ribbon-run.dump" >/dev/null
"$python" "$here/make_reference.py" "$work/ribbon-run.png" "$work/ribbon-run.dump" \
    --check "$here/ribbon.png"
