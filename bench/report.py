#!/usr/bin/env python3
"""Turns the benchmark's JSON output into bench/README.md's results and chart.

Usage: report.py [--readme README.md] [--svg CHART.svg] RESULTS.json...

Reads the median of each benchmark (run it with --benchmark_repetitions=3 or
more), writes the results between the README's results markers, and draws a
bar chart of GB/s per routine against its peers. Standard library only.
"""
import argparse
import datetime
import json
import math
import re
import sys
from collections import OrderedDict

BEGIN = "<!-- results:begin -->"
END = "<!-- results:end -->"

ROUTINE = {
    "istr": "_tcsistr", "crem": "_tcscrem", "icrem": "_tcsicrem", "strrem": "_tcsstrrem",
    "istrrem": "_tcsistrrem", "crep": "_tcscrep", "icrep": "_tcsicrep",
    "istrrep": "_tcsistrrep", "ltrim": "_tcsltrim", "rtrim": "_tcsrtrim", "trim": "_tcstrim",
    "zdup": "_tcszdup", "nzdup": "_tcsnzdup", "ccnt": "_tcsccnt",
}


def load(paths):
    """The context of the first run, and the medians of all runs by name."""
    context = None
    results = OrderedDict()  # (job, input, size) -> {subject: entry}
    benchmarks = []
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        context = context or dict(data["context"], runs=data.get("runs", []))
        benchmarks += data["benchmarks"]
    for b in benchmarks:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = re.sub(r"/(min_time|iterations):.*$", "", b.get("run_name", b["name"]))
        job, text, size, subject = name.split("/", 3)
        entry = {"error": b.get("error_message")} if b.get("error_occurred") else {
            "seconds": b["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]],
            "gbps": b["bytes_per_second"] / 1e9,
        }
        results.setdefault((job, text, size), OrderedDict())[subject] = entry
    return context, results


def routine_of(job):
    return ROUTINE.get(job.split("-")[0], "-")


def gbps(entry):
    return "error: " + entry["error"] if "error" in entry else "%.3g" % entry["gbps"]


def ratio(results, key, slower, faster):
    """Time of `slower` over time of `faster` in one job, or None."""
    subjects = results.get(key, {})
    a, b = subjects.get(slower), subjects.get(faster)
    if not a or not b or "error" in a or "error" in b:
        return None
    return a["seconds"] / b["seconds"]


def results_table(results):
    lines = ["| job | routine | input | size | lorvane GB/s | peers, GB/s (time ratio to lorvane) |",
             "|---|---|---|---|---:|---|"]
    for (job, text, size), subjects in results.items():
        lib = subjects.get("lorvane")
        peers = []
        for name, entry in subjects.items():
            if name == "lorvane":
                continue
            r = ratio(results, (job, text, size), name, "lorvane")
            peers.append("%s %s%s" % (name, gbps(entry), "" if r is None else " (%.2f×)" % r))
        lines.append("| %s | `%s` | %s | %s | %s | %s |" % (
            job, routine_of(job), text, size, gbps(lib) if lib else "-", " · ".join(peers)))
    return "\n".join(lines)


def target_rows(results):
    """(target, measured, met) for each target of the performance issue."""
    rows = []
    big = ("english", "64MiB")

    def key(job):
        return (job,) + big

    def add(text, value, met, detail=""):
        rows.append((text, "n/a" if value is None else "%.2f×%s" % (value, detail), met))

    for job in [k[0] for k in results if k[0].startswith("istr-") and k[1:] == big]:
        r = ratio(results, key(job), "glibc strcasestr", "lorvane")
        add("`_tcsistr` ≥ 4× glibc `strcasestr` (%s)" % job, r, r is not None and r >= 4)
    slowest = None
    for k in results:
        if k[0].startswith("istr-"):
            r = ratio(results, k, "glibc strcasestr", "lorvane")
            if r is not None and (slowest is None or r < slowest[0]):
                slowest = (r, "/".join(k))
    if slowest:
        add("`_tcsistr` never slower than `strcasestr` (worst input: %s)" % slowest[1],
            slowest[0], slowest[0] >= 1)
    for job, base, limit, label in [("ccnt", "glibc strlen", 1.5, "`_tcsccnt` within 1.5× `strlen`"),
                                    ("rtrim", "glibc strlen", 1.5, "`_tcsrtrim` within 1.5× `strlen`"),
                                    ("crep", "memcpy", 1.5, "`_tcscrep` within 1.5× `memcpy`"),
                                    ("icrep", "memcpy", 1.5, "`_tcsicrep` within 1.5× `memcpy`"),
                                    ("crem", "memcpy", 3, "`_tcscrem` within 3× `memcpy`"),
                                    ("icrem", "memcpy", 3, "`_tcsicrem` within 3× `memcpy`"),
                                    ("zdup", "glibc strdup", 1.3, "`_tcszdup` within 1.3× `strdup`")]:
        r = ratio(results, key(job), "lorvane", base)
        add(label, r, r is not None and r <= limit, " the time")
    for job, peer, label in [("crem", "byte loop", "`_tcscrem` ≥ 3× the byte loop"),
                             ("icrem", "byte loop", "`_tcsicrem` ≥ 3× the byte loop"),
                             ("strrem", "boost erase_all", "`_tcsstrrem` ≥ 10× Boost `erase_all`"),
                             ("istrrem", "boost ierase_all", "`_tcsistrrem` ≥ 10× Boost `ierase_all`"),
                             ("istrrep", "boost ireplace_all_copy",
                              "`_tcsistrrep` ≥ 10× Boost `ireplace_all_copy`")]:
        r = ratio(results, key(job), peer, "lorvane")
        add(label, r, r is not None and r >= (3 if "byte loop" in peer else 10))
    return rows


def mebibytes(size):
    return float(size[:-3]) / (1024 if size.endswith("KiB") else 1)


def scaling_rows(results):
    """(job, input, subject, time ratio, copy's time ratio) for each adversarial
    input measured at two sizes 16× apart."""
    rows = []
    for (job, text, size), subjects in results.items():
        larger = [k for k in results if k[:2] == (job, text) and mebibytes(k[2]) == 16 * mebibytes(size)]
        if text not in ("a-run", "all-matches", "every-other") or job == "baseline" or not larger:
            continue
        copy = ratio_between(results, ("baseline", text, size), larger[0][2], "memcpy")
        large = results[larger[0]]
        for subject, entry in subjects.items():
            other = large.get(subject)
            if "error" in entry or not other or "error" in other:
                continue
            rows.append((job, text, subject, other["seconds"] / entry["seconds"], copy))
    return rows


def ratio_between(results, key, larger_size, subject):
    """Time of `subject` at `larger_size` over its time at key's size."""
    small = results.get(key, {}).get(subject)
    large = results.get(key[:2] + (larger_size,), {}).get(subject)
    if not small or not large or "error" in small or "error" in large:
        return None
    return large["seconds"] / small["seconds"]


def chart(results, path):
    """Horizontal bars, log scale: GB/s of lorvane and each peer, 64 MiB English."""
    groups = [(k, v) for k, v in results.items() if k[1:] == ("english", "64MiB")]
    bar, gap, left, width = 14, 10, 300, 560
    rows = sum(len(v) for _, v in groups) + len(groups)
    height = rows * bar + len(groups) * gap + 60
    lo, hi = 0.01, 200.0

    def x(v):
        v = min(max(v, lo), hi)
        return left + width * (math.log10(v) - math.log10(lo)) / (math.log10(hi) - math.log10(lo))

    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" font-family="sans-serif" font-size="11">'
           % (left + width + 90, height),
           '<rect width="100%" height="100%" fill="white"/>',
           '<text x="10" y="16" font-size="13">GB/s per routine against its peers, 64 MiB English-like text (log scale)</text>']
    for tick in [0.01, 0.1, 1, 10, 100]:
        out.append('<line x1="%.1f" y1="28" x2="%.1f" y2="%d" stroke="#ddd"/>' % (x(tick), x(tick), height - 20))
        out.append('<text x="%.1f" y="%d" text-anchor="middle">%g</text>' % (x(tick), height - 6, tick))
    y = 34
    for (job, _, _), subjects in groups:
        out.append('<text x="10" y="%d" font-weight="bold">%s (%s)</text>' % (y + bar - 3, job, routine_of(job)))
        y += bar
        for name, entry in subjects.items():
            colour = "#1f77b4" if name == "lorvane" else ("#9ecae1" if name.startswith("lorvane") else "#bbbbbb")
            out.append('<text x="%d" y="%d" text-anchor="end">%s</text>' % (left - 6, y + bar - 3, name))
            if "error" not in entry:
                out.append('<rect x="%d" y="%d" width="%.1f" height="%d" fill="%s"/>'
                           % (left, y + 1, x(entry["gbps"]) - left, bar - 2, colour))
                out.append('<text x="%.1f" y="%d">%.3g</text>' % (x(entry["gbps"]) + 4, y + bar - 3, entry["gbps"]))
            y += bar
        y += gap
    out.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--readme", default="bench/README.md")
    parser.add_argument("--svg", default="bench/results.svg")
    parser.add_argument("results", nargs="+")
    args = parser.parse_args()
    readme, svg = args.readme, args.svg
    context, results = load(args.results)
    chart(results, svg)
    date = context.get("date", datetime.datetime.now().isoformat())
    parts = [BEGIN, "",
             "Run of %s on %s (%d CPUs at %.0f MHz as reported; the machine is shared, so only "
             "ratios within one run mean anything). Medians of 3 repetitions."
             % (date, cpu_model(), context.get("num_cpus", 0), context.get("mhz_per_cpu", 0)), ""]
    for run in context.get("runs", [])[1:]:
        parts.append("- Run of %s: %s." % (run["date"], run["filter"]))
    parts += ["",
             "![GB/s per routine](%s)" % svg.split("/")[-1], "",
             "### Targets (64 MiB English-like text unless said)", "",
             "| target | measured | met |", "|---|---:|---|"]
    for text, value, met in target_rows(results):
        parts.append("| %s | %s | %s |" % (text, value, "yes" if met else "**no**"))
    parts += ["", "### Linear time on adversarial inputs",
              "",
              "Time at 16 MiB over time at 1 MiB: 16 for a linear algorithm whose data stays in the "
              "same level of memory, 20 the bound. 1 MiB stays in this CPU's L3 cache and 16 MiB does "
              "not, so a `memcpy` of the same text grows by the factor in the last column; a routine "
              "counts as linear here when its ratio is at most 1.25 times (20/16) that of the copy.",
              "", "| job | input | subject | time ratio | memcpy's ratio | linear |",
              "|---|---|---|---:|---:|---|"]
    for job, text, subject, r, copy in scaling_rows(results):
        verdict = "n/a" if copy is None else ("yes" if r <= 1.25 * copy else "**no**")
        parts.append("| %s | %s | %s | %.1f | %s | %s |" % (
            job, text, subject, r, "n/a" if copy is None else "%.1f" % copy, verdict))
    parts += ["", "### All results", "", results_table(results), "", END]
    with open(readme) as f:
        content = f.read()
    start, end = content.find(BEGIN), content.find(END)
    if start < 0 or end < 0:
        content = content.rstrip() + "\n\n" + "\n".join(parts) + "\n"
    else:
        content = content[:start] + "\n".join(parts) + content[end + len(END):]
    with open(readme, "w") as f:
        f.write(content)


if __name__ == "__main__":
    main()
