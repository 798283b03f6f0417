#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a fixed number of inputs over its seed corpus.
set -euo pipefail
runs=${1:-20000}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DBRIMTO_FUZZ=ON -DBRIMTO_TESTS=ON >/dev/null
shopt -s nullglob
targets=()
for dir in tests/fuzz/*/; do
  name=$(basename "$dir")
  targets+=("${name}_fuzz")
done
[[ ${#targets[@]} -eq 0 ]] && exit 0
cmake --build build-fuzz --target "${targets[@]}"
for t in "${targets[@]}"; do
  dir=tests/fuzz/${t%_fuzz}
  work=$(mktemp -d)
  echo "== fuzzing $t for $runs inputs"
  ASAN_OPTIONS=detect_leaks=1 ./build-fuzz/tests/fuzz/${t%_fuzz}/$t -runs="$runs" -seed=1 \
    -artifact_prefix="$work/" "$work" "$dir/corpus" >"$work/log" 2>&1 || { tail -40 "$work/log"; exit 1; }
  rm -rf "$work"
done
