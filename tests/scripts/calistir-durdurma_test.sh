#!/usr/bin/env bash
# How a run of scripts/run ends, and that nothing of it outlives that:
#   - on a desktop (here an Xvfb with openbox of the test's own), the board
#     lies in a nested display's window and none of its windows on the
#     desktop; Ctrl+C in the terminal (SIGINT to the script's process group)
#     ends the run, and so does closing that window;
#   - under the board's watcher (a stand-in here that starts the program again
#     whenever it ends, and takes no notice of SIGTERM), the watcher and the
#     board both end with the run.
#   VIRELO_BUILD_DIR: the build (default build/).
set -uo pipefail

KOK=$(cd "$(dirname "$0")/../.." && pwd)
source "$KOK/tests/scripts/taze-makine.sh"
source "$KOK/tests/scripts/calistir-ortak.sh"

MASAUSTU_PIDLERI=()
masaustunuKapat() { for p in "${MASAUSTU_PIDLERI[@]}"; do kill "$p" 2>/dev/null; done; }
trap 'masaustunuKapat; [ -n "${TUT:-}" ] || rm -rf "$IS"' EXIT

# The desktop: an Xvfb that picks its own display, and openbox on it.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$IS/masaustu.no" >"$IS/masaustu.log" 2>&1 &
MASAUSTU_PIDLERI+=($!)
for _ in $(seq 300); do grep -q '^[0-9]' "$IS/masaustu.no" && break; sleep 0.1; done
MASAUSTU=":$(head -1 "$IS/masaustu.no")"
mkdir -p "$IS/ev"
DISPLAY=$MASAUSTU HOME=$IS/ev openbox >/dev/null 2>&1 &
MASAUSTU_PIDLERI+=($!)
for _ in $(seq 300); do
  xprop -display "$MASAUSTU" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

# A run on the desktop, the leader of a process group of its own as a
# terminal's job is, and with SIGINT as a terminal leaves it (a background job
# of this script would ignore it): its process id, the group's too, is left in
# RUN_PID, its output in $1.
masaustundeBaslat() {
  env -u WAYLAND_DISPLAY DISPLAY="$MASAUSTU" python3 -c '
import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.setsid()
os.execvp(sys.argv[1], sys.argv[1:])' bash "$KOK/scripts/run" --build "$INSA" >"$1" 2>&1 &
  RUN_PID=$!
}
# bitmesiniBekle <seconds> <output>: sets BITIS, the run's exit status, or
# "none" when it did not end; then it is ended, and whatever it left.
bitmesiniBekle() {
  local son=$((SECONDS + $1))
  while kill -0 "$RUN_PID" 2>/dev/null && [ "$SECONDS" -lt "$son" ]; do sleep 0.2; done
  if kill -0 "$RUN_PID" 2>/dev/null; then
    BITIS=none
    kill -TERM "$RUN_PID"
    son=$((SECONDS + 30))
    while kill -0 "$RUN_PID" 2>/dev/null && [ "$SECONDS" -lt "$son" ]; do sleep 0.2; done
    kill -KILL -- "-$RUN_PID" 2>/dev/null
  fi
  wait "$RUN_PID"
  local durum=$?
  [ "$BITIS" = none ] || BITIS=$durum
  local run
  run=$(calismaKlasoru "$2")
  [ -z "$run" ] || klasorSurecleri "$run" | cut -d: -f1 | xargs -r kill -KILL 2>/dev/null
}
masaustundeKilitli() {  # the board up in its window, and none of its windows on the desktop
  local cikti=$1
  satirBekle "$cikti" 240 '^the board reached the locked main screen$' "$RUN_PID" ||
    { hata "the board never reached the locked main screen: $(tail -15 "$cikti")"; return 1; }
  local ic
  ic=$(tahtaEkrani "$cikti")
  [ -n "$ic" ] && [ "$ic" != "$MASAUSTU" ] || hata "the board is not on a display of its own: '$ic'"
  [ -z "$(DISPLAY=$MASAUSTU xdotool search --class '^virelodesktop$' 2>/dev/null)" ] ||
    hata "a window of the board is on the desktop"
  [ -n "$(DISPLAY=$ic xdotool search --onlyvisible --class '^virelodesktop$' 2>/dev/null)" ] ||
    hata "no window of the board on its own display $ic"
  [ -n "$(DISPLAY=$MASAUSTU xdotool search --onlyvisible --name '^Virelo Desktop board' 2>/dev/null)" ] ||
    hata "no window of the nested display on the desktop"
}

# --- Ctrl+C ---
DURUM="Ctrl+C"
C="$IS/ctrl-c.log"
masaustundeBaslat "$C"
if masaustundeKilitli "$C"; then
  BITIS=
  kill -INT -- "-$RUN_PID"
  bitmesiniBekle 60 "$C"
  [ "$BITIS" = 130 ] || hata "the run ended with '$BITIS' after Ctrl+C, not 130: $(tail -5 "$C")"
  hicbiriKalmadi "$C"
  [ -z "$(DISPLAY=$MASAUSTU xdotool search --onlyvisible --name '^Virelo Desktop board' 2>/dev/null)" ] ||
    hata "the nested display's window is left on the desktop"
else
  BITIS=none
  bitmesiniBekle 0 "$C"
fi

# --- the window closed, as its title bar's close button or Alt+F4 does ---
DURUM="window closed"
C="$IS/pencere.log"
masaustundeBaslat "$C"
if masaustundeKilitli "$C"; then
  BITIS=
  DISPLAY=$MASAUSTU xdotool search --onlyvisible --name '^Virelo Desktop board' windowactivate --sync key alt+F4
  bitmesiniBekle 60 "$C"
  [ "$BITIS" = 0 ] || hata "the run ended with '$BITIS' when its window closed, not 0: $(tail -5 "$C")"
  grep -q "the board's window was closed" "$C" || hata "the run did not say why it ended"
  hicbiriKalmadi "$C"
else
  BITIS=none
  bitmesiniBekle 0 "$C"
fi

# --- under a watcher that starts the board again and will not end on SIGTERM ---
DURUM="watcher"
B="$IS/insa"
mkdir -p "$B/virelodesktop" "$B/tools/standin" "$IS/bekci"
ln -s "$INSA/virelodesktop/virelodesktop" "$B/virelodesktop/virelodesktop"
ln -s "$INSA/tools/standin/virelo-standin" "$B/tools/standin/virelo-standin"
cat >"$B/virelodesktop/virelo-bekci" <<'SH'
#!/usr/bin/env bash
trap '' TERM
echo $$ >>"$BEKCI_KAYIT/pid"
cd "$(dirname "$0")"
while :; do
  echo "$# $(dirname "$(readlink -f "$0")")" >>"$BEKCI_KAYIT/baslatmalar"
  ./virelodesktop
done
SH
chmod +x "$B/virelodesktop/virelo-bekci"
C="$IS/bekci.log"
env -u DISPLAY -u WAYLAND_DISPLAY BEKCI_KAYIT="$IS/bekci" timeout 300 bash "$KOK/scripts/run" --build "$B" >"$C" 2>&1
BITIS=$?
[ "$BITIS" = 0 ] || hata "ended with status $BITIS: $(tail -15 "$C")"
grep -q '^board: *virelo-bekci on display' "$C" || hata "the watcher was not what started the board: $(grep '^board:' "$C")"
grep -q '^the board reached the locked main screen$' "$C" || hata "never reached the locked main screen"
RUN=$(calismaKlasoru "$C")
[ "$(head -1 "$IS/bekci/baslatmalar" 2>/dev/null)" = "0 $RUN" ] ||
  hata "the watcher did not start the board from the run folder without arguments: $(cat "$IS/bekci/baslatmalar" 2>/dev/null)"
for p in $(cat "$IS/bekci/pid" 2>/dev/null); do
  ! kill -0 "$p" 2>/dev/null || { hata "the watcher $p is still running"; kill -KILL "$p"; }
done
hicbiriKalmadi "$C"

bitir
