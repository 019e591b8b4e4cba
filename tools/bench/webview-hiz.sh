#!/usr/bin/env bash
# Times of the web view, printed, never asserted: from a tap on the locked main
# screen's link to the page's own colour on the screen, at the first and at the
# fifth opening in a run of the program, and from a tap on the web view's back
# arrow to the locked main screen; and the floor: the same engine showing the
# same page at the same place in a bare program of its own (virelo-sayfa-taban),
# from its start. Medians of ROUNDS rounds (default 5), each round a fresh run
# of the program, and one floor between rounds. Also the locked board's memory
# at rest (the program with every process it keeps) before the first opening
# and after the last close.
#
# Runs the real program as root under its own Xvfb and openbox against the
# stand-in, with the page served on 127.0.0.1. It builds nothing: it uses the
# build folders it is given (default build), each timed in the same run, so a
# build of an older commit can stand beside today's. The screen timer and the
# floor come from the first one.
#
#   bash tools/bench/webview-hiz.sh [BUILD_DIR ...]
#   (ROUNDS: rounds per build, default 5; OPENINGS: openings per round, default 5)
# On a machine busy with other work, `chrt -r 10 bash tools/bench/webview-hiz.sh`
# (as root) keeps the others' load out of the figures; the floor then runs the same way.
set -euo pipefail
cd "$(dirname "$0")/../.."
# For its look at the lock window alone; the waits below are this script's own.
source scripts/ortak.sh
BUILDS=("$@")
[ ${#BUILDS[@]} -gt 0 ] || BUILDS=(build)
ROUNDS=${ROUNDS:-5}
OPENINGS=${OPENINGS:-5}
ARAC=${BUILDS[0]}
for b in "${BUILDS[@]}"; do
  for f in virelodesktop/virelodesktop tools/standin/virelo-standin; do
    [ -x "$b/$f" ] || { echo "no $b/$f: build it first (ninja -C $b virelodesktop virelo-standin)"; exit 1; }
  done
done
for f in tools/bench/virelo-renk-bekle tools/bench/virelo-sayfa-taban; do
  [ -x "$ARAC/$f" ] || { echo "no $ARAC/$f: build it first (ninja -C $ARAC $(basename $f))"; exit 1; }
done
RENK=$ARAC/tools/bench/virelo-renk-bekle
TABAN=$ARAC/tools/bench/virelo-sayfa-taban

RUN=$(mktemp -d /tmp/virelo-bench.XXXXXX)
PIDS=()
temizle() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$RUN"
}
trap temizle EXIT

# Waits for a condition (a command) with a limit in tenths of a second; says what it waited for.
bekle() {
  local ne=$1 sinir=$2; shift 2
  for _ in $(seq "$sinir"); do "$@" && return 0; sleep 0.1; done
  echo "gave up waiting for $ne"; exit 1
}
portVar() { grep -q '^PORT [0-9]*$' "$1" 2>/dev/null; }
port() { sed -n 's/^PORT \([0-9]*\)$/\1/p' "$1" | head -1; }

# The page: an ordinary school page on its own colour.
cat > "$RUN/sayfalar.js" <<'JS'
const http = require('http');
const duz = `<!doctype html><html><head><title>duz</title></head>
<body style="margin:0;background:#2E7D32;color:#fff;font:20px sans-serif">
<h1 style="margin:40px">School page</h1>
${Array.from({length: 30}, (_, i) => '<p style="margin:20px 40px">Paragraph ' + i +
  ' of an ordinary school page, with a sentence or two of plain text in it.</p>').join('\n')}
</body></html>`;
const sunucu = http.createServer((istek, yanit) => {
  yanit.writeHead(200, {'Content-Type': 'text/html', 'Cache-Control': 'no-store'});
  yanit.end(duz);
});
sunucu.listen(0, '127.0.0.1', () => console.log('PORT ' + sunucu.address().port));
JS
node "$RUN/sayfalar.js" > "$RUN/sayfalar.log" 2>&1 &
PIDS+=($!)
bekle "the page server" 100 portVar "$RUN/sayfalar.log"
ADRES="http://127.0.0.1:$(port "$RUN/sayfalar.log")/okul"

# The school with one link, to the page.
node - "$RUN/okul.json" "$ADRES" <<'JS'
const fs = require('fs');
const [cikis, adres] = process.argv.slice(2);
const v = JSON.parse(fs.readFileSync('tools/standin/okul.json', 'utf8'));
v.tablolar.a = v.tablolar.a.slice(0, 1);
v.tablolar.a[0].e = adres;
v.tahtaOturumlari = [{a: 70, b: v.sonrakiCihazId, c: 'bench-oturum'}];
fs.writeFileSync(cikis, JSON.stringify(v));
JS
"$ARAC/tools/standin/virelo-standin" 0 --veri "$RUN/okul.json" > "$RUN/standin.log" 2>&1 &
PIDS+=($!)
bekle "the stand-in" 100 portVar "$RUN/standin.log"
SPORT=$(port "$RUN/standin.log")

# A display of its own, picked by Xvfb itself, and openbox on it.
exec 3< <(Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp -noreset 2>/dev/null)
PIDS+=($!)
read -r -t 30 EKRAN_NO <&3 || { echo "Xvfb gave no display"; exit 1; }
export DISPLAY=:$EKRAN_NO
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
HOME=$RUN openbox >/dev/null 2>&1 &
PIDS+=($!)
wmVar() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; }
bekle "openbox" 150 wmVar

# The page area's colour at three points, and the main screen's at two of the
# link row's card, which lie still while the carousel turns.
SAYFA=2E7D32
SAYFA_NOKTALARI=("200,300=$SAYFA" "960,600=$SAYFA" "1700,900=$SAYFA")
ANA_NOKTALARI=(60,992 1860,992)

kilitliMi() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    EKRAN=$DISPLAY kilitPenceresi "$w" || continue
    # The title bar, and the link's icon in the links row.
    [ "$("$RENK" --oku 960 8)" = 25687C ] && [ "$("$RENK" --oku 960 992)" = 25687C ] && return 0
  done
  return 1
}
# The web engine's processes under the program: a page's, gone once it has closed.
motorSurecSayisi() {
  ps -e -o pid=,ppid=,args= | awk -v kok="$1" '
    { ebeveyn[$1] = $2; ad[$1] = $3 }
    END {
      n = 0
      for (p in ebeveyn) {
        if (ad[p] !~ /QtWebEngineProcess$/) continue
        q = p
        for (i = 0; i < 16 && q > 1; i++) { if (ebeveyn[q] == kok) { n++; break } q = ebeveyn[q] }
      }
      print n
    }'
}
# The memory of the program and of every process below it, in MiB: resident
# (each process's shared pages counted again), proportional (shared pages split
# among the processes that map them) and its own (pages no other process maps:
# what the processes add to the machine's use).
agacBellek() {
  local t=0 s=0 o=0 p r
  for p in $(ps -e -o pid=,ppid= | awk -v kok="$1" '
      { e[$1] = $2 } END { for (p in e) { q = p; a = (p == kok); for (i = 0; i < 16 && q > 1 && !a; i++) { if (e[q] == kok) a = 1; q = e[q] } if (a) print p } }'); do
    r=$(awk '/^Rss:/ {r = $2} /^Pss:/ {s = $2} /^Private_(Clean|Dirty):/ {o += $2} END {print r + 0, s + 0, o + 0}' "/proc/$p/smaps_rollup" 2>/dev/null) || continue
    read -r a b c <<<"$r"
    t=$((t + a)); s=$((s + b)); o=$((o + c))
  done
  awk -v t="$t" -v s="$s" -v o="$o" 'BEGIN { printf "%.0f/%.0f/%.0f", t / 1024, s / 1024, o / 1024 }'
}
# Of the figures taken: a time that never came ("-") is left out, and counted below.
medyan() { tr ' ' '\n' | grep -E '^[0-9.]+$' | sort -n | awk '{ a[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
# Of "resident/proportional/own" triples, each median.
ucluMedyan() {
  local l
  l=$(tr ' ' '\n' | grep -v '^$') || true
  echo "$(cut -d/ -f1 <<<"$l" | medyan)/$(cut -d/ -f2 <<<"$l" | medyan)/$(cut -d/ -f3 <<<"$l" | medyan)"
}

TABAN_SURELER=
taban() {
  local sure
  sure=$("$RENK" --pid "$RUN/taban.pid" "${SAYFA_NOKTALARI[@]}" -- \
           sh -c "exec '$TABAN' '$ADRES' 0 56 1920 1024 > '$RUN/taban.log' 2>&1") || true
  TABAN_SURELER+=" $sure"
  local t
  t=$(cat "$RUN/taban.pid")
  kill "$t" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$t" 2>/dev/null || break; sleep 0.1; done
  sleep 1
}

# Round $3 of build $1: a fresh run of the program (run $2), OPENINGS openings and
# closes. Every run keeps the board's data in one folder: the stand-in pairs
# the first board that registers, and the later runs are that board.
mkdir -p "$RUN/veri"
declare -A ILK BESINCI GERI BELLEK_ONCE BELLEK_SONRA
tur() {
  local b=$1 n=$2 r=$3
  local calisma=$RUN/calisma-$n
  mkdir -p "$calisma"
  cp "$b/virelodesktop/virelodesktop" "$calisma/"
  sed -e "s#^data_folder=.*#data_folder=$RUN/veri/#" -e "s#127\.0\.0\.1:8480#127.0.0.1:$SPORT#g" \
      config/virelo.conf.example > "$calisma/virelo.conf"
  "$calisma/virelodesktop" > "$calisma/program.log" 2>&1 &
  local P=$!
  PIDS+=($P)
  bekle "the locked main screen" 1200 kilitliMi "$P"
  sleep 3
  local ana=() nokta
  for nokta in "${ANA_NOKTALARI[@]}"; do ana+=("$nokta=$("$RENK" --oku "${nokta%,*}" "${nokta#*,}")"); done
  BELLEK_ONCE[$b]+=" $(agacBellek "$P")"
  local i acilis kapanis
  for i in $(seq "$OPENINGS"); do
    acilis=$("$RENK" "${SAYFA_NOKTALARI[@]}" -- xdotool mousemove 960 992 click 1) || true
    [ "$i" = 1 ] && ILK[$b]+=" $acilis"
    [ "$i" = 5 ] && BESINCI[$b]+=" $acilis"
    sleep 1
    kapanis=$("$RENK" "${ana[@]}" -- xdotool mousemove 28 28 click 1) || true
    GERI[$b]+=" $kapanis"
    for _ in $(seq 200); do [ "$(motorSurecSayisi "$P")" = 0 ] && break; sleep 0.05; done
    sleep 2
    printf '  %s, round %d, opening %d: %s ms to the page, %s ms back; then %s MiB resident/proportional/own\n' \
      "$b" "$r" "$i" "$acilis" "$kapanis" "$(agacBellek "$P")"
  done
  BELLEK_SONRA[$b]+=" $(agacBellek "$P")"
  kill "$P"; wait "$P" 2>/dev/null || true
  sleep 1
}

n=0
for r in $(seq "$ROUNDS"); do
  for b in "${BUILDS[@]}"; do n=$((n + 1)); tur "$b" "$n" "$r"; done
  taban
  printf '  floor, round %d: %s ms\n' "$r" "$(echo $TABAN_SURELER | awk '{print $NF}')"
done

echo
echo "Medians of $ROUNDS rounds. Times in ms; the locked board's memory at rest in MiB,"
echo "resident/proportional/own,"
echo "before the first opening and after the last close of a round."
printf '%-28s %14s %14s %14s %18s %18s\n' "" "first opening" "fifth opening" "back arrow" "memory before" "memory after"
for b in "${BUILDS[@]}"; do
  printf '%-28s %14s %14s %14s %18s %18s\n' "$b" "$(echo "${ILK[$b]:-}" | medyan)" "$(echo "${BESINCI[$b]:-}" | medyan)" \
    "$(echo "${GERI[$b]}" | medyan)" "$(echo "${BELLEK_ONCE[$b]}" | ucluMedyan)" "$(echo "${BELLEK_SONRA[$b]}" | ucluMedyan)"
done
printf '%-28s %14s\n' "floor (virelo-sayfa-taban)" "$(echo "$TABAN_SURELER" | medyan)"
KAYIP=$(echo "${ILK[*]:-} ${BESINCI[*]:-} ${GERI[*]:-} $TABAN_SURELER" | tr ' ' '\n' | grep -c '^-$' || true)
[ "$KAYIP" = 0 ] || echo "($KAYIP of the times never came within 30 s and are left out: see the lines above)"
