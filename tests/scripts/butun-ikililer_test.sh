#!/usr/bin/env bash
# tools/butun-ikililer.sh never says "every binary passed whole" when it ran
# none: without jq, with a build that lists no tests, or with a filter that
# matches none, it says why and ends non-zero. With the build at hand and a
# filter, it runs what matches.
#   VIRELO_BUILD_DIR: the build (default build/).
set -uo pipefail

KOK=$(cd "$(dirname "$0")/../.." && pwd)
source "$KOK/tests/scripts/taze-makine.sh"
source "$KOK/tests/scripts/calistir-ortak.sh"
ARAC="$KOK/tools/butun-ikililer.sh"

# A PATH with every tool the script needs but jq.
mkdir -p "$IS/jqsiz"
for t in bash sh env dirname basename mktemp ctest sort grep xargs wc head sed tee timeout cat; do
  ln -sf "$(command -v "$t")" "$IS/jqsiz/$t"
done

calistir() {  # calistir <PATH> <args...> -> CIKIS, CIKTI (stdout and stderr)
  local yol=$1
  shift
  CIKTI=$(env -i PATH="$yol" HOME="$IS" bash "$ARAC" "$@" 2>&1)
  CIKIS=$?
}

DURUM="no jq"
calistir "$IS/jqsiz" "$INSA"
[ "$CIKIS" -ne 0 ] || hata "ended with status 0: $CIKTI"
grep -q "jq is not installed" <<<"$CIKTI" || hata "did not say that jq is missing: $CIKTI"
! grep -q "passed whole" <<<"$CIKTI" || hata "said the binaries passed: $CIKTI"

DURUM="a build with no tests"
mkdir -p "$IS/bos-insa"
calistir "$PATH" "$IS/bos-insa"
[ "$CIKIS" -ne 0 ] || hata "ended with status 0: $CIKTI"
grep -q "none was run" <<<"$CIKTI" || hata "did not say that it ran nothing: $CIKTI"
! grep -q "passed whole" <<<"$CIKTI" || hata "said the binaries passed: $CIKTI"

DURUM="a filter that matches nothing"
calistir "$PATH" "$INSA" 'no-such-test-binary$'
[ "$CIKIS" -ne 0 ] || hata "ended with status 0: $CIKTI"
grep -q "matches 'no-such-test-binary\$'; none was run" <<<"$CIKTI" || hata "did not say that nothing matched: $CIKTI"

DURUM="one binary of the build"
calistir "$PATH" "$INSA" '/virelomodel_SifreData_test$'
[ "$CIKIS" -eq 0 ] || hata "ended with status $CIKIS: $CIKTI"
grep -q '^ok    virelomodel_SifreData_test$' <<<"$CIKTI" || hata "did not run it: $CIKTI"
grep -q '^--- 1 binaries run whole' <<<"$CIKTI" || hata "did not count it: $CIKTI"
KAYIT=$(sed -n 's/.*; logs in \(.*\)$/\1/p' <<<"$CIKTI")
case $KAYIT in /tmp/butun-ikililer.*) rm -rf "$KAYIT" ;; esac

bitir
