# Two commands set up everything on a fresh machine: `make demo` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS  ?= $(shell nproc)
DEMO_DB ?= var/demo
CLANG_FORMAT ?= clang-format
# Extra CMake settings, e.g. CMAKE_FLAGS=-DOBX_WERROR=ON (CI builds with warnings as errors).
CMAKE_FLAGS ?=

export QT_QPA_PLATFORM ?= offscreen

.PHONY: all deps configure build test bench demo asan format-check clean

all: build

deps:
	bash scripts/install-deps

configure:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

# The suite, after the sources are checked against .clang-format.
test: deps format-check build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps build
	@set -e; for b in $(BUILD)/bench/*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$b"; "$$b" --benchmark_counters_tabular=true; \
	done

# The demo builds only what it runs: the host and the plug-ins it loads (the host makes the
# demo database itself).
demo: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target obrix-host
	bash scripts/demo $(BUILD) $(DEMO_DB)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of
# its own. The system font library keeps its caches for the life of the process: its leaks
# are suppressed (.ci/lsan.supp), nothing else is.
asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DOBX_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && \
	  ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/.ci/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

# Fails when a source differs from the project's .clang-format (changes nothing).
format-check:
	@files=$$(git ls-files '*.cpp' '*.h'); \
	  $(CLANG_FORMAT) --dry-run --Werror $$files && echo "format-check: $$(echo $$files | wc -w) files match .clang-format"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
