#!/usr/bin/env bash
# ./build.sh run   set up, build and run the player on its built-in default
# ./build.sh test  set up, build and run every test (plus the unit tests under sanitizers)
# ./build.sh bench set up, build and run the benchmarks, each printing its ratio to a baseline
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc)
werror=OFF
[ -n "${CI:-}" ] && werror=ON

configure_and_build() { # dir, extra cmake options...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DQEL_WERROR=$werror "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
  run)
    ./scripts/setup.sh
    configure_and_build build
    shift
    exec build/bin/qel-player "$@"
    ;;
  test)
    ./scripts/setup.sh
    configure_and_build build
    # Benchmarks measure speed; they run with ./build.sh bench, never as tests.
    (cd build && ctest --output-on-failure -j "$jobs" -LE bench)
    echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    configure_and_build build-asan -DQEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs" -L unit)
    ;;
  bench)
    ./scripts/setup.sh
    configure_and_build build
    # The full output stays in build/bench.log; the ratios and the verdict are shown.
    (cd build && ctest -V -L bench 2>&1 | tee bench.log | grep -E "ratio |tests passed|tests failed")
    ;;
  *)
    echo "usage: ./build.sh run|test|bench" >&2
    exit 2
    ;;
esac
