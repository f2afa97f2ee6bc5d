#!/usr/bin/env bash
# Installs the build into a fresh prefix, then configures and builds a tiny
# program against the installed package and runs it.
set -euo pipefail
build=$1 consumer=$2 cmake=$3 flags=${4:-}  # flags: what the libraries were built with (sanitizers)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work/prefix" > "$work/log" || { cat "$work/log"; exit 1; }
test -x "$work/prefix/bin/taxes" || { echo "the program was not installed"; exit 1; }
"$cmake" -S "$consumer" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_FLAGS="$flags" > "$work/log" \
  || { cat "$work/log"; exit 1; }
"$cmake" --build "$work/build" > "$work/log" || { cat "$work/log"; exit 1; }
out=$("$work/build/consumer")
expected="corporate 13750 estate 153000 net_tax 9433"
[ "$out" = "$expected" ] || { echo "consumer printed '$out', expected '$expected'"; exit 1; }
echo "installed package: $out"
