#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# The command line: help, version, bad options, malformed scripts, no display, and outputs that
# cannot be written.
set -u
bin=$1 src=$2
fail=0
. "$(dirname "$0")/lib/common.sh"
make_tmp
check() {  # expected-code description command...
  local want=$1 what=$2
  shift 2
  "$@" >"$tmp/check.out" 2>&1
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what: exit $got, wanted $want"; cat "$tmp/check.out"; fail=1
  else
    echo "ok: $what"
  fi
}
check 0 "--help" "$bin" --help
check 0 "--version" "$bin" --version
# Outputs that cannot be written or are named empty; a recording never made through a dangling link,
# while one the player names through a link to a file of theirs is written there.
printf 'tick\n' >"$tmp/one-tick.txt"
mkdir -p "$tmp/outside"
ln -s "$tmp/outside/made-rec.txt" "$tmp/dangling-rec.txt"
printf 'old\n' >"$tmp/outside/kept-rec.txt"
ln -s "$tmp/outside/kept-rec.txt" "$tmp/linked-rec.txt"
check 1 "--help onto a full disk" bash -c '"$1" --help >/dev/full' _ "$bin"
check 1 "--version onto a full disk" bash -c '"$1" --version >/dev/full' _ "$bin"
check 2 "--record with an empty name" "$bin" --headless --data-dir "$tmp" --script "$tmp/one-tick.txt" --record ""
check 2 "--script with an empty name" "$bin" --headless --data-dir "$tmp" --script ""
check 2 "--record through a dangling link" "$bin" --headless --data-dir "$tmp" --script "$tmp/one-tick.txt" \
  --record "$tmp/dangling-rec.txt"
[ ! -e "$tmp/outside/made-rec.txt" ] && echo "ok: nothing made where the dangling link points" \
  || { echo "FAIL: a recording was made through a dangling link"; fail=1; }
check 0 "--record through a link to a file" "$bin" --headless --data-dir "$tmp" --script "$tmp/one-tick.txt" \
  --record "$tmp/linked-rec.txt"
[ -L "$tmp/linked-rec.txt" ] && grep -q '^tick' "$tmp/outside/kept-rec.txt" && echo "ok: the linked file holds the recording" \
  || { echo "FAIL: the linked recording: $(cat "$tmp/outside/kept-rec.txt")"; fail=1; }
check 2 "unknown option" "$bin" --frobnicate
check 2 "unknown profile" "$bin" --headless --device 320x200
check 2 "bad scale" "$bin" --scale 0
check 2 "missing value" "$bin" --seed
check 2 "timedemo without script" "$bin" --timedemo
printf 'tick\nkey NOSUCHKEY\n' >"$tmp/bad.txt"
bad="$tmp/bad.txt"
check 2 "malformed script line" "$bin" --headless --data-dir "$tmp" --script "$bad"
"$bin" --headless --data-dir "$tmp" --script "$bad" 2>"$tmp/err"
[ $? = 2 ] && grep -q ':2:' "$tmp/err" && echo "ok: error names line 2" || { echo "FAIL: no line number"; cat "$tmp/err"; fail=1; }
check 2 "unreadable script" "$bin" --headless --data-dir "$tmp" --script "$tmp/none.txt"
check 2 "script that is a folder" "$bin" --headless --data-dir "$tmp" --script "$tmp"
check 2 "headless without a script" "$bin" --headless --data-dir "$tmp"
printf 'settings 00000 27442\n' >"$tmp/short-settings.txt"
check 2 "settings line with too few files" "$bin" --headless --data-dir "$tmp" --script "$tmp/short-settings.txt"
printf 'tick\nsettings 00000 27442 32102210 090090 127293 090090\n' >"$tmp/late-settings.txt"
check 2 "settings line after an event" "$bin" --headless --data-dir "$tmp" --script "$tmp/late-settings.txt"
# A malformed line is quoted in part: a 100,000-character line gives a short message.
{ printf 'key '; head -c 100000 /dev/zero | tr '\0' 'Q'; printf '\n'; } >"$tmp/long.txt"
"$bin" --headless --data-dir "$tmp" --script "$tmp/long.txt" 2>"$tmp/err"
if [ $? = 2 ] && [ "$(wc -l <"$tmp/err")" = 1 ] && [ "$(wc -c <"$tmp/err")" -lt 200 ]; then
  echo "ok: a long malformed line is quoted in part"
else
  echo "FAIL: long malformed line: $(wc -c <"$tmp/err") bytes on stderr"; fail=1
fi
# Scripts that cannot cost the machine: one past 16 MB (an endless device, a huge sparse file) is
# refused having read no more than that, and one past 24 hours of game time (ticks of 5 ms and
# waits) is refused at its line, before any of it runs. Each row: the script (a file made here, or
# a device), the exit code, the line and words of the one line said, and the largest memory the
# run may take in MB (a sanitizer build takes about 100 MB to start; a whole endless file would
# take all there is). Every run has a time limit.
truncate -s 1G "$tmp/sparse.txt"
printf 'tick 17280000\nkey NOSUCHKEY\n' >"$tmp/day.txt"
printf 'tick 17280000\nwait 1\n' >"$tmp/day-and-a-wait.txt"
printf 'tick 100000000\n' >"$tmp/long-tick.txt"
printf 'seed 1\nwait 50000000\ntick 10000\nwait 36350000\ntick\n' >"$tmp/waits.txt"
{ for _ in $(seq 18); do echo "tick 1000000"; done; } >"$tmp/many-ticks.txt"
{ head -c $((16 * 1024 * 1024 - 4)) /dev/zero | tr '\0' '#'; printf '\ntick\n'; } >"$tmp/sixteen-mb.txt"
peak_mb() {  # command... : runs it with a time limit; prints "exit-code peak-MB"
  python3 - "$@" <<'PY'
import resource, subprocess, sys
try:
    code = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, timeout=60).returncode
except subprocess.TimeoutExpired:
    code = 124
print(code, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024)
PY
}
while read -r what script want line words maxmb; do
  read -r code mb < <(peak_mb "$bin" --headless --data-dir "$tmp" --script "$script" 2>"$tmp/err")
  words=${words//_/ }
  if [ "$code" = "$want" ] && [ "$(wc -l <"$tmp/err")" = 1 ] && grep -q -- ":$line: .*$words" "$tmp/err" \
     && [ "$mb" -le "$maxmb" ]; then
    echo "ok: script $what: exit $code, ${mb} MB, $(cat "$tmp/err")"
  else
    echo "FAIL: script $what: exit $code, ${mb} MB"; cat "$tmp/err"; fail=1
  fi
done <<EOF2
endless-device /dev/zero 2 1 larger_than_16_MB 400
sparse-1-GB-file $tmp/sparse.txt 2 1 larger_than_16_MB 400
one-line-past-16-MB $tmp/sixteen-mb.txt 2 2 larger_than_16_MB 400
one-tick-line-past-a-day $tmp/long-tick.txt 2 1 longer_than_24_hours 400
a-day-of-ticks-then-a-wait $tmp/day-and-a-wait.txt 2 2 longer_than_24_hours 400
waits-and-ticks-past-a-day $tmp/waits.txt 2 5 longer_than_24_hours 400
many-lines-past-a-day $tmp/many-ticks.txt 2 18 longer_than_24_hours 400
a-whole-day-is-allowed $tmp/day.txt 2 2 cannot_read 400
EOF2

# Where `shot` may save a frame: inside the current folder or the script's, links and ".."
# resolved; never over a file that is not a PNG, never through a link. Played as an ordinary user
# from $tmp/shots/cwd with the script in $tmp/shots/scripts. Each row: the `shot` argument, then
# "refused" (exit 2 before the run, one line naming the script's line, nothing written), "saved"
# (a PNG is there afterwards), or "fails" (the write itself fails inside an allowed folder: one
# line, exit 1).
mkdir -p "$tmp/shots/cwd/sub" "$tmp/shots/scripts" "$tmp/shots/cwd/readonly" "$tmp/outside"
printf 'mine\n' >"$tmp/shots/cwd/v.txt"
printf 'rc\n' >"$tmp/outside/.bashrc"
ln -s "$tmp/outside" "$tmp/shots/cwd/linked-folder"
ln -s "$tmp/outside/made.png" "$tmp/shots/cwd/dangling.png"
ln -s "$tmp/shots/cwd/old.png" "$tmp/shots/cwd/link-to-png.png"
mkfifo "$tmp/shots/cwd/fifo.png"
chmod -R a+rwX "$tmp/shots" "$tmp/outside"
chmod 755 "$tmp"
chmod 555 "$tmp/shots/cwd/readonly"
as_player=()
player_bin=$bin
if [ "$(id -u)" = 0 ]; then
  # Root writes anywhere: these run as nobody, from a copy of the game that nobody can read
  # wherever the build folder is (a private or read-only checkout included).
  as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  copy_game "$tmp/game" && chmod -R a+rX "$tmp/game"
  player_bin=$tmp/game/oxtavel
fi
while read -r target want; do
  # An earlier frame to replace, made by the game itself.
  rm -f "$tmp/shots/cwd/old.png" "$tmp/shots/cwd/frame.png" "$tmp/shots/scripts/frame.png"
  printf 'tick\nshot old.png\n' >"$tmp/shots/scripts/old.txt"
  (cd "$tmp/shots/cwd" && "${as_player[@]}" timeout 60 "$player_bin" --headless --script ../scripts/old.txt) >/dev/null 2>&1
  printf 'tick\nshot %s\ntick\n' "$target" >"$tmp/shots/scripts/shot.txt"
  chmod 644 "$tmp/shots/scripts/shot.txt"
  find "$tmp/outside" "$tmp/shots/cwd" -type f -exec md5sum {} + 2>/dev/null | grep -v old.png | sort >"$tmp/before"
  (cd "$tmp/shots/cwd" && "${as_player[@]}" timeout 60 "$player_bin" --headless --script ../scripts/shot.txt) \
    >/dev/null 2>"$tmp/shots/err" </dev/null
  code=$?
  find "$tmp/outside" "$tmp/shots/cwd" -type f -exec md5sum {} + 2>/dev/null | grep -v old.png | sort >"$tmp/after"
  lines=$(wc -l <"$tmp/shots/err")
  case $want in
    refused) [ $code = 2 ] && [ "$lines" = 1 ] && grep -q "shot.txt:2: cannot save a frame to" "$tmp/shots/err" \
               && cmp -s "$tmp/before" "$tmp/after" && [ ! -e "$tmp/outside/made.png" ] ;;
    saved) [ $code = 0 ] && [ "$lines" = 0 ] && file=$(cd "$tmp/shots/cwd" && realpath -- "$target") \
             && [ "$(head -c 4 "$file" | tail -c 3)" = PNG ] && [ ! -L "$file" ] ;;
    fails) [ $code = 1 ] && [ "$lines" = 1 ] && grep -q "cannot save the frame" "$tmp/shots/err" ;;
  esac
  if [ $? = 0 ]; then
    echo "ok: shot $target: $want (exit $code)"
  else
    echo "FAIL: shot $target: wanted $want, exit $code"; cat "$tmp/shots/err"; diff "$tmp/before" "$tmp/after"; fail=1
  fi
done <<EOF2
/dev/full refused
$tmp/nowhere/frame.png refused
$tmp/outside/frame.png refused
$tmp/outside/.bashrc refused
../../outside/frame.png refused
linked-folder/frame.png refused
sub/../../../outside/frame.png refused
dangling.png refused
link-to-png.png refused
fifo.png refused
v.txt refused
sub refused
frame.png saved
old.png saved
sub/../frame.png saved
$tmp/shots/cwd/sub/frame.png saved
../scripts/frame.png saved
readonly/frame.png fails
EOF2
[ "$(cat "$tmp/shots/cwd/v.txt")" = mine ] && [ "$(cat "$tmp/outside/.bashrc")" = rc ] \
  && echo "ok: the player's files are as they were" || { echo "FAIL: a player's file was changed"; fail=1; }
mkdir -p "$tmp/shots"
printf 'tick\nstate\n' >"$tmp/shots/state.txt"
"$bin" --headless --data-dir "$tmp" --script "$tmp/shots/state.txt" >/dev/full 2>"$tmp/err"
code=$?
[ $code -ne 0 ] && [ "$(wc -l <"$tmp/err")" = 1 ] && echo "ok: state lines onto a full disk: exit $code" \
  || { echo "FAIL: state lines onto a full disk: exit $code"; cat "$tmp/err"; fail=1; }
# Without a display the window cannot be shown: one clear line and a non-zero code.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --data-dir "$tmp" >"$tmp/out" 2>&1
code=$?
if [ $code -ne 0 ] && grep -q "no display" "$tmp/out"; then echo "ok: no display"; else echo "FAIL: no display: exit $code"; cat "$tmp/out"; fail=1; fi
printf 'tick\nstate\n' >"$tmp/s.txt"
out=$("$bin" --headless --data-dir "$tmp" --script "$tmp/s.txt")
case "$out" in *'"inMenu":1'*'"page":0'*) echo "ok: state line" ;; *) echo "FAIL: state line: $out"; fail=1 ;; esac
# Every device profile the help lists starts headless, shows the main menu, plays into a game and
# leaves with exit 0.
profiles=$("$bin" --help | sed -n 's/.*--device PROFILE *emulated handheld: \(.*\) (default.*/\1/p' | tr -d ,)
[ -n "$profiles" ] || { echo "FAIL: --help lists no device profiles"; fail=1; }
printf 'tick 2\nkey START\ntick\nkey START\ntick 2\nstate\nkey B\ntick\nstate\n' >"$tmp/profile.txt"
for profile in $profiles; do
  out=$("$bin" --headless --device "$profile" --data-dir "$tmp" --script "$tmp/profile.txt" 2>"$tmp/err")
  code=$?
  case "$code $out" in
    '0 '*'"inMenu":0'*'"inMenu":1'*) echo "ok: $profile starts, plays and returns to the menu" ;;
    *) echo "FAIL: $profile: exit $code: $out"; cat "$tmp/err"; fail=1 ;;
  esac
done
# The options are listed three times for three readers: --help (from the game's own table), the
# man page's OPTIONS section and the README's command line. Each lists the same options with the
# same values in the same order, and names every device profile the help names.
"$bin" --help | awk '/^  --/ { print $1, ($2 ~ /^[A-Z]+$/ ? $2 : "") }' >"$tmp/options.help"
sed -n '/^\.SH OPTIONS/,/^\.SH [^O]/p' "$src/dist/oxtavel.6.in" | sed 's/\\-/-/g' \
  | sed -n 's/^\.BI* \(--[a-z-]*\)\( "* *\([A-Z]*\)"*\)*$/\1 \3/p' >"$tmp/options.man"
sed -n '/^## Command line/,/^## /p' "$src/README.md" | sed -n '/^```$/,/^```$/p' \
  | sed 's/^\(--[a-z-]*\), /\1\n/' | awk '/^--/ { print $1, ($2 ~ /^[A-Z]+$/ ? $2 : "") }' >"$tmp/options.readme"
for doc in man readme; do
  if [ -s "$tmp/options.help" ] && diff "$tmp/options.help" "$tmp/options.$doc" >"$tmp/options.diff"; then
    echo "ok: the $doc lists the options --help lists"
  else
    echo "FAIL: the $doc and --help list different options (< help, > $doc):"; cat "$tmp/options.diff"; fail=1
  fi
done
man_device=$(sed -n '/^\.BI \\-\\-device/{n;p;}' "$src/dist/oxtavel.6.in")
readme_device=$(grep '^--device PROFILE' "$src/README.md")
for profile in $profiles; do
  case "$man_device" in *"$profile"*) ;; *) echo "FAIL: the man page's --device lacks $profile"; fail=1 ;; esac
  case "$readme_device" in *"$profile"*) ;; *) echo "FAIL: the README's --device lacks $profile"; fail=1 ;; esac
done
printf 'tick 200\nkey START\ntick 100\n' >"$tmp/demo.txt"
out=$("$bin" --headless --timedemo --data-dir "$tmp" --script "$tmp/demo.txt")
case "$out" in *"frames per second"*) echo "ok: timedemo: $out" ;; *) echo "FAIL: timedemo printed: $out"; fail=1 ;; esac
exit $fail
