#!/usr/bin/env bash
# Runs one acceptance case of an area: the area's check script <case>.sh,
# sourced after the player's display and checks, in a fresh folder.
#   run_acceptance.sh <wym> <area folder> <out folder> <case> [headless|x11]
# The check script finds the area's applications in $fixtures (`own` copies
# its scripts and classes into the run's folder) and ends the case with
# `fail` when the application does not show what it must.
set -uo pipefail
wym=$1 fixtures=$2 out=$3 case=$4 mode=${5:-headless}
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$out" && mkdir -p "$out/work" && cd "$out" || exit 1
export WYM_WORKDIR="$out/work"
unset WYM_TIMEOUT_MS WYM_DIALOG_ANSWER

source "$here/../player/display.sh"
use_display "$out" "$mode"
source "$here/../player/player_checks.sh"

[ -f "$fixtures/$case.sh" ] || { echo "unknown case $case"; exit 2; }
source "$fixtures/$case.sh"
echo "$case ($mode${WYM_TEST_WM:+ under $WYM_TEST_WM}): passed"
