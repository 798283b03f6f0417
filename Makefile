# Developer entry points: make run, make test, make build, make bench.
# Each target first installs any missing Debian package through apt-get.

BUILD_PKGS := cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libx11-dev fonts-liberation2
TEST_PKGS  := $(BUILD_PKGS) googletest libgtest-dev libgmock-dev xvfb xdotool x11-utils imagemagick openbox \
              desktop-file-utils clang libclang-rt-14-dev
BENCH_PKGS := $(BUILD_PKGS) libbenchmark-dev

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test bench deps-build deps-test deps-bench clean

all: build

deps-build:
	@tools/ensure-packages.sh $(BUILD_PKGS)
deps-test:
	@tools/ensure-packages.sh $(TEST_PKGS)
deps-bench:
	@tools/ensure-packages.sh $(BENCH_PKGS)

build: deps-build
	@test -f build/build.ninja || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMTO_TESTS=OFF
	cmake --build build -j $(JOBS) --target brimto

run: build
	./build/brimto

test: deps-test
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMTO_TESTS=ON
	cmake --build build -j $(JOBS)
	ctest --test-dir build --output-on-failure -j $(JOBS)
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRIMTO_SANITIZE=ON -DBRIMTO_TESTS=ON
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS) -LE e2e
	@tools/run-fuzz.sh

bench: deps-bench
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMTO_BENCH=ON -DBRIMTO_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/*_bench; do echo "== $$b"; SDL_VIDEODRIVER=dummy $$b || exit 1; done

clean:
	rm -rf build build-asan build-bench build-fuzz
