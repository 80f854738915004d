# SPDX-License-Identifier: GPL-3.0-or-later
# make run    build and start VarimoX
# make test   build with warnings as errors and run every test headless, the end-to-end test in
#             Xvfb, the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
#             and the fuzzers for a bounded time
# make bench  start-up, memory, import and save figures
# make package  the Debian package dist/varimox_<version>_<arch>.deb (make package-check checks it;
#             make test does too)
# All install the Debian packages they need when they are missing (as root, or through sudo).

BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
PACKAGE_BUILD ?= build-package
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30
# Longest time one fuzz input may take: longer counts as a hang and fails.
FUZZ_INPUT_SECONDS ?= 5
BUILD_PACKAGES = cmake g++ make pkg-config qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev \
                 libboost-math-dev libquazip1-qt6-dev fonts-dejavu-core
TEST_PACKAGES = clang libclang-rt-14-dev clang-format poppler-utils xvfb xdotool x11-utils \
                openbox imagemagick python3
BENCH_PACKAGES = xvfb xdotool x11-utils libx11-dev
PACKAGE_PACKAGES = dpkg-dev file desktop-file-utils appstream
VERSION := $(shell awk '/^project.VarimoX VERSION/ { print $$3 }' CMakeLists.txt)
DEB = dist/varimox_$(VERSION)_$(shell dpkg --print-architecture).deb

.PHONY: run test build deps test-deps unit sanitize fuzz bench format clean package \
        package-deps package-check

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "make run: no display (DISPLAY is not set): start VarimoX from a desktop session or under Xvfb."; \
		exit 1; \
	fi
	./$(BUILD)/app/varimox

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

test: test-deps fuzz sanitize unit package-check

# Configured with warnings as errors from the start, so that build/ is compiled once.
unit: deps test-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARIMOX_WERROR=ON
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure

# The whole suite built with clang, AddressSanitizer (leak checking on) and UndefinedBehaviorSanitizer.
sanitize: deps test-deps
	CC=clang CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug \
		-DVARIMOX_SANITIZE=ON -DVARIMOX_WERROR=ON
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
		QT_QPA_PLATFORM=offscreen ctest --output-on-failure -E '^(e2e|e2e_journal|format)$$'

# Each fuzzer runs for FUZZ_SECONDS on a copy of its seed corpus; any crash, leak, report or input
# running longer than FUZZ_INPUT_SECONDS fails.
fuzz: deps test-deps
	CC=clang CXX=clang++ cmake -S fuzz -B $(FUZZ_BUILD)
	cmake --build $(FUZZ_BUILD) -j$(JOBS)
	@for target in number import sheet journal stats groups; do \
		mkdir -p $(FUZZ_BUILD)/run-$$target && \
		echo "fuzz_$$target: $(FUZZ_SECONDS) s" && \
		$(FUZZ_BUILD)/fuzz_$$target $(FUZZ_BUILD)/run-$$target fuzz/corpus/$$target \
			-max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_INPUT_SECONDS) -rss_limit_mb=2048 \
			-print_final_stats=0 \
			-artifact_prefix=$(FUZZ_BUILD)/ 2>$(FUZZ_BUILD)/fuzz_$$target.log \
		|| { tail -n 40 $(FUZZ_BUILD)/fuzz_$$target.log; exit 1; }; \
		tail -n 1 $(FUZZ_BUILD)/fuzz_$$target.log; \
	done

bench: deps
	@./tools/install-packages $(BENCH_PACKAGES)
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DVARIMOX_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCH_BUILD) -j$(JOBS)
	./bench/run-bench.sh $(BENCH_BUILD)

# A release build of its own, packed by CPack; the library dependencies come from dpkg-shlibdeps.
package: deps package-deps
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build $(PACKAGE_BUILD) -j$(JOBS)
	rm -f $(DEB)
	cd $(PACKAGE_BUILD) && cpack
	@test -f $(DEB)

# Validates the launcher and AppStream files, lists the contents and runs the packaged
# program's --version from a scratch root.
package-check: package
	./tools/check-package $(DEB)

deps:
	@./tools/install-packages $(BUILD_PACKAGES)

package-deps:
	@./tools/install-packages $(PACKAGE_PACKAGES)

test-deps:
	@./tools/install-packages $(TEST_PACKAGES)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(PACKAGE_BUILD) dist
