#!/usr/bin/env bash
# Figures of the web view's memory, printed, never asserted: the program's own
# resident memory after each close of the web view, and how many of the web
# view's processes (the page's own process, the engine's renderers) are left then.
#   - a heavy page (1,000 frames and a huge drawn canvas), opened and closed
#     HEAVY times (default 20);
#   - an ordinary page, opened and closed PLAIN times (default 100), in a fresh
#     run of the program.
# Runs the real program as root under its own Xvfb and openbox against the
# stand-in, with the pages served by a local HTTP server on 127.0.0.1. Opening
# and closing go as a pupil's would: a tap on the main screen's link icon, and
# one on the web view's back arrow.
#
#   bash tools/bench/webview-bellek.sh [--build DIR] [HEAVY [PLAIN]]
#   (--build DIR: the build in DIR as it stands, without running ninja;
#    BEKLE_AGIR, BEKLE_DUZ: seconds from the end of a page's processes to its figure, default 3 and 1;
#    CERCEVE, TUVAL: the heavy page's frames and its canvas's side in pixels,
#    default 1000 and 8000, to weigh the two apart;
#    AYIRICI=1: also what the allocator holds in use in the main heap against
#    what it has taken from the system, read through gdb after each figure)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/ortak.sh
insaSec "$@"
set -- "${ARGS[@]}"
AGIR=${1:-20}
DUZ=${2:-100}
# Seconds from a close to the figure, once the page's process and its
# renderer have ended.
BEKLE_AGIR=${BEKLE_AGIR:-3}
BEKLE_DUZ=${BEKLE_DUZ:-1}
export CERCEVE=${CERCEVE:-1000} TUVAL=${TUVAL:-8000}
derle virelodesktop virelo-standin
gerekli virelodesktop/virelodesktop tools/standin/virelo-standin

RUN=$(mktemp -d /tmp/virelo-bench.XXXXXX)
mkdir -p "$RUN/veri"
PIDS=()
temizle() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  surecleriBitir
  rm -rf "$RUN"
}
trap temizle EXIT

# The pages. Which one /okul serves is read from $RUN/tur at each request; each
# page reports on /yuklendi once it has loaded whole and drawn.
cat > "$RUN/sayfalar.js" <<'JS'
const http = require('http');
const fs = require('fs');
const url = require('url');
const klasor = process.argv[2];
const kenar = +process.env.TUVAL, cerceveSayisi = +process.env.CERCEVE;
const agir = `<!doctype html><html><head><title>agir</title></head>
<body style="margin:0;background:#2E7D32">
<canvas id="tuval" width="${kenar}" height="${kenar}" style="display:block;width:${kenar}px;height:${kenar}px"></canvas>
<div id="cerceveler"></div>
<script>
const c = document.getElementById('cerceveler');
for (let i = 0; i < ${cerceveSayisi}; ++i) {
  const f = document.createElement('iframe');
  f.src = '/cerceve?i=' + i;
  f.width = 160; f.height = 90;
  c.appendChild(f);
}
const g = document.getElementById('tuval').getContext('2d');
for (let i = 0; i < 4000; ++i) {
  g.fillStyle = 'hsl(' + (i * 37 % 360) + ',70%,50%)';
  g.fillRect((i * 7919) % ${kenar}, (i * 104729) % ${kenar}, 200, 200);
}
if (${kenar} > 0) g.getImageData(0, 0, ${kenar}, ${kenar});
window.addEventListener('load', () => requestAnimationFrame(() => requestAnimationFrame(() => {
  window.scrollTo(0, ${kenar / 2});
  requestAnimationFrame(() => fetch('/yuklendi?t=agir'));
})));
</script></body></html>`;
const cerceve = (i) => `<!doctype html><html><body style="margin:0;background:#1B5E20;color:#fff;font:12px sans-serif">
<p>Frame ${i}</p><canvas width="160" height="60"></canvas>
<script>const g = document.querySelector('canvas').getContext('2d'); g.fillStyle = '#fff';
g.fillRect(0, 0, ${i % 160}, 60);</script></body></html>`;
const duz = `<!doctype html><html><head><title>duz</title></head>
<body style="margin:0;background:#2E7D32;color:#fff;font:20px sans-serif">
<h1 style="margin:40px">School page</h1>
${Array.from({length: 30}, (_, i) => '<p style="margin:20px 40px">Paragraph ' + i +
  ' of an ordinary school page, with a sentence or two of plain text in it.</p>').join('\n')}
<script>window.addEventListener('load', () => requestAnimationFrame(() => fetch('/yuklendi?t=duz')));</script>
</body></html>`;
const sunucu = http.createServer((istek, yanit) => {
  const u = url.parse(istek.url, true);
  const html = (s) => { yanit.writeHead(200, {'Content-Type': 'text/html'}); yanit.end(s); };
  if (u.pathname === '/okul') {
    html(fs.readFileSync(klasor + '/tur', 'utf8').trim() === 'agir' ? agir : duz);
  } else if (u.pathname === '/cerceve') {
    html(cerceve(+u.query.i || 0));
  } else if (u.pathname === '/yuklendi') {
    fs.appendFileSync(klasor + '/yuklenenler', u.query.t + '\n');
    yanit.end('ok');
  } else {
    yanit.writeHead(404); yanit.end();
  }
});
sunucu.listen(0, '127.0.0.1', () => console.log('PORT ' + sunucu.address().port));
JS
echo duz > "$RUN/tur"
: > "$RUN/yuklenenler"
arkada "$RUN/sayfalar.log" node "$RUN/sayfalar.js" "$RUN"
portuBekle "$RUN/sayfalar.log" "$SON_PID" "the page server"
WPORT=$PORT

# The school with one link, to the page server.
node - "$RUN/okul.json" "$WPORT" <<'JS'
const fs = require('fs');
const [cikis, port] = process.argv.slice(2);
const v = JSON.parse(fs.readFileSync('tools/standin/okul.json', 'utf8'));
v.tablolar.a = v.tablolar.a.slice(0, 1);
v.tablolar.a[0].e = 'http://127.0.0.1:' + port + '/okul';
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

kilitliEkranBekle() {
  for _ in $(seq 1200); do
    for w in $(DISPLAY=$EKRAN xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
      kilitPenceresi "$w" && return 0
    done
    sleep 0.05
  done
  echo "the program never showed the locked screen"; exit 1
}
tikla() { DISPLAY=$EKRAN xdotool mousemove "$1" "$2" click 1; }
rssKiB() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
# Of that, what lies in the main heap (brk), and in anonymous maps (other
# threads' heaps, large blocks), in KiB.
yiginKiB() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / { ad = $6; next }
       /^Rss:/ { if (ad == "[heap]") y += $2; else if (ad == "") a += $2 }
       END { print y + 0, a + 0 }' "/proc/$1/smaps"
}
# The main heap's bytes in use and its span taken from the system, in KiB, from
# the allocator's own report: tells data still held from free memory that stays
# resident between what is held.
ayiriciKiB() {
  local xml="$RUN/malloc-$2.xml"
  timeout 120 gdb -p "$1" -batch -nx -ex 'set pagination off' -ex "call (void*)fopen(\"$xml\", \"w\")" \
    -ex 'call (int)malloc_info(0, $1)' -ex 'call (int)fclose($1)' >/dev/null 2>&1 || true
  python3 - "$xml" <<'PY' 2>/dev/null || echo "? ?"
import sys, xml.etree.ElementTree as ET
h = [h for h in ET.parse(sys.argv[1]).getroot().findall('heap') if h.get('nr') == '0'][0]
bos = sum(int(t.get('size')) for t in h.findall('total'))
sistem = int(h.find("system[@type='current']").get('size'))
print((sistem - bos) // 1024, sistem // 1024)
PY
}
# The web view's processes under the program: its page processes (one per open
# web view, ended when it closes, and one more that waits, engine not started,
# for the next opening), and the engine's renderers below them.
webSurecleri() {
  ps -e -o pid=,ppid=,args= | awk -v kok="$1" '
    { ebeveyn[$1] = $2; sayfa[$1] = ($3 ~ /virelodesktop$/ && $4 == "--web-sayfasi"); ad[$1] = $3 }
    END {
      s = 0; r = 0
      for (p in ebeveyn) {
        q = p; alt = 0
        for (i = 0; i < 16 && q > 1; i++) { if (ebeveyn[q] == kok) { alt = 1; break } q = ebeveyn[q] }
        if (!alt) continue
        if (sayfa[p]) s++
        if (ad[p] ~ /QtWebEngineProcess$/ && ad[ebeveyn[p]] ~ /QtWebEngineProcess$/) r++
      }
      print s, r
    }'
}
sayfaSurecRssKiB() {
  local s
  s=$(ps -e -o pid=,ppid=,args= | awk -v kok="$1" '$2 == kok && $4 == "--web-sayfasi" { print $1; exit }')
  [ -n "$s" ] && rssKiB "$s" || echo 0
}

# One run of the program: opens and closes the page of $1 $2 times; prints a
# line per close (labelled $3, $4 s after it) and leaves the first and last figures in ILK and SON.
tur() {
  local ad=$1 kez=$2 etiket=$3 bekle=$4
  echo "$ad" > "$RUN/tur"
  DISPLAY=$EKRAN QT_QPA_PLATFORM=xcb "$RUN/virelodesktop" > "$RUN/program-$ad.log" 2>&1 &
  local P=$!
  PIDS+=($P)
  kilitliEkranBekle "$P"
  sleep 3
  local once yuk i rss acik s r
  once=$(rssKiB "$P")
  printf '%s page, before the first opening: %.1f MiB\n' "$etiket" "$(awk -v r="$once" 'BEGIN{print r/1024}')"
  ILK= SON=
  for i in $(seq "$kez"); do
    yuk=$(wc -l < "$RUN/yuklenenler")
    # The link row's only icon on the locked main screen.
    tikla 960 992
    local yuklendi=0
    for _ in $(seq 6000); do
      [ "$(wc -l < "$RUN/yuklenenler")" -gt "$yuk" ] && { yuklendi=1; break; }
      sleep 0.05
    done
    [ "$yuklendi" = 1 ] || { echo "visit $i: the page never reported loading"; kill "$P"; return 1; }
    sleep 1
    acik=$(webSurecleri "$P")
    sayfaRss=$(sayfaSurecRssKiB "$P")
    # The web view's back arrow.
    tikla 28 28
    for _ in $(seq 200); do
      read -r s r < <(webSurecleri "$P")
      [ "$s" -le 1 ] && [ "$r" = 0 ] && break
      sleep 0.05
    done
    sleep "$bekle"
    rss=$(rssKiB "$P")
    read -r yigin anonim < <(yiginKiB "$P")
    [ -n "$ILK" ] || ILK=$rss
    SON=$rss
    printf '%s page, after close %3d: %7.1f MiB (main heap %.1f, anonymous maps %.1f); while open, its page process %.1f MiB; page processes and renderers: %s open, %s after close\n' \
      "$etiket" "$i" "$(awk -v r="$rss" 'BEGIN{print r/1024}')" "$(awk -v r="$yigin" 'BEGIN{print r/1024}')" \
      "$(awk -v r="$anonim" 'BEGIN{print r/1024}')" "$(awk -v r="$sayfaRss" 'BEGIN{print r/1024}')" \
      "$(echo $acik | tr ' ' '+')" "$(webSurecleri "$P" | tr ' ' '+')"
    if [ "${AYIRICI:-0}" = 1 ]; then
      read -r kullanimda alan < <(ayiriciKiB "$P" "$i")
      printf '    main heap: %s KiB in use of %s KiB taken from the system\n' "$kullanimda" "$alan"
    fi
  done
  kill "$P"; wait "$P" 2>/dev/null || true
}

ozet() {
  printf '%s page: after close 1 %.1f MiB, after close %d %.1f MiB (%+.1f %%)\n' "$1" \
    "$(awk -v r="$2" 'BEGIN{print r/1024}')" "$3" "$(awk -v r="$4" 'BEGIN{print r/1024}')" \
    "$(awk -v a="$2" -v b="$4" 'BEGIN{print 100*(b-a)/a}')"
}

AGIR_ILK= AGIR_SON= DUZ_ILK= DUZ_SON=
if [ "$AGIR" -gt 0 ]; then tur agir "$AGIR" heavy "$BEKLE_AGIR"; AGIR_ILK=$ILK AGIR_SON=$SON; fi
if [ "$DUZ" -gt 0 ]; then tur duz "$DUZ" ordinary "$BEKLE_DUZ"; DUZ_ILK=$ILK DUZ_SON=$SON; fi
echo
[ -z "$AGIR_ILK" ] || ozet heavy "$AGIR_ILK" "$AGIR" "$AGIR_SON"
[ -z "$DUZ_ILK" ] || ozet ordinary "$DUZ_ILK" "$DUZ" "$DUZ_SON"
