#!/usr/bin/env bash
# Figures of the locked board, printed, never asserted:
#   - seconds from the program's start to the locked main screen (full screen),
#     with a stored school of 5,000 messages;
#   - resident memory and CPU of the locked board, idle, over 60 seconds, with
#     the CPU of the programs it ran meanwhile (lsblk and the like) counted in;
#   - frames drawn per carousel turn (8 s) meanwhile, counted from the scene
#     graph's own per-frame timing lines, which this script turns on.
# Runs the real program under its own Xvfb and openbox against the stand-in.
#
#   bash tools/bench/kilitli-tahta.sh [--build DIR] [seconds of idle, default 60]
#   (--build DIR: the build in DIR as it stands, without running ninja)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/ortak.sh
insaSec "$@"
set -- "${ARGS[@]}"
SURE=${1:-60}
MESAJ=5000
derle virelodesktop virelo-standin
gerekli virelodesktop/virelodesktop tools/standin/virelo-standin

RUN=$(mktemp -d /tmp/virelo-bench.XXXXXX)
mkdir -p "$RUN/veri"
temizle() {
  surecleriBitir
  rm -rf "$RUN"
}
trap temizle EXIT

node - "$RUN/okul.json" "$MESAJ" <<'JS'
const fs = require('fs');
const [cikis, adet] = process.argv.slice(2);
const v = JSON.parse(fs.readFileSync('tools/standin/okul.json', 'utf8'));
const simdi = Math.floor(Date.now() / 1000);
v.tablolar.c = [];
for (let i = 0; i < +adet; ++i)
  v.tablolar.c.push({a: 100000 + i, b: simdi - i * 60, c: 7, d: i % 2 ? 41 : 42,
                     e: i % 10 ? 'Message number ' + i + ' of the bench school, a sentence or two long.'
                               : JSON.stringify([{insert: 'Rich ' + i, attributes: {bold: true}}, {insert: '\n'}])});
v.tahtaOturumlari = [{a: 70, b: v.sonrakiCihazId, c: 'bench-oturum'}];
fs.writeFileSync(cikis, JSON.stringify(v));
JS

arkada "$RUN/standin.log" "$BUILD_DIR/tools/standin/virelo-standin" 0 --veri "$RUN/okul.json"
portuBekle "$RUN/standin.log" "$SON_PID" "the stand-in"
cp "$BUILD_DIR/virelodesktop/virelodesktop" "$RUN/"
sed -e "s#^data_folder=.*#data_folder=$RUN/veri/#" -e "s#127\.0\.0\.1:8480#127.0.0.1:$PORT#g" \
    config/virelo.conf.example > "$RUN/virelo.conf"

ekranBaslat xvfb Xvfb -screen 0 1920x1080x24 -nolisten tcp -noreset
yoneticiBaslat openbox

# Seconds until the program's window is full screen: the locked mode.
kilitliEkranaKadar() {
  local pid=$1 bas=$2 son=$((SECONDS + 120))
  while [ "$SECONDS" -lt "$son" ] && kill -0 "$pid" 2>/dev/null; do
    for w in $(DISPLAY=$EKRAN xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      if kilitPenceresi "$w"; then
        awk -v a="$(date +%s.%N)" -v b="$bas" "BEGIN{print a-b}"; return 0
      fi
    done
    sleep 0.05
  done
  echo "the program did not reach the locked screen within 120 s; the end of its output:" >&2
  tail -20 "$RUN/program.log" >&2
  return 1
}
baslat() {
  arkada "$RUN/program.log" env DISPLAY="$EKRAN" QT_QPA_PLATFORM=xcb QSG_RENDER_TIMING=1 "$RUN/virelodesktop"
  P=$SON_PID
}
# The first start has stored the school once its messages' box stops growing.
kutuBoyu() { stat -c %s "$RUN/veri/virelo_c.kutu" 2>/dev/null || echo 0; }
_kutuDurdu() {
  local a b
  a=$(kutuBoyu); sleep 1; b=$(kutuBoyu)
  [ "$a" -gt 0 ] && [ "$a" = "$b" ]
}
kareler() { grep -ci 'frame rendered' "$RUN/program.log" || true; }

# First start: pairs by session check and downloads the school into the store.
BAS=$(date +%s.%N); baslat
ILK=$(kilitliEkranaKadar "$P" "$BAS")
surecleBekle virelodesktop "$P" "$RUN/program.log" 120 "store the school's messages" _kutuDurdu
kill "$P"; wait "$P" 2>/dev/null || true

# Second start: the school is stored.
BAS=$(date +%s.%N); baslat
IKINCI=$(kilitliEkranaKadar "$P" "$BAS")
sleep 5

# The program's own ticks, and those of its children that have ended (fields
# 14 to 17, read after the name, which may hold blanks).
tik() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13 + $14 + $15}'; }
cocukTik() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $14 + $15}'; }
HZ=$(getconf CLK_TCK)
K0=$(kareler); C0=$(cocukTik "$P"); T0=$(tik "$P")
sleep "$SURE"
T1=$(tik "$P"); C1=$(cocukTik "$P"); K1=$(kareler)
RSS=$(awk '/VmRSS/ {print $2}' "/proc/$P/status")
HWM=$(awk '/VmHWM/ {print $2}' "/proc/$P/status")

printf 'messages stored:                      %d\n' "$MESAJ"
printf 'start to locked main screen, first:   %.2f s (download included)\n' "$ILK"
printf 'start to locked main screen, stored:  %.2f s\n' "$IKINCI"
printf 'resident memory, locked and idle:     %.1f MiB (peak %.1f MiB)\n' "$(awk -v r="$RSS" 'BEGIN{print r/1024}')" "$(awk -v r="$HWM" 'BEGIN{print r/1024}')"
printf 'CPU over %d s idle:                   %.2f %% of one core (%d ticks, %d of them children)\n' "$SURE" \
  "$(awk -v a="$T0" -v b="$T1" -v hz="$HZ" -v s="$SURE" 'BEGIN{print 100*(b-a)/hz/s}')" "$((T1 - T0))" "$((C1 - C0))"
printf 'frames per carousel turn (8 s):       %.1f (%d frames in %d s)\n' \
  "$(awk -v k=$((K1 - K0)) -v s="$SURE" 'BEGIN{print k*8/s}')" "$((K1 - K0))" "$SURE"
