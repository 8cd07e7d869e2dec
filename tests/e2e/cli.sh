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
# Outputs the script asks for that cannot be written: one line on stderr, a non-zero exit.
mkdir -p "$tmp/shots" "$tmp/readonly"
chmod 755 "$tmp" "$tmp/shots"
chmod 555 "$tmp/readonly"
as_player=()
player_bin=$bin
if [ "$(id -u)" = 0 ]; then
  # Root writes anywhere: these run as nobody, from a copy of the game that nobody can read
  # wherever the build folder is (a private or read-only checkout included).
  as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  copy_game "$tmp/game" && chmod -R a+rX "$tmp/game"
  player_bin=$tmp/game/oxtavel
fi
while read -r what target; do
  printf 'tick\nshot %s\ntick\n' "$target" >"$tmp/shots/shot.txt"
  chmod 644 "$tmp/shots/shot.txt"
  "${as_player[@]}" "$player_bin" --headless --script "$tmp/shots/shot.txt" >/dev/null 2>"$tmp/shots/err" </dev/null
  code=$?
  if [ $code -ne 0 ] && [ "$(wc -l <"$tmp/shots/err")" = 1 ] && grep -q "cannot save the frame" "$tmp/shots/err"; then
    echo "ok: shot $what: exit $code"
  else
    echo "FAIL: shot $what: exit $code"; cat "$tmp/shots/err"; fail=1
  fi
done <<EOF2
onto-a-full-disk /dev/full
into-a-missing-folder $tmp/nowhere/frame.png
into-a-read-only-folder $tmp/readonly/frame.png
EOF2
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
printf 'tick 200\nkey START\ntick 100\n' >"$tmp/demo.txt"
out=$("$bin" --headless --timedemo --data-dir "$tmp" --script "$tmp/demo.txt")
case "$out" in *"frames per second"*) echo "ok: timedemo: $out" ;; *) echo "FAIL: timedemo printed: $out"; fail=1 ;; esac
exit $fail
