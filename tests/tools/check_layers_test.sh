#!/usr/bin/env bash
# The layer check catches what it is there for: a copy of a tiny tree passes,
# each forbidden include added to it fails with the file, line and header, and
# so does each include that closes a circle of files inside a layer.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{text,engine,report,ui,terminal,app}
printf '#include <string>\n' > "$tree/text/a.h"
printf '#include "law/x.h"\n' > "$tree/engine/b.h"
printf '#include "engine/b.h"\n#include "text/a.h"\n' > "$tree/report/c.h"
printf '#include <curses.h>\n' > "$tree/terminal/d.cpp"
printf '#include "ui/e.h"\n#include "batch/f.h"\n#include <CLI/CLI.hpp>\n' > "$tree/app/g.cpp"
# Inside ui: q uses p, r uses q, and each source file includes its own header.
printf '#include "ui/p.h"\n' > "$tree/ui/p.cpp"
printf '#include "ui/p.h"\n' > "$tree/ui/q.h"
printf '#include "ui/q.h"\n' > "$tree/ui/q.cpp"
printf '#include "ui/q.h"\n' > "$tree/ui/r.cpp"
"$check" "$tree" > /dev/null || { echo "a clean tree was refused"; exit 1; }

expect_refused() {  # file, line to add, text the message must hold
  local file=$1 line=$2 message=$3 saved out
  mkdir -p "$(dirname "$tree/$file")"
  saved=$(cat "$tree/$file" 2>/dev/null || true)
  printf '%s\n' "$line" >> "$tree/$file"
  if out=$("$check" "$tree"); then echo "not refused: $line in $file"; exit 1; fi
  grep -qF "$message" <<< "$out" || { echo "unexpected message for $line: $out"; exit 1; }
  [ -z "$saved" ] || printf '%s\n' "$saved" > "$tree/$file"
  [ -n "$saved" ] || rm -f "$tree/$file"
}
expect_refused engine/b.h '#include "ui/menu.h"' "engine/b.h:2: engine may not include ui/menu.h"
expect_refused text/a.h '#include "console/console.h"' "text may not include console/console.h"
expect_refused report/c.h '#include "batch/batch.h"' "report may not include batch/batch.h"
expect_refused ui/h.cpp '#include <ncurses.h>' "ui may not include <ncurses.h>"
expect_refused ui/h.cpp '#include "app/drives.h"' "ui may not include app/drives.h"
expect_refused engine/b.h '#include <CLI/CLI.hpp>' "engine may not include <CLI/CLI.hpp>"
expect_refused shell/i.cpp '#include "text/a.h"' "shell is not a layer"
expect_refused ui/p.cpp '#include "ui/q.h"' "ui: circle of includes: p -> q -> p"
expect_refused ui/p.h '#include "ui/r.h"' "ui: circle of includes: p -> r -> q -> p"
echo "check-layers refuses every forbidden include and every circle inside a layer"
