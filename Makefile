# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Real-data tests (full word lists, other projects' subtitle files) read this folder when it
# exists and skip otherwise; a user's clone has none.
DATA_DIR ?= $(wildcard $(abspath ../shared))
export MIRSA_DATA_DIR := $(DATA_DIR)
WERROR := $(if $(CI),-DMIRSA_WERROR=ON,)

.PHONY: run demo test qmllint build deps install package bench fuzz test-asan fmt clean

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR) $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/mirsa

# The app against the made-up catalogue of demo/, in a support directory made afresh each time.
# No session bus, so whatever is typed in it never reaches the keyring (where the learner's own
# profile keeps its keys under the same names).
DEMO := $(abspath $(BUILD))
demo: build
	@rm -rf $(DEMO)/demo-home && mkdir -p $(DEMO)/demo-home
	@$(DEMO)/bin/mirsa-demo-server --home $(DEMO)/demo-home > $(DEMO)/demo-env & server=$$!; \
	  trap 'kill $$server 2>/dev/null' EXIT INT TERM; \
	  for i in $$(seq 100); do grep -q '^# ready' $(DEMO)/demo-env && break; sleep 0.1; done; \
	  grep -q '^# ready' $(DEMO)/demo-env || { echo "demo: the catalogue did not start" >&2; exit 1; }; \
	  . $(DEMO)/demo-env; \
	  MIRSA_HOME=$(DEMO)/demo-home DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent $(DEMO)/bin/mirsa

# The app, its menu entry, metadata and icons under PREFIX (and DESTDIR, for a staging tree),
# stripped of the debugging symbols of the build.
PREFIX ?= /usr/local
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX) --strip

# The Debian package, as $(BUILD)/mirsa_<version>_<arch>.deb; dpkg-shlibdeps (dpkg-dev) reads the
# libraries it depends on off the binary.
package: build
	cd $(BUILD) && cpack -G DEB

test: build qmllint
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The views type-checked: any warning of qmllint fails, as it fails CI.
qmllint: build
	@cmake --build $(BUILD) --target all_qmllint > $(BUILD)/qmllint.log 2>&1 || { cat $(BUILD)/qmllint.log; exit 1; }
	@! grep -E '^(Warning|Error|Critical)' $(BUILD)/qmllint.log || { cat $(BUILD)/qmllint.log; echo "qmllint: the views have warnings" >&2; exit 1; }
	@echo "qmllint: no warnings"

test-asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIRSA_SANITIZE=ON -DMIRSA_WERROR=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRSA_BENCH=ON -DMIRSA_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bin/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done

# Each fuzzer runs FUZZ_SECONDS on inputs of up to FUZZ_MAX_LEN bytes; its corpus grows in
# build-fuzz/corpus/<name>, seeded from fuzz/seeds/<name> and from the test fixtures. A crash
# stops the run and leaves crash-* (the input) in build-fuzz.
FUZZ_SECONDS ?= 60
FUZZ_MAX_LEN ?= 1048576
fuzz:
	@scripts/install-deps clang
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRSA_FUZZ=ON -DMIRSA_TESTS=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzzers
	@set -e; for f in build-fuzz/bin/fuzz_*; do \
	  n=$$(basename $$f); mkdir -p build-fuzz/corpus/$$n; \
	  seeds=$$( [ -d fuzz/seeds/$$n ] && echo fuzz/seeds/$$n || true ); \
	  echo "fuzz: $$n for $(FUZZ_SECONDS) s"; \
	  (cd build-fuzz && bin/$$n -max_total_time=$(FUZZ_SECONDS) -max_len=$(FUZZ_MAX_LEN) \
	    -print_final_stats=1 corpus/$$n $${seeds:+../$$seeds} ../tests/fixtures); \
	done

fmt:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-asan build-bench build-fuzz
