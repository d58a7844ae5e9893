# What the kit-built platform tests (tests/windows/windows_e2e.sh, tests/web/web_e2e.sh) check
# before they build anything: each ends the run with $skip_status, which CTest reports as
# skipped, saying what to do. Source it after setting source_dir and skip_status.

# skip_without_kit KIT_SCRIPT WHAT HOW_LONG PLATFORM WRAPPER: sets kit to the kit's folder, or
# says how to build the kit and skips.
skip_without_kit() {
  local script=$1 what=$2 how_long=$3 platform=$4 wrapper=$5
  if ! kit=$("$source_dir/scripts/$script" --where); then
    echo "SKIPPED: the $what kit is not in $kit; build it with"
    echo "    $source_dir/scripts/$script     ($how_long)"
    echo "or build and test everything for $platform with $source_dir/$wrapper"
    exit "$skip_status"
  fi
}

# skip_without_tools DEPS_GROUP TOOL...: skips, naming the missing ones and the
# scripts/install-deps.sh group that installs them, unless every TOOL is on the PATH.
skip_without_tools() {
  local group=$1 tool missing=()
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "SKIPPED: ${missing[*]} missing; install them with $source_dir/scripts/install-deps.sh $group"
    exit "$skip_status"
  fi
}
