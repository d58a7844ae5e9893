# Steps the kit scripts (scripts/windows-kit.sh, scripts/web-kit.sh) share: the answer to
# --where, timed messages, and Debian's source packages of qt6-base and libjpeg-turbo fetched
# through a sources list of the kit's own, so that the system's stays as it is. Source it after
# setting kit_name (the messages' prefix), kit, done_mark, work and qt_source_version.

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
