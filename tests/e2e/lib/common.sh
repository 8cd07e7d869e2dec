# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Set-up the end-to-end scripts share. Source it first: . "$(dirname "$0")/lib/common.sh"
#
#   make_tmp              Makes $tmp, a folder of the script's own, and cleans up when the script
#                         exits, however it exits: every process it started in the background that
#                         still runs is killed (the game, a helper...), then its X server, then the
#                         folder is made writable again (a test may leave read-only parts) and
#                         removed. KEEP=1 keeps the folder to look at.
#   require_tools TOOL... Skips the test (code 77, see needs.sh) when a tool it needs is not on PATH.
#   start_xvfb FIRST LAST [Xvfb options]
#                         An X server of the script's own, DISPLAY set (see xvfb.sh).
#   wait_window LOG       Waits for the game's window to be shown and sets $wid; with no window,
#                         prints LOG and fails the test.
#   copy_game DIR [bare]  Puts the game in DIR as DIR/oxtavel, as a player's copy has it: the
#                         executable with Sounds/ and Musics/ beside it, both empty with "bare" (for
#                         a test that lays out files of its own). Uses $bin and $src.
#   start_game LOG [OPTION...]
#                         Starts the game ($bin) with the options in the background, its output to
#                         LOG; sets $game_pid and waits for its window ($wid, see wait_window).
#   wait_end [PID]        Waits up to 20 s for PID (the game, $game_pid, when none is given) to end
#                         and sets $code to its exit code; one still running then is killed and
#                         $code is "running".
#   key KEY...            Key presses sent to the game's window $wid (xdotool), then 0.4 s for the
#                         game to take them.
#   write_play_script FILE
#                         A replay script that goes through the menus into a game, lifts a piece
#                         with a tap and taps elsewhere, leaves the game with B and chooses Exit,
#                         with a state line at four of those steps.
#   play_copy DIR [VAR=value...]
#                         Runs the game copied into DIR (see copy_game) headless on the script
#                         $script, its settings in DIR/data, with the environment given, for at
#                         most $limit seconds (60 when unset), as the user $as_user when that is
#                         set; state lines to DIR/out.txt, stderr to DIR/err.txt. Returns its code.
#   serve_site DIR        Serves DIR over HTTP on 127.0.0.1 at a free port, in the background (the
#                         cleanup stops it); sets $port, or fails when the server does not come up.
#   serve_web_site DIR    The same with the page's own server (tools/web-serve.py: types,
#                         compressed copies, cache rules), as ./web serves the assembled site.

. "$(dirname "${BASH_SOURCE[0]}")/needs.sh"
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
xvfb_pid=

make_tmp() {
  tmp=$(mktemp -d)
  trap cleanup_tmp EXIT
}

cleanup_tmp() {
  local p
  for p in $(jobs -p); do
    [ "$p" = "$xvfb_pid" ] || kill -9 "$p" 2>/dev/null
  done
  # A plain kill lets the server remove its lock and socket, so the display is free at once.
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  if [ -n "${KEEP:-}" ]; then
    echo "kept $tmp"
  else
    chmod -R u+rwX "$tmp" 2>/dev/null
    rm -rf "$tmp"
  fi
}

require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not on PATH"
  done
}

# The id of a shown window named exactly like the game's, after waiting up to a minute for one (a
# loaded machine may take many seconds to bring a sanitizer build's window up); nothing if none.
shown_window() {
  local id=
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name '^PocketOxtavel$' 2>/dev/null | head -1)
    [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}

wait_window() {  # log
  wid=$(shown_window)
  [ -n "$wid" ] || { echo "FAIL: no window"; cat "$1"; exit 1; }
  # The renderer may make the window anew: look again once it has settled.
  sleep 1.5
  local again
  again=$(shown_window)
  [ -n "$again" ] && wid=$again
}

copy_game() {  # dir [bare]
  mkdir -p "$1/Sounds" "$1/Musics"
  # One copy of the executable, linked into each folder that needs it: tests may lay out dozens.
  [ -e "$tmp/.oxtavel" ] || cp "$bin" "$tmp/.oxtavel"
  ln "$tmp/.oxtavel" "$1/oxtavel" 2>/dev/null || cp "$tmp/.oxtavel" "$1/oxtavel"
  if [ "${2:-}" != bare ]; then
    cp "$src"/assets/Sounds/* "$1/Sounds/" && cp "$src"/assets/Musics/* "$1/Musics/"
  fi
}

serve_site() {  # dir
  python3 -u -m http.server --bind 127.0.0.1 --directory "$1" 0 >"$tmp/server.log" 2>&1 &
  wait_port 's/.* port \([0-9][0-9]*\) .*/\1/p'
}

# Waits up to ten seconds for the server started last to say its port in $tmp/server.log (the sed
# expression takes it out); sets $port, or fails the test.
wait_port() {  # sed-expression
  port=
  for _ in $(seq 100); do
    port=$(sed -n "$1" "$tmp/server.log" | head -1)
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "FAIL: the server did not start"; cat "$tmp/server.log"; exit 1; }
}

start_game() {  # log options...
  local log=$1
  shift
  "$bin" "$@" >"$log" 2>&1 &
  game_pid=$!
  wait_window "$log"
}

wait_end() {  # [pid]
  local pid=${1:-$game_pid}
  for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    code=running
  else
    wait "$pid"
    code=$?
  fi
}

key() {
  xdotool key --window "$wid" "$@"
  sleep 0.4
}

write_play_script() {  # file
  cat >"$1" <<'SCRIPT'
seed 1
tick 2
state
key DOWN
key UP
key START
tick
key START
tick 2
tap 16 244
tick
state
tap 16 62
tick 2
state
key B
tick
key LEFT
tick
state
key UP
key START
tick
SCRIPT
}

play_copy() {  # dir [VAR=value...]
  local dir=$1
  shift
  local run=(env "$@" timeout -k 2 "${limit:-60}" "$dir/oxtavel" --headless --data-dir "$dir/data" --script "$script")
  [ -n "${as_user:-}" ] && run=(setpriv --reuid="$as_user" --regid="$as_user" --clear-groups "${run[@]}")
  (cd "$dir" && "${run[@]}" >"$dir/out.txt" 2>"$dir/err.txt")
}

serve_web_site() {  # dir
  python3 -u "$(dirname "${BASH_SOURCE[0]}")/../../../tools/web-serve.py" "$1" --port 0 >"$tmp/server.log" 2>&1 &
  wait_port 's|.*http://127.0.0.1:\([0-9]*\)/.*|\1|p'
}
