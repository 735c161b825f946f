#!/usr/bin/env bash
# Builds the Debian package into a temporary directory, checks its control data names the runtime
# dependencies, and unpacks it into a throwaway root to check the files are in place.
# Usage: check_package.sh <cpack> <build dir>
set -euo pipefail
cpack_command=$1
build_dir=$2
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
check_installed_tree "$work/root/usr"
[ -z "$(cd "$work/root" && find . -mindepth 1 -maxdepth 1 ! -name usr)" ] \
  || { echo "package installs outside /usr" >&2; exit 1; }
echo "package $(basename "$package"): dependencies named, files in place"
