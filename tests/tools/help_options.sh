# Reads the program's own help: sourced by the tests that hold the manual
# page and the shell completions against it, so that an option or a mode
# added to the program and not to them fails a test.
#   help_modes TAXES           the modes the top-level --help lists
#   help_options TAXES [MODE]  every option name that MODE's --help lists
help_modes() {
  "$1" --help | awk '/^[A-Za-z ]+:$/ { in_modes = ($0 == "Modes:" || $0 == "Subcommands:"); next }
                     in_modes && /^  [a-z]/ { print $1 }
                     /^$/ { in_modes = 0 }'
}

help_options() {
  local taxes=$1
  shift
  "$taxes" "$@" --help | awk '/^  -/ { n = split($1, names, ","); for (i = 1; i <= n; ++i) print names[i] }' | sort -u
}
