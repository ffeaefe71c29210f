#!/usr/bin/env bash
# ./build.sh run   set up, build and run the player on its built-in default (the sample, played by
#                  samples/learner.jsonl unless other player options are given)
# ./build.sh test  set up, build and run every test (plus the unit tests under sanitizers)
# ./build.sh bench set up, build and run the benchmarks, each printing its ratio to a baseline
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc)
# CI builds with warnings as errors in trees of its own: the flag changes every compile command,
# so sharing a tree with ./build.sh bench or run would rebuild all of it at each switch.
werror=OFF
tree=build
if [ -n "${CI:-}" ]; then
  werror=ON
  tree=build-ci
fi

configure_and_build() { # dir, extra cmake options...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DQEL_WERROR=$werror "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
  run)
    ./scripts/setup.sh
    configure_and_build "$tree"
    shift
    # Without arguments the sample case is played by its learner's input script, at its pace.
    if [ $# -eq 0 ]; then
      set -- --input samples/learner.jsonl
    fi
    exec "$tree"/bin/qel-player "$@"
    ;;
  test)
    ./scripts/setup.sh
    configure_and_build "$tree"
    # Benchmarks measure speed; they run with ./build.sh bench, never as tests.
    (cd "$tree" && ctest --output-on-failure -j "$jobs" -LE bench)
    echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    configure_and_build "$tree-asan" -DQEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    (cd "$tree-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs" -L unit)
    ;;
  bench)
    ./scripts/setup.sh
    configure_and_build "$tree"
    # The full output stays in <tree>/bench.log (build/bench.log); the ratios and the verdict are shown.
    (cd "$tree" && ctest -V -L bench 2>&1 | tee bench.log | grep -E "ratio |figure |aim missed|tests passed|tests failed")
    ;;
  *)
    echo "usage: ./build.sh run|test|bench" >&2
    exit 2
    ;;
esac
