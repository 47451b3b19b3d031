#!/usr/bin/env bash
# Fails on a relative include that climbs out of its folder in the library, platform or host sources: a room reaches
# another only through what its build links, never through a path. Checks the tree given (the repository by default).
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
dirs=(library platform host include documents STEPPart42Import xml xml-extensions)
existing=()
for d in "${dirs[@]}"; do
  [[ -d "$d" ]] && existing+=("$d")
done
if hits="$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\./' --include='*.h' --include='*.hpp' \
  --include='*.cpp' --include='*.cc' --include='*.inc' "${existing[@]}")"; then
  echo "check-includes: relative includes across folders (link the room instead):" >&2
  echo "$hits" >&2
  exit 1
fi
echo "check-includes: no relative include climbs out of its folder"
