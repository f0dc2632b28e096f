# Lumivale: `make run` starts the reference service with demo data and opens the desktop client;
# `make test` runs every suite headless. Both install and build what they need first.
BUILD_DIR ?= build
# `make test` builds apart with the test hooks on; `make build` and `make run` never have them.
TEST_BUILD_DIR ?= build-test
CLIENT_STAMP := client/dist/.stamp
CLIENT_INPUTS := $(shell find client assets -type f -not -path 'client/dist/*' -not -name '*.test.ts' 2>/dev/null) \
                 package.json package-lock.json vite.config.ts uno.config.ts tsconfig.json

.PHONY: all deps build client native test-native run display-check test lint format clean bench

.NOTPARALLEL:

all: build

deps:
	@scripts/install-deps

# Every build step installs what it needs first (order-only: installing never forces a rebuild).
$(CLIENT_STAMP): $(CLIENT_INPUTS) | deps
	npx vite build --logLevel warn
	@touch $@

client: $(CLIENT_STAMP)

$(BUILD_DIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIVALE_TEST_HOOKS=OFF

$(TEST_BUILD_DIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(TEST_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIVALE_TEST_HOOKS=ON

native: client $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR)

test-native: client $(TEST_BUILD_DIR)/build.ninja
	cmake --build $(TEST_BUILD_DIR)

build: client native

display-check:
	@scripts/run-desktop --check-display

run: display-check build
	@scripts/run-desktop

test: test-native
	@LUMIVALE_BUILD_DIR=$(TEST_BUILD_DIR) scripts/test-all

# Start-up benchmark: the host and a bare Qt WebEngine window built side by side in build-bench,
# started in turns under Xvfb; the signed-in case uses the reference service of $(BUILD_DIR).
bench: client $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) --target lumivale-server
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIVALE_BUILD_SERVER=OFF \
	      -DLUMIVALE_BUILD_TESTS=OFF -DLUMIVALE_BUILD_BENCH=ON -DLUMIVALE_CLIENT_DIST=$(CURDIR)/client/dist
	cmake --build build-bench --target lumivale lumivale-bench-bare
	node bench/startup/run.mjs --host build-bench/src/lumivale --bare build-bench/bench/lumivale-bench-bare \
	     --service $(BUILD_DIR)/server/lumivale-server

lint:
	@scripts/lint

format:
	npx eslint . --fix
	git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(TEST_BUILD_DIR) client/dist
