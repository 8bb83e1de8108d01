# Grubler: the two commands a newcomer needs are `make play` and `make test`.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=
ifdef CI
CMAKE_FLAGS += -DGRUBLER_WERROR=ON
endif

.PHONY: all deps configure build play test test-asan bench fuzz fuzz-long sheets solutions screenshots install package clean

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Playing needs only the game and its data (and the tools that make the data), not the
# tests and benchmarks.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target grubler content
	./$(BUILD)/grubler

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done; true

# libFuzzer targets, built with clang under AddressSanitizer and UBSan.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	@bash tools/install-deps.sh --fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DGRUBLER_FUZZ=ON \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	@echo "Fuzz targets are in $(FUZZ_BUILD)/fuzz; run one with e.g. $(FUZZ_BUILD)/fuzz/fuzz_clip -max_total_time=$(FUZZ_SECONDS) tests/fuzz/corpus/clip"

# Every fuzz target for FUZZ_LONG_SECONDS each, FUZZ_PARALLEL at a time, from a scratch corpus in
# the fuzz build; prints executions and coverage per target (figures in tests/fuzz/README.md).
# FUZZ_TARGETS picks some of them; fuzz_level:3 runs one as three processes on one corpus.
FUZZ_LONG_SECONDS ?= 600
FUZZ_PARALLEL ?= 4
FUZZ_TARGETS ?=
fuzz-long: fuzz
	@bash tools/fuzz-long.sh $(FUZZ_BUILD) $(FUZZ_LONG_SECONDS) $(FUZZ_PARALLEL) $(FUZZ_TARGETS)

# The tests again under AddressSanitizer and UBSan, leaks checked, in a build of their own.
# ASAN_TESTS picks a subset (a ctest -R pattern); empty runs every test.
ASAN_BUILD ?= build-asan
ASAN_TESTS ?=
# Warnings are not errors here: the sanitizers' instrumentation makes GCC warn falsely
# (maybe-uninitialized, stringop-overflow); the plain build keeps the code warning-free.
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja $(CMAKE_FLAGS) -DGRUBLER_SANITIZE=ON -DGRUBLER_WERROR=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) $(if $(ASAN_TESTS),-R '$(ASAN_TESTS)')

# Installs into PREFIX (the program to PREFIX/games, the data to PREFIX/share/grubler).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian packages, build/grubler_<version>_<arch>.deb and build/grubler-data_<version>_all.deb.
package: build
	@cd $(BUILD) && cpack -G DEB >/dev/null && ls $(CURDIR)/$(BUILD)/grubler*.deb

# The screenshots of the AppStream metadata (desktop/screenshots/), taken under Xvfb.
screenshots: build
	@bash tools/screenshots.sh $(BUILD)

sheets: build
	@cmake --build $(BUILD) --target sheets

# A winning recording of every level in assets/solutions/, and the figures in build/levels.csv.
solutions: build
	@cmake --build $(BUILD) --target solutions

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(ASAN_BUILD)
