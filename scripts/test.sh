#!/usr/bin/env bash
# Installs what is missing, configures and builds a preset (release by default), runs the tests.
# RAVELIN_WERROR=ON (as CI sets it) makes every compiler warning an error.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
bash scripts/install-deps.sh
cmake --preset "$preset" -DRAVELIN_WERROR="${RAVELIN_WERROR:-OFF}" >/dev/null
cmake --build --preset "$preset"
log="$(mktemp "${TMPDIR:-/tmp}/ravelin-ctest.XXXXXX")"
trap 'rm -f -- "$log"' EXIT
set +e
ctest --preset "$preset" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
# Tests that need ../shared (the corpus, the EXPRESS schemas, the XSD schemas) skip without it: say how many did.
skipped=$(grep -c -E '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$log" || true)
echo "ravelin: $skipped tests skipped (tests of ../shared's files skip when ../shared is missing)"
exit "$status"
