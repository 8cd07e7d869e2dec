# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# What the kept-game scripts share; source it after common.sh, with $bin set.
#   kept_part             The state line on stdin without what a kept game leaves out (the last
#                         move's start cell and its marks).
#   run DIR SCRIPT [OPTS] Runs SCRIPT headless on the data folder DIR: state lines to DIR/out.txt,
#                         stderr to DIR/err.txt.
#   $main_menu            The start of a state line at the main menu.

kept_part() { sed 's/"selected":\[[^]]*\],//; s/,"marks":\[[^]]*\]//'; }
run() {  # dir script [more options]
  local dir=$1 script=$2
  shift 2
  (cd "$dir" && "$bin" --headless --data-dir "$dir" --script "$script" "$@" >"$dir/out.txt" 2>"$dir/err.txt")
}
main_menu='"inMenu":1,"bindingMode":0,"page":0,"item":0,'
