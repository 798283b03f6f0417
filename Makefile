# Developer entry points: make run, make test, make check, make build, make bench, make install,
# make uninstall, make package, make package-clean-root, make autopkgtest, make windows, make windows-package,
# make web, make web-serve, make web-package. Each target first installs any missing Debian package through apt-get.

# What the build needs is debian/control's Build-Depends (tools/build-depends.sh reads it; debhelper only
# for the package). build-essential is implied there, as Debian implies it.
DEB_BUILD_DEPS := $(shell tools/build-depends.sh)
BUILD_PKGS := g++ fonts-liberation2 $(filter-out debhelper,$(shell tools/build-depends.sh --no-check))
PACKAGE_PKGS := build-essential $(DEB_BUILD_DEPS)
# Building in a clean root needs only the root's maker and what lays out the source (its version, git's file list).
CLEAN_ROOT_PKGS := mmdebstrap dpkg-dev git util-linux
# The Windows build: the cross compiler, Debian's source packages unpacked (dpkg-source), Wine to run it, NSIS and
# zip for its packages (unzip and file to check them), setxkbmap for the layout its end-to-end test types on.
WINDOWS_PKGS := cmake ninja-build gettext g++-mingw-w64-x86-64 dpkg-dev python3 fonts-liberation2 util-linux wine wine64 \
                nsis zip unzip file x11-xkb-utils
# The browser build: Debian's emscripten (its node runs the page's tools), the same source packages.
WEB_PKGS := cmake ninja-build gettext emscripten dpkg-dev python3 fonts-liberation2
# locales: the locale sources localedef makes the Wine tests' English, German and Russian locales from.
TEST_PKGS  := $(PACKAGE_PKGS) xvfb xdotool x11-utils imagemagick librsvg2-bin openbox \
              desktop-file-utils clang libclang-rt-14-dev appstream man-db lintian \
              libbenchmark-dev $(WINDOWS_PKGS) weston libgl1-mesa-dri locales $(CLEAN_ROOT_PKGS)
# autopkgtest and its unshare runner (newuidmap); mmdebstrap makes a root tarball for it.
AUTOPKGTEST_PKGS := autopkgtest dpkg-dev uidmap mmdebstrap
BENCH_PKGS := $(BUILD_PKGS) libbenchmark-dev libx11-dev xvfb xdotool x11-utils
# The quick loop's unit and headless tests: the build with its test libraries, and the tools the installed
# tree's and the icon's checks call (desktop-file-validate, appstreamcli, lexgrog, rsvg-convert, compare).
CHECK_PKGS := $(PACKAGE_PKGS) desktop-file-utils appstream man-db librsvg2-bin imagemagick

# The one build type the game ships with, the tests run and the benchmarks measure: -O2 with debug
# information, as distributions build. The hot pixel loops are written so that -O2 needs nothing more.
BUILD_TYPE := RelWithDebInfo

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The Linux tests run three to a core: most of their time the end-to-end ones wait on real windows and
# processes (a game's start, a race run in real time), and each has its own X server, so none waits for another.
TEST_JOBS := $(shell echo $$(( $(JOBS) * 3 )))
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The end-to-end tests that also run the sanitizer build of the real program: start-up, a race, damaged
# record files, Alt+Enter, a game over, and the monkey (BRIMTO_MONKEY_SECONDS, 60 by default).
SANITIZER_E2E := ShellEndToEnd|RaceEndToEnd|SurvivalEndToEnd\.ADamagedRecord|ModeEndToEnd\.AltEnter|MonkeyEndToEnd
# Where `make install` puts the game; DESTDIR is honoured as usual.
PREFIX ?= /usr/local

.PHONY: all build run test check bench install uninstall package package-clean-root package-compare autopkgtest \
        windows windows-package web web-test web-serve web-package deps-build deps-check deps-test deps-bench deps-package \
        deps-clean-root deps-autopkgtest deps-windows deps-web clean

all: build

deps-build:
	@tools/ensure-packages.sh $(BUILD_PKGS)
deps-check:
	@tools/ensure-packages.sh $(CHECK_PKGS)
deps-test:
	@tools/ensure-packages.sh $(TEST_PKGS)
deps-bench:
	@tools/ensure-packages.sh $(BENCH_PKGS)
deps-package:
	@tools/ensure-packages.sh $(PACKAGE_PKGS)
deps-clean-root:
	@tools/ensure-packages.sh $(CLEAN_ROOT_PKGS)
deps-autopkgtest:
	@tools/ensure-packages.sh $(AUTOPKGTEST_PKGS)
deps-windows:
	@tools/ensure-packages.sh $(WINDOWS_PKGS)
deps-web:
	@tools/ensure-packages.sh $(WEB_PKGS)

build: deps-build
	@test -f build/build.ninja || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBRIMTO_TESTS=OFF
	cmake --build build -j $(JOBS) --target brimto brimto_manpage

run: build
	./build/brimto

install: build
	cmake --install build --prefix $(PREFIX)

# Removes what the last `make install` wrote (listed in build/install_manifest.txt).
uninstall:
	cmake -DMANIFEST=build/install_manifest.txt -P cmake/Uninstall.cmake

# The Debian packages, built from debian/ by dpkg-buildpackage in a clean copy of the tree: /usr/games,
# the distribution's hardening flags, stripped with a -dbgsym package, dependencies from dpkg-shlibdeps.
# The .dsc, the .deb files and the .changes land in build-deb/. NOCHECK=1 skips the headless tests in it.
package: deps-package
	$(if $(NOCHECK),DEB_BUILD_OPTIONS=nocheck) tools/build-package.sh build-deb $(JOBS)

# The same packages built exactly as a distribution builds them (tools/build-in-clean-root.sh, as root): in a
# fresh bookworm root of essential packages and apt alone (tools/clean-root.sh; its tarball cached under
# ~/.cache/brimto-deps/roots/ and brought up to date each time), with only the Build-Depends installed and the
# headless tests run by an unprivileged user. The results land in build-deb/ as make package leaves them.
package-clean-root: deps-clean-root
	$(if $(NOCHECK),DEB_BUILD_OPTIONS=nocheck) tools/build-in-clean-root.sh build-deb $(JOBS)

# The packages of a build that runs the headless tests and of one with nocheck are the same bytes: both built
# (in build-deb-compare/tested and nocheck) and compared by tools/compare-packages.sh.
package-compare: deps-package
	tools/compare-packages.sh build-deb-compare $(JOBS)

# debian/tests against the package in build-deb/ (make package first): the installed program's command line
# and one race by keys under Xvfb. By autopkgtest's null runner on this machine, which installs the package
# and the tests' dependencies here (as root); with AUTOPKGTEST_ROOT=<tarball> (mmdebstrap --variant=apt
# bookworm), in a throwaway root unpacked from it by the unshare runner.
autopkgtest: deps-autopkgtest
	tools/run-autopkgtest.sh build-deb $(AUTOPKGTEST_ROOT)

# The Windows build: build-windows/brimto.exe, 64-bit, cross-built with mingw-w64 on SDL2, FreeType,
# HarfBuzz and SDL2_ttf built static from Debian's source packages into a cache outside the tree
# (tools/build-deps.sh: the newest Debian revision of each library's upstream version; a second build with
# the same revisions reuses it). The Liberation fonts are put beside it in build-windows/fonts.
WINDOWS_CONFIGURE = prefix=$$(tools/build-deps.sh --target windows --jobs $(JOBS)) && \
	cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DBRIMTO_DEPS_PREFIX="$$prefix" -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
windows: deps-windows
	$(WINDOWS_CONFIGURE)
	cmake --build build-windows -j $(JOBS) --target brimto brimto_fonts

# The Windows packages: build-windows/brimto-<version>-windows-x64.zip (the program, its fonts, the licence,
# a README) and the NSIS installer build-windows/brimto-<version>-setup.exe, both made by CPack.
windows-package: windows
	cd build-windows && cpack -G "NSIS;ZIP"

# The browser build: build-web/index.html (dist/web's page, with its service worker, manifest and icons, and
# each file compressed beside itself), brimto.js, brimto.wasm and brimto.data (the Liberation fonts), linked by Debian's emscripten on SDL2, FreeType, HarfBuzz and SDL2_ttf built from
# Debian's source packages into the cache outside the tree (tools/build-deps.sh --target web; the first
# build takes minutes, its configure checks' results recorded in cmake/web-deps/). Its optimiser needs acorn
# from Debian's node folder.
WEB_ENV := NODE_PATH=/usr/share/nodejs
web: deps-web
	prefix=$$(tools/build-deps.sh --target web --jobs $(JOBS)) && \
	$(WEB_ENV) emcmake cmake -S . -B build-web -G Ninja -DBRIMTO_DEPS_PREFIX="$$prefix" -DCMAKE_BUILD_TYPE=Release
	$(WEB_ENV) cmake --build build-web -j $(JOBS) --target brimto brimto_page

# The browser tests: the loopback server's rules, and the page in Debian's headless chromium, driven by
# puppeteer-core (pinned in tests/web/package-lock.json; npm fetches no browser). The last stage of make test.
# Debian's nodejs comes without npm (its own package); a node that brings its own npm keeps it.
WEB_TEST_PKGS := $(WEB_PKGS) chromium nodejs
web-test: web
	@tools/ensure-packages.sh $(WEB_TEST_PKGS)
	@command -v npm >/dev/null || tools/ensure-packages.sh npm
	cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
	node tests/web/serve_test.mjs
	node tests/web/page_test.mjs build-web

# Serves the browser build on http://127.0.0.1:8000/ until interrupted: our own small server (Node, which
# emscripten brings), each file compressed as the browser takes it, with validators for cheap reloads.
web-serve: web
	node dist/web/serve.mjs build-web 8000

# The browser build for a static host: build-web/brimto-<version>-web.zip (the page, its worker, manifest and
# icons, the program's three files and a README on serving them).
web-package: web
	$(WEB_ENV) cmake --build build-web --target brimto_web_package

# The package is built first, in a clean root with its headless tests (package-clean-root: what a distribution's
# build daemon would find wrong shows here), so the tests check the .deb of these sources, and its autopkgtests
# run against it installed in another copy of that root; a tested and a nocheck build are then compared byte for
# byte (package-compare), so the tests leave nothing of theirs in what is shipped. The benchmarks are
# built (not run) with the tests, so a change that breaks them shows at once. The Windows build's program is
# checked from the Linux build's tests (label windows); its unit and headless tests run under Wine, once each
# like every other test (build-windows/wine-test.sh starts again only a program Wine ended before it wrote a
# byte, of which no test has run). The browser build and its test in chromium come last.
test: deps-test windows-package
	$(MAKE) package-clean-root
	$(MAKE) autopkgtest AUTOPKGTEST_ROOT="$$(tools/clean-root.sh tarball)"
	$(MAKE) package-compare
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBRIMTO_TESTS=ON -DBRIMTO_BENCH=ON \
	  -DBRIMTO_PACKAGE_DIR=$(CURDIR)/build-deb -DBRIMTO_WINDOWS_DIR=$(CURDIR)/build-windows
	cmake --build build -j $(JOBS)
	ctest --test-dir build --output-on-failure -j $(TEST_JOBS) -LE monkey
	$(WINDOWS_CONFIGURE) -DBRIMTO_TESTS=ON
	cmake --build build-windows -j $(JOBS)
	ctest --test-dir build-windows --output-on-failure -j $(JOBS)
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRIMTO_SANITIZE=ON -DBRIMTO_TESTS=ON
	cmake --build build-asan -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir build-asan --output-on-failure -j $(JOBS) -LE 'e2e|monkey'
	$(SANITIZER_ENV) ctest --test-dir build-asan --output-on-failure -j $(TEST_JOBS) -L 'e2e|monkey' -R '$(SANITIZER_E2E)'
	@tools/run-fuzz.sh
	$(MAKE) web-test

# The quick loop while working: builds and runs the unit and headless tests only (no end-to-end, no
# sanitizers, no package), in the same build folder as make test.
check: deps-check
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBRIMTO_TESTS=ON
	cmake --build build -j $(JOBS)
	ctest --test-dir build --output-on-failure -j $(JOBS) -L 'unit|headless' -LE 'e2e|monkey'

bench: deps-bench
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBRIMTO_BENCH=ON -DBRIMTO_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/*_bench; do echo "== $$b"; SDL_VIDEODRIVER=dummy $$b || exit 1; done
	@bench/outside.sh build-bench

clean:
	rm -rf build build-asan build-bench build-fuzz build-deb build-deb-compare build-windows build-web
