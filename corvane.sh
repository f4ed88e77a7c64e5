#!/usr/bin/env bash
# Sets up, builds and runs Corvane on a Debian machine; installs what is missing first.
#   bash corvane.sh demo       build, then run the main job (render and show the demo ribbon)
#   bash corvane.sh test       build and run every test, the Linux build's and then the Windows
#                              builds' (64- and 32-bit, cross-compiled, run under Wine)
#   bash corvane.sh windows    only the Windows builds and their tests under Wine
#   bash corvane.sh sanitize   build and run every test under AddressSanitizer and UBSan
#   bash corvane.sh release    a plain Release build of shared libraries without tests in a folder
#                              outside the tree, warnings as errors, then the demo rendered from
#                              another folder and the installed package built against
#   bash corvane.sh fuzz [SECONDS]  every fuzz target under ASan and UBSan for SECONDS each
#                              (default 60), then the random call-sequence test in its long form
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ cmake ninja-build pkg-config libgif-dev libpng-dev libicu-dev nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev fonts-wine fonts-dejavu-core
    xvfb xauth adwaita-icon-theme mingw-w64-tools at-spi2-core python3-pyatspi dbus-daemon)
JOBS=$(nproc)

# The Windows builds: the mingw-w64 cross compilers and Wine to run their tests. wine64's loader
# lives outside the PATH; wine gives the usual commands and is only a recommendation of wine64.
# The 32-bit Wine needs the i386 architecture.
WINDOWS_PACKAGES=(mingw-w64 mingw-w64-tools wine wine64 wine32:i386)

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
configure() {  # configure DIR [cmake options]
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_WERROR=ON \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_DEBUG="-O0" "$@" >/dev/null
}

build() {  # build DIR [cmake options]
    configure "$@"
    cmake --build "$1" -j"$JOBS"
}

run_tests() {  # run_tests DIR
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" -j"$JOBS" --output-on-failure --timeout 300
}

install_windows_tools() {
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        local sudo=()
        [ "$(id -u)" -ne 0 ] && sudo=(sudo)
        "${sudo[@]}" dpkg --add-architecture i386
    fi
    PACKAGES+=("${WINDOWS_PACKAGES[@]}")
    install_missing
}

# Cross-builds the libraries and their test suites for 64- and 32-bit Windows (no Qt view, no
# benchmarks, no fuzz targets; unoptimised, which takes about 40 % off their build time, and
# without debug information) and runs the suites under Wine, each build in a fresh Wine prefix of
# its own.
windows() {
    install_windows_tools
    local arch dir suites
    for arch in x86_64 i686; do
        dir=build-win64 suites="host;core;theme;layout;chrome;classic;tools"
        # The 32-bit build runs the host layer's suite and every COM, library, client, container
        # and view test; the logic's own suites, the same code at either width, run in the
        # Linux and 64-bit builds.
        [ "$arch" = i686 ] && dir=build-win32 suites="host"
        cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$arch-w64-mingw32.cmake" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O0 -DNDEBUG" \
            -DCORVANE_TEST_DIRS="$suites" -DCORVANE_WERROR=ON >/dev/null
        cmake --build "$dir" -j"$JOBS"
        ctest --test-dir "$dir" -j"$JOBS" --output-on-failure --timeout 600
    done
}

# Fuzz targets (tests/fuzz) with the longest input each may get.
FUZZ_TARGETS=(script:4096 bag:4096 pictures:65536 settings:4096 dates:4096 control:4096
    classic:4096)

# Builds the fuzz targets with clang, libFuzzer, ASan and UBSan (optimised a little, with
# assertions on), runs each for the given time on a scratch copy of its seed corpus in the build
# folder, and fails when any of them found a crash, a leak, a hang or an unbounded use of memory.
# Meanwhile the random call-sequence test runs thousands of scripts instead of a few hundred in
# the normal build, and fails the command as well when it fails.
fuzz() {  # fuzz SECONDS
    local seconds=$1 dir=build-fuzz failed=0 targets=() entry
    # libFuzzer is in libclang-rt-14-dev, which clang only recommends.
    PACKAGES+=(clang libclang-rt-14-dev)
    install_missing
    for entry in "${FUZZ_TARGETS[@]}"; do targets+=("fuzz_${entry%%:*}"); done
    CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCORVANE_WERROR=ON -DCORVANE_FUZZ=ON \
        -DCORVANE_SANITIZE=ON -DCORVANE_WITH_QT=OFF -DCORVANE_BENCH=OFF >/dev/null
    cmake --build "$dir" -j"$JOBS" --target "${targets[@]}"

    # The random call-sequence test takes longer than the fuzzers and runs beside them.
    build build
    local random_pid=
    if QT_QPA_PLATFORM=offscreen ctest --test-dir build -N -R RandomCall | grep -q 'Total Tests: [1-9]'; then
        CORVANE_RANDOM_SCRIPTS=5000 QT_QPA_PLATFORM=offscreen ctest --test-dir build -R RandomCall \
            --output-on-failure --timeout 3600 >"$dir/random-calls.log" 2>&1 &
        random_pid=$!
        echo "random call sequences: 5000 scripts beside the fuzzers (log: $dir/random-calls.log)"
    fi

    # The targets write their files under TMPDIR; a memory-backed one keeps the saves' flushes
    # from setting the pace.
    FUZZ_SCRATCH=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
    trap 'rm -rf "$FUZZ_SCRATCH"' EXIT
    local name len work dict runs findings
    for entry in "${FUZZ_TARGETS[@]}"; do
        name=${entry%%:*}
        len=${entry##*:}
        work=$dir/fuzz-runs/$name
        rm -rf "$work"
        mkdir -p "$work/corpus" "$work/findings"
        cp tests/fuzz/corpus/"$name"/* "$work/corpus/"
        dict=()
        [ -f tests/fuzz/"$name".dict ] && dict=(-dict="$PWD/tests/fuzz/$name.dict")
        echo "fuzzing $name for ${seconds}s"
        (cd "$work" && TMPDIR=$FUZZ_SCRATCH UBSAN_OPTIONS=print_stacktrace=1 \
            "../../tests/fuzz/fuzz_$name" corpus "${dict[@]}" -max_total_time="$seconds" \
            -max_len="$len" -rss_limit_mb=2048 -timeout=30 -artifact_prefix=findings/ \
            -print_final_stats=1 >log.txt 2>&1) || true
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log.txt" | grep -o '[0-9]*$' ||
            grep -o '^#[0-9]*' "$work/log.txt" | tail -1 | tr -d '#')
        findings=$(find "$work/findings" -type f | wc -l)
        printf '  %-9s %10s runs, %s findings\n' "$name" "${runs:-0}" "$findings"
        if [ "$findings" -ne 0 ]; then
            failed=1
            find "$work/findings" -type f -printf '    %p\n'
            grep -m1 -A3 -E 'ERROR:|runtime error|ALARM' "$work/log.txt" | sed 's/^/    /' || true
            echo "    log: $work/log.txt"
        fi
    done

    if [ -z "$random_pid" ]; then
        echo "random call sequences: no RandomCall test in this build, skipped"
    elif wait "$random_pid"; then
        echo "random call sequences: 5000 scripts ran cleanly"
    else
        failed=1
        echo "random call sequences: failed (log: $dir/random-calls.log)"
        tail -40 "$dir/random-calls.log"
    fi
    return "$failed"
}

cmd=${1:-}
case "$cmd" in
    demo)
        install_missing
        # The runner and the libraries it links, not the test suites and benchmarks.
        configure build
        cmake --build build -j"$JOBS" --target corvane_cli
        shift
        exec ./build/tools/corvane demo --window "$@"
        ;;
    test)
        install_missing
        build build
        run_tests build
        windows
        ;;
    windows)
        windows
        ;;
    sanitize)
        install_missing
        build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_BENCH=OFF
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-sanitize
        ;;
    release)
        install_missing
        # What a user's plain build does, in a folder outside the source tree, with the public
        # libraries shared (the test command's build checks the static ones).
        # One folder per source tree, so two checkouts never share a build cache.
        dir=${TMPDIR:-/tmp}/corvane-release-$(printf '%s' "$PWD" | cksum | cut -d' ' -f1)
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
            -DBUILD_SHARED_LIBS=ON -DCORVANE_WERROR=ON >/dev/null
        cmake --build "$dir" -j"$JOBS"
        scratch=$(mktemp -d)
        trap 'rm -rf "$scratch"' EXIT
        (cd "$scratch" && QT_QPA_PLATFORM=offscreen "$dir/tools/corvane" demo)
        for theme in blue black silver; do
            [ -s "$scratch/out/demo-$theme.png" ] || { echo "no out/demo-$theme.png" >&2; exit 1; }
        done
        # Installed into a scratch prefix, with programs outside the project built against it.
        bash tests/package/check.sh "$dir" "$scratch/package"
        ;;
    fuzz)
        fuzz "${2:-60}"
        ;;
    *)
        echo "usage: bash corvane.sh demo|test|windows|sanitize|release|fuzz [SECONDS]" >&2
        exit 2
        ;;
esac
