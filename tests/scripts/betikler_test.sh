#!/usr/bin/env bash
# The README's two commands, scripts/test and scripts/run, never end without a
# word: whichever step fails, they say which one and end non-zero. Run as they
# stand in this checkout, with package, build and npm tools replaced by
# stand-ins first on PATH, so that they stop before building anything.
set -uo pipefail

KOK=$(cd "$(dirname "$0")/../.." && pwd)
source "$KOK/tests/scripts/taze-makine.sh"

# Build tools that fail without a word.
for t in cmake npm ninja; do
  printf '#!/bin/sh\necho "%s $*" >> "$MAKINE/kayit"\nexit 3\n' "$t" > "$IS/bin/$t"
  chmod +x "$IS/bin/$t"
done

calistir() {  # calistir <case folder> <script> [args] -> sets CIKIS, HATA
  export MAKINE=$1
  shift
  env -i PATH="$IS/bin:$PATH" MAKINE="$MAKINE" HOME="$IS" BUILD_DIR="$MAKINE/build" \
    timeout 120 bash "$KOK/$@" >"$MAKINE/stdout" 2>"$MAKINE/stderr"
  CIKIS=$?
  HATA=$(cat "$MAKINE/stderr")
}

for betik in scripts/test scripts/run; do
  # No network: install-deps fails, and the runner names the step.
  DURUM="$betik, apt-get update fails"; M=$(yeniMakine "$(basename $betik)-ag-yok")
  touch "$M/guncelleme-bozuk"
  calistir "$M" "$betik"
  [ "$CIKIS" -ne 0 ] || hata "ended with status 0"
  grep -q 'apt-get update failed' <<<"$HATA" || hata "install-deps' reason is missing: $HATA"
  grep -q "^$betik: .*install-deps" <<<"$HATA" || hata "the failed step is not named: $HATA"
  ! grep -q "^cmake" "$M/kayit" || hata "went on to build after the failed install"

  # Everything installed, and then a build tool fails silently.
  DURUM="$betik, a silent step fails"; M=$(yeniMakine "$(basename $betik)-sessiz")
  touch "$M/hepsi"
  calistir "$M" "$betik"
  [ "$CIKIS" -ne 0 ] || hata "ended with status 0"
  grep -q '^\(cmake\|npm\) ' "$M/kayit" || hata "the silent tool was never reached: $(cat "$M/kayit")"
  grep -q "^$betik: .*\(cmake\|rtdb-peers\)" <<<"$HATA" || hata "the failed step is not named: '$HATA'"
  grep -q "exit status 3" <<<"$HATA" || hata "the step's exit status is not given: '$HATA'"
  [ "$(grep -c '^ninja' "$M/kayit")" -eq 0 ] || hata "went on to ninja after the failed step"
done

bitir
