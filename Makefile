# Lumivale: `make run` starts the reference service with demo data and opens the desktop client;
# `make test` runs every suite headless. Both install and build what they need first.
BUILD_DIR ?= build
CLIENT_STAMP := client/dist/.stamp
CLIENT_INPUTS := $(shell find client assets -type f -not -path 'client/dist/*' -not -name '*.test.ts' 2>/dev/null) \
                 package.json package-lock.json vite.config.ts uno.config.ts tsconfig.json

.PHONY: all deps build client native run display-check test lint format clean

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
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release

native: $(BUILD_DIR)/build.ninja client
	cmake --build $(BUILD_DIR)

build: client native

display-check:
	@scripts/run-desktop --check-display

run: display-check build
	@scripts/run-desktop

test: build
	@scripts/test-all

lint:
	@scripts/lint

format:
	npx eslint . --fix
	git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r clang-format -i

clean:
	rm -rf $(BUILD_DIR) client/dist
