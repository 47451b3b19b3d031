#!/usr/bin/env bash
# Installs the build into a temporary prefix, then builds and runs another project against it, once through
# find_package(Ravelin) and once through pkg-config: a consumer and the import-summary example, linked under
# --as-needed (the default of some distributions), the example importing the bundled sample.
set -euo pipefail
build="$1" generator="$2" cxx="$3" libdir="$4" sample="$5"
here="$(cd "$(dirname "$0")" && pwd)"
examples="$(cd "$here/../../examples" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/ravelin-install.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
test -f "$prefix/$libdir/cmake/Ravelin/RavelinConfig.cmake"
test -f "$prefix/$libdir/cmake/Ravelin/RavelinConfigVersion.cmake"

# The summary of the sample names its root products and the faces of its solids.
check_summary() {
  local out="$1"
  if ! grep -q "root product" "$out" || ! grep -q "^  product " "$out" || ! grep -q "face #[0-9]*: cylinder" "$out"; then
    echo "the import summary of $sample names no product:" >&2
    cat "$out" >&2
    return 1
  fi
}

cmake -S "$here/consumer" -B "$work/cmake" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" \
  -DRAVELIN_EXAMPLES_DIR="$examples" -DCMAKE_EXE_LINKER_FLAGS="-Wl,--as-needed" >/dev/null
cmake --build "$work/cmake" >/dev/null
"$work/cmake/ravelin-consumer"
"$work/cmake/import-summary" "$sample" >"$work/cmake-summary.txt"
check_summary "$work/cmake-summary.txt"

read -r -a flags <<<"$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --cflags --libs ravelin)"
for program in consumer/consumer.cpp ../../examples/import-summary.cpp; do
  "$cxx" -std=c++20 -Wl,--as-needed "$here/$program" -o "$work/pkg-config-$(basename "$program" .cpp)" "${flags[@]}" \
    -Wl,-rpath,"$prefix/$libdir"
done
"$work/pkg-config-consumer"
"$work/pkg-config-import-summary" "$sample" >"$work/pkg-config-summary.txt"
check_summary "$work/pkg-config-summary.txt"
cmp "$work/cmake-summary.txt" "$work/pkg-config-summary.txt"
echo "import-summary of $(basename "$sample"), through the installed package:"
cat "$work/cmake-summary.txt"
