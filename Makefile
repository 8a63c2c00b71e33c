# Two commands do all the set-up: `make run` and `make test`.
BUILD ?= build
SAN_BUILD ?= build-sanitize
BENCH_BUILD ?= build-bench
WIN_BUILD ?= build-windows
WIN_E2E_BUILD ?= build-windows-e2e
FUZZ_BUILD ?= build-fuzz
# Seconds each fuzz target runs: `make fuzz`, and the short run inside `make test`.
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 3
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all program build run test prerequisites test-plain test-sanitize test-fuzz fuzz fuzz-build bench clean \
        install package windows test-windows package-windows wine-prefix

all: build

# The program alone: GoogleTest is needed only by the tests.
program:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target vamrokonv

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVAMRO_TESTS_REQUIRED=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# Builds, then starts the program in the current directory.
run: program
	@./$(BUILD)/vamrokonv $(ARGS)

# Builds and runs every test, then again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then every fuzz target for a few seconds. What the machine lacks is said first, before any
# build.
test: prerequisites
	$(MAKE) test-plain test-sanitize test-fuzz

prerequisites:
	@bash tools/check_prerequisites.sh

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVAMRO_SANITIZE=ON -DVAMRO_TESTS_REQUIRED=ON >/dev/null
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The fuzz targets (fuzz/): clang++ with libFuzzer, ASan and UBSan, in their own build.
fuzz-build:
	@command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (apt-get install clang libclang-rt-14-dev)" >&2; exit 1; }
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVAMRO_FUZZ=ON -DVAMRO_TESTS=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS)

test-fuzz: fuzz-build
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SMOKE_SECONDS) $(JOBS)

bench:
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DVAMRO_BENCH=ON >/dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/*_bench; do echo "== $$b"; $$b; done
	@for s in bench/*.sh; do [ -f "$$s" ] && echo "== $$s" && BUILD=$(BENCH_BUILD) bash "$$s"; done; true

# Installs the program (stripped), its manual page, the bash completion and its documents
# under $(PREFIX) (below $(DESTDIR) when set). A $(BUILD) that is already configured is used
# as it is, whatever its build type; a new one is configured as `make build` does.
PREFIX ?= /usr/local
CONFIGURED = $(BUILD)/CMakeCache.txt
$(CONFIGURED):
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

install: $(CONFIGURED)
	cmake --build $(BUILD) -j $(JOBS) --target vamrokonv vamrokonv_docs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# A Debian package of the same files (CPack), in $(BUILD).
package: $(CONFIGURED)
	cmake --build $(BUILD) -j $(JOBS) --target vamrokonv vamrokonv_docs
	cd $(BUILD) && cpack -G DEB

# The native Windows console program, cross-compiled with MinGW-w64: $(WIN_BUILD)/vamrokonv.exe.
WIN_CONFIGURE = cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
                -DCMAKE_BUILD_TYPE=RelWithDebInfo
windows:
	$(WIN_CONFIGURE) >/dev/null
	cmake --build $(WIN_BUILD) -j $(JOBS) --target vamrokonv

# Wine runs the Windows tests: a private prefix in the build directory, made once, and one
# wine server kept for the whole run (each start would otherwise cost about a second).
WINE_ENV = WINEDEBUG=-all WINEPREFIX=$(abspath $(WIN_BUILD))/wineprefix
wine-prefix:
	@mkdir -p $(WIN_BUILD)
	@if [ ! -f $(WIN_BUILD)/wineprefix/system.reg ]; then \
	  echo "initialising the Wine prefix $(WIN_BUILD)/wineprefix"; \
	  $(WINE_ENV) WINEDLLOVERRIDES="mscoree,mshtml=" timeout 180 wineboot -i >/dev/null 2>&1 \
	    || { echo "wineboot failed or took too long"; exit 1; }; \
	  $(WINE_ENV) timeout 60 wineserver -w; \
	fi
	@$(WINE_ENV) wineserver -p60 2>/dev/null || true  # already running: kept
	@$(WINE_ENV) timeout 60 wine cmd.exe /c exit >/dev/null 2>&1 || true  # up before the runs

# A start of Wine under a full load now and then dies before the test runs (no output, exit
# at once); such a test is run again, up to three times in all.
WINE_RETRY = --repeat until-pass:3

# The unit tests built for Windows and run under Wine, then the end-to-end tests (built
# natively) against vamrokonv.exe under Wine.
test-windows: wine-prefix
	$(WIN_CONFIGURE) -DVAMRO_TESTS_REQUIRED=ON >/dev/null
	$(WINE_ENV) cmake --build $(WIN_BUILD) -j $(JOBS)
	cd $(WIN_BUILD) && $(WINE_ENV) ctest --output-on-failure -j $(JOBS) $(WINE_RETRY)
	cmake -S . -B $(WIN_E2E_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVAMRO_TESTS_REQUIRED=ON \
	      -DVAMRO_PROGRAM_UNDER_TEST=$(abspath $(WIN_BUILD))/vamrokonv-wine >/dev/null
	cmake --build $(WIN_E2E_BUILD) -j $(JOBS)
	cd $(WIN_E2E_BUILD) && $(WINE_ENV) ctest --output-on-failure -j $(JOBS) $(WINE_RETRY)

# A zip of vamrokonv.exe, the README and the manual page as text, in $(WIN_BUILD).
package-windows: windows
	bash tools/package_windows.sh $(WIN_BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(WIN_BUILD) $(WIN_E2E_BUILD)
