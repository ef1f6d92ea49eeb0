# Set-up and entry points: `make run` starts the demo, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Running needs the build tools and the SDL compatibility library (libpng for screenshots);
# the tests add GoogleTest, Google Benchmark and the tools of the window tests.
RUN_PACKAGES = cmake g++ make pkg-config cc65 libsdl1.2-compat-dev libpng-dev
TEST_PACKAGES = $(RUN_PACKAGES) libgtest-dev libbenchmark-dev \
                xvfb xauth xdotool imagemagick openbox x11-utils

.PHONY: all deps run-deps configure build run test clean

all: build

# Installs whatever Debian packages of $(PACKAGES) are missing, as root or through sudo:
# `deps` everything, `run-deps` only what running needs.
deps: PACKAGES = $(TEST_PACKAGES)
run-deps: PACKAGES = $(RUN_PACKAGES)
deps run-deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO=sudo; fi; \
	  $$SUDO apt-get update -q && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -q $$missing; \
	fi

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

# Each step in order (the packages before the configuration that looks for them).
build:
	$(MAKE) deps
	$(MAKE) configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the emulator and the demo: nothing that needs the test tools.
run:
	$(MAKE) run-deps
	$(MAKE) configure
	cmake --build $(BUILD) -j $(JOBS) --target ombrix demo_image
	./$(BUILD)/ombrix $(BUILD)/demo.nes

# Configured again once the test tools are in, so a build made by `make run` gains its tests.
test:
	$(MAKE) deps
	$(MAKE) configure
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
