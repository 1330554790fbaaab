# The README's commands. Everything builds in build/ (release with debug info).
BUILD_DIR ?= build
BENCH_DIR ?= build-bench
ASAN_DIR ?= build-asan
TSAN_DIR ?= build-tsan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test check-sanitizers format format-check bench train clean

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

# The suites again under AddressSanitizer with UndefinedBehaviorSanitizer, then
# the threaded suites under ThreadSanitizer; each in a build tree of its own.
# intercept_tls_get_addr=0: the runtime's guess at the bounds of a dynamic TLS
# block (libLLVM's, made on the main thread when the software GL driver
# compiles the cube's shaders) reads the allocator's chunk header as a glibc
# 2.19 TLS header whenever the block lands 16 bytes past a page, and the leak
# check at exit then dies scanning that range ("Tracer caught signal 11").
# Without the interception such blocks are not taken as roots, which can only
# add leak reports, never hide one (when the guess fails, as it mostly does,
# they are left out anyway).
SANITIZER_ENV = QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  TSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/tsan.supp:ignore_noninstrumented_modules=1:halt_on_error=1:second_deadlock_stack=1
TSAN_SUITES = platform_foundation_tests app_tests cache_tests new_game_tests interruption_tests \
  capture_tests

check-sanitizers: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVELMORA_SANITIZE=address -DVELMORA_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) --timeout 900
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVELMORA_SANITIZE=thread -DVELMORA_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_SUITES)
	cd $(TSAN_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) --timeout 900 \
	  -L '^($(subst $() ,|,$(TSAN_SUITES)))$$'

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
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(ASAN_DIR) $(TSAN_DIR)
