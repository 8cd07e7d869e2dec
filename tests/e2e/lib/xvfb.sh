# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Starts an X server of the test's own on the first free display in FIRST..LAST, so tests can run
# beside a desktop and beside each other; sets $n, $xvfb_pid and DISPLAY, and turns sound off.
# Usage: start_xvfb FIRST LAST [more Xvfb options]. Logs go to $tmp/xvfb.log.
start_xvfb() {
  local first=$1 last=$2
  shift 2
  xvfb_pid=
  for n in $(seq "$first" "$last"); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    Xvfb :$n -screen 0 1024x768x24 -nolisten tcp "$@" >"$tmp/xvfb.log" 2>&1 &
    xvfb_pid=$!
    # A loaded machine may take a while to bring the server up.
    for _ in $(seq 200); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
    [ -e /tmp/.X11-unix/X$n ] && break
    kill $xvfb_pid 2>/dev/null; xvfb_pid=
  done
  [ -n "$xvfb_pid" ] || { echo "FAIL: cannot start Xvfb"; exit 1; }
  export DISPLAY=:$n
  export SDL_AUDIODRIVER=dummy
  unset SDL_VIDEODRIVER
}
