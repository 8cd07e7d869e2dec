#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Runs every replay script in tests/replays twice, headless: both runs must print the same state
# lines and save the same frames, and both must match tests/replays/NAME.expected.
# UPDATE=1 rewrites the expected files after a deliberate change (check the diff, and the frames).
set -u
bin=$(realpath "$1") src=$(realpath "$2")
fail=0
for script in "$src"/tests/replays/*.txt; do
  name=$(basename "$script" .txt)
  expected="$src/tests/replays/$name.expected"
  # A script may name its device profile in a "# device: PROFILE" line.
  device=$(sed -n 's/^# device: *\([^ ]*\).*/\1/p' "$script" | head -1)
  results=()
  for run in 1 2; do
    dir=$(mktemp -d)
    (cd "$dir" && "$bin" --headless --device "${device:-240x320}" --data-dir "$dir" --script "$script" >out.txt 2>err.txt
     echo "exit $?" >>out.txt)
    {
      cat "$dir/out.txt"
      for f in "$dir"/*.png; do [ -e "$f" ] && echo "frame $(basename "$f") $(md5sum <"$f" | cut -d' ' -f1)"; done
      for f in "$dir"/*.dat; do [ -e "$f" ] && echo "file $(basename "$f") $(cat "$f")"; done
    } >"$dir/result.txt"
    [ -s "$dir/err.txt" ] && { echo "$name: stderr:"; cat "$dir/err.txt"; }
    results+=("$dir")
  done
  if ! cmp -s "${results[0]}/result.txt" "${results[1]}/result.txt"; then
    echo "FAIL: $name: two runs with the same seed differ"
    diff "${results[0]}/result.txt" "${results[1]}/result.txt" | head -20
    fail=1
  elif [ "${UPDATE:-0}" = 1 ]; then
    cp "${results[0]}/result.txt" "$expected"
    mkdir -p "$src/build-replay-frames/$name" && cp "${results[0]}"/*.png "$src/build-replay-frames/$name/" 2>/dev/null
    echo "updated: $name"
  elif [ ! -f "$expected" ]; then
    echo "FAIL: $name: no expected file (run with UPDATE=1 and check the result)"
    fail=1
  elif ! diff -u "$expected" "${results[0]}/result.txt" >"${results[0]}/diff.txt"; then
    echo "FAIL: $name differs from its expected result:"
    head -40 "${results[0]}/diff.txt"
    fail=1
  else
    echo "ok: $name"
  fi
  rm -rf "${results[@]}"
done
exit $fail
