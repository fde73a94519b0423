# The two commands of the README. Builds go to build/<kind>.
.PHONY: test setup clean

JOBS ?= $(shell nproc)

setup:
	@scripts/setup

test: setup
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTEMPRA_SANITIZE=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build
