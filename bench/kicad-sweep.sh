#!/usr/bin/env bash
# The host's volumes and areas against the modeller's own reading (ravelin-bench-reference) over a library of
# models: every RAVELIN_SWEEP_EVERY-th STEP file (12 by default; 1 for all) below KICAD_MODELS, part by part
# (product id), within a thousandth. Prints the count that agree and every part that does not, with the kinds of
# surface the host built for it and its failures, and the faces the reference made larger than their surface.
# Usage: bench/kicad-sweep.sh OUT_DIR. OUT_DIR receives reference.tsv, host.tsv, compare.tsv and, for each file
# that differs, the host's JSON record; RAVELIN_BUILD names the build folder, RAVELIN_SWEEP_JOBS the parallel runs.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $# -eq 1 ]] || { echo "usage: $0 OUT_DIR" >&2; exit 2; }
models="${KICAD_MODELS:-/usr/share/kicad/3dmodels}"
every="${RAVELIN_SWEEP_EVERY:-12}"
jobs="${RAVELIN_SWEEP_JOBS:-4}"
build="$(realpath "${RAVELIN_BUILD:-build/release}")"
out="$1"
for exe in ravelin-import bench/ravelin-bench-reference; do
  [[ -x "$build/$exe" ]] || { echo "no $build/$exe" >&2; exit 1; }
done
[[ -d "$models" ]] || { echo "no models at $models" >&2; exit 1; }
mkdir -p -- "$out/json" "$out/runs"
export build out

# One file: its reference lines and the host's parts with exact solids, as file, id, solids, volume, area.
# A file whose two results are there already (an earlier run into OUT_DIR) is not run again.
one() {
  local file="$1" n="$2"
  local json="$out/runs/$n.json" ref="$out/runs/$n.ref" host="$out/runs/$n.host"
  [[ -f "$ref" && -f "$host" ]] && return
  timeout 300 "$build/bench/ravelin-bench-reference" "$file" > "$ref.part" 2> /dev/null ||
    echo -e "$file\t-\t-\terror\treference" >> "$ref.part"
  if timeout 300 "$build/ravelin-import" "$file" --properties --json "$json" > /dev/null 2>&1; then
    jq -r --arg f "$file" '.products[] | . as $p | ($p.document.shapes // empty) as $s
        | [$s.solids[] | select(.tessellated | not)] as $e | select(($e | length) > 0)
        | [$f, $p.name, ($e | length), $s.volume, $s.area] | @tsv' "$json" > "$host.part"
  else
    echo -e "$file\t-\terror\t0\t0" > "$host.part"
  fi
  mv -- "$ref.part" "$ref"
  mv -- "$host.part" "$host"
}
export -f one

find "$models" -type f \( -iname '*.step' -o -iname '*.stp' \) | LC_ALL=C sort |
  awk -v every="$every" '(NR - 1) % every == 0 { print NR "\t" $0 }' > "$out/files.tsv"
while IFS=$'\t' read -r n file; do printf '%s\0%s\0' "$file" "$n"; done < "$out/files.tsv" |
  xargs -0 -n 2 -P "$jobs" bash -c 'one "$1" "$2"' one

cat "$out"/runs/*.ref | cut -f1,2,4,5,6 > "$out/reference.tsv"
cat "$out"/runs/*.host > "$out/host.tsv"

# Parts are matched by file and product id, without its spaces (the modeller's reader keeps a line break inside a
# quoted text as a space, the import drops it); two products of one id in a file are summed on both sides.
awk -F'\t' -v OFS='\t' '
  FNR == NR { gsub(/ /, "", $2); k = $1 FS $2; if ($3 == "error") { referr[$1] = 1; next }
              rs[k] += $3; rv[k] += $4; ra[k] += $5; seen[k] = 1; next }
  { gsub(/ /, "", $2); k = $1 FS $2; if ($3 == "error") { hosterr[$1] = 1; next }
    hs[k] += $3; hv[k] += $4; ha[k] += $5; seen[k] = 1 }
  function rel(a, b) { return b == 0 ? (a == 0 ? 0 : 1) : (a - b) / b }
  function abs(x) { return x < 0 ? -x : x }
  END {
    # A file whose ids leave one part unmatched on each side pairs the two: the readers decode a name written in
    # bytes outside ASCII differently.
    for (k in seen) {
      split(k, p, FS)
      if (!(k in rs)) { honly[p[1]]++; hkey[p[1]] = k }
      if (!(k in hs)) { ronly[p[1]]++; rkey[p[1]] = k }
    }
    for (f in honly)
      if (honly[f] == 1 && ronly[f] == 1) {
        h = hkey[f]; r = rkey[f]
        rs[h] = rs[r]; rv[h] = rv[r]; ra[h] = ra[r]
        delete seen[r]
      }
    for (k in seen) {
      split(k, p, FS)
      if (p[1] in referr || p[1] in hosterr) continue
      if (!(k in rs)) { print "host-only", k, hs[k], hv[k], ha[k], "", "", ""; continue }
      if (!(k in hs)) { print "reference-only", k, "", "", "", rs[k], rv[k], ra[k]; continue }
      dv = rel(hv[k], rv[k]); da = rel(ha[k], ra[k])
      verdict = (hs[k] == rs[k] && abs(dv) <= 1e-3 && abs(da) <= 1e-3) ? "agree" : "differ"
      printf "%s\t%s\t%d\t%.9g\t%.9g\t%d\t%.9g\t%.9g\t%.4f%%\t%.4f%%\n", verdict, k, hs[k], hv[k], ha[k], rs[k],
             rv[k], ra[k], 100 * dv, 100 * da
    }
    for (f in referr) print "reference-error", f
    for (f in hosterr) print "host-error", f
  }' "$out/reference.tsv" "$out/host.tsv" | LC_ALL=C sort -t$'\t' -k2 > "$out/compare.tsv"

files=$(wc -l < "$out/files.tsv")
agree=$(grep -c '^agree' "$out/compare.tsv" || true)
parts=$(grep -c -E '^(agree|differ|host-only|reference-only)' "$out/compare.tsv" || true)
echo "sweep of $models, every $every-th file: $files files, $parts parts, $agree within 0.1 %"
# Each part that does not agree, with what the host built and could not build.
grep -v '^agree' "$out/compare.tsv" | while IFS=$'\t' read -r verdict file id rest; do
  echo "$verdict	$file	$id	$rest"
  n=$(awk -F'\t' -v f="$file" '$2 == f { print $1; exit }' "$out/files.tsv")
  json="$out/runs/$n.json"
  # Faces of revolution the modeller's own reading makes larger than their whole revolved profile: the reference
  # is wrong there.
  "$build/bench/ravelin-bench-reference" --faces "$file" 2> /dev/null |
    awk -F'\t' 'NF == 4 && $4 > 0 && $3 > $4 * (1 + 1e-6) {
      printf "    reference face %s: area %s, more than its whole surface of revolution %s\n", $1, $3, $4 }'
  [[ -n "$n" && -f "$json" ]] || continue
  cp -- "$json" "$out/json/$(basename "$file").json"
  jq -r --arg id "$id" '.products[] | select((.name | gsub(" "; "")) == $id) | .document.shapes // empty
      | "    built: " + (.built | to_entries | map(.key + " " + (.value | tostring)) | join(", ")),
        (.solids[] | select((.failures | length) > 0 or (.open_shells | length) > 0)
         | "    solid #\(.id): \(.failures | length) failures \(.failures[:3] | map("#\(.id) \(.reason)") | join("; "))"
           + (if (.open_shells | length) > 0 then ", open shells \(.open_shells)" else "" end))' "$json"
done
