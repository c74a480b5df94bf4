# The sanitized suite's second chance for tests that passed but whose leak
# check could not run. Sourced by test.sh, not run; uses its sanitized()
# function, SUITE_ASAN_OPTIONS, SUITE_UBSAN_OPTIONS, and adds a line
# for each failed test to tracer_note.

# Each failed test's own output, out of a log of a parallel run made with
# --output-on-failure, into <dir>/<test number>.log.
split_failures() { # <log> <dir>
  awk -v dir="$2" '
    /^ *Start +[0-9]+: / || /^[0-9]+% tests passed/ { cur = ""; next }
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
      cur = ""
      if ($0 ~ /\*\*\*/) { n = $0; sub(/^.*Test +#/, "", n); sub(/:.*/, "", n); cur = dir "/" n ".log" }
      next
    }
    cur != "" { print > cur }
  ' "$1"
}

# True when a test's output shows it passed and then LeakSanitizer's tracer
# crashed while stopping the process's threads for the leak check: a fault of
# the sanitizer's machinery, not of the test or of the code it runs.
tracer_failure_only() { # <output>
  grep -q "LeakSanitizer has encountered a fatal error" "$1" &&
  grep -q "Tracer caught signal" "$1" &&
  grep -qE '^\[  PASSED  \]' "$1" &&
  ! grep -qE '^\[  FAILED  \]|ERROR: (AddressSanitizer|LeakSanitizer: detected)|runtime error:' "$1"
}

# Every failed test must be a tracer failure; each of those runs again alone,
# up to three times. One whose tracer fails every time runs a last time without
# the leak check, so its AddressSanitizer and UndefinedBehaviorSanitizer checks
# still count, and the summary names it.
rerun_tracer_failures() { # <build dir> <log>
  local dir=$1 list=$1/failed/list ok=0 line n name attempt out leaks
  # Each run below writes CTest's list of failures anew.
  cp "$dir/Testing/Temporary/LastTestsFailed.log" "$list" 2>/dev/null || return 1
  split_failures "$2" "$dir/failed"
  while IFS= read -r line; do
    n=${line%%:*} name=${line#*:}
    if ! tracer_failure_only "$dir/failed/$n.log"; then
      tracer_note+="  $name: FAILED by itself, not by the tracer"$'\n'; ok=1; continue
    fi
    echo "== $name: LeakSanitizer's tracer failed at its end; it runs again alone"
    for attempt in 1 2 3 4; do
      out=$dir/failed/$n.again$attempt.log
      [ "$attempt" -lt 4 ] && leaks=1 || leaks=0
      if SUITE_ASAN_OPTIONS=$SUITE_ASAN_OPTIONS:detect_leaks=$leaks \
         sanitized ctest --test-dir "$dir" -I "$n,$n" --output-on-failure --timeout 600 >"$out" 2>&1; then
        if [ "$attempt" -lt 4 ]; then
          tracer_note+="  $name: passed when run again ($attempt)"$'\n'
        else
          tracer_note+="  $name: passed, its leak check never ran (the tracer failed four times)"$'\n'
        fi
        break
      fi
      if [ "$attempt" -eq 4 ] || ! tracer_failure_only "$out"; then
        cat "$out"; tracer_note+="  $name: FAILED when run again"$'\n'; ok=1; break
      fi
    done
  done <"$list"
  return $ok
}

