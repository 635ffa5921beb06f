#!/bin/sh
# The documents a newcomer starts from say what is true of the tree:
# - every relative link in README.md and docs/*.md names a file or directory
#   that exists, and a #section of a Markdown file names one of its headings
#   (as GitHub makes their anchors: lower case, blanks as hyphens, other
#   punctuation dropped);
# - each command of the README's Quick start (the lines of its code blocks,
#   up to the next heading) stands in .ci/run exactly as written, on a line
#   of its own, so that CI runs what a newcomer is told to type;
# - each part has one install line: every apt-get install line of a code
#   block in docs/ is one of those of docs/building.md's table, and every
#   package that .ci/install.sh installs for CI is on one of them or on the
#   Quick start's, so that a build the docs describe is the one CI makes;
# - nothing that a build or a measurement changes is written by hand where it
#   goes stale: no hash of the page's policy (the release writes the policy
#   beside the page) in README.md or docs/, and no figure dated by a commit
#   outside docs/benchmarks.md, the one home of measurements.
#
#   tests/check_docs.sh SOURCE_DIR
set -eu
root=${1:?usage: check_docs.sh SOURCE_DIR}
cd "$root"
failed=0

# The lines of a Markdown file outside its fenced code blocks, as
# "LINE<tab>TEXT", with code spans taken out: a link in code is no link.
prose() {
    awk '/^[ \t]*```/ { fenced = !fenced; next }
        !fenced { gsub(/`[^`]*`/, ""); print NR "\t" $0 }' "$1"
}

# The anchors of a Markdown file's headings, one a line.
anchors() {
    awk '/^[ \t]*```/ { fenced = !fenced; next }
        !fenced && /^#+ / {
            sub(/^#+ +/, ""); sub(/ +#* *$/, "")
            heading = tolower($0)
            gsub(/[^a-z0-9 _-]/, "", heading)
            gsub(/ /, "-", heading)
            print heading
        }' "$1"
}

# The targets of the links in a file, as "LINE<tab>TARGET": inline links and
# images, [text](target "title"), and reference definitions, [name]: target.
links() {
    prose "$1" | awk -F '\t' '{
        line = $1; text = substr($0, length($1) + 2)
        if (match(text, /^ *\[[^]]+\]: */)) {
            target = substr(text, RLENGTH + 1); sub(/ .*/, "", target)
            print line "\t" target
            next
        }
        while (match(text, /\]\([^)]*\)/)) {
            target = substr(text, RSTART + 2, RLENGTH - 3)
            sub(/^ +/, "", target); sub(/ .*/, "", target)
            print line "\t" target
            text = substr(text, RSTART + RLENGTH)
        }
    }'
}

tab=$(printf '\t')
broken=$(for document in README.md docs/*.md; do
    [ -f "$document" ] || continue
    base=$(dirname "$document")
    links "$document" | while IFS=$tab read -r line target; do
        target=${target#<}
        target=${target%>}
        case $target in
        '' | [a-zA-Z]*:*) continue ;;  # a URL, mailto: and the like
        esac
        path=${target%%#*}
        section=
        case $target in *'#'*) section=${target#*#} ;; esac
        if [ -z "$path" ]; then
            file=$document
        else
            file=$base/$path
        fi
        if [ ! -e "$file" ]; then
            echo "$document:$line: $target: no such file" >&2
            echo broken
            continue
        fi
        if [ -n "$section" ] && [ -f "$file" ] && case $file in *.md) true ;; *) false ;; esac; then
            if ! anchors "$file" | grep -qxF -- "$section"; then
                echo "$document:$line: $target: $file has no heading for #$section" >&2
                echo broken
            fi
        fi
    done
done | wc -l)
[ "$broken" -eq 0 ] || failed=1

# The Quick start's commands, and whether .ci/run runs each as it stands.
commands=$(awk '
    /^## Quick start *$/ { inside = 1; next }
    !inside { next }
    /^[ \t]*```/ { fenced = !fenced; next }
    !fenced && /^#+ / { exit }
    fenced && !/^[ \t]*(#|$)/ { print }' README.md)
if [ -z "$commands" ]; then
    echo "README.md: no commands under \"## Quick start\"" >&2
    failed=1
fi
ci_lines=$(sed 's/^[ \t]*//' .ci/run)
printf '%s\n' "$commands" | {
    missing=0
    while IFS= read -r command; do
        [ -n "$command" ] || continue
        if ! printf '%s\n' "$ci_lines" | grep -qxF -- "$command"; then
            echo "README.md's Quick start: not run as it stands by .ci/run: $command" >&2
            missing=1
        fi
    done
    exit "$missing"
} || failed=1

# The install lines: the table's, one for each part, in code spans of its
# rows; those of the docs' code blocks; the packages of .ci/install.sh (each
# word its parts echo).
table_lines=$(grep '^|' docs/building.md | grep -o '`apt-get install [^`]*`' | tr -d '`')
if [ -z "$table_lines" ]; then
    echo "docs/building.md: no install lines in its table" >&2
    failed=1
fi
if for document in docs/*.md; do
    awk '/^[ \t]*```/ { fenced = !fenced; next } fenced && /^[ \t]*apt-get install / { print FNR "\t" $0 }' "$document" |
        while IFS=$tab read -r line command; do
            printf '%s\n' "$table_lines" | grep -qxF -- "$command" ||
                echo "$document:$line: not an install line of docs/building.md's table: $command" >&2
        done
done 2>&1 | grep . >&2; then
    failed=1
fi
documented=$(printf '%s\n' "$table_lines" "$(sed -n '/^## Quick start/,/^## /p' README.md | grep '^apt-get')" |
    sed 's/.*apt-get install//' | tr ' ' '\n' | grep -v '^-' | grep .)
for package in $(sed -n '/^packages() {/,/^}/p' .ci/install.sh | grep -o 'echo [a-z0-9.+ -]*' | sed 's/^echo //'); do
    printf '%s\n' "$documented" | grep -qxF -- "$package" || {
        echo ".ci/install.sh installs $package, which no install line of docs/building.md or the Quick start names" >&2
        failed=1
    }
done

# Figures that go stale: the policy's hashes, and measurements dated by a
# commit, outside the file whose job they are.
for document in README.md docs/*.md; do
    if grep -n "sha256-" "$document" >&2; then
        echo "$document: the hashes above are the policy's: the release writes it beside the page" >&2
        failed=1
    fi
    if [ "$document" != docs/benchmarks.md ] && grep -nE "commits? [0-9a-f]{7,40}\b" "$document" >&2; then
        echo "$document: figures of a commit, above, belong in docs/benchmarks.md" >&2
        failed=1
    fi
done

[ "$failed" = 0 ] && echo "README.md and docs/: links resolve, the Quick start is what CI runs, one install line a part, no stale figures"
exit "$failed"
