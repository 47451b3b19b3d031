#!/usr/bin/env bash
# Installs the build into a temporary prefix, then builds and runs another project against it, once through
# find_package(Ravelin) and once through pkg-config.
set -euo pipefail
build="$1" generator="$2" cxx="$3" libdir="$4"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/ravelin-install.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
test -f "$prefix/$libdir/cmake/Ravelin/RavelinConfig.cmake"
test -f "$prefix/$libdir/cmake/Ravelin/RavelinConfigVersion.cmake"

cmake -S "$here/consumer" -B "$work/cmake" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" \
  >/dev/null
cmake --build "$work/cmake" >/dev/null
"$work/cmake/ravelin-consumer"

read -r -a flags <<<"$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --cflags --libs ravelin)"
"$cxx" -std=c++20 "$here/consumer/consumer.cpp" -o "$work/pkg-config-consumer" "${flags[@]}" \
  -Wl,-rpath,"$prefix/$libdir"
"$work/pkg-config-consumer"
