# Steps the kit scripts (scripts/windows-kit.sh, scripts/web-kit.sh) share: the answer to
# --where, timed messages, and Debian's source packages of qt6-base and libjpeg-turbo fetched
# through a sources list of the kit's own, so that the system's stays as it is, and the part of
# qtbase's configuration and build that is the same for every kit. Source it after setting
# kit_name (the messages' prefix), kit, done_mark, work, jobs, qt_version and qt_source_version.

say() { printf '%s: %s\n' "$kit_name" "$*"; }
step_start=0
begin() { step_start=$(date +%s); say "$*"; }
end() { say "  done in $(( $(date +%s) - step_start )) s"; }

# With --where: prints the kit's folder and ends, with status 0 when the kit is complete.
# Otherwise ends a run whose kit is complete already.
answer_where_or_stop_when_done() {
  if [ "${1:-}" = --where ]; then
    echo "$kit"
    [ -f "$done_mark" ]
    exit
  fi
  if [ -f "$done_mark" ]; then
    say "kit complete in $kit (remove it to build it again)"
    exit 0
  fi
}

# Downloads the two source packages into $src_dir once.
fetch_sources() {
  apt_dir=$work/apt
  src_dir=$work/sources
  local apt_opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o Dir::Etc::sourceparts=/dev/null
                  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
                  -o APT::Sandbox::User=root)
  begin "source packages qt6-base $qt_source_version, libjpeg-turbo"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$src_dir"
  if ! compgen -G "$src_dir/qt6-base_${qt_source_version#*:}.dsc" >/dev/null ||
     ! compgen -G "$src_dir/libjpeg-turbo_*.dsc" >/dev/null; then
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
      > "$apt_dir/sources.list"
    apt-get "${apt_opts[@]}" update -qq
    (cd "$src_dir" && apt-get "${apt_opts[@]}" source --download-only -qq \
       "qt6-base=$qt_source_version" libjpeg-turbo)
  fi
  end
}

unpack() {  # unpack NAME: the Debian source package NAME into $src_dir/NAME (once)
  local name=$1 dsc
  [ -d "$src_dir/$name" ] && return 0
  dsc=$(ls "$src_dir/${name}"_*.dsc | head -n 1)
  dpkg-source --no-check -x "$dsc" "$src_dir/$name.tmp" >/dev/null
  mv "$src_dir/$name.tmp" "$src_dir/$name"
}

# logged NAME COMMAND...: runs COMMAND with its output in $work/NAME.log; where it fails, shows
# the log's end and stops the kit.
logged() {
  local log=$work/$1.log
  shift
  "$@" >"$log" 2>&1 || { tail -n 40 "$log"; exit 1; }
}

# qtbase's configuration as every kit has it: the third-party libraries are Qt's bundled ones
# (the build machine's must not be picked up), and of Qt only what the program uses, Core, Gui
# and Widgets: Network, SQL, PrintSupport and D-Bus are left out to save time.
qtbase_common_options=(
  -G Ninja -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$kit"
  -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_dbus=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
)

# build_and_install_qtbase BUILD_DIR HOW_LONG: builds the configured qtbase into the kit.
build_and_install_qtbase() {
  begin "qtbase $qt_version: building with $jobs jobs ($2)"
  logged qtbase-build cmake --build "$1" -j"$jobs"
  end
  begin "qtbase $qt_version: installing"
  logged qtbase-install cmake --install "$1"
  end
}
