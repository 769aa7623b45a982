# Set-up, build and test on a Debian machine: `make run`, `make test`, `make bench`.
BUILD      ?= build
TESTBUILD  ?= build-test
BENCHBUILD ?= build-bench
FUZZBUILD  ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)

.PHONY: all deps build run run-tool test bench bench-desktop fuzz clean

all: build

deps:
	bash scripts/setup.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLO_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/quillo && ./quillo

run-tool: build
	cd $(BUILD)/quillo-tool && ./quillo-tool

test: deps
	cmake -S . -B $(TESTBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLO_SANITIZE=ON -DQUILLO_TESTS=ON
	cmake --build $(TESTBUILD) -j $(JOBS)
	cd $(TESTBUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BENCHBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLO_TESTS=OFF -DQUILLO_BENCH=ON
	cmake --build $(BENCHBUILD) -j $(JOBS)
	for b in $(BENCHBUILD)/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || exit 1; fi; done

# The editor beside SciTE on Xvfb, as a user starts them (RUNS=n runs each; ONLY=text picks rows;
# WM=openbox runs that window manager on the server).
bench-desktop:
	bash scripts/setup.sh desktop
	cmake -S . -B $(BENCHBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLO_TESTS=OFF -DQUILLO_BENCH=ON
	cmake --build $(BENCHBUILD) -j $(JOBS) --target quillo
	/usr/bin/python3 bench/desktop/compare.py --quillo $(BENCHBUILD)/quillo/quillo --runs $(or $(RUNS),5) --only "$(ONLY)" --wm "$(WM)"

# Each fuzz target for FUZZ_SECONDS from its seed corpus in fuzz/corpus/<target>;
# what it finds goes to $(FUZZBUILD)/found/<target>, a crash input to $(FUZZBUILD)/crash-*.
fuzz:
	bash scripts/setup.sh fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZBUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLO_TESTS=OFF -DQUILLO_FUZZ=ON
	cmake --build $(FUZZBUILD) -j $(JOBS) --target $(patsubst fuzz/%.cpp,fuzz_%,$(wildcard fuzz/*.cpp))
	for f in fuzz/*.cpp; do t=$$(basename $$f .cpp); mkdir -p $(FUZZBUILD)/found/$$t; \
	  echo "== $$t"; \
	  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 QT_QPA_PLATFORM=offscreen \
	  $(FUZZBUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
	    -artifact_prefix=$(FUZZBUILD)/ $(FUZZBUILD)/found/$$t fuzz/corpus/$$t || exit 1; done

clean:
	rm -rf $(BUILD) $(TESTBUILD) $(BENCHBUILD) $(FUZZBUILD)
