#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a fixed number of inputs over its seed corpus.
set -euo pipefail

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DBRIMTO_FUZZ=ON -DBRIMTO_TESTS=ON >/dev/null
targets=()
for dir in tests/fuzz/*/; do
  [[ -f "$dir/CMakeLists.txt" ]] && targets+=("brimto_fuzz_$(basename "$dir")")
done
[[ ${#targets[@]} -eq 0 ]] && exit 0
cmake --build build-fuzz --target "${targets[@]}"
ctest --test-dir build-fuzz -L fuzz --output-on-failure
