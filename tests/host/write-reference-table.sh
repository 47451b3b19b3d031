#!/usr/bin/env bash
# Writes reference-properties.tsv beside this script: the modeller's own reading of every STEP file of the corpus
# (bench/ReferenceProperties.cpp), per part its solids, volume and area, the reference of ReferenceTableTest.cpp.
# Usage: bash tests/host/write-reference-table.sh [BUILD_DIR] [SHARED_DIR] (build/release and ../shared by default).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="$(realpath "${1:-build/release}")"
shared="$(realpath "${2:-../shared}")"
table="$PWD/tests/host/reference-properties.tsv"
exe="$build/bench/ravelin-bench-reference"
[[ -x "$exe" ]] || { echo "no $exe: build the benchmarks where Open CASCADE's STEP reader is installed" >&2; exit 1; }
cd "$shared/corpus/step"
{
  echo "# The modeller's own reading of each STEP file of the corpus (corpus/step): per part (product id and name), its"
  echo "# solids, volume (mm3) and area (mm2). Written by: bash tests/host/write-reference-table.sh BUILD_DIR"
  echo "# file	product id	product name	solids	volume	area"
  find kicad caxif nist -type f \( -iname '*.stp' -o -iname '*.step' \) | LC_ALL=C sort | while read -r file; do
    "$exe" "$file"
  done
} > "$table.new"
mv -- "$table.new" "$table"
echo "wrote $table"
