#!/usr/bin/env bash
# `cpack -G DEB` makes taxes_VERSION_ARCH.deb with the program, its manual
# page, the completions and the documents where Debian keeps them, depending
# on the package of every library the program links; unpacked, the program
# runs and computes as the build's does; lintian, where installed, finds no
# error.
set -euo pipefail
build=$1 cpack=$2 version=$3
taxes=$build/src/taxes
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
deb=$work/taxes_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "no $deb:"; ls "$work"; exit 1; }

listing=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for path in usr/bin/taxes usr/share/man/man1/taxes.1.gz usr/share/bash-completion/completions/taxes \
  usr/share/zsh/vendor-completions/_taxes usr/share/fish/vendor_completions.d/taxes.fish \
  usr/share/doc/taxes/README.md usr/share/doc/taxes/LICENSE usr/share/doc/taxes/copyright \
  usr/share/doc/taxes/changelog.gz usr/share/doc/taxes/docs/command-line.md; do
  grep -qxF "./$path" <<<"$listing" || fail "the package lacks /$path"
done
grep -q '^\./usr/include/\|^\./usr/lib/.*\.a$' <<<"$listing" && fail "the package holds the development files"

# Every library the program links comes from a package the package depends on.
depends=$(dpkg-deb -f "$deb" Depends)
depended=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
owner_of() {  # the package that holds a file, under either name of a merged /usr
  local path
  for path in "$1" "${1#/usr}" "/usr$1" "$(readlink -f "$1")"; do
    dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1 && return
  done
}
while read -r library path; do
  owner=$(owner_of "$path")
  [ -n "$owner" ] || { fail "no package holds $library ($path)"; continue; }
  grep -qxF "$owner" <<<"$depended" || fail "Depends: '$depends' lacks $owner (for $library)"
done < <(ldd "$taxes" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }')
[ -n "$depended" ] || fail "the package depends on nothing"

dpkg-deb -x "$deb" "$work/root"
unpacked=$work/root/usr/bin/taxes
[ "$("$unpacked" --version | head -1)" = "taxes $version" ] || fail "the unpacked program's --version: $("$unpacked" --version)"
returns=$'id,status,exemptions,wages_h,wages_w,item119\nsmith,joint,2,52000,31000,9000\n'
[ "$("$unpacked" compute <<<"$returns")" = "$("$taxes" compute <<<"$returns")" ] || fail "the unpacked program computes otherwise"
[ "$("$unpacked" corporate 335000)" = "$("$taxes" corporate 335000)" ] || fail "the unpacked corporate tax differs"
warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$work/root/usr/share/man/man1/taxes.1.gz" 2>&1 >/dev/null) \
  || fail "man cannot render the packaged page"
[ -z "$warnings" ] || fail "man --warnings on the packaged page: $warnings"
bash -c ". '$work/root/usr/share/bash-completion/completions/taxes' && complete -p taxes" >/dev/null \
  || fail "the packaged bash completion does not register"

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >"$work/lintian" 2>&1 || { fail "lintian:"; cat "$work/lintian"; }
else
  echo "lintian is not installed: not run"
fi

((failures == 0)) || exit 1
echo "$(basename "$deb"): $(wc -l <<<"$listing") entries, Depends: $depends"
