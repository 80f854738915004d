# make run   build and start VarimoX
# make test  build and run every test headless
# Both install the Debian packages they need when they are missing (as root, or through sudo).

BUILD ?= build
JOBS ?= $(shell nproc)
BUILD_PACKAGES = cmake g++ make pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev \
                 libboost-math-dev fonts-dejavu-core
TEST_PACKAGES = poppler-utils

.PHONY: run test build deps test-deps clean

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "make run: no display (DISPLAY is not set): start VarimoX from a desktop session or under Xvfb."; \
		exit 1; \
	fi
	./$(BUILD)/app/varimox

test: build test-deps
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

deps:
	@./tools/install-packages $(BUILD_PACKAGES)

test-deps:
	@./tools/install-packages $(TEST_PACKAGES)

clean:
	rm -rf $(BUILD)
