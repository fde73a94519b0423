# The commands of the README. Builds go to build/<kind>.
.PHONY: demo test bench fuzz setup clean

JOBS ?= $(shell nproc)

setup:
	@scripts/setup

# The server, optimised, answering the session of examples/demo.session.
demo: setup
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEMPRA_TESTS=OFF
	cmake --build build/release -j $(JOBS) --target tempra-server
	@echo "== The answers of build/release/src/server/tempra-server to examples/demo.session:"
	@build/release/src/server/tempra-server < examples/demo.session

test: setup
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTEMPRA_SANITIZE=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

# The timing drivers of bench/, optimised, then the benchmark suite
# (bench/suite.sh; BIG=1 for the large sizes). Run single drivers by hand
# from build/bench.
bench: setup
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEMPRA_TESTS=OFF -DTEMPRA_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	BIG=$(BIG) bench/suite.sh

# libFuzzer targets (clang), each run for FUZZ_SECONDS (default 60).
fuzz:
	@scripts/setup fuzz
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEMPRA_TESTS=OFF -DTEMPRA_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS)
	scripts/fuzz

clean:
	rm -rf build
