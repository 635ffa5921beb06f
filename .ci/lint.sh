#!/bin/sh
# CI: the checks the sources must pass as they stand: shellcheck over every
# shell script, at the level of warnings, and the C++ exactly as
# .clang-format lays it out (Debian's clang-format). To lay it out so:
#   git ls-files '*.cpp' '*.hpp' '*.c' '*.h' | xargs clang-format -i
set -eu
cd "$(dirname "$0")/.."

.ci/install.sh lint

# Every shell script of the tree: by its name, or by its first line.
is_shell_script() {
    case $1 in
    *.sh | *.bash | *.bats) return 0 ;;
    esac
    [ -f "$1" ] && head -n 1 "$1" | grep -qE '^#!.*[/ ](sh|bash|dash|bats)$'
}
scripts=
for file in $(git ls-files); do
    if is_shell_script "$file"; then
        scripts="$scripts $file"
    fi
done
# shellcheck disable=SC2086 # one word per script; no path holds a blank
shellcheck -x -S warning $scripts

# Any difference fails, with the place and what the layout would be.
git ls-files '*.cpp' '*.hpp' '*.c' '*.h' | xargs clang-format --dry-run --Werror
