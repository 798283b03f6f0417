#!/bin/sh
# The outside measurements of the real program: start-up, CPU share, memory over many races, pacing, and a
# race's CPU share with the X server's beside it, full screen and at --scale 2, as ratios to the window's, to a
# bare SDL2 program's (bench/outside/bare_frame.c) and to the floor of a full-screen game
# (bench/outside/floor_frame.c).
# Usage: bench/outside.sh [BUILD_DIR] [startup|cpu|pacing|memory|scaled|all] [races]
# Each run starts its own Xvfb (on the display number the server itself picks and reports through
# -displayfd) and its own game processes, and stops them by their pids.
set -e
dir=${1:-build-bench}
what=${2:-all}
races=${3:-100}
BRIMTO_BINARY_DIR=$(cd "$dir" && pwd)
export BRIMTO_BINARY_DIR
exec "$dir/bench/outside/outside_measure" "$what" "$races"
