# Sourced by the script tests: a pretend fresh Debian machine in a temporary
# folder $IS, with dpkg-query, apt-get, id and sudo stand-ins in $IS/bin.
# Each case is a folder $MAKINE of its own; see calistir and yeniMakine.

IS=$(mktemp -d /tmp/script-test.XXXXXX)
trap '[ -n "${TUT:-}" ] || rm -rf "$IS"' EXIT
HATALAR=0
DURUM=""
hata() {
  echo "FAIL [$DURUM]: $*" >&2
  HATALAR=$((HATALAR + 1))
}
bitir() {
  if [ "$HATALAR" -ne 0 ]; then
    echo "$HATALAR check(s) failed" >&2
    exit 1
  fi
  echo "every case passed"
}

# --- the stand-ins -----------------------------------------------------------
# State of the pretend machine, per case:
#   kurulu          names dpkg knows as installed, one a line
#   hepsi           dpkg knows every name as installed
#   kayit           every stand-in call, one a line: "<tool> <args>"
#   guncelleme-bozuk   apt-get update fails (no network)
#   kurulum-bozuk      apt-get install fails (a name apt does not know)
#   kurulmayan         names apt-get install "installs" yet dpkg still lacks
mkdir -p "$IS/bin"
cat > "$IS/bin/dpkg-query" <<'SH'
#!/usr/bin/env bash
bicim='${Package} ${Status}\n'
adlar=()
for a in "$@"; do
  case "$a" in
    -W|--show) ;;
    -f=*|--showformat=*) bicim=${a#*=} ;;
    -*) echo "dpkg-query stand-in: unexpected option $a" >&2; exit 2 ;;
    *) adlar+=("$a") ;;
  esac
done
echo "dpkg-query ${adlar[*]}" >> "$MAKINE/kayit"
[ "$bicim" = '${Package} ${Status}\n' ] || { echo "dpkg-query stand-in: unexpected format $bicim" >&2; exit 2; }
declare -A kurulu=()
if [ -f "$MAKINE/kurulu" ]; then
  while read -r p; do kurulu[$p]=1; done < "$MAKINE/kurulu"
fi
durum=0
for p in "${adlar[@]}"; do
  if [ -e "$MAKINE/hepsi" ] || [ -n "${kurulu[$p]:-}" ]; then
    echo "$p install ok installed"
  else
    echo "dpkg-query: no packages found matching $p" >&2
    durum=1
  fi
done
exit $durum
SH
cat > "$IS/bin/apt-get" <<'SH'
#!/usr/bin/env bash
echo "apt-get $*" >> "$MAKINE/kayit"
[ "$(id -u)" = 0 ] || { echo "E: Could not open lock file - open (13: Permission denied)" >&2; exit 100; }
case "${1:-}" in
  update)
    if [ -e "$MAKINE/guncelleme-bozuk" ]; then
      echo "E: Failed to fetch deb.example.invalid  Temporary failure resolving" >&2
      exit 100
    fi
    touch "$MAKINE/listeler-guncel"
    exit 0 ;;
  install)
    shift
    [ -e "$MAKINE/listeler-guncel" ] || { echo "E: Unable to locate package (lists not updated)" >&2; exit 100; }
    if [ -e "$MAKINE/kurulum-bozuk" ]; then
      echo "E: Unable to locate package $(cat "$MAKINE/kurulum-bozuk")" >&2
      exit 100
    fi
    declare -A kalan=()
    if [ -f "$MAKINE/kurulmayan" ]; then
      while read -r a; do kalan[$a]=1; done < "$MAKINE/kurulmayan"
    fi
    for a in "$@"; do
      case "$a" in
        -*) ;;
        *) [ -n "${kalan[$a]:-}" ] || echo "$a" >> "$MAKINE/kurulu" ;;
      esac
    done
    exit 0 ;;
esac
echo "apt-get stand-in: unexpected call $*" >&2
exit 2
SH
cat > "$IS/bin/id" <<'SH'
#!/usr/bin/env bash
if [ "$*" = "-u" ]; then cat "$MAKINE/uid" 2>/dev/null || echo 0; exit 0; fi
exec /usr/bin/id "$@"
SH
cat > "$IS/bin/sudo" <<'SH'
#!/usr/bin/env bash
echo "sudo $*" >> "$MAKINE/kayit"
echo 0 > "$MAKINE/uid"
"$@"
durum=$?
echo 1000 > "$MAKINE/uid"
exit $durum
SH
chmod +x "$IS/bin/"*

# A PATH with only what the script needs besides the stand-ins, so a real
# package tool can never be reached and "no sudo" can be tried.
mkdir -p "$IS/arac"
for t in bash env awk grep mktemp cat rm touch dirname; do
  yol=$(command -v "$t") || { echo "$t is not installed" >&2; exit 2; }
  ln -s "$yol" "$IS/arac/$t"
done
mkdir -p "$IS/sudosuz"
for t in dpkg-query apt-get id; do ln -s "$IS/bin/$t" "$IS/sudosuz/$t"; done

yeniMakine() {  # yeniMakine <name>: an empty pretend machine, its folder on stdout
  mkdir -p "$IS/$1"
  : > "$IS/$1/kayit"
  : > "$IS/$1/kurulu"
  echo "$IS/$1"
}
