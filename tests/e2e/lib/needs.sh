# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
#
# What an end-to-end script needs, declared in one line near its top, after the set-up is sourced:
#
#   needs LABEL [NEED...]
#
# LABEL is the script's CTest label (CMakeLists.txt reads it from that line): headless, desktop
# (an X server), browser, install or privileges (root and a second user). Each NEED is one of
#   TOOL        a program looked up on PATH (Xvfb, chromium, node...)
#   root        the script runs as root
#   user:NAME   the user NAME exists (./test makes the test user; tests never add one)
# A need that is not met ends the script with code 77, which CTest counts as a skip, after a line
# saying what is missing. Tests never install or fetch what they lack: ./test does that first.
#
#   needs_path PATH WHAT   the same for a file or folder another step makes (the page's build,
#                          the browser driver's node modules), WHAT saying which step.

skip() {  # reason...
  echo "SKIP: $*"
  exit 77
}

needs() {
  local label=$1 need
  shift
  case $label in
    headless|desktop|browser|install|privileges) ;;
    *) echo "FAIL: unknown test label '$label'"; exit 1 ;;
  esac
  for need in "$@"; do
    case $need in
      root) [ "$(id -u)" = 0 ] || skip "needs root (this $label test runs cases as another user)" ;;
      user:*) id -u "${need#user:}" >/dev/null 2>&1 \
                || skip "needs the user ${need#user:} (./test makes it: tools/test-user.sh)" ;;
      *) command -v "$need" >/dev/null || skip "$need is not on PATH (this $label test needs it)" ;;
    esac
  done
}

needs_path() {  # path what
  [ -e "$1" ] || skip "$1 is missing: $2"
}
