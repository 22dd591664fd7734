# Thin wrapper over CMake; every target first installs what is missing.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
# Sub-makes of the CMake build need not announce every folder.
MAKEFLAGS += --no-print-directory
# cmake -S . -B TREE, a new tree made for Ninja (it keeps both cores busier
# than make's recursive builds: a fresh native build 160 s instead of 178 s);
# a tree made earlier keeps its generator.
CMAKE_TREE = cmake -S . -B $(1) $(if $(wildcard $(1)/CMakeCache.txt),,-G Ninja)

.PHONY: all deps build check test test-main demo format clean

all: build

# NO_DEPS=1: the packages are seen to elsewhere (make test installs them
# beside the first build).
deps:
	@[ -n "$(NO_DEPS)" ] || scripts/install-deps.sh

build: deps
	@$(call CMAKE_TREE,$(BUILD)) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The loop while editing: rebuilds what changed, then the unit tests and the
# SQLite cases of the other suites, with no server started.
check: deps
	@$(call CMAKE_TREE,$(BUILD)) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target seltobat sql_tests unit_tests db_tests e2e_tests corpus_tests
	@scripts/check.sh $(BUILD)

# Every build and every suite, phase by phase with the time of each
# (scripts/test-all.sh). Further suites may add themselves as prerequisites.
test:
	@MAKE="$(MAKE)" FUZZ_TEST_TIME=$(FUZZ_TEST_TIME) CLANG_PACKAGES="$(CLANG_PACKAGES)" \
	  scripts/test-all.sh

# Most tests wait on a database, not on a core: ctest runs more at once than
# there are cores; tests that keep a core busy say so (PROCESSORS).
TEST_JOBS ?= $(shell echo $$(( 6 * $(JOBS) )))

# The native suites and the Windows executable under Wine, in one ctest run
# over the main build tree.
test-main: build windows
	@$(call CMAKE_TREE,$(BUILD)) -DSELTOBAT_WINDOWS_EXE=$(CURDIR)/$(WINDOWS_BUILD)/seltobat.exe \
	  -DSELTOBAT_WINDOWS_EXE_X86=$(CURDIR)/$(WINDOWS_X86_BUILD)/seltobat.exe >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@ctest --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS)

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
# Trees that nobody edits in (these, the clang tree and the release build)
# compile each library as one unit, however many files it has: each unit
# parses windows.h and the standard headers once (a Windows tree 68 s of CPU
# instead of 76 s, 109 s file by file).
UNITY_WHOLE = -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0
WINDOWS_BUILD ?= build-windows
WINDOWS_X86_BUILD ?= build-windows-x86
.PHONY: windows

windows:
	@scripts/install-windows-deps.sh
	@$(call CMAKE_TREE,$(WINDOWS_BUILD)) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DSELTOBAT_TESTS=OFF $(UNITY_WHOLE) --no-warn-unused-cli >/dev/null
	@$(call CMAKE_TREE,$(WINDOWS_X86_BUILD)) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DSELTOBAT_TESTS=OFF $(UNITY_WHOLE) --no-warn-unused-cli >/dev/null
	@# Both at once: each is a few large files in a chain, which alone keeps
	@# the cores busy only part of the time.
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) & x64=$$!; \
	  cmake --build $(WINDOWS_X86_BUILD) -j $(JOBS); x86=$$?; wait $$x64 && exit $$x86

# The test programs of the main tree run the 64-bit .exe under Wine (labels
# windows; make test runs them with the rest). Both .exe are also checked
# statically (windows.pe.*): the 32-bit one cannot run here.
.PHONY: test-windows
test-windows: build windows
	@$(call CMAKE_TREE,$(BUILD)) -DSELTOBAT_WINDOWS_EXE=$(CURDIR)/$(WINDOWS_BUILD)/seltobat.exe \
	  -DSELTOBAT_WINDOWS_EXE_X86=$(CURDIR)/$(WINDOWS_X86_BUILD)/seltobat.exe >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@ctest --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS) -L windows

# Robustness: one clang tree (build-clang/) with AddressSanitizer and
# UndefinedBehaviorSanitizer for the unit, database layer and corpus tests and
# a handful of whole runs of the sanitized executable, and the libFuzzer
# targets over the same objects; both are part of test (scripts/test-all.sh).
# make fuzz FUZZ_TIME=600 fuzzes longer and keeps failing inputs in fuzz/regressions/.
CLANG_BUILD ?= build-clang
FUZZ_TIME ?= 60
FUZZ_TEST_TIME ?= 30
.PHONY: build-clang test-sanitize test-fuzz fuzz

CLANG_PACKAGES = clang-14 libclang-rt-14-dev
build-clang: deps
	@scripts/install-deps.sh $(CLANG_PACKAGES)
	@# Line tables are all that the sanitizers' reports read, and much less to
	@# build; -O1, as the sanitizers' authors advise, keeps the reports' stacks
	@# whole and takes less to build than -O2.
	@$(call CMAKE_TREE,$(CLANG_BUILD)) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
	  -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 -DSELTOBAT_SANITIZE=ON -DSELTOBAT_FUZZ=ON \
	  -DSELTOBAT_E2E_TESTS=$(CURDIR)/$(BUILD)/tests/e2e_tests >/dev/null
	@cmake --build $(CLANG_BUILD) -j $(JOBS)

# The main tree's e2e_tests runs the sanitized executables.
test-sanitize: build-clang build
	@scripts/test-sanitize.sh $(CLANG_BUILD) $(TEST_JOBS)

test-fuzz: build-clang
	@scripts/fuzz.sh $(FUZZ_TEST_TIME) $(CLANG_BUILD)/artifacts

fuzz: build-clang
	@scripts/fuzz.sh $(FUZZ_TIME)

# The generated injection corpus and the judges of what arrives at the servers
# for a long run: CORPUS_TIME seconds on every data source at once (so per
# engine), with a new seed (CORPUS_SEED=N repeats one); failing cases are kept
# in tests/corpus/regressions/, which every test run replays.
CORPUS_TIME ?= 600
CORPUS_SEED ?=
.PHONY: corpus-long
corpus-long: build
	@tests/corpus/corpus-long.sh $(BUILD) $(CORPUS_TIME) $(CORPUS_SEED)

# Release files in dist/: the Windows zip with both .exe, and a Linux tarball of
# cmake --install output from a release build of its own (build-dist/), or,
# with DIST_NATIVE=TREE, of a tree already built: make test ships the very
# executables its suites ran (stripped), and builds them only once.
DIST_BUILD ?= build-dist
DIST_NATIVE ?=
.PHONY: dist test-dist

dist: deps windows
ifeq ($(DIST_NATIVE),)
	@$(call CMAKE_TREE,$(DIST_BUILD)) -DCMAKE_BUILD_TYPE=Release -DSELTOBAT_TESTS=OFF $(UNITY_WHOLE) >/dev/null
	@cmake --build $(DIST_BUILD) -j $(JOBS)
	@scripts/dist.sh $(DIST_BUILD) $(WINDOWS_BUILD) $(WINDOWS_X86_BUILD)
else
	@scripts/dist.sh $(DIST_NATIVE) $(WINDOWS_BUILD) $(WINDOWS_X86_BUILD)
endif

# The guides followed under Wine (tests/dist/guide_test.py): in the Wine
# prefix named by DIST_WINE_STATE (make test starts one beside the sanitized
# tests), or in one of their own.
DIST_WINE_STATE ?=
test-dist: dist
	@tests/dist/check_dist.py $(WINDOWS_BUILD) $(WINDOWS_X86_BUILD)
	@tests/dist/guide_test.py $(DIST_WINE_STATE)
