#!/bin/sh
# Makes a release: builds amd64 Linux, arm64 Linux (cross, tested under
# qemu), Windows (cross with MinGW-w64, tested under wine), DOS (g++ in
# 16-bit mode, tested in DOSBox) and the web page (Emscripten, tested under
# Node and in Chromium, Firefox and WebKit), runs each build's tests, and puts
# every artefact into build-release/dist/ with a SHA256SUMS file:
#   timbang_<version>-1_amd64.deb, timbang_<version>-1_arm64.deb
#   timbang-<version>-1.x86_64.rpm, timbang-<version>-1.aarch64.rpm
#   timbang-<version>-windows-x86_64.zip
#   timbang-<version>-dos.zip: TIMBANG.COM, README.TXT, USAGE.TXT and
#     LICENSE, the texts in CR LF
#   timbang-<version>.html, the page, one self-contained file
#   timbang-<version>.csp, the Content-Security-Policy header that a web
#     server sends with the page (tools/page_policy.mjs)
#   timbang-<version>.tar.gz, the sources of the commit being released
# This is where CI builds and tests the page.
#
# Usage: tools/release.sh [--no-tests] [DIR]
#   --no-tests  build and package only (the reproducibility check builds so)
#   DIR         where the builds and dist/ go; build-release by default
# The packages carry the date of the last commit (SOURCE_DATE_EPOCH, unless
# the environment sets it), so two runs on one commit give the same bytes.
# A commit tagged vX.Y.Z must build version X.Y.Z (docs/packaging.md).
set -eu
tests=1
if [ "${1:-}" = --no-tests ]; then
    tests=0
    shift
fi
cd "$(dirname "$0")/.."
# The modes of what cpack writes are the umask's (reproducible.cmake).
umask 022
out=${1:-build-release}

# A release made from its tag: the tag and the version of the sources agree.
source_version=$(sed -n '/^project(timbang/,/)/s/^ *VERSION \([0-9][0-9.]*\)$/\1/p' CMakeLists.txt)
tag=$(git describe --exact-match --tags --match 'v[0-9]*' HEAD 2>/dev/null || true)
if [ -n "$tag" ] && [ "$tag" != "v$source_version" ]; then
    echo "release.sh: the commit is tagged $tag, but CMakeLists.txt gives version $source_version" >&2
    exit 1
fi
# The source archive is the commit's: changes not committed are built, but
# are in no archive.
if [ -n "$(git status --porcelain --untracked-files=no 2>/dev/null)" ]; then
    echo "release.sh: warning: the tree has changes that are not committed; the source archive leaves them out" >&2
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
dist=$out/dist

# build NAME [CMAKE OPTIONS...]: configures, builds and (unless --no-tests)
# tests one build in $out/NAME.
build() {
    name=$1
    shift
    echo "== $name: building" >&2
    testing=ON
    [ "$tests" = 1 ] || testing=OFF
    cmake -S . -B "$out/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=$testing "$@" >"$out/$name.configure.log" ||
        { cat "$out/$name.configure.log" >&2; exit 1; }
    cmake --build "$out/$name" >"$out/$name.build.log" || { tail -n 40 "$out/$name.build.log" >&2; exit 1; }
    if [ "$tests" = 1 ]; then
        echo "== $name: testing" >&2
        # One test at a time: the terminal suites poll their screens, and wine
        # starting the same prefix for several tests at once is slow to settle.
        ctest --test-dir "$out/$name" --output-on-failure </dev/null >"$out/$name.test.log" ||
            { cat "$out/$name.test.log" >&2; exit 1; }
        grep -E '^[0-9]+% tests passed|Not Run|Skipped' "$out/$name.test.log" >&2 || true
    fi
}

# package NAME GENERATOR...: runs cpack in build $out/NAME for each generator.
package() {
    name=$1
    shift
    for generator in "$@"; do
        echo "== $name: cpack -G $generator" >&2
        (cd "$out/$name" && cpack -G "$generator" -B "$out/packages/$name") >"$out/$name.cpack-$generator.log" ||
            { cat "$out/$name.cpack-$generator.log" >&2; exit 1; }
    done
}

build amd64
build arm64 --toolchain "$PWD/cmake/toolchain-aarch64-linux-gnu.cmake"
build windows --toolchain "$PWD/cmake/toolchain-mingw-w64.cmake"
build dos --toolchain "$PWD/cmake/toolchain-dos.cmake"
# With the web preset's toolchain. Its browser tests need puppeteer-core and
# axe-core in the source tree (npm ci), and skip themselves without them.
build web --toolchain "$PWD/cmake/toolchain-emscripten.cmake"

rm -rf "$out/packages" "$dist"
package amd64 DEB RPM
package arm64 DEB RPM
package windows ZIP

mkdir -p "$dist"
find "$out/packages" -maxdepth 2 -type f \( -name '*.deb' -o -name '*.rpm' -o -name '*.zip' \) -exec cp {} "$dist" \;
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/web/CMakeCache.txt")
cp "$out/web/timbang.html" "$dist/timbang-$version.html"
# The policy the page runs under names its inline script and style by their
# hashes, which change with them: it is written here, for the page as built.
node tools/page_policy.mjs "$dist/timbang-$version.html" >"$dist/timbang-$version.csp"
# docs/web.md makes a server's line of it: one header line, whose value
# follows "Content-Security-Policy: " and holds no double quote or backslash,
# which would end or escape the quoted value in nginx's and Apache's lines.
policy=$dist/timbang-$version.csp
[ "$(wc -l <"$policy")" = 1 ] && grep -q '^Content-Security-Policy: [^"\\]*$' "$policy" ||
    { echo "release.sh: $policy is not one header line of the form docs/web.md takes" >&2; exit 1; }

# The source archive: the tree of the commit being released, as git holds
# it, in one folder timbang-<version>/. git archive dates every entry at the
# commit and writes its date into cmake/source_date_epoch.txt (export-subst);
# with the modes fixed (tar.umask), no line ends converted and gzip storing
# no name or time, any clone of the commit gives the same bytes.
commit=$(git rev-parse HEAD)
source_archive=$dist/timbang-$version.tar.gz
git -c tar.umask=0022 -c core.autocrlf=false archive --format=tar --prefix="timbang-$version/" "$commit" |
    gzip -9n >"$source_archive"
if [ "$tests" = 1 ]; then
    echo "== source: testing the archive" >&2
    CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-6} \
        tests/check_source.sh "$source_archive" "$version" "$commit" "$out/source" >"$out/source-test.log" 2>&1 ||
        { cat "$out/source-test.log" >&2; exit 1; }
fi

# The DOS zip, flat, as DOS users unzip into a directory of their own: the
# program, its README, the rest of its guide (USAGE.TXT: each text a screen
# long, for TYPE where there is no MORE) and the licence, the texts in CR LF
# for DOS's TYPE and EDIT. zip -X stores no owner and no times but the DOS date and time,
# which are local: made in UTC, from the files' times set to the last
# commit's, the zip is the same from any build of that commit.
dos_zip=$dist/timbang-$version-dos.zip
stage=$out/packages/dos
mkdir -p "$stage"
cp "$out/dos/TIMBANG.COM" "$stage/TIMBANG.COM"
# The copyright line as LICENSE has it, its one home.
copyright=$(grep -m 1 '^Copyright' LICENSE)
for text in README USAGE; do
    sed -e "s/@VERSION@/$version/" -e "s/@COPYRIGHT@/$copyright/" -e 's/$/\r/' "packaging/$text-dos.txt" >"$stage/$text.TXT"
done
sed 's/$/\r/' LICENSE >"$stage/LICENSE"
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
touch -d "@$epoch" "$stage/TIMBANG.COM" "$stage/README.TXT" "$stage/USAGE.TXT" "$stage/LICENSE"
(cd "$stage" && TZ=UTC zip -X -q "$dos_zip" TIMBANG.COM README.TXT USAGE.TXT LICENSE)
if [ "$tests" = 1 ]; then
    echo "== dos: testing the zip" >&2
    tests/dos/check_zip.sh "$dos_zip" "$out/dos/tests/dos-tools" >"$out/dos.zip-test.log" 2>&1 ||
        { cat "$out/dos.zip-test.log" >&2; exit 1; }
fi
(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort | xargs sha256sum >SHA256SUMS)
echo "== $dist:" >&2
(cd "$dist" && ls -l | sed 1d) >&2

# The sizes of this commit's artefacts, for docs/benchmarks.md.
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
{
    echo '| artefact | size |'
    echo '|---|---|'
    (cd "$dist" && for file in *; do
        [ "$file" != SHA256SUMS ] || continue
        printf '| `%s` | %s KiB |\n' "$file" "$(wc -c <"$file" | awk '{ printf "%.1f", $1 / 1024 }')"
    done)
    echo
    echo "Sizes of commit $commit (\`tools/release.sh\`, which writes this table to \`build-release/sizes.md\`)."
} >"$out/sizes.md"
echo "== the sizes, for docs/benchmarks.md: $out/sizes.md" >&2
