# Measuring helpers for bench.sh: statistics over columns of numbers, the programs' CPU time
# and peak memory from /proc, and the instrumentation dumps. Source it; needs awk and python3.

# Median of the numbers on standard input (one a line).
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) { print "nan"; exit }
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The P-th percentile (nearest rank) of the numbers on standard input.
percentile() {
  sort -g | awk -v p="$1" '{ v[NR] = $1 } END { if (NR == 0) { print "nan"; exit }
    r = int(p / 100 * NR + 0.999999); if (r < 1) r = 1; if (r > NR) r = NR; print v[r] }'
}

maximum() { sort -g | tail -1; }

# Peak resident memory of a running process, in KiB.
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

# CPU time of all threads of a process so far, in nanoseconds (scheduler accounting, which
# counts to the nanosecond where /proc/PID/stat counts in 10 ms clock ticks).
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f\n", sum }'
}

# user + system time from /proc/PID/stat, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# FILE KEY...: a value of a JSON file (scripts/json-field.py tells how it is printed).
json_field() { python3 "$teplobeh_json_field" "$@"; }
teplobeh_json_field=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/json-field.py

# Tick records of an instrumentation dump: "begin_ns duration_ns window_pixels layer_pixels".
dump_ticks() { json_field "$1" ticks; }

# Intervals between tick starts, in milliseconds.
tick_intervals_ms() {
  dump_ticks "$1" | awk 'NR > 1 { printf "%.4f\n", ($1 - prev) / 1e6 } { prev = $1 }'
}

# Mean tick interval over the ideal one: (last start - first start) / ((ticks - 1) x 10 ms).
wall_ratio() {
  dump_ticks "$1" | awk -v ideal_ms="$2" 'NR == 1 { first = $1 } { last = $1 }
    END { printf "%.4f\n", (last - first) / 1e6 / ((NR - 1) * ideal_ms) }'
}
