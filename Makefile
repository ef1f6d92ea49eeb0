# Set-up and entry points: `make run` starts the demo, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Running needs the build tools and the SDL compatibility library (libpng for screenshots);
# the tests add GoogleTest, Google Benchmark, the tools of the window tests, clang-format and
# what the Python module `ombrix` is built and tested with (Debian's Python, pybind11, numpy).
RUN_PACKAGES = cmake g++ make pkg-config cc65 libsdl1.2-compat-dev libpng-dev
PACKAGES = $(RUN_PACKAGES) libgtest-dev libbenchmark-dev \
           xvfb xauth xdotool imagemagick openbox x11-utils clang-format desktop-file-utils \
           pybind11-dev python3-pybind11 python3-dev python3-numpy python3-pytest

# The fuzzing build: clang with libFuzzer, in its own folder; FUZZ_SECONDS in all.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_PACKAGES = clang libclang-rt-14-dev
ROMS ?= $(wildcard ../shared/roms)

SANITIZE_BUILD ?= build-sanitize
# Warnings as errors in the sanitizer build: CI's warning check.
WERROR ?= ON
# Files clang-format looks after: everything of ours in C++.
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h')

.PHONY: install package package-check all deps run-deps fuzz-deps install-packages configure build run test sanitize-test fuzz soak format format-check clean

all: build

# Installs whatever Debian packages are missing, as root or through sudo: `deps` everything,
# `run-deps` only what running needs.
deps:
	@$(MAKE) --no-print-directory install-packages WANTED="$(PACKAGES)"

run-deps:
	@$(MAKE) --no-print-directory install-packages WANTED="$(RUN_PACKAGES)"

fuzz-deps:
	@$(MAKE) --no-print-directory install-packages WANTED="$(PACKAGES) $(FUZZ_PACKAGES)"

install-packages:
	@missing=""; for p in $(WANTED); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO=sudo; fi; \
	  $$SUDO apt-get update -q && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -q $$missing; \
	fi

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

# Each step in order: the packages before the configuration that looks for them.
build:
	@$(MAKE) --no-print-directory deps
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the emulator and the demo: nothing that needs the test tools.
run:
	@$(MAKE) --no-print-directory run-deps
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target ombrix demo_image
	./$(BUILD)/ombrix $(BUILD)/demo.nes

# Configured again once the test tools are in, so a build made by `make run` gains its tests.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Installs the programs, the demo, the manual page, the desktop entry and its icon under
# PREFIX (default /usr/local); DESTDIR is honoured, as packagers expect.
PREFIX ?= /usr/local
install:
	@$(MAKE) --no-print-directory run-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j $(JOBS) --target ombrix ombrix-headless demo_image
	DESTDIR=$(DESTDIR) cmake --install $(BUILD)

# The Debian package (build/ombrix_VERSION_ARCH.deb), its dependencies found from the programs.
package:
	@$(MAKE) --no-print-directory run-deps
	@$(MAKE) --no-print-directory install-packages WANTED="dpkg-dev"
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target ombrix ombrix-headless demo_image
	cd $(BUILD) && cpack

# The package installed on a fresh minimal Debian root with what it declares, and run there.
package-check: package
	@$(MAKE) --no-print-directory install-packages WANTED="debootstrap"
	sh dist/check-package.sh $$(ls -t $(BUILD)/ombrix_*.deb | head -n 1)

# Every fuzz target for FUZZ_SECONDS in all, from a seed corpus made on the first run; any
# finding fails (inputs in $(FUZZ_BUILD)/artifacts).
fuzz: fuzz-deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(ROMS)

# An hour of headless emulation over rotating images with the memory sampled (not in CI).
SOAK_SECONDS ?= 3600
soak: build
	bash tests/soak.sh $(BUILD) $(SOAK_SECONDS) $(ROMS)


# The tests again under AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors.
# The audio-device tests and the program-level scripts are left out: they wait on SDL's audio
# thread, a real display or wall-clock seconds, which the sanitizers slow past their timing.
sanitize-test: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_SANITIZE=ON -DOMBRIX_WERROR=$(WERROR)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -E '^(AudioOutput|script_)'

# Lists the files whose layout differs from .clang-format and fails if there are any.
format-check:
	@bad=""; for f in $(FORMAT_FILES); do \
	  clang-format --dry-run --Werror "$$f" >/dev/null 2>&1 || bad="$$bad $$f"; \
	done; \
	if [ -n "$$bad" ]; then echo "Not formatted:$$bad" | tr ' ' '\n'; exit 1; fi

# Formats the given files in place: make format FILES="mapper/2.cpp mapper/7.cpp".
format:
	clang-format -i $(FILES)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
