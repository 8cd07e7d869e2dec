#!/usr/bin/env bash
# The command line: help, version, bad options, malformed scripts, no display.
set -u
bin=$1
fail=0
check() {  # expected-code description command...
  local want=$1 what=$2
  shift 2
  "$@" >/tmp/oxtavel-cli.$$ 2>&1
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what: exit $got, wanted $want"; cat /tmp/oxtavel-cli.$$; fail=1
  else
    echo "ok: $what"
  fi
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp" /tmp/oxtavel-cli.$$' EXIT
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
# Without a display the window cannot be shown: one clear line and a non-zero code.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --data-dir "$tmp" >"$tmp/out" 2>&1
code=$?
if [ $code -ne 0 ] && grep -q "no display" "$tmp/out"; then echo "ok: no display"; else echo "FAIL: no display: exit $code"; cat "$tmp/out"; fail=1; fi
printf 'tick\nstate\n' >"$tmp/s.txt"
out=$("$bin" --headless --data-dir "$tmp" --script "$tmp/s.txt")
case "$out" in *'"inMenu":1'*'"page":0'*) echo "ok: state line" ;; *) echo "FAIL: state line: $out"; fail=1 ;; esac
printf 'tick 200\nkey START\ntick 100\n' >"$tmp/demo.txt"
out=$("$bin" --headless --timedemo --data-dir "$tmp" --script "$tmp/demo.txt")
case "$out" in *"frames per second"*) echo "ok: timedemo: $out" ;; *) echo "FAIL: timedemo printed: $out"; fail=1 ;; esac
exit $fail
