#!/usr/bin/env bash
# scripts/run started ten times in a row as the README gives it (here without
# a display, so under Xvfb), on the build at hand: each start reaches the
# locked main screen, ends by itself, and leaves nothing of it: not its X
# server, its stand-in, its board or its run folder. Each start's seconds are
# printed.
#   KEZ=<n> for another count; VIRELO_BUILD_DIR: the build (default build/).
set -uo pipefail

KOK=$(cd "$(dirname "$0")/../.." && pwd)
source "$KOK/tests/scripts/taze-makine.sh"
source "$KOK/tests/scripts/calistir-ortak.sh"
KEZ=${KEZ:-10}

for i in $(seq "$KEZ"); do
  DURUM="start $i of $KEZ"
  CIKTI="$IS/calistir-$i.log"
  bas=$SECONDS
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 300 bash "$KOK/scripts/run" --build "$INSA" >"$CIKTI" 2>&1
  durum=$?
  [ "$durum" -eq 0 ] || hata "ended with status $durum: $(tail -15 "$CIKTI")"
  grep -q '^the board reached the locked main screen$' "$CIKTI" || hata "never reached the locked main screen"
  hicbiriKalmadi "$CIKTI"
  echo "start $i: $((SECONDS - bas)) s, exit status $durum"
done

bitir
