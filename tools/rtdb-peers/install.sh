#!/usr/bin/env bash
# Installs the npm peers of the realtime-database tests into this folder from
# the committed lock file. A quick no-op when they are already installed.
set -euo pipefail
cd "$(dirname "$0")"
damga=node_modules/.virelo-lock.sha256
istenen=$(sha256sum package-lock.json | cut -d' ' -f1)
if [[ -f "$damga" && "$(cat "$damga")" == "$istenen" ]]; then
  exit 0
fi
if ! command -v npm >/dev/null; then
  echo "rtdb-peers: npm not found; the tests that need the npm peers will be skipped" >&2
  exit 0
fi
export FIREBASE_CLI_DISABLE_UPDATE_CHECK=1
# No install scripts: none of the peers needs one here, and re2 would build
# natively for minutes (its prebuilt download is out of reach).
npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
echo "$istenen" > "$damga"
