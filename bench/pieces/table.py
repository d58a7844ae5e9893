"""Writes the Markdown table of bench/pieces/run.sh from the runs' results.json.

Usage: table.py OUT_DIR TABLE_FILE
"""
import json
import os
import subprocess
import sys

PIECES = "direct-repaint glyphs stamps x11-upload x11-embedding writable-pages decode-ahead ico".split()


def get(d, *keys):
    for k in keys:
        if not isinstance(d, dict) or d.get(k) is None:
            return None
        d = d[k]
    return d


def f(v, fmt):
    return "–" if v is None else format(v, fmt)


def end_pixels(out, folder):
    """The window after a shipped default cycle against the run with every piece in."""
    said = []
    for mode in ("normal", "projector"):
        a, b = f"{out}/end-{mode}.png", f"{folder}/end-{mode}.png"
        if folder == out or not (os.path.exists(a) and os.path.exists(b)):
            continue
        r = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
        differ = r.stderr.strip().split()[0] if r.stderr.strip() else "?"
        said.append(f"{mode} {'same' if differ == '0' else differ + ' px differ'}")
    return ", ".join(said) or "–"


def interleaved_table(r):
    """The rows measured run by run in one bench run (BENCH_ALSO_WITHOUT)."""
    lines = []
    s_min, m_min = get(r, "startup_ms", "minimal"), get(r, "peak_rss_kib", "minimal_rest")
    c_tick = get(r, "cpu_ns_per_tick", "ticker")
    lines += ["", f"Interleaved, median of {r['runs']} runs (bare window {f(s_min, '.1f')} ms, "
              f"{f(m_min and m_min / 1024, '.1f')} MiB; ticker {f(c_tick and c_tick / 1e6, '.3f')} ms a tick):", "",
              "| run | start-up ms | ratio | memory at rest MiB | ratio | CPU per tick ms | ratio |",
              "|---|---|---|---|---|---|---|"]
    also = r.get("also_without", {})
    rows = [("all on", {"startup_ms": get(r, "startup_ms", "teplobeh"), "startup_ratio": get(r, "startup_ms", "ratio"),
                        "rest_kib": get(r, "peak_rss_kib", "teplobeh_rest"), "rest_ratio": get(r, "peak_rss_kib", "rest_ratio"),
                        "cpu_ns_per_tick": get(r, "cpu_ns_per_tick", "teplobeh"), "cpu_ratio": get(r, "cpu_ns_per_tick", "ratio")})]
    rows += [(f"without {p}", also[p]) for p in PIECES if p in also]
    if "all" in also:
        rows.append(("all off (Qt alone)", also["all"]))
    for name, v in rows:
        rest, cpu = v.get("rest_kib"), v.get("cpu_ns_per_tick")
        lines.append("| " + " | ".join([
            name, f(v.get("startup_ms"), ".1f"), f(v.get("startup_ratio"), ".2f"),
            f(rest and rest / 1024, ".1f"), f(v.get("rest_ratio"), ".2f"),
            f(cpu and cpu / 1e6, ".3f"), f(v.get("cpu_ratio"), ".2f")]) + " |")
    return lines


def main():
    out, table = sys.argv[1], sys.argv[2]
    rows = [("all on", out)] + [(f"without {p}", f"{out}/without-{p}") for p in PIECES] + \
           [("all off (Qt alone)", f"{out}/without-all")]
    lines = ["| run | start-up ms (program / bare) | ratio | memory at rest MiB (program / bare) | ratio "
             "| CPU per tick ms (program / ticker) | ratio | wall ÷ ideal, default "
             "| 25 % core: wall ÷ ideal, normal | 25 % core: wall ÷ ideal, projector | end pixels vs all on |",
             "|---|---|---|---|---|---|---|---|---|---|---|"]
    for name, folder in rows:
        path = f"{folder}/results.json"
        if not os.path.exists(path):
            continue
        r = json.load(open(path))
        throttled = r.get("throttled") or r.get("throttled_25_percent") or {}
        s_app, s_min = get(r, "startup_ms", "teplobeh"), get(r, "startup_ms", "minimal")
        m_app, m_min = get(r, "peak_rss_kib", "teplobeh_rest"), get(r, "peak_rss_kib", "minimal_rest")
        c_app, c_tick = get(r, "cpu_ns_per_tick", "teplobeh"), get(r, "cpu_ns_per_tick", "ticker")
        cells = [
            name,
            f"{f(s_app, '.1f')} / {f(s_min, '.1f')}", f(get(r, "startup_ms", "ratio"), ".2f"),
            f"{f(m_app and m_app / 1024, '.1f')} / {f(m_min and m_min / 1024, '.1f')}",
            f(get(r, "peak_rss_kib", "rest_ratio"), ".2f"),
            f"{f(c_app and c_app / 1e6, '.3f')} / {f(c_tick and c_tick / 1e6, '.3f')}",
            f(get(r, "cpu_ns_per_tick", "ratio"), ".2f"),
            f(get(r, "cycle_default", "wall_over_ideal"), ".4f"),
            f(throttled.get("wall_over_ideal"), ".4f"),
            f(throttled.get("projector_wall_over_ideal"), ".4f"),
            end_pixels(out, folder),
        ]
        lines.append("| " + " | ".join(cells) + " |")
    for interleaved in (f"{out}/interleaved/results.json", f"{out}/interleaved-startup/results.json"):
        if os.path.exists(interleaved):
            lines += interleaved_table(json.load(open(interleaved)))
    with open(table, "w") as written:
        written.write("\n".join(lines) + "\n")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
