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


def seconds(results, key, subject):
    entry = results.get(key, {}).get(subject)
    return None if not entry or "error" in entry else entry["seconds"]


def label(key):
    return "%s %s" % key[1:]


class Targets:
    """Rows of (target, input, measured, required, holds) for the target table.

    A speed target compares lorvane's speed with a peer's in the same job (the
    peer's time over lorvane's); a time target compares lorvane's time with
    another's, possibly in another job on the same text."""

    def __init__(self, results):
        self.results = results
        self.rows = []

    def add(self, text, key, value, required, holds, unit):
        measured = "not measured" if value is None else "%.2f×%s" % (value, unit)
        verdict = "n/a" if value is None else ("yes" if holds(value) else "**no**")
        self.rows.append((text, label(key), measured, required + unit, verdict))

    def speed(self, text, key, peer, at_least):
        lib, other = seconds(self.results, key, "lorvane"), seconds(self.results, key, peer)
        value = None if lib is None or other is None else other / lib
        self.add(text, key, value, "≥ %g×" % at_least, lambda v: v >= at_least, "")

    def time(self, text, key, base_key, base, at_most):
        lib, other = seconds(self.results, key, "lorvane"), seconds(self.results, base_key, base)
        value = None if lib is None or other is None else lib / other
        self.add(text, key, value, "≤ %g×" % at_most, lambda v: v <= at_most, " the time")


def target_rows(results):
    """The targets of the performance issues, each with its input."""
    t = Targets(results)
    big = ("english", "64MiB")
    search_jobs = [k[0] for k in results if k[0].startswith("istr-") and k[1:] == big]
    for job in search_jobs:
        t.speed("`_tcsistr` ≥ 4× glibc `strcasestr` (%s)" % job, (job,) + big,
                "glibc strcasestr", 4)
    slowest = None
    for k in results:
        if k[0].startswith("istr-"):
            r = ratio(results, k, "glibc strcasestr", "lorvane")
            if r is not None and (slowest is None or r < slowest[0]):
                slowest = (r, k)
    if slowest:
        t.add("`_tcsistr` never slower than `strcasestr` (worst: %s)" % slowest[1][0], slowest[1],
              slowest[0], "≥ 1×", lambda v: v >= 1, "")
    for size in ("64KiB", "64MiB"):
        for job in sorted({k[0] for k in results if k[1:] == ("english", size)
                           and re.match(r"istr-(rare|common)-", k[0])},
                          key=lambda j: (j.split("-")[1], int(j.split("-")[2]))):
            t.speed("`_tcsistr` ≥ 1× Hyperscan (%s)" % job, (job, "english", size), "hyperscan", 1)
    for size, share in (("64KiB", 0.5), ("64MiB", 0.8)):
        for job in sorted({k[0] for k in results if k[1:] == ("english", size)
                           and k[0].startswith("istr-rare-")}, key=lambda j: int(j.split("-")[2])):
            t.speed("`_tcsistr` ≥ %d%% of `strlen`'s speed (%s)" % (share * 100, job),
                    (job, "english", size), "glibc strlen", share)
    for job, base, limit, text in [("ccnt", "glibc strlen", 1.5, "`_tcsccnt` within 1.5× `strlen`"),
                                   ("rtrim", "glibc strlen", 1.5, "`_tcsrtrim` within 1.5× `strlen`"),
                                   ("crep", "memcpy", 1.5, "`_tcscrep` within 1.5× `memcpy`"),
                                   ("icrep", "memcpy", 1.5, "`_tcsicrep` within 1.5× `memcpy`"),
                                   ("crem", "memcpy", 3, "`_tcscrem` within 3× `memcpy`"),
                                   ("icrem", "memcpy", 3, "`_tcsicrem` within 3× `memcpy`"),
                                   ("zdup", "glibc strdup", 1.3, "`_tcszdup` within 1.3× `strdup`")]:
        t.time(text, (job,) + big, (job,) + big, base, limit)
    for size in ("1MiB", "16MiB"):
        key = ("rtrim", "all-matches", size)
        t.time("`_tcsrtrim` ≥ 0.5× the speed of `strlen`, all spaces", key, key, "glibc strlen", 2)
    for job, peer, at_least, text in [
            ("crem", "byte loop", 3, "`_tcscrem` ≥ 3× the byte loop"),
            ("icrem", "byte loop", 3, "`_tcsicrem` ≥ 3× the byte loop"),
            ("strrem", "boost erase_all", 10, "`_tcsstrrem` ≥ 10× Boost `erase_all`"),
            ("istrrem", "boost ierase_all", 10, "`_tcsistrrem` ≥ 10× Boost `ierase_all`"),
            ("istrrep", "boost ireplace_all_copy", 10,
             "`_tcsistrrep` ≥ 10× Boost `ireplace_all_copy`")]:
        t.speed(text, (job,) + big, peer, at_least)
    # The replacement against the removal of its pattern on the same text.
    for key, removal in ((("istrrep",) + big, ("istrrem-the",) + big),
                         (("istrrep", "all-matches", "16MiB"), ("istrrem", "all-matches", "16MiB"))):
        t.time("`_tcsistrrep` length + fill within 2× `_tcsistrrem`'s time", key, removal,
               "lorvane", 2)
        t.speed("`_tcsistrrep` ≥ 2× a `std::string` find/append loop", key,
                "std::string find+append (lowercased)", 2)
        t.speed("`_tcsistrrep` ≥ 1.5× a Hyperscan-driven replace", key, "hyperscan replace", 1.5)
    for key in (("ltrim", "all-matches", "1MiB"), ("ltrim", "all-matches", "16MiB"),
                ("ltrim",) + big, ("ltrim-wide-set",) + big):
        t.speed("`_tcsltrim` ≥ 1.2× `strspn` with the same set (%s)" % key[0], key,
                "glibc strspn", 1.2)
    return t.rows


KERNEL_PEERS = ["lorvane", "glibc strcasestr", "glibc strlen", "glibc strspn", "byte loop", "memcpy"]


def kernel_set_rows(results):
    """(job, input, size, set, GB/s, {peer: speed ratio}) for each forced kernel set."""
    rows = []
    for key, subjects in results.items():
        for name, entry in subjects.items():
            m = re.match(r"lorvane\[(.*)\]$", name)
            if not m or "error" in entry:
                continue
            ratios = {}
            for peer in KERNEL_PEERS:
                other = seconds(results, key, peer)
                if other is not None:
                    ratios[peer] = other / entry["seconds"]
            rows.append(key + (m.group(1), entry["gbps"], ratios))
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
    repetitions = max(b.get("repetitions", 1) for f in args.results
                      for b in json.load(open(f))["benchmarks"])
    parts = [BEGIN, "",
             "Run of %s on %s (%d CPUs at %.0f MHz as reported; the machine is shared, so only "
             "ratios within one run mean anything). Medians of %d repetitions. `lorvane` ran on "
             "the %s kernel set."
             % (date, cpu_model(), context.get("num_cpus", 0), context.get("mhz_per_cpu", 0),
                repetitions,
                context.get("lorvane_kernels", "dispatched")), ""]
    for run in context.get("runs", [])[1:]:
        parts.append("- Run of %s: %s." % (run["date"], run["filter"]))
    parts += ["",
             "![GB/s per routine](%s)" % svg.split("/")[-1], "",
             "### Targets", "",
             "Measured is lorvane's speed over the peer's (the peer's time over lorvane's), or "
             "lorvane's time over another's where it says \"the time\"; both in the same run.", "",
             "| target | input | measured | required | holds |", "|---|---|---:|---:|---|"]
    for row in target_rows(results):
        parts.append("| %s | %s | %s | %s | %s |" % row)
    parts += ["", "### Kernel sets forced",
              "",
              "The library with another kernel set forced, against the peers of its job: its "
              "speed over theirs (over `lorvane` on the set dispatch chose, in the first column).",
              "", "| job | input | size | set | GB/s | " + " | ".join(
                  "× " + p.replace("glibc ", "") for p in KERNEL_PEERS) + " |",
              "|---|---|---|---|---:|" + "---:|" * len(KERNEL_PEERS)]
    for job, text, size, kernels, speed, ratios in kernel_set_rows(results):
        parts.append("| %s | %s | %s | %s | %.3g | %s |" % (
            job, text, size, kernels, speed,
            " | ".join("%.2f" % ratios[p] if p in ratios else "-" for p in KERNEL_PEERS)))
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
