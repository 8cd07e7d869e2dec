#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# A desktop player's first start under Xvfb, with real X key events: from an empty data folder
# the keyboard starts a game, moves a piece and leaves; hiding the window mid-move keeps the game;
# the session's recording replays to the same states and pictures. Then the window: a scale too
# large for the screen is lowered, F11 toggles full screen, and a restart keeps both.
set -u
bin=$1
framecmp=${FRAMECMP:?}
. "$(dirname "$0")/lib/common.sh"
needs desktop Xvfb xdotool import xprop
make_tmp
fail=0
ok() { echo "ok: $1"; }
bad() { echo "FAIL: $1"; fail=1; }

# Keys are held a moment below; on a loaded machine that must not turn into auto-repeat.
start_xvfb 150 200 -ardelay 30000

# Real key presses (XTEST) into the focused window, each held a moment as a finger holds a key
# (the shared key() sends them to the window without the focus).
key() {
  xdotool mousemove --window "$wid" 5 5
  xdotool windowfocus "$wid"
  for k in "$@"; do
    xdotool keydown "$k"; sleep 0.15; xdotool keyup "$k"; sleep 0.15
  done
  sleep 0.5
}
# "x y w h" of the window.
geometry() { xwininfo -id "$wid" 2>/dev/null | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x, y, w, h}'; }
# Waits up to 5 s for the window's geometry to become "$1".
expect_geometry() {
  local g=
  for _ in $(seq 50); do g=$(geometry); [ "$g" = "$1" ] && break; sleep 0.1; done
  [ "$g" = "$1" ] && ok "$2: $g" || bad "$2: window at '$g', not '$1'"
}

# --- the keyboard from an empty folder, recorded ---
mkdir -p "$tmp/a" "$tmp/live" "$tmp/ref" "$tmp/replay" "$tmp/ref_main" "$tmp/ref_game" "$tmp/ref_back"
start_game "$tmp/game.log" --seed 11 --data-dir "$tmp/a" --record "$tmp/session.txt"
scale=$(geometry | awk '{print $3 / 240}')
case $(xprop -id "$wid" _NET_WM_BYPASS_COMPOSITOR) in
  *"= 1"*) bad "the window bypasses the compositor" ;;
  *) ok "the compositor is not bypassed" ;;
esac
# The first picture, once the loading text has given way to the menu (a loaded machine is slow).
for _ in $(seq 40); do
  import -window "$wid" "$tmp/live/main.png"
  [ "$(identify -format %k "$tmp/live/main.png")" -gt 16 ] && break
  sleep 0.25
done
key Return Return space
# Hidden mid-move (unmapped, as another workspace does; minimised), then shown again.
xdotool windowunmap "$wid"; sleep 1
xdotool windowminimize "$wid" 2>/dev/null; sleep 1
kill -0 $game_pid 2>/dev/null && ok "a hidden window keeps the game running" || bad "hiding the window ended the game"
xdotool windowmap "$wid"; sleep 1
key Up space
sleep 1
import -window "$wid" "$tmp/live/game.png"
key Escape
import -window "$wid" "$tmp/live/back.png"
key Left Down Down Down Return
wait_end
[ "$code" = 0 ] && ok "Exit ends the game with code 0" || bad "exit code $code"
[ "$(cat "$tmp/a/keys2.dat" 2>/dev/null)" = 127293 ] && ok "a first start plays with A and leaves with Escape" \
  || bad "keys2.dat holds '$(cat "$tmp/a/keys2.dat" 2>/dev/null)'"
[ ! -e "$tmp/a/window.dat" ] && ok "nothing chosen, nothing remembered" || bad "window.dat written: $(cat "$tmp/a/window.dat")"

# The recording, replayed headless with the state printed before each key press.
sed -e '/^down /i state' "$tmp/session.txt" >"$tmp/states.txt"
echo state >>"$tmp/states.txt"
"$bin" --headless --data-dir "$tmp/replay" --script "$tmp/states.txt" >"$tmp/states.out" 2>"$tmp/replay.log" \
  || { bad "the replay failed"; cat "$tmp/replay.log"; }
grep -c '^down ' "$tmp/session.txt" | grep -qx 11 || bad "the recording holds $(grep -c '^down ' "$tmp/session.txt") key presses, not 11"
# One expected pattern per state line: before each of Return, Return, Space, Up, Space, Escape,
# Left, Down, Down, Down, Return.
i=0
while read -r pattern what; do
  i=$((i + 1))
  line=$(sed -n "${i}p" "$tmp/states.out")
  echo "$line" | grep -q "$pattern" && ok "replay: $what" || { bad "replay state $i ($what): $line"; }
done <<'END'
"inMenu":1,"bindingMode":0,"page":0 main page
"inMenu":1,"bindingMode":0,"page":1 Return opens Play
"inMenu":0 Return starts a game
"lifted":1 Space lifts the piece
"cursor":\[7,0\],"selected":\[8,0\],"lifted":1 Up carries it
"side":-1,.*"lifted":0,.*"B........","\.BBBBBBBB"\] Space places it, the computer answers
"inMenu":1,"bindingMode":0,"page":1 Escape leaves the game
"inMenu":1,"bindingMode":0,"page":0 Left goes back
END
sed -n 6p "$tmp/states.out" | grep -q '"board":\["WWWWWWWWW"' && bad "the computer did not move"

# The window showed what the replay shows.
{
  sed -e '/^down ESCAPE/,$d' "$tmp/session.txt"
  for i in $(seq 30); do echo "tick 10"; echo "shot $tmp/ref/game$i.png"; done
} >"$tmp/game_ref.txt"
{
  sed -e '/^down LEFT/,$d' "$tmp/session.txt"
  echo "shot $tmp/ref/back.png"
} >"$tmp/back_ref.txt"
printf 'seed 11\ntick 2\nshot %s\n' "$tmp/ref/main.png" >"$tmp/main_ref.txt"
for s in main game back; do
  "$bin" --headless --data-dir "$tmp/ref_$s" --script "$tmp/${s}_ref.txt" >/dev/null 2>&1 || bad "headless $s"
done
"$framecmp" "$tmp/live/main.png" "$scale" "$tmp/ref/main.png" || fail=1
"$framecmp" "$tmp/live/game.png" "$scale" "$tmp"/ref/game*.png || fail=1
"$framecmp" "$tmp/live/back.png" "$scale" "$tmp/ref/back.png" || fail=1

# --- a scale too large is lowered to fit, with one line saying so ---
start_game "$tmp/game.log" --scale 8 --data-dir "$tmp/b"
read -r x y w h <<<"$(geometry)"
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1024 ] && [ $((y + h)) -le 768 ] && [ $((w % 240)) = 0 ] \
  && ok "--scale 8 on 1024 x 768 opens a window that fits: $x $y $w $h" || bad "--scale 8 opens at $x $y $w $h"
[ "$(grep -c 'does not fit' "$tmp/game.log")" = 1 ] && ok "one line says the scale was lowered" \
  || { bad "no line about the lowered scale"; cat "$tmp/game.log"; }
# The window cannot be made smaller than the picture; resized, the picture keeps a whole-number
# scale, centred between black bars, and a new scale is remembered.
xprop -id "$wid" WM_NORMAL_HINTS | grep -q 'minimum size: 240 by 320' && ok "minimum size is one picture" \
  || { bad "minimum size"; xprop -id "$wid" WM_NORMAL_HINTS; }
xdotool windowsize "$wid" 700 700
expect_geometry "272 64 700 700" "resized by the player"
# The picture at scale 2 in the middle of the shot, black all round it.
centred() {
  local w h x y
  read -r w h <<<"$(identify -format '%w %h' "$tmp/live/resized.png")"
  x=$(((w - 480) / 2)) y=$(((h - 640) / 2))
  convert "$tmp/live/resized.png" -crop 480x640+$x+$y +repage "$tmp/live/centre.png"
  "$framecmp" "$tmp/live/centre.png" 2 "$tmp/ref/main.png" >/dev/null 2>&1 || return 1
  bars=$(convert "$tmp/live/resized.png" -fill black -draw "rectangle $x,$y $((x + 479)),$((y + 639))" -format '%[max]' info:)
  [ "$bars" = 0 ]
}
bars=
for _ in $(seq 20); do
  # The window's part of the whole screen (a shot of the window alone may come out narrower).
  import -window root -crop 700x700+272+64 +repage "$tmp/live/resized.png"
  centred && break
  sleep 0.25
done
centred && ok "resized, the picture stays at scale 2, centred between black bars" \
  || bad "resized: the picture is not at scale 2 in the middle of black bars (bars up to $bars)"
xdotool windowsize "$wid" 300 400
for _ in $(seq 50); do grep -q 'scale 1' "$tmp/b/window.dat" 2>/dev/null && break; sleep 0.1; done
grep -q 'scale 1' "$tmp/b/window.dat" 2>/dev/null && ok "a window resized to scale 1 remembers it" \
  || bad "window.dat after resizing: '$(cat "$tmp/b/window.dat" 2>/dev/null)'"
kill -TERM $game_pid; wait_end
[ "$code" = 0 ] || bad "SIGTERM exit code $code"

# --- F11 toggles full screen; a restart keeps full screen and the chosen scale ---
start_game "$tmp/game.log" --scale 1 --data-dir "$tmp/c"
expect_geometry "392 224 240 320" "scale 1, centred"
key F11
expect_geometry "0 0 1024 768" "F11 covers the screen"
key F11
expect_geometry "392 224 240 320" "F11 again gives the window back"
key F11
expect_geometry "0 0 1024 768" "full screen once more"
kill -TERM $game_pid; wait_end
[ "$code" = 0 ] || bad "SIGTERM exit code $code"
start_game "$tmp/game.log" --data-dir "$tmp/c"
expect_geometry "0 0 1024 768" "a restart opens full screen"
key F11
expect_geometry "392 224 240 320" "and leaves it at the chosen scale 1"
kill -TERM $game_pid; wait_end
[ "$code" = 0 ] || bad "SIGTERM exit code $code"
printf 'fullscreen 0\nscale 1\n' | cmp -s - "$tmp/c/window.dat" && ok "window.dat: windowed, scale 1" \
  || bad "window.dat holds '$(cat "$tmp/c/window.dat")'"
for f in record.dat sound.dat career.dat keys.dat keys2.dat keys3.dat; do
  [ -f "$tmp/c/$f" ] || bad "$f missing after SIGTERM"
done

[ $fail = 0 ] && echo "desktop test passed"
exit $fail
