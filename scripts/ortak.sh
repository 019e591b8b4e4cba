# Sourced by scripts/run and tools/bench/*.sh: X servers on a display of their
# own, waits that wait for the thing itself (each with a time limit and a
# message that says what never came), and an end that leaves nothing running.
#
# The caller sets RUN (a folder for logs) and calls surecleriBitir at its exit.
# Every process started with arkada lies in a process group of its own, ended
# as a whole: a program and whatever it started (the board's watcher and the
# board, the board's page processes) go together, and Ctrl+C in the terminal
# reaches the script alone, which then ends them in order.

GRUPLAR=()

# arkada <log> <command...>: starts the command in the background in a session
# of its own, its output to the log ("-": this script's own output); its
# process id, which is also its group's, is left in SON_PID. Each carries the
# run folder in VIRELO_CALISMA, by which what is left of a run can be told
# from another run's.
arkada() {
  local log=$1
  shift
  if [ "$log" = - ]; then
    setsid env VIRELO_CALISMA="$RUN" "$@" </dev/null &
  else
    setsid env VIRELO_CALISMA="$RUN" "$@" >"$log" 2>&1 </dev/null &
  fi
  SON_PID=$!
  GRUPLAR+=("$SON_PID")
}

# bekle <seconds> <what never came> <command...>: runs the command until it
# succeeds. Once the seconds are up, says what never came and returns 1.
bekle() {
  local sure=$1 ne=$2
  shift 2
  local son=$((SECONDS + sure))
  until "$@"; do
    if [ "$SECONDS" -ge "$son" ]; then
      echo "$ne (waited $sure s)" >&2
      return 1
    fi
    sleep 0.1
  done
}

# surecleBekle <name> <pid> <log> <seconds> <what it is to do> <condition...>:
# waits for the condition while the process runs. When the process ends first,
# or the seconds run out, says which, with the end of its log, and returns 1.
surecleBekle() {
  local ad=$1 pid=$2 log=$3 sure=$4 ne=$5
  shift 5
  local son=$((SECONDS + sure))
  until "$@"; do
    if _surecYok "$pid"; then
      echo "$ad ended before it could $ne; the end of its output:" >&2
      tail -20 "$log" >&2 2>/dev/null || true
      return 1
    fi
    if [ "$SECONDS" -ge "$son" ]; then
      echo "$ad did not $ne within $sure s; the end of its output:" >&2
      tail -20 "$log" >&2 2>/dev/null || true
      return 1
    fi
    sleep 0.2
  done
}

_grupVar() { kill -0 -- "-$1" 2>/dev/null; }
_surecYok() { ! kill -0 "$1" 2>/dev/null; }

# portuBekle <log> <pid> <name>: the port from the "PORT <n>" line the program
# writes first; PORT is set. Fails when the program ends first or says nothing.
portuBekle() {
  local log=$1 pid=$2 ad=$3
  PORT=
  local son=$((SECONDS + 60))
  while [ -z "$PORT" ]; do
    PORT=$(sed -n 's/^PORT \([0-9]*\)$/\1/p' "$log" 2>/dev/null | head -1 || true)
    [ -n "$PORT" ] && break
    if _surecYok "$pid"; then
      echo "$ad ended before it gave its port; its output:" >&2
      cat "$log" >&2 2>/dev/null || true
      return 1
    fi
    if [ "$SECONDS" -ge "$son" ]; then
      echo "$ad gave no port within 60 s; its output:" >&2
      cat "$log" >&2 2>/dev/null || true
      return 1
    fi
    sleep 0.1
  done
}

# ekranBaslat <name> <server> <args...>: an X server that picks a free display
# itself and says which once it takes connections (-displayfd, as the tests
# do), so that two runs at once never take the same one. EKRAN is set.
ekranBaslat() {
  local ad=$1
  shift
  local no="$RUN/$ad.ekran"
  : >"$no"
  setsid env VIRELO_CALISMA="$RUN" "$@" -displayfd 3 3>"$no" >"$RUN/$ad.log" 2>&1 </dev/null &
  local pid=$!
  GRUPLAR+=("$pid")
  local son=$((SECONDS + 60))
  until grep -q '^[0-9][0-9]*$' "$no"; do
    if _surecYok "$pid"; then
      echo "$ad ended before it took connections; its output:" >&2
      cat "$RUN/$ad.log" >&2
      return 1
    fi
    if [ "$SECONDS" -ge "$son" ]; then
      echo "$ad gave no display within 60 s; its output:" >&2
      cat "$RUN/$ad.log" >&2
      return 1
    fi
    sleep 0.1
  done
  EKRAN=":$(head -1 "$no")"
}

_yoneticiVar() { xprop -display "$1" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# yoneticiBaslat <window manager>: on EKRAN, with a home of its own so that
# its stock settings hold; back once it has claimed the screen.
yoneticiBaslat() {
  mkdir -p "$RUN/yonetici-evi"
  arkada "$RUN/$1.log" env DISPLAY="$EKRAN" HOME="$RUN/yonetici-evi" "$1"
  bekle 30 "$1 did not take the display $EKRAN" _yoneticiVar "$EKRAN"
}

# The board's windows on EKRAN, by their class (the program's name).
tahtaPencereleri() { DISPLAY=$EKRAN xdotool search --onlyvisible --class '^virelodesktop$' 2>/dev/null || true; }
# kilitPenceresi <window>: the window as a lock holds EKRAN, over the whole
# screen and out of the window manager's hands (an older build's lock was a
# managed full-screen window; that counts too, so that builds can be compared).
kilitPenceresi() {
  local bilgi kok
  xprop -display "$EKRAN" -id "$1" _NET_WM_STATE 2>/dev/null | grep -q FULLSCREEN && return 0
  bilgi=$(xwininfo -display "$EKRAN" -id "$1" 2>/dev/null) || return 1
  kok=$(xwininfo -display "$EKRAN" -root 2>/dev/null | sed -n 's/^ *\(Width\|Height\): \([0-9]*\)$/\2/p' | tr '\n' x)
  grep -q 'Override Redirect State: yes' <<<"$bilgi" &&
    grep -q 'Absolute upper-left X: *0$' <<<"$bilgi" && grep -q 'Absolute upper-left Y: *0$' <<<"$bilgi" &&
    [ "$(sed -n 's/^ *\(Width\|Height\): \([0-9]*\)$/\2/p' <<<"$bilgi" | tr '\n' x)" = "$kok" ]
}
# A window of the board holds the screen: the locked mode.
tahtaTamEkran() {
  local w
  for w in $(tahtaPencereleri); do
    kilitPenceresi "$w" && return 0
  done
  return 1
}
# The colour of one pixel of EKRAN's screen, as #RRGGBB.
ekranNoktasi() {
  DISPLAY=$EKRAN import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p' | head -1 || true
}
# The locked main screen: full screen, its title bar across the top in the
# primary colour.
kilitliAnaEkran() { tahtaTamEkran && [ "$(ekranNoktasi 300 8)" = "#25687C" ]; }

# (Every look above gives an empty answer rather than a failure: they are
# asked again and again while a wait lasts.)

# Ends every group started here, the last started first: asked to end, then,
# after a while, made to. Then anything still running a program copied into
# the run folder (a board a watcher started again meanwhile, say).
surecleriBitir() {
  local i g son
  for ((i = ${#GRUPLAR[@]} - 1; i >= 0; i--)); do
    g=${GRUPLAR[$i]}
    kill -TERM -- "-$g" 2>/dev/null || continue
    son=$((SECONDS + 5))
    while _grupVar "$g" && [ "$SECONDS" -lt "$son" ]; do sleep 0.1; done
    kill -KILL -- "-$g" 2>/dev/null || true
  done
  if [ -n "${RUN:-}" ] && [ -d "$RUN" ]; then
    ls -l /proc/[0-9]*/exe 2>/dev/null | grep -F " -> $RUN/" | sed 's#.* /proc/\([0-9]*\)/exe .*#\1#' |
      xargs -r kill -KILL 2>/dev/null || true
  fi
  GRUPLAR=()
  wait 2>/dev/null || true
}

# insaSec "$@": takes "--build DIR" out of the arguments: the build to use as
# it stands, with no ninja run. The other arguments are left in ARGS; BUILD_DIR
# is set (default: $BUILD_DIR, else "build").
insaSec() {
  ARGS=()
  DERLE=1
  while [ $# -gt 0 ]; do
    case $1 in
      --build)
        [ $# -ge 2 ] || { echo "--build needs a build folder" >&2; return 2; }
        BUILD_DIR=$2
        DERLE=0
        shift
        ;;
      *) ARGS+=("$1") ;;
    esac
    shift
  done
  BUILD_DIR=${BUILD_DIR:-build}
}

# derle <targets...>: builds them, unless a build was given to use as it stands.
derle() { if [ "$DERLE" = 1 ]; then ninja -C "$BUILD_DIR" "$@" >/dev/null; fi; }

# gerekli <files under BUILD_DIR...>: each is there and can be run.
gerekli() {
  local f
  for f; do
    [ -x "$BUILD_DIR/$f" ] || { echo "$BUILD_DIR/$f is not built" >&2; return 1; }
  done
}
