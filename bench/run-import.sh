#!/usr/bin/env bash
# Import benchmark: the whole import of generated assemblies of solids with a host walk down to the vertices,
# run alternately with the peer's read and transfer of the same file when that benchmark is built, then the same
# assembly with a colour on every face (compared by time per solid: the coloured file of the same size holds fewer).
# Then a part of tessellated solids (RAVELIN_TESS_MB, 120 by default) read by the SDAI reader alone and imported
# through its tessellated representation with a walk that copies every face's arrays: the import rate is compared
# with the load rate, and the peak memory with the file. Last, chains of assemblies (RAVELIN_CHAIN_LEVELS levels,
# 10000, 100000 and 1000000 by default) imported by the stand-in host: the cost of the product structure alone,
# which grows linearly with the depth. Each assembly of solids is also imported by ravelin-import, without and with
# its JSON record (time, peak memory and the record's size against the file's). Before the chains, an AP242 XML file
# beside libxml2's streaming parse, and an AP242 XML file of many parts naming one Part 21 file.
# Usage: bench/run-import.sh [MEGABYTES...] (50 and 200 by default); RAVELIN_BUILD names the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${RAVELIN_BUILD:-build/release}"
sizes=("$@")
((${#sizes[@]})) || sizes=(50 200)
runs="${RAVELIN_BENCH_RUNS:-2}"
dir="$(mktemp -d "${TMPDIR:-/tmp}/ravelin-bench.XXXXXX")"
cleanup() { [[ -d "$dir" && "$dir" == "${TMPDIR:-/tmp}"/ravelin-bench.* ]] && rm -rf -- "$dir"; }
trap cleanup EXIT
seconds() { sed -n 's/.* \([0-9.]*\) s, .*/\1/p' <<<"$1"; }
# The command a user runs, without and with its record: wall seconds and peak RSS (KB) of one run.
cli="$build/ravelin-import"
measure() {
  /usr/bin/time -f "%e %M" -o "$dir/time" "$@" >/dev/null 2>&1 || true
  tail -n 1 "$dir/time"
}
solids() { sed -n 's/.*; \([0-9]*\) solids.*/\1/p' <<<"$1"; }
for mb in "${sizes[@]}"; do
  file="$dir/solids-$mb.stp"
  "$build/bench/ravelin-bench-generate-solids" "$file" "$mb"
  for ((run = 1; run <= runs; ++run)); do
    ours="$("$build/bench/ravelin-bench-import" "$file")"
    echo "ravelin: $ours"
    if [[ -x "$build/bench/ravelin-bench-occt" ]]; then
      peer="$("$build/bench/ravelin-bench-occt" "$file")"
      echo "peer:    $peer"
      awk -v a="$(seconds "$ours")" -v b="$(seconds "$peer")" 'BEGIN { if (a > 0) printf "ratio:   %.1fx faster\n", b / a }'
    fi
  done
  if [[ -x "$cli" && -x /usr/bin/time ]]; then
    for ((run = 1; run <= runs; ++run)); do
      read -r plain_s plain_kb <<<"$(measure "$cli" "$file")"
      read -r json_s json_kb <<<"$(measure "$cli" "$file" --json "$dir/record.json")"
      awk -v a="$plain_s" -v ak="$plain_kb" -v b="$json_s" -v bk="$json_kb" -v f="$(stat -c %s "$file")" \
        -v r="$(stat -c %s "$dir/record.json" 2>/dev/null || echo 0)" 'BEGIN {
          printf "cli:     ravelin-import %.2f s, peak RSS %.0f MB (%.1fx the file); with --json %.2f s (%+.0f%%), ", \
            a, ak / 1024, ak * 1024 / f, b, (a > 0 ? 100 * (b - a) / a : 0)
          printf "peak RSS %.0f MB (%.1fx), record %.1f MB (%.2fx the file)\n", bk / 1024, bk * 1024 / f, r / 1048576,
            r / f }'
      rm -f -- "$dir/record.json"
    done
  fi
  coloured="$dir/solids-$mb-colours.stp"
  "$build/bench/ravelin-bench-generate-solids" "$coloured" "$mb" colours
  for ((run = 1; run <= runs; ++run)); do
    plain="$("$build/bench/ravelin-bench-import" "$file")"
    styled="$("$build/bench/ravelin-bench-import" "$coloured")"
    echo "colours: $styled"
    awk -v a="$(seconds "$plain")" -v b="$(seconds "$styled")" -v n="$(solids "$plain")" -v m="$(solids "$styled")" \
      'BEGIN { if (a > 0 && m > 0) printf "colours: %+.0f%% of the time per solid without\n", 100 * (b / m * n - a) / a }'
  done
  rm -f -- "$file" "$coloured"
done
tess_mb="${RAVELIN_TESS_MB:-120}"
tess="$dir/tessellated-$tess_mb.stp"
"$build/bench/ravelin-bench-generate-tessellated" "$tess" "$tess_mb"
rate() { sed -n 's/.* \([0-9.]*\) MB\/s.*/\1/p' <<<"$1"; }
for ((run = 1; run <= runs; ++run)); do
  load="$("$build/bench/ravelin-bench-load" "$tess")"
  import="$("$build/bench/ravelin-bench-tessellated" "$tess")"
  echo "load:        $load"
  echo "tessellated: $import"
  awk -v a="$(rate "$import")" -v b="$(rate "$load")" 'BEGIN { if (b > 0) printf "tessellated: %.0f%% of the load rate\n", 100 * a / b }'
done
rm -f -- "$tess"
# AP242 XML (RAVELIN_XML_MB, 100 by default): the import through the XML input document beside libxml2's streaming
# parse of the same file (xmllint --stream, when installed), run alternately.
xml_mb="${RAVELIN_XML_MB:-100}"
xml="$dir/xml-$xml_mb.stpx"
xml_rate() { sed -n 's/.*: import [0-9.]* s, \([0-9.]*\) MB\/s.*/\1/p' <<<"$1"; }
for ((run = 1; run <= runs; ++run)); do
  ours="$("$build/bench/ravelin-bench-xml" --size "$xml_mb" --parser --keep "$xml")"
  echo "xml:         ${ours//$'\n'/$'\n'             }"
  if command -v xmllint >/dev/null; then
    start=$(date +%s.%N)
    xmllint --stream --noout "$xml"
    end=$(date +%s.%N)
    awk -v a="$(xml_rate "$ours")" -v s="$start" -v e="$end" -v b="$(stat -c %s "$xml")" 'BEGIN {
      mb = b / 1048576; t = e - s
      printf "xmllint:     --stream %.1f MB, %.3f s, %.1f MB/s\n", mb, t, mb / t
      if (t > 0 && a > 0) printf "xml:         %.2f of the streaming parse rate\n", a / (mb / t) }'
  fi
  rm -f -- "$xml"
done
# Many parts whose documents name one Part 21 file (RAVELIN_XML_PARTS, 1000 by default): it is read once, whatever
# the number of parts; the peak memory stays that of one model.
shared="$dir/shared-part.stp"
"$build/bench/ravelin-bench-generate-solids" "$shared" 1
echo "references:  $("$build/bench/ravelin-bench-xml-references" --parts "${RAVELIN_XML_PARTS:-1000}" --part21 "$shared")"
rm -f -- "$shared"
read -r -a levels <<<"${RAVELIN_CHAIN_LEVELS:-10000 100000 1000000}"
if [[ -x "$build/bench/ravelin-bench-chain" ]]; then
  # Processor time per level: on a loaded machine the wall time grows with the load, not with the chain.
  per_level() { sed -n 's/.*processor [0-9.]* s, \([0-9.]*\) us per level.*/\1/p' <<<"$1"; }
  first=""
  for n in "${levels[@]}"; do
    chain="$dir/chain-$n.stp"
    "$build/bench/ravelin-bench-generate-chain" "$chain" "$n" >/dev/null
    result="$("$build/bench/ravelin-bench-chain" "$chain")"
    echo "chain:       $result"
    if [[ -z "$first" ]]; then
      first="$(per_level "$result")"
    else
      awk -v a="$first" -v b="$(per_level "$result")" \
        'BEGIN { if (a > 0) printf "chain:       %.2fx the time per level of the first chain\n", b / a }'
    fi
    rm -f -- "$chain"
  done
fi
