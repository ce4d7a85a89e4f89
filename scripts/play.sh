#!/usr/bin/env bash
# Sets up, builds and starts Morv World.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DMORV_TESTS=OFF -DMORV_BENCHMARKS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
exec build/release/game/MorvWorld
