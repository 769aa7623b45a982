# Set-up, build and test on a Debian machine: `make run`, `make test`, `make bench`.
BUILD      ?= build
TESTBUILD  ?= build-test
BENCHBUILD ?= build-bench
JOBS       ?= $(shell nproc)

.PHONY: all deps build run run-tool test bench bench-desktop clean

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

# The editor beside SciTE on Xvfb, as a user starts them (RUNS=n runs each; ONLY=text picks rows).
bench-desktop: deps
	@for p in scite xvfb python3-xlib; do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' \
		|| { sudo=""; [ "$$(id -u)" -ne 0 ] && sudo=sudo; $$sudo apt-get install -y -q --no-install-recommends scite xvfb python3-xlib; break; }; done
	cmake -S . -B $(BENCHBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLO_TESTS=OFF -DQUILLO_BENCH=ON
	cmake --build $(BENCHBUILD) -j $(JOBS) --target quillo
	/usr/bin/python3 bench/desktop/compare.py --quillo $(BENCHBUILD)/quillo/quillo --runs $(or $(RUNS),5) --only "$(ONLY)"

clean:
	rm -rf $(BUILD) $(TESTBUILD) $(BENCHBUILD)
