#!/usr/bin/env bash
# Installs a Corvane build folder into a scratch prefix and builds programs outside the project
# against what was installed: the consumer project through find_package(Corvane), the same
# program through pkg-config, and with the widgets a Qt consumer and the Qt example. A shared
# build's libraries must export the public API and nothing of the internals.
#   check.sh BUILD-DIR WORK-DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$2
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
export QT_QPA_PLATFORM=offscreen

rm -rf "$work"
mkdir -p "$work/scratch"
work=$(cd "$work" && pwd)
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
libdir=$(dirname "$(find "$prefix" -name corvane.pc -path '*/pkgconfig/*' | head -1)")
libdir=$(dirname "$libdir")

# Only the public namespaces may cross a shared library's boundary.
if [ -e "$libdir/libcorvane.so" ]; then
    for lib in "$libdir"/libcorvane*.so; do
        leaked=$(nm -D --defined-only -C "$lib" | grep -E 'corvane::(host|core|classic|layout|theme|chrome|views|cli|docgen|idlgen)::|nlohmann' || true)
        if [ -n "$leaked" ]; then
            echo "$lib exports internal symbols:" >&2
            echo "$leaked" | head -20 >&2
            exit 1
        fi
        soname=$(objdump -p "$lib" | awk '/SONAME/ {print $2}')
        case "$soname" in
            "$(basename "$lib")".[0-9]*) ;;
            *) echo "$lib has no versioned SONAME (\"$soname\")" >&2; exit 1 ;;
        esac
    done
    pc_static=()
else
    pc_static=(--static)
fi

cmake -S "$here/consumer" -B "$work/consumer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$work/consumer"
"$work/consumer/consumer" "$work/scratch"
if [ -x "$work/consumer/qt_consumer" ]; then
    "$work/consumer/qt_consumer"
elif [ -e "$libdir/pkgconfig/corvane-qt.pc" ]; then
    echo "the package has the Qt widgets but the consumer did not find them" >&2
    exit 1
fi

# The Qt example application, built on its own against the package as an application's
# developer builds it (its CMake file finds the package when it is the top-level project).
example=$source_dir/examples/qt-app
if [ -e "$libdir/pkgconfig/corvane-qt.pc" ] && grep -qs '^ *project(' "$example/CMakeLists.txt"; then
    cmake -S "$example" -B "$work/qt-app" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
    cmake --build "$work/qt-app"
    "$work/qt-app/corvane-writer" --screenshot "$work/qt-app.png"
    [ -s "$work/qt-app.png" ] || { echo "the Qt example drew no window" >&2; exit 1; }
fi

# The same program through pkg-config, as a build without CMake links it.
pc_flags=$(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config "${pc_static[@]}" --cflags --libs corvane)
# shellcheck disable=SC2086
"${CXX:-c++}" "$here/consumer/main.cpp" -o "$work/pc-consumer" $pc_flags -Wl,-rpath,"$libdir"
"$work/pc-consumer" "$work/scratch"
echo "package: find_package and pkg-config consumers ran against $prefix"
