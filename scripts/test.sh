#!/usr/bin/env bash
# Installs what is missing, configures and builds a preset (release by default), runs the tests.
# RAVELIN_WERROR=ON (as CI sets it) makes every compiler warning an error.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
bash scripts/install-deps.sh
cmake --preset "$preset" -DRAVELIN_WERROR="${RAVELIN_WERROR:-OFF}" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
