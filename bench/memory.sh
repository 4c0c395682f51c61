#!/usr/bin/env bash
# Peak memory (maximum resident set size) of the headless runner and of the desktop game
# while they play the largest shipped level (12) with a full stack. Uses the release build.
#   bench/memory.sh            (needs /usr/bin/time; the desktop part needs xvfb-run)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# Saves as the game writes them: level 12, 20 extra cubes at the start.
sqlite3 "$data/prefs.sqlite" <<'SQL'
CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;
PRAGMA application_id = 1397912942;
PRAGMA user_version = 1;
INSERT INTO prefs VALUES ('CurrentLevel', 'int', 12), ('CurrentLevelUI', 'int', 12),
                         ('StartCubeNumber', 'int', 20);
SQL

peak() { grep "Maximum resident" "$1" | awk '{printf "%.1f MiB\n", $6 / 1024}'; }

/usr/bin/time -v "$bin/stackrunner-cli" run bench/scenarios/full-stack-level12.json \
  >/dev/null 2>"$data/cli-run.txt"
echo "headless, scenario run (level 12, full stack, 8 s): $(peak "$data/cli-run.txt")"

/usr/bin/time -v "$bin/stackrunner-cli" --data "$data" --frames 900 \
  >/dev/null 2>"$data/cli.txt"
echo "headless, boot to level 12 and 15 s of the level: $(peak "$data/cli.txt")"

if command -v xvfb-run >/dev/null; then
  MESA_SHADER_CACHE_DISABLE=true ALSOFT_DRIVERS=null ALSOFT_LOGLEVEL=0 \
    xvfb-run -a /usr/bin/time -v "$bin/stackrunner" --data "$data" --frames 900 \
    >/dev/null 2>"$data/desktop.txt"
  echo "desktop under xvfb, boot to level 12 and 15 s of the level: $(peak "$data/desktop.txt")"
fi
