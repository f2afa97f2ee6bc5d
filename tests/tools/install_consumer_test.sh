#!/usr/bin/env bash
# Installs the build into a fresh prefix; checks that the headers sit under
# include/taxes/, that only the public ones are there and that each compiles
# alone; then configures, builds and runs a tiny program and the C++ example
# against the installed package.
set -euo pipefail
build=$1 consumer=$2 cmake=$3 flags=${4:-}  # flags: what the libraries were built with (sanitizers)
example=$5 cxx=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work/prefix" > "$work/log" || { cat "$work/log"; exit 1; }
test -x "$work/prefix/bin/taxes" || { echo "the program was not installed"; exit 1; }
include=$work/prefix/include
for layer in text law engine report batch; do
  [ ! -e "$include/$layer" ] || { echo "include/$layer installed outside include/taxes/"; exit 1; }
  [ -d "$include/taxes/$layer" ] || { echo "include/taxes/$layer missing"; exit 1; }
done
for internal in engine/rounding.h batch/decimal_text.h batch/csv_split.h batch/row_pipeline.h; do
  [ ! -e "$include/taxes/$internal" ] || { echo "internal header $internal installed"; exit 1; }
done
for header in "$include"/taxes/*/*.h; do
  echo "#include \"${header#"$include"/taxes/}\"" | "$cxx" -std=c++20 -fsyntax-only -x c++ -I "$include/taxes" - \
    || { echo "installed header ${header#"$include"/} does not compile alone"; exit 1; }
done
"$cmake" -S "$consumer" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_FLAGS="$flags" > "$work/log" \
  || { cat "$work/log"; exit 1; }
"$cmake" --build "$work/build" > "$work/log" || { cat "$work/log"; exit 1; }
out=$("$work/build/consumer")
expected="corporate 13750 estate 153000 net_tax 9433"
[ "$out" = "$expected" ] || { echo "consumer printed '$out', expected '$expected'"; exit 1; }
"$cmake" -S "$example" -B "$work/example" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_FLAGS="$flags" \
  > "$work/log" || { cat "$work/log"; exit 1; }
"$cmake" --build "$work/example" > "$work/log" || { cat "$work/log"; exit 1; }
example_out=$("$work/example/one_return" | tr '\n' ' ')
expected="adjusted_gross_income 49200 taxable_income 43150 net_tax 9209 net_tax_due 1209 "
[ "$example_out" = "$expected" ] || { echo "the example printed '$example_out', expected '$expected'"; exit 1; }
echo "installed package: $out; example: $example_out"
