#!/usr/bin/env bash
# Import benchmark: the whole import of generated assemblies of solids, measured side by side in one run and
# alternately: the command a user runs (ravelin-import with its JSON record, and without), the library's own walk
# down to the vertices (no bodies, no record), and the peer's read and transfer of the same file when that benchmark
# is built; each with its time and its peak memory against the file. The load of the file is timed against a
# one-core scan of it, on 1, 2, 4, 8 and 14 threads where the process may use that many cores. Then the same
# assembly with a colour on every face, and with PMI on every part (compared by time per solid: those files hold
# fewer solids for their size). Across the sizes, the time of the command against the smallest size's.
# Then a part of tessellated solids (RAVELIN_TESS_MB, 120 by default) read by the SDAI reader alone and imported
# through its tessellated representation with a walk that copies every face's arrays: the import rate is compared
# with the load rate, and the peak memory with the file. Last, chains of assemblies (RAVELIN_CHAIN_LEVELS levels,
# 10000, 100000 and 1000000 by default) imported by the stand-in host: the cost of the product structure alone,
# which grows linearly with the depth. Before the chains, an AP242 XML file beside libxml2's streaming parse, and an
# AP242 XML file of many parts naming one Part 21 file.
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
solids() { sed -n 's/.*; \([0-9]*\) solids.*/\1/p' <<<"$1"; }
bytes() { stat -c %s -- "$1"; }
# The command line: "SECONDS PEAK_KB" of one run of ravelin-import on the file with the arguments after it (its
# output thrown away); the peak from GNU time when installed, else 0.
cli() {
  local file="$1" t0 t1 kb=0
  shift
  t0="$(date +%s.%N)"
  if [[ -x /usr/bin/time ]]; then
    kb="$(/usr/bin/time -f %M "$build/ravelin-import" "$file" "$@" 2>&1 >/dev/null | tail -1)"
  else
    "$build/ravelin-import" "$file" "$@" >/dev/null
  fi
  t1="$(date +%s.%N)"
  awk -v a="$t0" -v b="$t1" -v k="$kb" 'BEGIN { printf "%.3f %d\n", b - a, k }'
}
# "NAME: S s, RSS M MB (R x the file)" for a cli() answer.
show() {
  awk -v name="$1" -v s="${2% *}" -v k="${2#* }" -v f="$3" \
    'BEGIN { printf "%-13s %.3f s", name ":", s; if (k > 0) printf ", peak RSS %.1f MB (%.2fx the file)", k / 1024, k * 1024 / f; printf "\n" }'
}
nproc_="$(nproc)"
threads=""
for t in 1 2 4 8 14; do ((t <= nproc_)) && threads+="${threads:+ }$t"; done
first_mb="" first_s=""
for mb in "${sizes[@]}"; do
  file="$dir/solids-$mb.stp"
  "$build/bench/ravelin-bench-generate-solids" "$file" "$mb"
  size="$(bytes "$file")"
  best=""
  for ((run = 1; run <= runs; ++run)); do
    with="$(cli "$file" --json "$dir/record.json")"
    record="$(bytes "$dir/record.json")"
    rm -f -- "$dir/record.json"
    without="$(cli "$file")"
    ours="$("$build/bench/ravelin-bench-import" "$file")"
    show "cli --json" "$with" "$size"
    awk -v r="$record" -v f="$size" 'BEGIN { printf "record:       %.1f MB (%.2fx the file)\n", r / 1048576, r / f }'
    show "cli" "$without" "$size"
    awk -v a="${without% *}" -v b="${with% *}" 'BEGIN { if (a > 0) printf "record:       --json %+.0f%% of the time without\n", 100 * (b - a) / a }'
    echo "walk:         $ours"
    if [[ -x "$build/bench/ravelin-bench-occt" ]]; then
      peer="$("$build/bench/ravelin-bench-occt" "$file")"
      echo "peer:         $peer"
      awk -v a="${with% *}" -v b="${without% *}" -v c="$(seconds "$ours")" -v p="$(seconds "$peer")" \
        'BEGIN { if (a > 0 && b > 0 && c > 0) printf "ratio:        peer / cli --json %.1fx, / cli %.1fx, / walk %.1fx\n", p / a, p / b, p / c }'
    fi
    [[ -z "$best" ]] || awk -v a="$best" -v b="${with% *}" 'BEGIN { exit !(b < a) }' && best="${with% *}"
  done
  # One process per thread count, so that each peak is its own; the scan in the first.
  scan=""
  for t in $threads; do
    flags=(--threads "$t")
    [[ -n "$scan" ]] || flags+=(--scan)
    load="$("$build/bench/ravelin-bench-load" "${flags[@]}" "$file")"
    [[ -n "$scan" ]] || scan="$(sed -n 's/.*scan on one core [0-9.]* s, \([0-9.]*\) MB\/s.*/\1/p' <<<"$load")"
    echo "$load" | sed 's/^[^:]*: /load:         /'
    rate="$(sed -n 's/.* threads; first load [0-9.]* s, \([0-9.]*\) MB\/s.*/\1/p' <<<"$load")"
    awk -v n="$t" -v r="$rate" -v s="$scan" 'BEGIN { if (s > 0) printf "load:         %d threads at %.2fx the one-core scan\n", n, r / s }'
  done
  if [[ -z "$first_mb" ]]; then
    first_mb="$mb" first_s="$best"
  else
    awk -v a="$first_s" -v b="$best" -v m="$first_mb" -v n="$mb" \
      'BEGIN { if (a > 0) printf "linear:       cli --json %.2fx the time of %s MB for %.2fx the file\n", b / a, m, n / m }'
  fi
  for kind in colours pmi; do
    other="$dir/solids-$mb-$kind.stp"
    if [[ "$kind" == pmi ]]; then "$build/bench/ravelin-bench-generate-solids" "$other" "$mb" colours pmi
    else "$build/bench/ravelin-bench-generate-solids" "$other" "$mb" colours; fi
    for ((run = 1; run <= runs; ++run)); do
      plain="$("$build/bench/ravelin-bench-import" "$file")"
      styled="$("$build/bench/ravelin-bench-import" "$other")"
      echo "$kind: $styled"
      awk -v k="$kind" -v a="$(seconds "$plain")" -v b="$(seconds "$styled")" -v n="$(solids "$plain")" \
        -v m="$(solids "$styled")" \
        'BEGIN { if (a > 0 && m > 0) printf "%s: %+.0f%% of the time per solid without\n", k, 100 * (b / m * n - a) / a }'
    done
    if [[ "$kind" == pmi ]]; then
      plain="$(cli "$file")"
      styled="$(cli "$other")"
      show "cli pmi" "$styled" "$(bytes "$other")"
      awk -v a="${plain% *}" -v b="${styled% *}" -v f="$size" -v g="$(bytes "$other")" \
        'BEGIN { if (a > 0) printf "pmi:          cli %.2fx the time without for %.2fx the file\n", b / a, g / f }'
    fi
    rm -f -- "$other"
  done
  rm -f -- "$file"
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
