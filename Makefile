# The two commands a player or a new engineer needs: `make run` and `make test`.
# Both install what is missing first (`make deps`).

JOBS ?= $(shell nproc)

.PHONY: all deps run test build-release build-test bench fuzz format tidy check clean web serve-web \
        test-web

all: build-release

deps:
	@tools/install-deps.sh

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: build-release
	./build/release/bottle-range $(ARGS)

build-test: deps
	cmake --preset test
	cmake --build --preset test -j $(JOBS)

test: build-test
	ctest --preset test -j $(JOBS)

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	./build/bench/bench/bottle-range-bench $(ARGS)

# libFuzzer on the readers of outside data (fuzz/), FUZZ_SECONDS per harness; FUZZ_HARNESSES
# picks some (json-doc script audio-clip animation-clip scene-file picture-file
# config-document). Needs clang.
FUZZ_SECONDS ?= 60
FUZZ_HARNESSES ?=

fuzz: deps
	@command -v clang++ >/dev/null 2>&1 || { \
	  echo "make fuzz: clang++ is not installed; the fuzz harnesses need clang and its libFuzzer (apt-get install clang)"; \
	  exit 2; }
	cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++
	cmake --build build/fuzz -j $(JOBS)
	fuzz/run.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_HARNESSES)

# The browser build (tools/web/): its libraries built once from Debian's source packages into
# build/web-deps, the generated assets from a desktop build, then the page into build/web/ and
# its Node.js twin for the headless scripts. Not part of `make test`; CI runs `make test-web`.
WEB_PORT ?= 8080
# The desktop build whose generated pictures and sounds the page packs. CI passes test, whose
# assets the tests have just generated.
WEB_ASSETS_PRESET ?= release

web: deps
	JOBS=$(JOBS) tools/web/deps.sh
	cmake --preset $(WEB_ASSETS_PRESET)
	cmake --build --preset $(WEB_ASSETS_PRESET) --target generated-assets -j $(JOBS)
	cmake --preset web -DBR_WEB_GENERATED_ASSETS=$(CURDIR)/build/$(WEB_ASSETS_PRESET)/assets
	NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS) \
	  --target bottle-range bottle-range-node web-compat-tests

serve-web:
	tools/web/serve.sh $(WEB_PORT)

test-web: web
	node --no-experimental-fetch build/web-cmake/web-compat-tests.js
	JOBS=$(JOBS) tools/web/test-node.sh build/web-cmake build/$(WEB_ASSETS_PRESET)/assets
	tools/web/test-browser.sh

format:
	$(SOURCES_TO_FORMAT) | xargs clang-format -i

SOURCES_TO_FORMAT = find engine game app tests bench tools fuzz -name '*.cpp' -o -name '*.h'

tidy: build-test
	run-clang-tidy -p build/test -j $(JOBS) -quiet '$(CURDIR)/(engine|game|app)/.*\.cpp$$'

# What CI holds the tree to beyond the tests: no difference from .clang-format and no clang-tidy
# finding (.clang-tidy makes every finding an error).
check: build-test
	$(SOURCES_TO_FORMAT) | xargs clang-format --dry-run --Werror
	run-clang-tidy -p build/test -j $(JOBS) -quiet '$(CURDIR)/(engine|game|app)/.*\.cpp$$'

clean:
	rm -rf build
