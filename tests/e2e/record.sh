#!/usr/bin/env bash
# Recording: a session played from a script and recorded with --record replays to the same state
# lines, frames and settings files.
set -u
bin=$1 src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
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
exit $fail
