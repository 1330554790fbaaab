# The README's commands. Everything builds in build/ (release with debug info).
BUILD_DIR ?= build
BENCH_DIR ?= build-bench
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test format format-check bench train clean

all: build

deps:
	bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -x $(BUILD_DIR)/app/sudoku-velmora ]; then \
	  $(BUILD_DIR)/app/sudoku-velmora; \
	else \
	  echo "build/app/sudoku-velmora was not built."; \
	  exit 1; \
	fi

test: format-check build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
	  ctest --output-on-failure -j $(JOBS) --timeout 600

format:
	bash scripts/format

# Quick check before the build, so CI keeps the tree formatted.
format-check: deps
	bash scripts/format --check

bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bench/*/bench-*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; "$$b" || exit 1; \
	done
	@[ ! -x bench/compare-peer ] || bench/compare-peer $(BENCH_DIR)

train: deps
	bash scripts/install-deps --train
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target train-digits
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tools/train-digits

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR)
