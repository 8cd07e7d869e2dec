#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
#
# Makes the ordinary user the privileges tests play as (oxtavel-player: a system user without a
# home or a login shell), when it is missing. ./test runs it as root before the tests; the tests
# never add a user themselves, and skip without this one.
set -euo pipefail
user=oxtavel-player
id -u "$user" >/dev/null 2>&1 && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Adding the test user $user"
$sudo useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
