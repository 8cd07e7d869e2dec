#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# The desktop window's own input, in the real window under Xvfb with real X events: the click that
# brings the window to the front does not reach the game (with Exit highlighted it would end it),
# while the next click does; the port's shortcuts (Ctrl+A, Alt+Enter, F11) bind nothing on the
# Controls screen, where Ctrl alone still binds; and a start on a machine without a sound device
# says so in one line, with none of the sound system's own chatter.
set -u
bin=$1
xwin=${XWIN:?}
. "$(dirname "$0")/lib/common.sh"
needs desktop Xvfb xdotool xmessage
make_tmp
fail=0
start_xvfb 290 330

# Real key presses (XTEST) into the window, given the keyboard first.
keys() {
  xdotool windowfocus --sync "$wid"
  for k in "$@"; do xdotool key "$k"; sleep 0.3; done
  sleep 0.3
}

# --- the click that focuses ---
# Another window has the keyboard; Up on the main page wraps to Exit, so a click anywhere (the
# stylus rule) would end the game. The click that gives the window the focus must not.
# The recording shows every press the game was given, as it is given.
xmessage -geometry +700+600 "another program" &
start_game "$tmp/focus.log" --scale 1 --data-dir "$tmp/focus" --record "$tmp/focus.rec"
other=$(xdotool search --name '^xmessage$' | head -1)
keys Up
xdotool windowfocus --sync "$other"
xdotool mousemove --window "$wid" 120 300; sleep 0.5
# SDL itself drops a click within 10 ms of the focus; a window manager takes longer than that to
# hand the focus over before it lets the click through.
xdotool windowfocus --sync "$wid" sleep 0.1 click 1
sleep 2
presses=$(grep -c '^press' "$tmp/focus.rec")
kill -0 $game_pid 2>/dev/null && [ "$presses" = 0 ] && echo "ok: the click that focuses the window is not the game's" \
  || { echo "FAIL: the click that focused the window reached the game ($presses presses)"; fail=1; }
# A click a moment later, the window focused already, is the game's: Exit.
xdotool mousemove --window "$wid" 120 300 click 1
wait_end
[ "$code" = 0 ] && [ "$(grep -c '^press' "$tmp/focus.rec")" = 1 ] && echo "ok: the next click chooses Exit" \
  || { echo "FAIL: the next click: exit $code, $(grep -c '^press' "$tmp/focus.rec") presses"; fail=1; }

# --- the port's shortcuts on the Controls screen ---
# Ctrl+A (the About box, closed again), Alt+Enter and F11 (full screen and back) bind nothing; then
# Ctrl alone binds Left, and Q W E R T the rest.
start_game "$tmp/keys.log" --scale 1 --data-dir "$tmp/keys"
keys Down Return Down Down Return   # Setting, Controls
keys ctrl+a
about=
for _ in $(seq 100); do about=$("$xwin" find 'About PocketOxtavel' 2>/dev/null | head -1); [ -n "$about" ] && break; sleep 0.1; done
[ -n "$about" ] && echo "ok: Ctrl+A opens the About box on the Controls screen" || { echo "FAIL: no About box"; fail=1; }
[ -n "$about" ] && xdotool key --window "$about" Return
for _ in $(seq 50); do "$xwin" find 'About PocketOxtavel' >/dev/null || break; sleep 0.1; done
keys alt+Return F11 ctrl q w e r t
kill -TERM $game_pid
wait_end
got="$(cat "$tmp/keys/keys.dat" 2>/dev/null) $(cat "$tmp/keys/keys2.dat" 2>/dev/null) $(cat "$tmp/keys/keys3.dat" 2>/dev/null)"
# Left Ctrl (17), Right Q (81); Play R (82), Exit T (84); Up W (87), Down E (69): each plus 100.
[ "$code" = 0 ] && [ "$got" = "181117 184182 169187" ] \
  && echo "ok: the shortcuts bind nothing; Ctrl alone binds Left" \
  || { echo "FAIL: after the shortcuts and Ctrl Q W E R T the key files hold: $got (exit $code)"; fail=1; }

# --- no sound device: one line, nothing of ALSA's ---
if [ -n "$(ls /dev/snd 2>/dev/null)" ] || [ -S "${XDG_RUNTIME_DIR:-/nonexistent}/pulse/native" ]; then
  echo "skip: this machine has a sound device"
else
  SDL_AUDIODRIVER='' start_game "$tmp/sound.log" --scale 1 --data-dir "$tmp/sound"
  kill -TERM $game_pid
  wait_end
  if [ "$code" = 0 ] && [ "$(grep -c 'no sound device found' "$tmp/sound.log")" = 1 ] && ! grep -q 'ALSA lib' "$tmp/sound.log" \
     && [ "$(grep -vc 'no sound device found' "$tmp/sound.log")" = 0 ]; then
    echo "ok: no sound device: $(cat "$tmp/sound.log")"
  else
    echo "FAIL: a start without a sound device said:"; cat "$tmp/sound.log"; fail=1
  fi
fi

[ $fail = 0 ] && echo "desktop input test passed"
exit $fail
