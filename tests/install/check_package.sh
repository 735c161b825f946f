#!/usr/bin/env bash
# Builds the Debian package into a temporary directory, checks its control data names the runtime
# dependencies, runs lintian on it, unpacks it into a throwaway root to check the files are in
# place, and reads the program's hardening back from the binary.
# Usage: check_package.sh <cpack> <build dir> <fortify probe>
set -euo pipefail
cpack_command=$1
build_dir=$2
fortify_probe=$3
source "$(dirname "$0")/expected_files.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cpack_command" -G DEB -B "$work/out" --config "$build_dir/CPackConfig.cmake" >/dev/null
packages=("$work"/out/varnok_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || { echo "expected one varnok_*.deb" >&2; exit 1; }
package=${packages[0]}

[ "$(dpkg-deb -f "$package" Package)" = varnok ] || { echo "package is not named varnok" >&2; exit 1; }
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
IFS=',' read -ra entries <<< "$depends"
has_dependency() {
  local wanted=$1 entry
  for entry in "${entries[@]}"; do
    entry=$(echo "$entry" | sed -E 's/\([^)]*\)//g; s/[[:space:]]+/ /g; s/^ //; s/ $//')
    [ "$entry" = "$wanted" ] && return 0
  done
  return 1
}
for wanted in libgtk-3-0 libgtkmm-3.0-1v5 libwebkit2gtk-4.1-0 libcurl4 \
              "fonts-wqy-zenhei | fonts-arphic-uming | fonts-noto-cjk"; do
  has_dependency "$wanted" || { echo "package does not depend on: $wanted" >&2; exit 1; }
done

dpkg-deb -x "$package" "$work/root"
check_installed_tree "$work/root/usr" "$build_dir"
[ -z "$(cd "$work/root" && find . -mindepth 1 -maxdepth 1 ! -name usr)" ] \
  || { echo "package installs outside /usr" >&2; exit 1; }

# Debian's own checks: any error or warning fails; the notes are shown for the log.
lintian --fail-on error,warning --display-info "$package"

version=$(dpkg-deb -f "$package" Version)
zcat "$work/root/usr/share/doc/varnok/changelog.gz" > "$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] \
  || { echo "the changelog's latest entry is not for version $version" >&2; exit 1; }

binary=$work/root/usr/games/varnok
fail() { echo "usr/games/varnok: $*" >&2; exit 1; }
grep -qE '^[[:space:]]*Type:[[:space:]]+DYN' <<< "$(readelf -h "$binary")" || fail "not position-independent"
flags=$(readelf -d "$binary" | sed -n 's/.*(FLAGS_1)[[:space:]]*Flags://p')
for flag in NOW PIE; do
  grep -qw "$flag" <<< "$flags" || fail "dynamic flags '$flags' lack $flag"
done
segments=$(readelf -lW "$binary")
grep -qw GNU_RELRO <<< "$segments" || fail "no read-only relocations"
grep -E '^[[:space:]]*GNU_STACK' <<< "$segments" | grep -qE '[[:space:]]RW[[:space:]]' || fail "executable stack"
undefined=$(nm -D --undefined-only "$binary")
grep -qw __stack_chk_fail <<< "$undefined" || fail "no stack protector"
# Fortification leaves a checked call only where the compiler cannot prove a call safe: the build's
# flags must give one in the probe, and the program may call no function that has a checked
# variant except the read() proven safe (which the package's lintian override names).
nm --undefined-only "$fortify_probe" | grep -qw __read_chk || { echo "the build's flags do not fortify" >&2; exit 1; }
if ! grep -qE '[[:space:]]__[a-z0-9_]+_chk@' <<< "$(grep -vw __stack_chk_fail <<< "$undefined")"; then
  unfortified=$(comm -12 <(grep -vE '^(#|$)' /usr/share/lintian/data/binaries/hardened-functions | LC_ALL=C sort -u) \
                         <(awk '{print $2}' <<< "$undefined" | sed 's/@.*//' | LC_ALL=C sort -u) | paste -sd' ')
  [ "$unfortified" = read ] || fail "calls '$unfortified' and no fortified function"
fi
sections=$(readelf -SW "$binary" | sed -n 's/^[[:space:]]*\[ *[0-9]*\][[:space:]]*\([^[:space:]]*\).*/\1/p')
for unneeded in .symtab .comment .note '.debug_.*'; do
  ! grep -qx -- "$unneeded" <<< "$sections" || fail "keeps the section $unneeded"
done

echo "package $(basename "$package"): dependencies named, files in place, lintian clean, binary hardened and stripped"
