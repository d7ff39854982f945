#!/usr/bin/env bash
# Builds Deepcast from this checkout and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target deepcast
exec build/release/app/deepcast "$@"
