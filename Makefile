# The front door: `make run` and `make test` work on a fresh Debian 12 machine.
SHELL := /bin/bash

BUILD      ?= build
ASAN_BUILD ?= build-asan
WINDOWS_BUILD ?= build-windows
FUZZ_SECONDS ?= 30
JOBS       ?= $(shell nproc)

# What building and running the program needs; what making the Debian package adds; what the
# tests add (sanitizers, fuzzing, GoogleTest, benchmarks, the browser, the Windows cross build and
# Wine, NSIS, a Debian root for the package test).
RUN_PACKAGES  := cmake ninja-build g++ pkg-config nodejs libwebkit2gtk-4.1-dev \
                 libgdk-pixbuf-2.0-dev libbrotli-dev nlohmann-json3-dev fonts-wqy-microhei \
                 xdg-utils xvfb x11-utils xdotool imagemagick dpkg-dev
DEB_PACKAGES  := file desktop-file-utils appstream
# What `make build` needs (GoogleTest, the benchmarks' libraries, X11 headers, the session bus,
# debootstrap), what its tests need when they run, the sanitizer build and the Windows build.
BUILD_PACKAGES := $(DEB_PACKAGES) libgtest-dev libgmock-dev googletest libbenchmark-dev libicu-dev \
                  libx11-dev libxdamage-dev dbus-daemon debootstrap
CHECK_PACKAGES := iproute2 chromium xauth curl procps xclip at-spi2-core python3-pyatspi sway grim
SANITIZER_PACKAGES := clang libclang-rt-14-dev
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix wine64 wine nsis
TEST_PACKAGES := $(BUILD_PACKAGES) $(CHECK_PACKAGES) $(SANITIZER_PACKAGES) $(WINDOWS_PACKAGES)

CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEXA_WERROR=ON
# The program and its tests are compiled with Debian's own flags for packages (dpkg-buildflags:
# -O2, hardening), so that the Debian package holds the very program the tests ran. Its source
# path map is left out: the project's own names the program's source files "native/...", not
# "./native/...", in its reports.
# Debug information is line tables only (-g1): both packages ship the programs stripped, and
# file and line are what a backtrace needs; full -g costs a quarter of every -O2 compile.
buildflags = DEB_BUILD_MAINT_OPTIONS=reproducible=-fixfilepath dpkg-buildflags --get
LINE_TABLES := -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
               -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
PROGRAM_FLAGS = $(CMAKE_FLAGS) $(LINE_TABLES) \
  -DCMAKE_CXX_FLAGS="$$($(buildflags) CPPFLAGS) $$($(buildflags) CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$$($(buildflags) LDFLAGS)"
# What `make run` builds: the program, its report stand-in and the tool that closes the window.
PROGRAM_TARGETS := orvexa orvexa-ipconfig orvexa-close-window

.PHONY: all setup setup-deb setup-test setup-build setup-sanitizer setup-windows page program \
        build asan fuzz test page-test run dev dev-test install deb deb-test bench soak clean \
        windows windows-test

all: build

# Only what `make run` needs; `make setup-test` adds the rest.
setup:
	tools/install_packages.sh $(RUN_PACKAGES)
	@command -v npm >/dev/null || { echo "npm is missing: install Debian's npm package"; exit 1; }
	@$(call npm_ci,page)

setup-deb: setup
	tools/install_packages.sh $(DEB_PACKAGES)

setup-test: setup
	tools/install_packages.sh $(TEST_PACKAGES)
	@$(call npm_ci,tools)
	tools/windows/fetch_sdks.sh $(WINDOWS_BUILD)

# Each build's own share of `make setup-test`.
setup-build: setup
	tools/install_packages.sh $(BUILD_PACKAGES)
	@$(call npm_ci,tools)

setup-sanitizer: setup-build
	tools/install_packages.sh $(SANITIZER_PACKAGES)

setup-windows: setup-build
	tools/install_packages.sh $(WINDOWS_PACKAGES)
	tools/windows/fetch_sdks.sh $(WINDOWS_BUILD)

# npm ci in a folder whose installed packages are missing or older than its lock file.
npm_ci = if [ ! -f $(1)/node_modules/.package-lock.json ] || \
             [ $(1)/package-lock.json -nt $(1)/node_modules/.package-lock.json ]; then \
           npm ci --prefix $(1) --no-audit --no-fund; fi

# The page, built into dist/, which the native build embeds.
# Built again only when a source of it changed: a fresh dist/ makes every build folder repack the
# page and relink what embeds it.
PAGE_SOURCES := $(shell find page/src page/public -type f) $(wildcard catalogs/*.json) page/index.html \
                page/vite.config.js \
                page/package.json page/package-lock.json
page: setup dist/index.html
dist/index.html: $(PAGE_SOURCES) | setup
	npm run build --prefix page

# Everything: the program, its development variant, the tests and their tools (the benchmark
# programs are built by `make bench`).
build: setup-build page
	cmake -S . -B $(BUILD) $(PROGRAM_FLAGS) -DORVEXA_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

# The program alone, in the same folder; a folder configured without its tests stays so until
# `make build` or `make test` adds them.
program: page
	cmake -S . -B $(BUILD) $(PROGRAM_FLAGS) $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DORVEXA_TESTS=OFF)
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAM_TARGETS)

# The sanitizer build (clang, AddressSanitizer and UndefinedBehaviorSanitizer): the libraries, the
# tests that do not need the web engine, and the libFuzzer targets, which share its libraries.
# Optimised as the sanitizers' authors advise (-O1), with line tables for their reports.
asan: setup-sanitizer page
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=clang++ -DORVEXA_SANITIZE=ON \
	  -DORVEXA_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG"
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Runs every fuzz target for FUZZ_SECONDS, JOBS at a time; any crash, leak or sanitizer report fails.
fuzz: asan
	tools/run_fuzzers.sh $(ASAN_BUILD) $(FUZZ_SECONDS) $(JOBS)

# Every test, stage by stage, each stage timed; the window tests need a display, so ctest runs
# inside a virtual one. Stages that mostly wait on the network or the disk run beside the others:
# the rest of the packages while the program compiles; the package test's fresh Debian root from
# the start, and the package test itself (which waits for that root). The sanitizer build runs
# beside the tests and the Windows build at the lowest priority (nice 19): it takes only the
# processor time they leave idle, and so cannot slow them into a timeout. At the end, a table of
# the stages and their seconds.
STAGE_LOG := $(BUILD)/test-stages.tsv
stage = tools/stage_timer.sh $(STAGE_LOG)
side = tools/side_stage.sh
side_start = $(side) start $(STAGE_LOG) $(BUILD)/side-stages
side_finish = $(side) finish $(BUILD)/side-stages
submake = $(MAKE) --no-print-directory
test:
	@mkdir -p $(BUILD) && rm -f $(STAGE_LOG)
	@$(stage) "packages and page" $(submake) setup-build page
	@$(side_start) "Debian root" tests/deb/deb_root_test.sh --prepare $(BUILD)
	@$(side_start) "more packages" $(submake) setup-test
	@$(stage) "build" $(submake) build
	@$(side_finish) "more packages"
	@$(side_start) "sanitizer build, niced" nice -n 19 $(submake) asan
	@$(stage) "tests" sh -c 'cd $(BUILD) && xvfb-run -a -s "-screen 0 1280x1024x24" \
	  ctest --output-on-failure -j $(JOBS)'
	@$(stage) "development server test" $(submake) dev-test
	@$(stage) "page tests" $(submake) page-test
	@$(stage) "package build" $(submake) deb
	@$(side_start) "package test" tests/deb/deb_root_test.sh $(BUILD)
	@$(stage) "Windows build" $(submake) windows
	@$(stage) "Windows tests" $(submake) windows-test
	@$(side_finish) "sanitizer build, niced"
	@$(stage) "sanitizer tests" sh -c 'cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)'
	@$(stage) "fuzzing" $(submake) fuzz
	@$(side_finish) "Debian root"
	@$(side_finish) "package test"
	@tools/stage_timer.sh --table $(STAGE_LOG)

# The query for Windows, cross-built with mingw-w64: its library, unit tests and orvexa-query.exe.
windows: build setup-windows
	cmake -S . -B $(WINDOWS_BUILD) $(CMAKE_FLAGS) $(LINE_TABLES) \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DORVEXA_HOST_TOOLS_DIR=$(abspath $(BUILD))/bin
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The Windows tests under Wine, headless, in a Wine prefix of the build's own.
windows-test: windows
	tools/windows_test.sh $(WINDOWS_BUILD) -j $(JOBS)

# The page's component tests, then the page in a real browser (Debian's chromium).
page-test:
	npm test --prefix page
	npm run test:browser --prefix page

# Starts the window (inside a virtual display, with a screenshot, when there is no display).
run: program
	tools/run_window.sh $(BUILD)

# The page from its development server (Vite, http://localhost:1420/) in the program's development
# variant (orvexa-dev, built beside the program): an edit under page/src shows in the open window
# at once. Closing the window stops the server.
dev: PROGRAM_TARGETS = orvexa-dev orvexa-ipconfig
dev: program
	tools/dev.sh $(BUILD)

# The development variant on a live development server. (The host's unit tests run against its
# origin with the other tests: host_tests_development, host_gtk_tests_development.)
dev-test: PROGRAM_TARGETS = orvexa-dev orvexa-ipconfig orvexa-close-window
dev-test: program
	xvfb-run -a -s "-screen 0 1280x1024x24" tests/dev_server_test.sh $(BUILD)

install: program
	cmake --install $(BUILD)

# The Debian package of the program in $(BUILD) (`make program`, or everything after `make build`):
# $(BUILD)/orvexa_0.1.1_amd64.deb.
deb: setup-deb program
	cd $(BUILD) && cpack -G DEB
	dpkg-deb --info $(BUILD)/orvexa_*_amd64.deb

# The package installed into a fresh Debian 12 root, its window shown there, then removed.
deb-test: deb setup-build
	tests/deb/deb_root_test.sh $(BUILD)

# The code benchmarks, then the window's start-up and memory against a bare WebKitGTK window,
# inside a virtual display when there is no display, and inside one session bus as on a desktop
# (without one, each GTK program would start a bus and an accessibility bus for itself). The bus
# is the benchmark's own, never the desktop's: the benchmark's stand-in is the only portal on it,
# since a desktop's real portal would take the stand-in's name, or be started by the runs timed
# without a portal. It can start the accessibility bus, as a desktop's can.
WINDOW_BENCH_RUNS ?= 7
A11Y_BUS_SERVICE := $(wildcard /usr/share/dbus-1/services/org.a11y.Bus.service)
bench: build
	cmake --build $(BUILD) -j $(JOBS) --target orvexa-bench orvexa-window-bench
	$(BUILD)/bin/orvexa-bench --benchmark_enable_random_interleaving=true
	@session="tools/private_session_bus.sh $(A11Y_BUS_SERVICE) --"; \
	if [ -n "$$DISPLAY" ]; then $$session $(BUILD)/bin/orvexa-window-bench --runs $(WINDOW_BENCH_RUNS); \
	else xvfb-run -a -s "-screen 0 1280x1024x24" \
	  $$session $(BUILD)/bin/orvexa-window-bench --runs $(WINDOW_BENCH_RUNS); fi

# The window refreshed through its page SOAK_REFRESHES times, each answer checked against a
# direct query, with memory, descriptors and child processes printed as it goes; inside a virtual
# display when there is no display. Then the network soak: the real program in a network namespace
# of its own (as root; said and passed over otherwise), NETWORK_SOAK_NOTIFICATIONS kernel network
# notifications in bursts of NETWORK_SOAK_BURST, with its figures as it goes.
SOAK_REFRESHES ?= 5000
NETWORK_SOAK_NOTIFICATIONS ?= 100000
NETWORK_SOAK_BURST ?= 200
soak: build
	@if [ -n "$$DISPLAY" ]; then $(BUILD)/bin/orvexa-soak --refreshes $(SOAK_REFRESHES) --check; \
	else xvfb-run -a -s "-screen 0 1280x1024x24" \
	  $(BUILD)/bin/orvexa-soak --refreshes $(SOAK_REFRESHES) --check; fi
	@tests/network_soak/network_soak.sh $(BUILD)/bin catalogs \
	  --notifications $(NETWORK_SOAK_NOTIFICATIONS) --burst $(NETWORK_SOAK_BURST) --interval 5000 \
	  --check || [ $$? -eq 77 ]

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WINDOWS_BUILD) dist
