#!/usr/bin/env bash
# Installs the built tree into a temporary prefix and checks every file lands where it belongs.
# Usage: check_install.sh <cmake> <build dir>
set -euo pipefail
cmake_command=$1
build_dir=$2
source "$(dirname "$0")/expected_files.sh"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake_command" --install "$build_dir" --prefix "$prefix" >/dev/null
check_installed_tree "$prefix" "$build_dir"
echo "install into $prefix: all files in place and valid"
