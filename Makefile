# Two commands set up everything on a fresh machine: `make demo` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
DEMO_DB ?= var/demo

export QT_QPA_PLATFORM ?= offscreen

.PHONY: all deps configure build test bench demo clean

all: build

deps:
	bash scripts/install-deps

configure:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

test: deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps build
	@set -e; for b in $(BUILD)/bench/*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$b"; "$$b" --benchmark_counters_tabular=true; \
	done

demo: deps build
	bash scripts/demo $(BUILD) $(DEMO_DB)

clean:
	rm -rf $(BUILD)
