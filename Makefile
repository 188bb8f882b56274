# Wraps CMake. `make demo` builds and runs the main job on sample photos;
# `make test` builds with the sanitizers and runs every test, then checks the
# threaded parts for races (`make tsan`); `make package` makes the Debian
# package of the release build.
JOBS ?= $(shell nproc)
BUILD ?= build/release
TESTBUILD ?= build/test
TSANBUILD ?= build/tsan
# What the race checks run (scripts/run-tsan-tests.sh chooses their tests).
TSAN_TARGETS = galvora foundation_tests generation_tests image_tests effect_tests

.PHONY: all deps build demo test tsan testdata clean bench package

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGALVORA_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

package: build
	cmake --build $(BUILD) --target package

demo: build
	@bash scripts/demo.sh $(BUILD)

testdata: deps
	@bash scripts/fetch-testdata.sh $(TESTBUILD)/testdata

# The ThreadSanitizer build: optimised (the sanitizer slows a program many
# times over), without the window program, only the programs its tests run;
# the test pictures are those of the test build, as hard links (exiftool names
# a file by its real path: behind a link to the folder the tests that compare
# with it would not find their files).
define tsan_steps
	cmake -S . -B $(TSANBUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGALVORA_TSAN=ON -DGALVORA_TESTS=ON -DGALVORA_GUI=OFF
	cmake --build $(TSANBUILD) -j $(JOBS) --target $(TSAN_TARGETS)
	rm -rf $(TSANBUILD)/testdata && cp -al $(TESTBUILD)/testdata $(TSANBUILD)/testdata
	@bash scripts/run-tsan-tests.sh $(TSANBUILD) $(JOBS)
endef

test: deps testdata
	cmake -S . -B $(TESTBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGALVORA_SANITIZE=ON -DGALVORA_TESTS=ON
	cmake --build $(TESTBUILD) -j $(JOBS)
	@bash scripts/run-tests.sh $(TESTBUILD) $(JOBS)
	$(tsan_steps)

tsan: deps testdata
	$(tsan_steps)

# Release build of its own (with the Google Benchmark programs), then the
# side-by-side figures against vipsthumbnail.
bench: deps
	@bash scripts/bench.sh build/bench

clean:
	rm -rf build
