#!/usr/bin/env bash
# Runs the real install-deps against dpkg-query, apt-get, id and sudo stand-ins
# first on PATH, which answer as a fresh machine does: dpkg has never heard of
# any of the names and says so with exit status 1. Nothing on this machine is
# installed or changed.
#
#   install-deps_test.sh [path of install-deps]     (default: the one in scripts/)
set -uo pipefail

KOK=$(cd "$(dirname "$0")/../.." && pwd)
BETIK=${1:-$KOK/scripts/install-deps}
[ -f "$BETIK" ] || { echo "no such script: $BETIK" >&2; exit 2; }
source "$KOK/tests/scripts/taze-makine.sh"

calistir() {  # calistir <case folder> [path] -> sets CIKIS, CIKTI, HATA
  export MAKINE=$1
  local yol=${2:-$IS/bin:$IS/arac}
  CIKTI=$(env -i PATH="$yol" MAKINE="$MAKINE" HOME="$IS" bash "$BETIK" 2>"$MAKINE/stderr")
  CIKIS=$?
  HATA=$(cat "$MAKINE/stderr")
}
sorulanlar() {  # the names of the first dpkg-query call of a case
  awk '$1 == "dpkg-query" {for (i = 2; i <= NF; i++) print $i; exit}' "$1/kayit"
}
kurulumIstenenler() {
  awk '$1 == "apt-get" && $2 == "install" {for (i = 3; i <= NF; i++) if ($i !~ /^-/) print $i}' "$1/kayit"
}

# --- a fresh machine: lists updated first, then every name installed ---
DURUM=taze; M=$(yeniMakine taze)
calistir "$M"
[ "$CIKIS" -eq 0 ] || hata "exit status $CIKIS on a fresh machine, stderr: $HATA"
TUMU=$(sorulanlar "$M" | sort)
[ "$(wc -l <<<"$TUMU")" -ge 20 ] || hata "dpkg-query was asked about too few names: $TUMU"
for p in cmake g++ ninja-build qt6-base-dev qcoro-qt6-dev libgtest-dev xvfb nodejs; do
  grep -qxF "$p" <<<"$TUMU" || hata "$p was not looked for"
done
[ "$(kurulumIstenenler "$M" | sort)" = "$TUMU" ] || hata "apt-get install was not asked for every missing name"
APT=$(grep '^apt-get' "$M/kayit" | awk '{print $2}' | tr '\n' ' ')
[ "$APT" = "update install " ] || hata "apt-get calls were '$APT', expected update then install"
grep -q 'installing' <<<"$HATA" || hata "the install was not announced: $HATA"
[ "$(sort "$M/kurulu")" = "$TUMU" ] || hata "not every name ended installed"

# --- all installed: a quick no-op, one dpkg query and no apt-get ---------
DURUM=hepsi-kurulu; M=$(yeniMakine hepsi-kurulu)
echo "$TUMU" > "$M/kurulu"
calistir "$M"
[ "$CIKIS" -eq 0 ] || hata "exit status $CIKIS with everything installed, stderr: $HATA"
[ "$(grep -c '^dpkg-query' "$M/kayit")" -eq 1 ] || hata "more than one dpkg-query call in the no-op run"
[ "$(grep -c '^apt-get' "$M/kayit")" -eq 0 ] || hata "apt-get ran although everything was installed"
[ -z "$HATA$CIKTI" ] || hata "the no-op run printed: $CIKTI $HATA"

# --- a machine that has some: only the missing ones are asked for ------------
DURUM=kismen; M=$(yeniMakine kismen)
grep -vxF -e cmake -e nodejs <<<"$TUMU" > "$M/kurulu"
calistir "$M"
[ "$CIKIS" -eq 0 ] || hata "exit status $CIKIS, stderr: $HATA"
[ "$(kurulumIstenenler "$M" | sort | tr '\n' ' ')" = "cmake nodejs " ] ||
  hata "asked for '$(kurulumIstenenler "$M" | tr '\n' ' ')', expected cmake and nodejs"

# --- apt-get update fails: said, non-zero, nothing installed -------------
DURUM=guncelleme-bozuk; M=$(yeniMakine guncelleme-bozuk)
touch "$M/guncelleme-bozuk"
calistir "$M"
[ "$CIKIS" -ne 0 ] || hata "a failed apt-get update ended with status 0"
grep -q 'apt-get update failed' <<<"$HATA" || hata "no message for the failed update: $HATA"
grep -q 'Temporary failure resolving' <<<"$HATA" || hata "apt-get's own words were not shown: $HATA"
[ -z "$(kurulumIstenenler "$M")" ] || hata "install ran after a failed update"

# --- apt-get install fails: said, with the names, non-zero ---------------
DURUM=kurulum-bozuk; M=$(yeniMakine kurulum-bozuk)
echo qcoro-qt6-dev > "$M/kurulum-bozuk"
calistir "$M"
[ "$CIKIS" -ne 0 ] || hata "a failed apt-get install ended with status 0"
grep -q 'apt-get install failed' <<<"$HATA" || hata "no message for the failed install: $HATA"
grep -q 'Unable to locate package qcoro-qt6-dev' <<<"$HATA" || hata "apt-get's own words were not shown: $HATA"

# --- a name still missing after a "successful" install -------------------
DURUM=kurulmayan; M=$(yeniMakine kurulmayan)
printf '%s\n' libbenchmark-dev fonts-noto-cjk > "$M/kurulmayan"
calistir "$M"
[ "$CIKIS" -ne 0 ] || hata "a name still missing after apt-get ended with status 0"
grep -q 'still not installed.*libbenchmark-dev' <<<"$HATA" || hata "the missing name was not reported: $HATA"
grep -q 'fonts-noto-cjk' <<<"$HATA" || hata "the second missing name was not reported: $HATA"

# --- not root: through sudo; without sudo, said and non-zero -----------------
DURUM=sudo; M=$(yeniMakine sudo)
echo 1000 > "$M/uid"
calistir "$M"
[ "$CIKIS" -eq 0 ] || hata "exit status $CIKIS as a user with sudo, stderr: $HATA"
[ "$(grep -c '^sudo apt-get' "$M/kayit")" -eq 2 ] || hata "apt-get was not run through sudo"
DURUM=sudosuz; M=$(yeniMakine sudosuz)
echo 1000 > "$M/uid"
calistir "$M" "$IS/sudosuz:$IS/arac"
[ "$CIKIS" -ne 0 ] || hata "missing packages without root or sudo ended with status 0"
grep -q 'sudo' <<<"$HATA" || hata "no word about sudo: $HATA"
[ "$(grep -c '^apt-get' "$M/kayit")" -eq 0 ] || hata "apt-get ran without root"

echo "script under test: $BETIK"
bitir
