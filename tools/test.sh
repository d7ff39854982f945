#!/usr/bin/env bash
# Builds Deepcast from this checkout and runs the whole test suite.
# Usage: tools/test.sh [preset]   (debug by default; also release, sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"

tools/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
