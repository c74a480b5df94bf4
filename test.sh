#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: the plain
# build, then the same suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# then each fuzz target briefly. Ends with a summary of each part.
set -uo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
source scripts/tracer.sh
install_missing_packages || exit 1

JOBS=$(nproc)
FUZZ_SECONDS=${FUZZ_SECONDS:-15}
status=0

# One Xvfb for the whole run; parallel xvfb-run races for display numbers.
start_xvfb() {
  local n
  for n in $(seq 90 160); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    # -noreset: a server that resets whenever its last client leaves refuses
    # connections for a moment, and the tests start and end many clients.
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && { export DISPLAY=":$n"; return 0; }
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    # Not up in time: stop it before trying the next number, or it outlives the run.
    kill "$XVFB_PID" 2>/dev/null
    XVFB_PID=
  done
  echo "could not start Xvfb" >&2
  return 1
}
XVFB_PID=
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null' EXIT
start_xvfb || exit 1

export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_NO_SIGNAL_HANDLERS=1 MIRVOLAN_NO_DIALOGS=1
export LIBGL_ALWAYS_SOFTWARE=1 XDG_STATE_HOME="$PWD/build/state"

run_suite() { # <build dir> <log>
  ctest --test-dir "$1" -j "$JOBS" --output-on-failure --timeout 600 2>&1 | tee "$2"
  return "${PIPESTATUS[0]}"
}

echo "== build"
configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo || exit 1
echo "== tests"
run_suite build build/ctest.log || status=1

# The sanitizers' options of the suites, shared by the fuzz targets.
SUITE_ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
SUITE_UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== build with AddressSanitizer and UndefinedBehaviorSanitizer"
configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DMIRVOLAN_SANITIZE=ON -DMIRVOLAN_BENCH=OFF || exit 1
sanitized() {
  ASAN_OPTIONS=$SUITE_ASAN_OPTIONS \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=$SUITE_UBSAN_OPTIONS "$@"
}
echo "== tests under the sanitizers"
rm -rf build-asan/failed && mkdir -p build-asan/failed
tracer_note=
if ! sanitized run_suite build-asan build-asan/ctest.log; then
  rerun_tracer_failures build-asan build-asan/ctest.log || status=1
fi

echo "== the sound tests under ThreadSanitizer (a build of just those)"
tsan_result="not run"
if cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRVOLAN_TSAN=ON -DMIRVOLAN_BENCH=OFF >/dev/null &&
   cmake --build build-tsan --target mirvolan_sound_tests; then
  if TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 timeout -k 5 300 \
       build-tsan/tests/sound/mirvolan_sound_tests >build-tsan/sound_tests.log 2>&1; then
    tsan_result="ok, $(grep -E '^\[  PASSED  \]' build-tsan/sound_tests.log)"
  else
    tsan_result="FAILED"; tail -60 build-tsan/sound_tests.log; status=1
  fi
else
  tsan_result="build failed"; status=1
fi
echo "sound tests under TSan: $tsan_result"

echo "== fuzz targets, ${FUZZ_SECONDS}s each"
if configure_and_build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRVOLAN_FUZZ=ON -DMIRVOLAN_TESTS=OFF \
     -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14; then
  for target in build-fuzz/fuzz/*_fuzz; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    work=$(mktemp -d)
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
    # Other people's model files beside the repository seed the model readers too.
    case $name in
      ac3d_fuzz) extra=../shared/corpus/ac ;;
      vrml_fuzz) extra=../shared/corpus/wrl ;;
      *) extra= ;;
    esac
    [ -n "$extra" ] && [ -d "$extra" ] && find "$extra" -type f -exec cp --backup=numbered -t "$work/" {} +
    # Undefined behaviour stops a target as it stops the suites, instead of a
    # line in a log nobody reads.
    if ASAN_OPTIONS=$SUITE_ASAN_OPTIONS UBSAN_OPTIONS=$SUITE_UBSAN_OPTIONS \
       LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
       timeout -k 5 $((FUZZ_SECONDS + 60)) "$target" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 \
         -timeout=10 "$work" >"build-fuzz/$name.log" 2>&1; then
      echo "$name: ok ($(find "$work" -type f | wc -l) inputs)"
    else
      echo "$name: FAILED"; tail -40 "build-fuzz/$name.log"; status=1
    fi
    rm -rf "$work"
  done
else
  echo "fuzz build failed"; status=1
fi

# CTest's own list of the failed tests at the end of a log, so the summary names them.
failed_list() { # <log>
  sed -n '/^The following tests FAILED:/,$p' "$1" | grep -E '^[[:space:]]+[0-9]+ - '
}
echo "== summary"
echo "plain build:     $(grep -E 'tests passed|tests failed' build/ctest.log | tail -1)"
failed_list build/ctest.log
echo "with sanitizers: $(grep -E 'tests passed|tests failed' build-asan/ctest.log | tail -1)"
failed_list build-asan/ctest.log
[ -n "$tracer_note" ] && printf "  what became of its failed tests:\n%s" "$tracer_note"
echo "sound under TSan: $tsan_result"
[ $status -eq 0 ] && echo "every test passed" || echo "some tests FAILED"
exit $status
