#!/usr/bin/env bash
# The include check on trees of its own: a relative include that climbs out of its folder fails it, whatever the
# source kind and the spacing; includes by name, and relative ones below their folder, pass.
set -euo pipefail
check="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/ravelin-includes.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT

# case: folder | file | include line | expected exit code
cases=(
  'documents/src|A.cpp|#include "../../host/B.h"|1'
  'platform/sdai|A.h|  #  include "../objectmodel/B.h"|1'
  'host|A.cpp|#include "../documents/src/B.h"|1'
  'library|A.cpp|#include "../include/ravelin/xml/B.h"|1'
  'STEPPart42Import/src|A.cpp|#include "B.h"|0'
  'xml/src|A.cpp|#include "detail/B.h"|0'
  'platform/exchange|A.cpp|#include <../B.h>|0'
  'documents/src|A.cpp|// #include "../B.h" is not an include|0'
)
failed=0
for c in "${cases[@]}"; do
  IFS='|' read -r folder file line expected <<<"$c"
  tree="$work/tree"
  rm -rf -- "$tree"
  mkdir -p "$tree/$folder"
  printf '%s\n' "$line" >"$tree/$folder/$file"
  set +e
  bash "$check" "$tree" >/dev/null 2>&1
  code=$?
  set -e
  if [[ "$code" != "$expected" ]]; then
    echo "FAIL: $folder/$file with '$line': exit $code, expected $expected" >&2
    failed=1
  fi
done
exit "$failed"
