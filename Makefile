# Thin wrapper over CMake; every target first installs what is missing.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
# Sub-makes of the CMake build need not announce every folder.
MAKEFLAGS += --no-print-directory

.PHONY: all deps build test test-main demo format clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Every test suite; further suites add themselves as prerequisites of test.
test: test-main

test-main: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

demo: build
	@scripts/demo.sh $(BUILD)

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) build-* dist

# Benchmark suite: Release build in build-bench/, writes bench/RESULTS.md; not part of test.
.PHONY: bench
bench:
	@bench/run.sh

# Windows: the cross builds with MinGW-w64 (64-bit and 32-bit), and their tests.
WINDOWS_BUILD ?= build-windows
WINDOWS_X86_BUILD ?= build-windows-x86
.PHONY: windows

windows:
	@scripts/install-windows-deps.sh
	@cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DSELTOBAT_TESTS=OFF --no-warn-unused-cli >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@cmake -S . -B $(WINDOWS_X86_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DSELTOBAT_TESTS=OFF --no-warn-unused-cli >/dev/null
	@cmake --build $(WINDOWS_X86_BUILD) -j $(JOBS)

# The test programs are native; they run the 64-bit .exe under Wine. A build of
# their own, so that the suite of the native executable stays as it is. Both
# .exe are also checked statically (windows.pe.*): the 32-bit one cannot run here.
WINE_TEST_BUILD ?= build-wine-native
.PHONY: test-windows
test: test-windows

test-windows: windows
	@cmake -S . -B $(WINE_TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSELTOBAT_WINDOWS_EXE=$(CURDIR)/$(WINDOWS_BUILD)/seltobat.exe \
	  -DSELTOBAT_WINDOWS_EXE_X86=$(CURDIR)/$(WINDOWS_X86_BUILD)/seltobat.exe >/dev/null
	@cmake --build $(WINE_TEST_BUILD) -j $(JOBS) --target e2e_windows_tests windows_tests
	@ctest --test-dir $(WINE_TEST_BUILD) --output-on-failure -j $(JOBS) -L windows

# Robustness: the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/) and the libFuzzer targets (build-fuzz/); both are part of test.
# make fuzz FUZZ_TIME=600 fuzzes longer and keeps failing inputs in fuzz/regressions/.
FUZZ_TIME ?= 60
FUZZ_TEST_TIME ?= 30
.PHONY: build-sanitize build-fuzzers test-sanitize test-fuzz fuzz
test: test-sanitize test-fuzz

build-sanitize: deps
	@cmake -S . -B build-asan -DSELTOBAT_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build-asan -j 2

test-sanitize: build-sanitize
	@scripts/test-sanitize.sh

build-fuzzers: deps
	@scripts/install-deps.sh clang-14 libclang-rt-14-dev
	@cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build-fuzz -j 2

test-fuzz: build-fuzzers
	@scripts/fuzz.sh $(FUZZ_TEST_TIME) build-fuzz/artifacts

fuzz: build-fuzzers
	@scripts/fuzz.sh $(FUZZ_TIME)

# Release files in dist/: the Windows zip with both .exe, and a Linux tarball of
# cmake --install output from a release build of its own (build-dist/).
DIST_BUILD ?= build-dist
.PHONY: dist test-dist
test: test-dist

dist: deps windows
	@cmake -S . -B $(DIST_BUILD) -DCMAKE_BUILD_TYPE=Release -DSELTOBAT_TESTS=OFF >/dev/null
	@cmake --build $(DIST_BUILD) -j $(JOBS)
	@scripts/dist.sh $(DIST_BUILD) $(WINDOWS_BUILD) $(WINDOWS_X86_BUILD)

test-dist: dist
	@tests/dist/check_dist.py $(WINDOWS_BUILD) $(WINDOWS_X86_BUILD)
