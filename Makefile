# Wraps CMake. `make demo` builds and runs the main job on sample photos;
# `make test` builds with the sanitizers and runs every test, then checks the
# threaded parts for races (`make tsan`); `make package` makes the Debian
# package of the release build. Each installs the Debian packages it needs
# first (scripts/install-deps.sh): `make` what the build needs, `make demo`
# what the demo needs beside, `make test` the test frameworks and tools.
JOBS ?= $(shell nproc)
BUILD ?= build/release
TESTBUILD ?= build/test
TSANBUILD ?= build/tsan
# What the race checks run (scripts/run-tsan-tests.sh chooses their tests).
TSAN_TARGETS = galvora foundation_tests generation_tests image_tests owncodec_tests effect_tests gui_tests

.PHONY: all deps deps-test build demo test tsan testdata clean bench package

all: build

deps:
	@bash scripts/install-deps.sh build

deps-test:
	@bash scripts/install-deps.sh build test

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGALVORA_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

package: build
	cmake --build $(BUILD) --target package

demo: build
	@bash scripts/install-deps.sh demo
	@bash scripts/demo.sh $(BUILD)

testdata: deps-test
	@bash scripts/fetch-testdata.sh $(TESTBUILD)/testdata

# The ThreadSanitizer build: optimised (the sanitizer slows a program many
# times over), only the programs its tests run (the window's tests among them);
# the test pictures are those of the test build, as hard links (exiftool names
# a file by its real path: behind a link to the folder the tests that compare
# with it would not find their files).
define tsan_steps
	cmake -S . -B $(TSANBUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGALVORA_TSAN=ON -DGALVORA_TESTS=ON -DGALVORA_GUI=ON
	cmake --build $(TSANBUILD) -j $(JOBS) --target $(TSAN_TARGETS)
	rm -rf $(TSANBUILD)/testdata && cp -al $(TESTBUILD)/testdata $(TSANBUILD)/testdata
	@bash scripts/run-tsan-tests.sh $(TSANBUILD) $(JOBS)
endef

test: deps-test testdata
	cmake -S . -B $(TESTBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGALVORA_SANITIZE=ON -DGALVORA_TESTS=ON
	cmake --build $(TESTBUILD) -j $(JOBS)
	@bash scripts/run-tests.sh $(TESTBUILD) $(JOBS)
	$(tsan_steps)

tsan: deps-test testdata
	$(tsan_steps)

# Release build of its own (with the Google Benchmark programs), then the
# side-by-side figures against vipsthumbnail.
bench:
	@bash scripts/install-deps.sh build bench
	@bash scripts/bench.sh build/bench

clean:
	rm -rf build
