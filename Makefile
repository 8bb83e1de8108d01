# Grubler: the two commands a newcomer needs are `make play` and `make test`.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=
ifdef CI
CMAKE_FLAGS += -DGRUBLER_WERROR=ON
endif

.PHONY: all deps configure build play test bench fuzz sheets solutions clean

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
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

sheets: build
	@cmake --build $(BUILD) --target sheets

# A winning recording of every level in assets/solutions/, and the figures in build/levels.csv.
solutions: build
	@cmake --build $(BUILD) --target solutions

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
