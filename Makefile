# make run   builds and starts the client on the embedded default database
# make test  builds and runs every test, headless
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The two programs and what they need, not the tests.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target orvexa morvantis_server prepare_embedded
	@$(BUILD)/tools/prepare_embedded $(BUILD)/bin
	@$(BUILD)/bin/orvexa

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANTIS_BUILD_BENCH=ON -DMORVANTIS_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS)
	@bash scripts/run-benchmarks.sh $(BUILD)-bench

clean:
	rm -rf $(BUILD) $(BUILD)-bench
