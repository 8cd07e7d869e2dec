#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Recording: a session played from a script and recorded with --record replays to the same state
# lines, frames and settings files; a recording starts from the settings it was made with, and a
# replay without --data-dir leaves the player's files alone; a recording that cannot be written
# ends the run non-zero.
set -u
bin=$1 src=$2
. "$(dirname "$0")/lib/common.sh"
make_tmp
fail=0
mkdir -p "$tmp/live" "$tmp/replay"
cp "$src/tests/replays/two_players.txt" "$tmp/session.txt"
# The session goes on and ends by the Exit entry, which saves the six settings files.
printf 'key LEFT\ntick\nkey DOWN\nkey START\ntick\nkey LEFT\ntick 3\nstate\nshot final.png\nkey UP\nkey START\ntick\nkey LEFT\ntick\nkey UP\nkey START\ntick\n' >>"$tmp/session.txt"
(cd "$tmp/live" && "$bin" --headless --data-dir . --script ../session.txt --record ../recorded.txt >out.txt) \
  || { echo "FAIL: the recorded run failed"; fail=1; }
(cd "$tmp/replay" && "$bin" --headless --data-dir . --script ../recorded.txt >out.txt) \
  || { echo "FAIL: the replay failed"; fail=1; }
grep -q '^seed 3$' "$tmp/recorded.txt" && echo "ok: the recording keeps the seed" || { echo "FAIL: no seed line"; fail=1; }
cmp -s "$tmp/live/out.txt" "$tmp/replay/out.txt" && [ -s "$tmp/live/out.txt" ] && echo "ok: same state lines" \
  || { echo "FAIL: state lines differ"; diff "$tmp/live/out.txt" "$tmp/replay/out.txt" | head; fail=1; }
for f in final.png capture.png corner.png record.dat sound.dat career.dat keys.dat keys2.dat keys3.dat; do
  if [ -f "$tmp/live/$f" ] && cmp -s "$tmp/live/$f" "$tmp/replay/$f"; then echo "ok: same $f"; else echo "FAIL: $f differs or is missing"; fail=1; fi
done

# The player's game, with settings of its own beside the executable (as a game run from its build
# folder keeps them). The session starts from 18 pieces, level Medium (its settings line), switches
# to 9 pieces, plays, and leaves by Exit, which saves.
game="$tmp/game"
mkdir -p "$tmp/t"
copy_game "$game"
printf 00002 >"$game/record.dat"
printf 27442 >"$game/sound.dat"
player_files() { (cd "$game" && ls -lA --time-style=+%s.%N . && cat ./*.dat); }
player_files >"$tmp/player.before"
cat >"$tmp/pieces.txt" <<'SCRIPT'
seed 5
settings 00001 17442 32102210 090090 127293 090090
tick 3
key DOWN
key START
tick
key DOWN
key START
tick
key DOWN
key DOWN
key START
tick
state
key START
tick
key START
tick 2
state
key B
tick
key LEFT
tick
key UP
key START
tick
SCRIPT
export TMPDIR="$tmp/t"
(cd "$tmp" && "$game/oxtavel" --headless --script pieces.txt --record pieces-rec.txt >pieces-live.out) \
  || { echo "FAIL: the session with settings failed"; fail=1; }
grep -qx 'settings 00001 17442 32102210 090090 127293 090090' "$tmp/pieces-rec.txt" \
  && echo "ok: the recording carries the settings it started from" \
  || { echo "FAIL: no settings line in the recording"; head -4 "$tmp/pieces-rec.txt"; fail=1; }
grep -q '"pieces":1.*"count":\[9,9\]' "$tmp/pieces-live.out" && echo "ok: the session switched to 9 pieces" \
  || { echo "FAIL: the session did not play 9 pieces"; cat "$tmp/pieces-live.out"; fail=1; }
for run in 1 2; do
  (cd "$tmp" && "$game/oxtavel" --headless --script pieces-rec.txt >pieces-replay$run.out) \
    || { echo "FAIL: replay $run failed"; fail=1; }
  cmp -s "$tmp/pieces-live.out" "$tmp/pieces-replay$run.out" && echo "ok: replay $run has the session's states" \
    || { echo "FAIL: replay $run differs"; diff "$tmp/pieces-live.out" "$tmp/pieces-replay$run.out" | head; fail=1; }
done
player_files >"$tmp/player.after"
cmp -s "$tmp/player.before" "$tmp/player.after" && echo "ok: the player's files untouched" \
  || { echo "FAIL: a replay changed the player's files"; diff "$tmp/player.before" "$tmp/player.after"; fail=1; }
[ -z "$(ls -A "$tmp/t")" ] && echo "ok: the replays' own settings folders are gone" \
  || { echo "FAIL: left behind: $(ls "$tmp/t")"; fail=1; }
unset TMPDIR

# A recording onto a full disk or into a folder that is not there: one line, a non-zero exit.
printf 'tick\nkey DOWN\ntick\n' >"$tmp/short.txt"
for target in /dev/full "$tmp/none/rec.txt"; do
  "$bin" --headless --script "$tmp/short.txt" --record "$target" >/dev/null 2>"$tmp/err"
  code=$?
  if [ $code -ne 0 ] && [ "$(wc -l <"$tmp/err")" = 1 ] && grep -q "recording" "$tmp/err"; then
    echo "ok: --record $target: exit $code"
  else
    echo "FAIL: --record $target: exit $code"; cat "$tmp/err"; fail=1
  fi
done
exit $fail
