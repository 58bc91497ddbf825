# The two commands a player or a new engineer needs: `make run` and `make test`.
# Both install what is missing first (`make deps`).

JOBS ?= $(shell nproc)

.PHONY: all deps run test build-release build-test bench format tidy clean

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

format:
	find engine game app tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

tidy: build-test
	find engine game app -name '*.cpp' | xargs clang-tidy -p build/test --quiet

clean:
	rm -rf build
