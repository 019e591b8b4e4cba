# Sourced by the tests of scripts/run: what a run printed, and whether
# anything of it is left once it has ended. Needs taze-makine.sh first.

INSA=${VIRELO_BUILD_DIR:-$KOK/build}

# The values a run printed: its run folder, the stand-in's port, the board's display.
calismaKlasoru() { sed -n 's/^run folder:  \([^ ]*\).*/\1/p' "$1" | head -1; }
standinPortu() { sed -n 's#^stand-in:    http://127\.0\.0\.1:\([0-9]*\).*#\1#p' "$1" | head -1; }
tahtaEkrani() { sed -n 's/^board: .* on display \(:[0-9]*\)$/\1/p' "$1" | head -1; }

portAcik() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# Processes of the run with the folder $1: they run a program of it, name it,
# work in it, or carry it as the run's mark (the X servers, window managers,
# stand-in).
klasorSurecleri() {
  {
    grep -lsaF -e "VIRELO_CALISMA=$1" /proc/[0-9]*/environ
    grep -lsaF -e "$1/" /proc/[0-9]*/cmdline
    ls -l /proc/[0-9]*/exe /proc/[0-9]*/cwd 2>/dev/null | grep -F -e " -> $1/" -e " -> $1" | sed 's#.* \(/proc/[0-9]*/\).*#\1#'
  } | sed -n 's#^/proc/\([0-9]*\)/.*#\1#p' | sort -u | while read -r p; do
    [ "$p" = "$$" ] || echo "$p: $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null)"
  done
}

# Nothing of the run whose output is $1 is left: its run folder, X server,
# window manager, stand-in and board. (Its display's number and port may be
# taken by another run at once; the processes are what count.)
hicbiriKalmadi() {
  local run port
  run=$(calismaKlasoru "$1") port=$(standinPortu "$1")
  [ -n "$run" ] && [ -n "$port" ] || { hata "the run did not say its folder and port: $(tail -5 "$1")"; return; }
  [ ! -e "$run" ] || hata "the run folder $run is left"
  ! portAcik "$port" || hata "the stand-in's port $port is still open"
  local kalan
  kalan=$(klasorSurecleri "$run")
  [ -z "$kalan" ] || hata "processes of the run are left: $kalan"
}

# Waits up to $2 seconds for a line matching $3 in the file $1, while the
# process $4 runs.
satirBekle() {
  local son=$((SECONDS + $2))
  until grep -q "$3" "$1" 2>/dev/null; do
    kill -0 "$4" 2>/dev/null || return 1
    [ "$SECONDS" -lt "$son" ] || return 1
    sleep 0.2
  done
}
