# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Installs the Debian packages named in "$@" that are missing; sourced by ./play and ./test.
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}" || return 1
}
BUILD_PACKAGES="cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev"
TEST_PACKAGES="libgtest-dev libmodplug-dev libbenchmark-dev xvfb xauth xdotool x11-utils xfonts-base imagemagick openmpt123 appstream desktop-file-utils man-db strace iproute2 lintian reuse autopkgtest ccache"
# The browser build (./web) and its test in a real browser.
WEB_PACKAGES="emscripten cmake make python3"
WEB_TEST_PACKAGES="chromium"
# Building the Debian package (./package, with debian/'s Build-Depends beyond BUILD_PACKAGES;
# ./test checks it with lintian and autopkgtest).
PACKAGE_PACKAGES="dpkg-dev debhelper libgtest-dev libx11-dev"
