#!/usr/bin/env bash
# Installs what is missing, builds the release preset and imports the bundled sample assembly, printing the summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target ravelin-import
mkdir -p build/sample
./build/release/ravelin-import examples/bracket-assembly.stp --json build/sample/bracket-assembly.json "$@"
echo "The whole record: build/sample/bracket-assembly.json (layout: host/JSON.md)"
[[ " $* " == *" --properties "* ]] || echo "Add --properties to build the solids and print their volumes and areas."
