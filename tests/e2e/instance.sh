#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# One game per user and display, in the real window under Xvfb: a start hands over (exit 0, a
# line on stderr, no second window) to the running game however DISPLAY names the display; a
# start during the running game's closing splash, or while the name is held by a program that
# never answers or by another user, opens a window of its own.
set -u
bin=$1
xwin=${XWIN:?}
. "$(dirname "$0")/lib/common.sh"
needs desktop Xvfb xdotool perl
make_tmp
fail=0

# A display of our own, so tests can run beside a desktop.
start_xvfb 90 140 -noreset
# The name a game of this user on this display holds.
name="oxtavel-$(id -u)-:$n"

# How many game windows are up after waiting up to 60 s for at least one. A count counts once it
# is the same twice in a row: a window is made anew once while its renderer starts, and for that
# moment it is not there.
windows() {
  # A sanitizer build on a loaded machine, after waiting out a silent name holder, is slow to open.
  local last=0 now
  for _ in $(seq 600); do
    now=$("$xwin" find PocketOxtavel 2>/dev/null | wc -l)
    if [ "$now" -ge 1 ] && [ "$now" = "$last" ]; then echo "$now"; return; fi
    last=$now
    sleep 0.1
  done
  echo "$last"
}
start() {  # log: starts a game, sets $pid
  "$bin" --scale 1 --data-dir "$tmp/data" >"$1" 2>&1 &
  pid=$!
}
# Ends a game politely and checks it went.
stop() {  # pid what
  kill -TERM "$1" 2>/dev/null
  wait_end "$1"
  [ "$code" = 0 ] || { echo "FAIL: $2: did not end with code 0"; fail=1; }
}

# Every way of writing this display reaches the running game.
start "$tmp/first.log"; first=$pid
[ "$(windows)" = 1 ] || { echo "FAIL: the first start opened no window"; cat "$tmp/first.log"; exit 1; }
sleep 1
for display in ":$n" ":$n.0" "unix:$n"; do
  DISPLAY=$display "$bin" --data-dir "$tmp/data" >"$tmp/second.log" 2>&1 &
  second=$!
  wait_end $second
  if [ "$code" = 0 ] && grep -q "already runs" "$tmp/second.log" && [ "$(windows)" = 1 ]; then
    echo "ok: DISPLAY=$display hands over to the running game"
  else
    echo "FAIL: DISPLAY=$display: exit $code, $(windows) windows"; cat "$tmp/second.log"; fail=1
    kill -9 $second 2>/dev/null
  fi
done

# A start that hands over says which of its options the running game did not take; one that
# named none says nothing of them. Each row: the options, then what the line names ("-": no line).
while IFS='|' read -r opts named; do
  # shellcheck disable=SC2086
  "$bin" $opts >"$tmp/second.log" 2>&1 &
  second=$!
  wait_end $second
  if [ "$named" = - ]; then said=$(! grep -q "not applied" "$tmp/second.log"); else
    said=$(grep -q "not applied, the running game keeps its own: $named\$" "$tmp/second.log"); fi
  if [ $? = 0 ] && [ "$code" = 0 ] && grep -q "already runs" "$tmp/second.log" && [ "$(wc -l <"$tmp/second.log")" -le 3 ]; then
    echo "ok: a handed-over start with '$opts' says: $named"
  else
    echo "FAIL: a handed-over start with '$opts': exit $code"; cat "$tmp/second.log"; fail=1
    kill -9 $second 2>/dev/null
  fi
done <<EOF2
|-
--data-dir $tmp/other|--data-dir
--scale 2 --device 240x240 --fullscreen|--scale, --device, --fullscreen
--seed 5 --record $tmp/rec.txt|--seed, --record
EOF2

# A start during the closing splash (Exit shows it for a second) is not left without a game.
xdotool key --window "$("$xwin" find PocketOxtavel | head -1)" Down Down Down Return
sleep 0.3
start "$tmp/late.log"; late=$pid
wait_end $first
[ "$code" = 0 ] || { echo "FAIL: Exit did not end the first game"; fail=1; }
if [ "$(windows)" = 1 ] && kill -0 $late 2>/dev/null; then
  echo "ok: a start during the closing splash opens its own window"
else
  echo "FAIL: a start during the closing splash left no game"; cat "$tmp/late.log"; fail=1
fi
# ... and takes the name over once the old game has gone: the next start hands over to it.
sleep 1.5
"$bin" --data-dir "$tmp/data" >"$tmp/next.log" 2>&1 &
wait_end $!
[ "$code" = 0 ] && grep -q "already runs" "$tmp/next.log" && echo "ok: the late start is the one found next" \
  || { echo "FAIL: the start after the late one: exit $code"; cat "$tmp/next.log"; fail=1; }
stop $late "the late start"

# A program holding the name: one of this user that never answers, one of another user that
# answers as the game would. Either way the start opens a window of its own.
holder() {  # answer|silent: binds the name, prints "ready", then answers every caller or none
  exec perl -MSocket -e '
    socket(my $s, PF_UNIX, SOCK_STREAM, 0) or die "socket: $!";
    bind($s, pack_sockaddr_un("\0" . $ARGV[0])) or die "bind: $!";
    listen($s, 8) or die "listen: $!";
    $| = 1; print "ready\n";
    if ($ARGV[1] eq "answer") { while (accept(my $c, $s)) { syswrite($c, "A"); close $c; } }
    sleep 600;' "$name" "$1"
}
cases=("silent same user")
if [ "$(id -u)" = 0 ] && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
  cases+=("answer another user")
else
  echo "skip: cannot run a program as another user here"
fi
for c in "${cases[@]}"; do
  mode=${c%% *} who=${c#* }
  if [ "$who" = "same user" ]; then holder $mode >"$tmp/holder.out" 2>&1 &
  else setpriv --reuid=65534 --regid=65534 --clear-groups bash -c "$(declare -f holder); name=$name; holder $mode" >"$tmp/holder.out" 2>&1 &
  fi
  holder_pid=$!
  for _ in $(seq 50); do grep -q ready "$tmp/holder.out" && break; sleep 0.1; done
  start "$tmp/held.log"
  count=$(windows)
  if [ "$count" = 1 ] && kill -0 $pid 2>/dev/null && ! grep -q "already runs" "$tmp/held.log"; then
    echo "ok: a name held by a $mode program of $who: the start opens its own window"
  else
    alive=no; kill -0 $pid 2>/dev/null && alive=yes
    echo "FAIL: name held by a $mode program of $who: $count windows, the start alive: $alive"
    cat "$tmp/holder.out" "$tmp/held.log"; fail=1
  fi
  stop $pid "the start beside the $who holder"
  kill $holder_pid 2>/dev/null; wait $holder_pid 2>/dev/null
done

[ $fail = 0 ] && echo "instance test passed"
exit $fail
