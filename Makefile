# ZRVEdit: the two everyday commands are `make test` and `make run`.
BUILD        ?= build
BUILD_TYPE   ?= RelWithDebInfo
JOBS         ?= $(shell nproc)
# CI builds with warnings as errors, and a test that cannot run there (a missing tool, no X
# server) is a failure instead of being left out.
WERROR       ?= $(if $(CI),ON,OFF)
REQUIRE_ALL  ?= $(if $(CI),ON,OFF)
CMAKE_FLAGS  ?=
FUZZ_SECONDS ?= 10
SCENE        ?= data/examples/ball.zrv

.PHONY: deps configure build test run bench sanitize fuzz deb clean

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DZRV_WERROR=$(WERROR) \
	  -DZRV_REQUIRE_ALL_TESTS=$(REQUIRE_ALL) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Starts the editor on an example scene (under Xvfb with a screenshot when there is no
# display).
run: build
	BUILD=$(BUILD) SCENE=$(SCENE) bash scripts/run.sh

bench: deps
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZRV_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build-release -j $(JOBS)
	./build-release/bench/zrv_bench_textstore --benchmark_counters_tabular=true
	./build-release/bench/zrv_bench_editor --benchmark_counters_tabular=true
	./build-release/bench/zrv_bench_search --benchmark_counters_tabular=true
	./build-release/bench/zrv_bench_typing --benchmark_counters_tabular=true
	./build-release/bench/zrv_bench_undo --benchmark_counters_tabular=true
	./build-release/bench/zrv_bench_recovery --benchmark_counters_tabular=true
	./build-release/bench/zrv_bench_syntax --benchmark_counters_tabular=true
	QT_QPA_PLATFORM=offscreen ./build-release/bench/zrv_bench_widget --benchmark_counters_tabular=true
	./build-release/bench/zrv_load_rss
	QT_QPA_PLATFORM=offscreen ./build-release/bench/zrv_bench_load_progress
	bash bench/program_rss.sh

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZRV_SANITIZE=ON -DZRV_BUILD_BENCH=OFF -DZRV_WERROR=$(WERROR) \
	  -DZRV_REQUIRE_ALL_TESTS=$(REQUIRE_ALL) $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# A Release build packaged as a Debian package in build-deb.
deb: deps
	cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DZRV_BUILD_TESTS=OFF -DZRV_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-deb -j $(JOBS)
	cd build-deb && cpack -G DEB
	@ls -1 $(CURDIR)/build-deb/zrvedit_*.deb

# libFuzzer targets, built with clang; each runs for FUZZ_SECONDS, starting from its seeds in
# tests/fuzz/corpus/<target> (read only: what the run finds goes to a temporary folder).
# Without clang++ the targets are left out, except in CI, where that is a failure.
fuzz: deps
	@if ! command -v clang++ >/dev/null 2>&1; then \
	  if [ -n "$(CI)" ]; then echo "fuzz: clang++ not found" >&2; exit 1; fi; \
	  echo "fuzz: clang++ not found, fuzz targets skipped"; exit 0; \
	fi; \
	  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	    -DZRV_BUILD_FUZZ=ON -DZRV_BUILD_TESTS=OFF -DZRV_BUILD_BENCH=OFF -DZRV_BUILD_GUI=OFF $(CMAKE_FLAGS) && \
	  cmake --build build-fuzz -j $(JOBS) && \
	  for f in build-fuzz/tests/fuzz/fuzz_*; do \
	    seeds=tests/fuzz/corpus/$$(basename "$$f"); \
	    [ -d "$$seeds" ] || { echo "fuzz: no seed corpus $$seeds" >&2; exit 1; }; \
	    work=$$(mktemp -d) || exit 1; \
	    echo "== $$f ($(FUZZ_SECONDS) s, seeds from $$seeds)"; \
	    "$$f" -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 "$$work" "$$seeds" \
	      || { rm -rf "$$work"; exit 1; }; \
	    rm -rf "$$work"; \
	  done

clean:
	rm -rf build build-release build-asan build-fuzz
