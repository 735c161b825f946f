# The files the program installs, relative to the install prefix; sourced by the install checks.
expected_files=(
  games/varnok
  share/applications/io.github.varnok.Varnok.desktop
  share/doc/varnok/changelog.gz
  share/doc/varnok/copyright
  share/icons/hicolor/16x16/apps/io.github.varnok.Varnok.png
  share/icons/hicolor/256x256/apps/io.github.varnok.Varnok.png
  share/icons/hicolor/32x32/apps/io.github.varnok.Varnok.png
  share/icons/hicolor/48x48/apps/io.github.varnok.Varnok.png
  share/lintian/overrides/varnok
  share/man/man6/varnok.6.gz
  share/metainfo/io.github.varnok.Varnok.metainfo.xml
)

# The build settings the manual page lists, each with the value in the build's CMake cache.
build_settings=(VARNOK_PRIMARY_URL VARNOK_FALLBACK_URL VARNOK_STATS_RELAY VARNOK_STATS_SERVICE
                VARNOK_STATS_SITE_ID VARNOK_HOST_KEYWORD VARNOK_SHOP_KEYWORD VARNOK_OWNSITE_KEYWORD
                VARNOK_APP_TITLE)

# Fails unless the tree under $1 holds exactly the expected files, each in its place and usable;
# $2 is the build directory they came from.
check_installed_tree() {
  local prefix=$1 build_dir=$2
  local actual expected
  actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
  expected=$(printf '%s\n' "${expected_files[@]}" | LC_ALL=C sort)
  if [ "$actual" != "$expected" ]; then
    echo "installed files differ from the expected ones:" >&2
    diff <(echo "$expected") <(echo "$actual") >&2 || true
    return 1
  fi
  [ -x "$prefix/games/varnok" ] || { echo "games/varnok is not executable" >&2; return 1; }

  local size geometry
  for size in 16 32 48 256; do
    geometry=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/io.github.varnok.Varnok.png")
    [ "$geometry" = "${size}x${size}" ] || { echo "icon in ${size}x${size} is $geometry" >&2; return 1; }
  done

  local desktop=$prefix/share/applications/io.github.varnok.Varnok.desktop
  local complaints
  complaints=$(desktop-file-validate "$desktop" 2>&1) || true
  [ -z "$complaints" ] || { echo "$complaints" >&2; return 1; }
  local key
  for key in Exec=varnok Icon=io.github.varnok.Varnok StartupNotify=true StartupWMClass=Varnok \
             Categories=Game\; Name=Varnok; do
    grep -qxF "$key" "$desktop" || { echo "desktop entry lacks $key" >&2; return 1; }
  done

  appstreamcli validate --no-net "$prefix/share/metainfo/io.github.varnok.Varnok.metainfo.xml" || return 1
  grep -qF '<launchable type="desktop-id">io.github.varnok.Varnok.desktop</launchable>' \
    "$prefix/share/metainfo/io.github.varnok.Varnok.metainfo.xml" \
    || { echo "metainfo does not launch the installed desktop entry" >&2; return 1; }

  # The manual page renders without a complaint of man's and names this build's settings.
  local page=$prefix/share/man/man6/varnok.6.gz
  complaints=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || true
  [ -z "$complaints" ] || { echo "manual page: $complaints" >&2; return 1; }
  local text setting value shown
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E ascii -l "$page")
  for setting in "${build_settings[@]}"; do
    value=$(sed -n "s/^$setting:[A-Z]*=//p" "$build_dir/CMakeCache.txt")
    shown=$(grep -A1 -xE "[[:space:]]*$setting" <<< "$text" | sed -n '2s/^[[:space:]]*//p')
    [ "$shown" = "$value" ] || { echo "manual page gives $setting as '$shown', the build has '$value'" >&2; return 1; }
  done
}
