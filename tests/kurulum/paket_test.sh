#!/usr/bin/env bash
# The board's Debian package, built by CPack from this build (nothing is
# compiled again) into a folder of its own: the files it holds with their modes
# and owners, nothing named virelo.conf beside the program, the settings as a
# conffile readable by root only, the unit and lightdm's hook as they must be,
# and the maintainer scripts run against a systemctl stand-in.
#
#   paket_test.sh <build folder>
set -uo pipefail

KOK=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:?build folder}" && pwd)
IS=$(mktemp -d /tmp/paket-test.XXXXXX)
trap '[ -n "${TUT:-}" ] || rm -rf "$IS"' EXIT
HATALAR=0
hata() {
  echo "FAIL: $*" >&2
  HATALAR=$((HATALAR + 1))
}

if ! (cd "$BUILD" && cpack -G DEB -B "$IS/paket") >"$IS/cpack.log" 2>&1; then
  cat "$IS/cpack.log" >&2
  echo "FAIL: cpack did not build the package" >&2
  exit 1
fi
DEB=$(ls "$IS"/paket/*.deb 2>/dev/null)
[ "$(wc -w <<<"$DEB")" -eq 1 ] || { echo "FAIL: expected one package, found: $DEB" >&2; exit 1; }

# --- what it holds: "<mode> <owner> <path>", one a line ----------------------
dpkg-deb -c "$DEB" | awk '{print $1, $2, $6}' | sed 's# \./# /#; s#/$##' | sort -k3 >"$IS/icerik"
beklenen() {  # beklenen <mode> <path>
  local satir
  satir=$(awk -v y="$2" '$3 == y' "$IS/icerik")
  [ -n "$satir" ] || { hata "$2 is not in the package"; return; }
  [ "$satir" = "$1 root/root $2" ] || hata "$2: expected $1 root/root, found: $satir"
}
beklenen -rwxr-xr-x /usr/lib/virelo/virelodesktop
beklenen -rwxr-xr-x /usr/lib/virelo/virelo-bekci
beklenen -rwxr-xr-x /usr/lib/virelo/ekran-izni
beklenen -rw------- /etc/virelo/virelo.conf
beklenen -rw-r--r-- /lib/systemd/system/virelo-bekci.service
beklenen -rw-r--r-- /usr/share/lightdm/lightdm.conf.d/70-virelo.conf
beklenen drwxr-xr-x /usr/lib/virelo
beklenen drwxr-xr-x /etc/virelo
# Nothing more: no tests, tools or a second config.
DOSYALAR=$(awk '$1 !~ /^d/ {print $3}' "$IS/icerik" | tr '\n' ' ')
[ "$DOSYALAR" = "/etc/virelo/virelo.conf /lib/systemd/system/virelo-bekci.service \
/usr/lib/virelo/ekran-izni /usr/lib/virelo/virelo-bekci /usr/lib/virelo/virelodesktop \
/usr/share/lightdm/lightdm.conf.d/70-virelo.conf " ] || hata "the files are: $DOSYALAR"
# The program reads a virelo.conf beside itself before /etc/virelo's.
! grep -q ' /usr/lib/virelo/virelo\.conf$' "$IS/icerik" || hata "a virelo.conf beside the program"
awk '$2 != "root/root" {print}' "$IS/icerik" | grep . && hata "entries not owned by root (above)"
awk '$1 ~ /^.{8}w/ {print}' "$IS/icerik" | grep . && hata "world-writable entries (above)"

# --- its control part --------------------------------------------------------
mkdir -p "$IS/kontrol" "$IS/kok"
dpkg-deb -e "$DEB" "$IS/kontrol"
dpkg-deb -x "$DEB" "$IS/kok"
[ "$(cat "$IS/kontrol/conffiles" 2>/dev/null)" = /etc/virelo/virelo.conf ] ||
  hata "conffiles is '$(cat "$IS/kontrol/conffiles" 2>/dev/null)': an upgrade would not keep a school's settings"
KONTROL=$(dpkg-deb -f "$DEB")
grep -qx 'Package: virelodesktop' <<<"$KONTROL" || hata "control: $KONTROL"
BAGIMLI=$(dpkg-deb -f "$DEB" Depends)
for p in libqt6core6 libqt6webenginequick6 qt6-qpa-plugins qml6-module-qtquick-controls qml6-module-qtwebengine \
         gstreamer1.0-plugins-good x11-xserver-utils; do
  grep -q "\(^\|, \)$p\b" <<<"$BAGIMLI" || hata "Depends lacks $p: $BAGIMLI"
done
for s in postinst prerm postrm; do
  [ "$(stat -c %a "$IS/kontrol/$s" 2>/dev/null)" = 755 ] || hata "$s missing or not 0755"
done

# --- the files themselves ------------------------------------------------------
cmp -s "$IS/kok/etc/virelo/virelo.conf" "$KOK/config/virelo.conf.example" ||
  hata "/etc/virelo/virelo.conf is not the example config"
for b in virelodesktop virelo-bekci; do
  [ "$(head -c4 "$IS/kok/usr/lib/virelo/$b" | od -An -c | tr -d ' ')" = '177ELF' ] || hata "$b is not an executable"
done
BIRIM=$IS/kok/lib/systemd/system/virelo-bekci.service
for satir in 'ExecStart=/usr/lib/virelo/virelo-bekci' 'Restart=always' 'Environment=DISPLAY=:0' \
             'After=display-manager.service' 'WantedBy=graphical.target' 'KillMode=mixed'; do
  grep -qxF "$satir" "$BIRIM" || hata "the unit lacks '$satir'"
done
! grep -q '^User=' "$BIRIM" || hata "the unit runs as another user than root"
# Whatever the unit runs is in the package, executable.
EXEC=$(sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$BIRIM")
[ -x "$IS/kok$EXEC" ] || hata "ExecStart $EXEC is not an executable of the package"
grep -qxF 'display-setup-script=/usr/lib/virelo/ekran-izni' "$IS/kok/usr/share/lightdm/lightdm.conf.d/70-virelo.conf" ||
  hata "lightdm's drop-in does not run ekran-izni"
grep -qxF '[Seat:*]' "$IS/kok/usr/share/lightdm/lightdm.conf.d/70-virelo.conf" || hata "lightdm's drop-in has no [Seat:*]"

# --- the scripts, against stand-ins -----------------------------------------------
mkdir -p "$IS/bin"
printf '#!/bin/sh\necho "$(basename "$0") $*" >> "%s/kayit"\nexit ${CIKIS:-0}\n' "$IS" >"$IS/bin/xhost"
cp "$IS/bin/xhost" "$IS/bin/systemctl"
chmod +x "$IS/bin/xhost" "$IS/bin/systemctl"
calistir() { env -i PATH="$IS/bin:/usr/bin:/bin" CIKIS="${CIKIS:-0}" "$@"; }
# lightdm gives up the seat when its display-setup-script fails.
CIKIS=1 calistir sh "$IS/kok/usr/lib/virelo/ekran-izni" || hata "ekran-izni failed with xhost failing"
grep -qx 'xhost +si:localuser:root' "$IS/kayit" || hata "ekran-izni ran: $(cat "$IS/kayit")"
rm -f "$IS/kayit"
calistir sh "$IS/kontrol/postinst" configure || hata "postinst configure failed"
grep -qx 'systemctl enable virelo-bekci.service' "$IS/kayit" || hata "postinst ran: $(cat "$IS/kayit" 2>/dev/null)"
rm -f "$IS/kayit"
calistir sh "$IS/kontrol/prerm" remove || hata "prerm remove failed"
grep -qx 'systemctl disable virelo-bekci.service' "$IS/kayit" || hata "prerm ran: $(cat "$IS/kayit" 2>/dev/null)"

if [ "$HATALAR" -ne 0 ]; then
  echo "$HATALAR check(s) failed; dpkg-deb -c:" >&2
  cat "$IS/icerik" >&2
  exit 1
fi
echo "every check passed: $(basename "$DEB")"
