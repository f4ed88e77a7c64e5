#!/usr/bin/env bash
# Sets up, builds and runs Corvane on a Debian machine; installs what is missing first.
#   bash corvane.sh demo       build, then run the main job (render and show the demo ribbon)
#   bash corvane.sh test       build and run every test
#   bash corvane.sh sanitize   build and run every test under AddressSanitizer and UBSan
#   bash corvane.sh release    a plain Release build without tests in a folder outside the tree,
#                              warnings as errors, then the demo rendered from another folder
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ cmake ninja-build pkg-config libgif-dev libpng-dev libicu-dev nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev fonts-wine fonts-dejavu-core
    xvfb xauth adwaita-icon-theme mingw-w64-tools)
JOBS=$(nproc)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Optimised without debug information for the main build; the sanitizer build is unoptimised
# with assertions on. Debug information and optimisation under the sanitizers would triple the
# build time on a two-core machine and find nothing more.
build() {  # build DIR [cmake options]
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_WERROR=ON \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_DEBUG="-O0" "$@" >/dev/null
    cmake --build "$dir" -j"$JOBS"
}

run_tests() {  # run_tests DIR
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" -j"$JOBS" --output-on-failure --timeout 300
}

cmd=${1:-}
case "$cmd" in
    demo)
        install_missing
        build build
        shift
        exec ./build/tools/corvane demo --window "$@"
        ;;
    test)
        install_missing
        build build
        run_tests build
        ;;
    sanitize)
        install_missing
        build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_BENCH=OFF
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-sanitize
        ;;
    release)
        install_missing
        # What a user's plain build does, in a folder outside the source tree.
        dir=${TMPDIR:-/tmp}/corvane-release
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
            -DCORVANE_WERROR=ON >/dev/null
        cmake --build "$dir" -j"$JOBS"
        scratch=$(mktemp -d)
        trap 'rm -rf "$scratch"' EXIT
        (cd "$scratch" && QT_QPA_PLATFORM=offscreen "$dir/tools/corvane" demo)
        for theme in blue black silver; do
            [ -s "$scratch/out/demo-$theme.png" ] || { echo "no out/demo-$theme.png" >&2; exit 1; }
        done
        ;;
    *)
        echo "usage: bash corvane.sh demo|test|sanitize|release" >&2
        exit 2
        ;;
esac
