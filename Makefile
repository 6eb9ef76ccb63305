# The two commands of the README:
#   make run   - install what is missing, build, start Quillmere
#   make test  - install what is missing, build, run every test
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# run and test share the build tree, so they share its build type: optimised
# unless you choose another (make run BUILD_TYPE=Debug).
BUILD_TYPE ?= Release

.PHONY: run test bench format build deps deps-test configure clean install uninstall package fuzz test-sanitize sanitize-configure

# Every build goes through ccache (installed with the build packages), with
# paths taken relative to this clone, so that clones share one cache.
CCACHE = $(shell command -v ccache 2>/dev/null)
LAUNCHER = $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))
export CCACHE_BASEDIR := $(CURDIR)
CLANG_FLAGS = -DCMAKE_CXX_COMPILER=clang++ $(LAUNCHER)

deps:
	@scripts/install-deps.sh build

deps-test:
	@scripts/install-deps.sh test

# Configures once, and again only when the build type asked for, or the
# choice of building the tests, is not the one the tree was configured with.
# `make install` and `make package` build only what they install.
TESTS ?= ON
install package: TESTS = OFF
configure:
	@if [ ! -f $(BUILD)/build.ninja ]; then \
		cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DQUILLMERE_TESTS=$(TESTS) $(LAUNCHER) $(CMAKE_FLAGS); \
	elif ! grep -qx 'CMAKE_BUILD_TYPE:STRING=$(BUILD_TYPE)' $(BUILD)/CMakeCache.txt \
		|| ! grep -qx 'QUILLMERE_TESTS:BOOL=$(TESTS)' $(BUILD)/CMakeCache.txt; then \
		cmake $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DQUILLMERE_TESTS=$(TESTS) $(CMAKE_FLAGS); \
	fi

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/gui/quillmere

test: deps-test build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# A user install by default; `make install PREFIX=/usr/local` (as root) for
# every user of the machine.
PREFIX ?= $(HOME)/.local
# What was installed is listed in $(BUILD)/installed-files.txt, for
# `make uninstall` to remove (as root too, for PREFIX=/usr/local).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)
	@{ cat $(BUILD)/installed-files.txt 2>/dev/null; cat $(BUILD)/install_manifest.txt; echo; } \
		| sed '/^$$/d' | sort -u >$(BUILD)/installed-files.new
	@mv $(BUILD)/installed-files.new $(BUILD)/installed-files.txt

uninstall:
	@scripts/uninstall.sh $(BUILD)/installed-files.txt

# The Debian package, in $(BUILD)/: sudo apt install ./$(BUILD)/quillmere_*.deb
package: build
	@scripts/install-deps.sh package
	cd $(BUILD) && cpack -G DEB

bench:
	@scripts/install-deps.sh bench
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BENCH=ON $(LAUNCHER)
	cmake --build $(BUILD)-bench -j $(JOBS)
	scripts/run-benchmarks.sh $(BUILD)-bench

# AddressSanitizer and UndefinedBehaviorSanitizer over the whole test suite,
# and libFuzzer on every fuzz target, in one clang tree: the fuzz targets
# reuse its objects (core is built with the fuzzer's coverage there), and
# any finding fails its test or run.
# The debug information names paths from the clone's top, so that ccache
# shares these objects between clones too.
SANITIZE_FLAGS = -O1 -g -fdebug-prefix-map=$(CURDIR)=. -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
sanitize-configure:
	@scripts/install-deps.sh sanitize
	@if [ ! -f $(BUILD)-sanitize/build.ninja ]; then \
		cmake -S . -B $(BUILD)-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug $(CLANG_FLAGS) -DQUILLMERE_FUZZ=ON \
			"-DCMAKE_CXX_FLAGS_DEBUG=$(SANITIZE_FLAGS)" \
			"-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
			"-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined"; \
	elif ! grep -qx 'QUILLMERE_FUZZ:BOOL=ON' $(BUILD)-sanitize/CMakeCache.txt; then \
		cmake $(BUILD)-sanitize -DQUILLMERE_FUZZ=ON; \
	fi

test-sanitize: sanitize-configure
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	scripts/run-sanitized-tests.sh $(BUILD)-sanitize -j $(JOBS)

# libFuzzer on every fuzz target for FUZZ_SECONDS each (short in CI, long by
# hand: make fuzz FUZZ_SECONDS=3600).
FUZZ_SECONDS ?= 60
fuzz: sanitize-configure
	cmake --build $(BUILD)-sanitize -j $(JOBS) --target fuzz_targets
	scripts/run-fuzz.sh $(BUILD)-sanitize $(FUZZ_SECONDS)

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# Earlier versions kept the notes of `make run` beside the executable: those
# are moved out before the tree goes.
clean:
	@for f in $(BUILD)/src/gui/Notes $(BUILD)/src/gui/Settings.ini; do \
		if [ -e "$$f" ]; then \
			echo "$$f holds notes or settings: move them to ~/.local/share/Quillmere/ (or a folder named by QUILLMERE_HOME) first." >&2; \
			exit 1; \
		fi; \
	done
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-sanitize $(BUILD)-fuzz
