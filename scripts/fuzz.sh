#!/usr/bin/env bash
# Bounded fuzz run (about a minute): builds the libFuzzer targets with clang and fails on a crash, leak or hang.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${RAVELIN_FUZZ_SECONDS:-45}"
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVELIN_FUZZ=ON \
  -DRAVELIN_TESTS=OFF -DRAVELIN_BENCH=OFF -DRAVELIN_WERROR="${RAVELIN_WERROR:-OFF}" >/dev/null
cmake --build "$build" --target fuzz_part21_reader fuzz_sdai_string fuzz_archive_unpacker fuzz_shape_import \
  fuzz_xml_reader make_archive_seeds -- -j3

work="$(mktemp -d "${TMPDIR:-/tmp}/ravelin-fuzz.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT
mkdir -p "$work/reader" "$work/string" "$work/archive" "$work/shape" "$work/xml"
cp tests/fixtures/sdai/must-load/* tests/fixtures/sdai/must-fail/* "$work/reader/"
printf 'it%s%ss' "''" "" > "$work/string/quote"
printf '\\X2\\00E9\\X0\\' > "$work/string/x2"

run() {
  local target="$1" corpus="$2" time="$3"
  echo "fuzzing $target for ${time}s"
  # TMPDIR inside the work folder: every scratch folder of the target goes with it.
  TMPDIR="$work" ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/$target" "$corpus" -max_total_time="$time" -timeout=10 \
    -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/" 2>"$work/$target.log" || {
    tail -n 60 "$work/$target.log"
    mkdir -p build/fuzz-artifacts
    cp "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* build/fuzz-artifacts/ 2>/dev/null || true
    echo "fuzzing $target found a fault (inputs kept in build/fuzz-artifacts)"
    return 1
  }
  grep -E '^stat::number_of_executed_units' "$work/$target.log" || true
}
run fuzz_part21_reader "$work/reader" "$seconds"
run fuzz_sdai_string "$work/string" 15
cp tests/fixtures/sdai/must-load/* fuzz/seeds/geometry-cycles/* "$work/shape/"
run fuzz_shape_import "$work/shape" 20
printf '\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00' > "$work/archive/empty.gz"
printf 'PK\x05\x06\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' > "$work/archive/empty.zip"
for f in tests/fixtures/sdai/must-load/*; do gzip -c "$f" > "$work/archive/$(basename "$f").gz"; done
"$build/fuzz/make_archive_seeds" "$work/archive"
find tests/fixtures/xml -name '*.stpx' -size -64k -exec cp -t "$work/xml/" {} +
run fuzz_archive_unpacker "$work/archive" 20
DISABLE_XSD_VALIDATION=1 run fuzz_xml_reader "$work/xml" 30
