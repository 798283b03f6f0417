#!/bin/sh
# The outside measurements of the real program: start-up, CPU share, memory over many races, pacing.
# Usage: bench/outside.sh [BUILD_DIR] [startup|cpu|pacing|memory|all] [races]
# Each run starts its own Xvfb and its own game processes and stops them by their pids.
set -e
dir=${1:-build-bench}
what=${2:-all}
races=${3:-100}
BRIMTO_BINARY_DIR=$(cd "$dir" && pwd)
export BRIMTO_BINARY_DIR
exec "$dir/bench/outside/outside_measure" "$what" "$races"
