#!/usr/bin/python3
"""Runs the comparisons of `make bench` and writes bench/RESULTS.md.

Times come from hyperfine (warm-up, repeated runs), peak memory from
/usr/bin/time -v. The commands of a comparison share one hyperfine call, and
every comparison is repeated in rounds that take turns with the others, so a
noisy neighbour on the shared machine hits all sides alike. A ratio is the
quotient of the medians; its interval is a bootstrap 95 % interval.
"""

import hashlib
import json
import os
import platform
import random
import re
import shlex
import statistics
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
WORK = Path(os.environ.get("BENCH_WORK", ROOT / "build-bench/work"))
RAW = Path(os.environ.get("BENCH_RAW", ROOT / "build-bench/raw"))
RESULTS = Path(os.environ.get("BENCH_RESULTS", ROOT / "bench/RESULTS.md"))
ENV_DIR = Path(os.environ.get("BENCH_ENV", ROOT / "build-bench/env"))
STARTED = int(os.environ.get("BENCH_STARTED", time.time()))
QUICK = os.environ.get("BENCH_QUICK") == "1"
NOTES = Path(__file__).with_name("notes.md")

# From the environment's testenv.env; not needed to rewrite the report only.
PG_BIN = os.environ.get("PG_BIN", "")
PG_USER = os.environ.get("PG_USER", "")
PG_PASSWORD = os.environ.get("PG_PASSWORD", "")
PG_PORT = os.environ.get("PG_PORT", "")
MARIA_USER = os.environ.get("MARIA_USER", "")
MARIA_PASSWORD = os.environ.get("MARIA_PASSWORD", "")
MARIA_PORT = os.environ.get("MARIA_PORT", "")

ROUNDS = 1 if QUICK else 3
SIZES = [1, 1_000, 100_000, 1_000_000]
KEY = "4711"

TARGET_FLOOR = 1.05
TARGET_ISQL = 1.0
TARGET_GROWTH = 1.2
TARGET_VALUE_MEMORY = 1.1

# Section 5: the key of each value in table bigval.
VALUES = [("1 MB", 1), ("100 MB", 2)]
PREFIX = 8192  # what a client that can use no more reads of a value


@dataclass
class Cmd:
    argv: list
    stdin: str | None = None
    status: int = 0  # the exit status it must end with
    env: dict | None = None  # set for this command only

    def shell(self):
        text = " ".join(shlex.quote(a) for a in self.argv)
        if self.env:
            text = " ".join(f"{n}={shlex.quote(v)}" for n, v in self.env.items()) + " " + text
        return text + (" < " + shlex.quote(self.stdin) if self.stdin else "")

    def environ(self):
        return {**os.environ, **self.env} if self.env else None


@dataclass
class Source:
    id: str
    title: str
    dsn: str
    user: str
    password: str
    cred: str
    native: str  # "sqlite3", "psql" or "mariadb"
    growth_target: bool  # the first-record target applies
    whole: bool = True  # also the whole-run and large-value comparisons (1. and 3.)


SOURCES = [
    Source("sqlite", "SQLite (sqliteodbc), StepAPI=1", "seltobat_sqlite", "bench", "bench",
           "cred_sqlite.txt", "sqlite3", True),
    Source("sqlite_nostep", "SQLite (sqliteodbc), StepAPI=0", "seltobat_sqlite_nostep", "bench",
           "bench", "cred_sqlite_nostep.txt", "sqlite3", False, whole=False),
    Source("pg", "PostgreSQL, psqlODBC UseDeclareFetch=1", "seltobat_pg", PG_USER,
           PG_PASSWORD, "cred_pg.txt", "psql", True),
    Source("pg_nodecl", "PostgreSQL, psqlODBC UseDeclareFetch=0", "seltobat_pg_nodecl",
           PG_USER, PG_PASSWORD, "cred_pg_nodecl.txt", "psql", False),
    Source("maria", "MariaDB (Connector/ODBC), default", "seltobat_maria", MARIA_USER,
           MARIA_PASSWORD, "cred_maria.txt", "mariadb", False),
    # Only the first record against a growing result: for one-row results the
    # option changes nothing.
    Source("maria_nocache", "MariaDB, Connector/ODBC NO_CACHE=1", "seltobat_maria_nocache",
           MARIA_USER, MARIA_PASSWORD, "cred_maria_nocache.txt", "mariadb", True, whole=False),
]
WHOLE = [src for src in SOURCES if src.whole]

# The statements as the tool sends them (INI lines joined with blanks).
FELD99_COLUMNS = ", ".join(f"c{i:02d}" for i in range(1, 100))
STATEMENTS = {
    "KUNDE": "SELECT id, name, ort, plz FROM big WHERE id = {key}",
    "ROWS": "SELECT id, name, ort, plz FROM big WHERE id <= {key}",
    "WERT1MB": "SELECT id, val FROM bigval WHERE id = {key}",
    "WERT": "SELECT id, val FROM bigval WHERE id = {key}",
    "FELD99": "SELECT " + FELD99_COLUMNS + " FROM wide WHERE id = {key}",
}

samples: dict[str, list] = {}  # key -> seconds
cpu: dict[str, list] = {}  # key -> user + system seconds, mean of each hyperfine call
memory: dict[str, list] = {}  # key -> peak RSS in KB
commands: dict[str, Cmd] = {}
hyperfine_calls = 0


def log(text):
    print(f"[bench {int(time.time()) - STARTED:4d}s] {text}", flush=True)


# --- commands ---------------------------------------------------------------


def query_file(sql):
    path = WORK / f"q-{hashlib.sha1(sql.encode()).hexdigest()[:10]}.sql"
    path.write_text(sql + "\n")
    return str(path)


def seltobat(src, section, key):
    # A batch line may hold 8191 characters (cmd.exe): the tool reads a long
    # value only so far, refuses to write it and ends with status 11.
    return Cmd(["./seltobat", section, f"out_{src.id}.bat", src.cred, str(key)],
               status=11 if section in ("WERT1MB", "WERT") else 0)


def seltobat_no_fsync(src, section, key):
    # The same run with fsync doing nothing: what writing to the disk costs.
    cmd = seltobat(src, section, key)
    cmd.env = {"LD_PRELOAD": str(WORK / "no_fsync.so")}
    return cmd


def floor(src, section, key):
    sql = STATEMENTS[section].format(key=key)
    # Writes its file as durably as the tool writes the batch file.
    return Cmd(["./floor", "-o", f"floor_{src.id}.txt", src.dsn, src.user, src.password, sql])


def floor_prefix(src, section, key):
    # The floor that reads each column only up to PREFIX bytes.
    return Cmd(floor(src, section, key).argv + [str(PREFIX)])


def isql(src, section, key):
    sql = STATEMENTS[section].format(key=key)
    return Cmd(["isql", "-b", "-d,", src.dsn, src.user, src.password], query_file(sql))


def native(src, section, key):
    sql = STATEMENTS[section].format(key=key)
    if src.native == "sqlite3":
        return Cmd(["sqlite3", "-batch", str(ENV_DIR / "test.db"), sql])
    if src.native == "mariadb":  # the password comes from MYSQL_PWD
        return Cmd(["mariadb", "--no-defaults", "-B", "-N", "-h", "127.0.0.1", "-P", MARIA_PORT,
                    "-u", MARIA_USER, "seltobat", "-e", sql])
    # \gset takes the one row into psql variables, as the tool takes it into set lines.
    return Cmd([f"{PG_BIN}/psql", "-X", "-q", "-h", "127.0.0.1", "-p", PG_PORT, "-U", PG_USER,
                "-d", "seltobat", "-f", query_file(sql + " \\gset")])


# --- measuring --------------------------------------------------------------


def check(key, cmd, expect=None):
    """One run before timing: a failing command would stop hyperfine midway."""
    commands[key] = cmd
    stdin = open(cmd.stdin) if cmd.stdin else subprocess.DEVNULL
    done = subprocess.run(cmd.argv, cwd=WORK, stdin=stdin, capture_output=True, text=True,
                          errors="replace", env=cmd.environ())
    if done.returncode != cmd.status:
        sys.exit(f"{key}: exit status {done.returncode}\n{done.stdout[-2000:]}{done.stderr[-2000:]}")
    if expect:
        expect(key)


def expect_bat(src, lines, first):
    def verify(key):
        if commands[key].status:
            return
        text = (WORK / f"out_{src.id}.bat").read_bytes().decode("latin-1")
        got = [line for line in text.splitlines() if line.startswith("set ")]
        if len(got) != lines or not got[0].startswith(first):
            sys.exit(f"{key}: unexpected batch file: {text[:300]!r}")
    return verify


def hyperfine(keys, runs, warmup):
    global hyperfine_calls
    hyperfine_calls += 1
    out = RAW / f"hyperfine-{hyperfine_calls:03d}.json"
    args = ["hyperfine", "--style", "none", "-w", str(warmup), "-r", str(runs),
            "--export-json", str(out)]
    if any(commands[key].status for key in keys):
        args.append("-i")  # the expected status was checked beforehand
    for key in keys:
        args += ["-n", key, commands[key].shell()]
    subprocess.run(args, cwd=WORK, check=True, stdout=subprocess.DEVNULL)
    for result in json.loads(out.read_text())["results"]:
        samples.setdefault(result["command"], []).extend(result["times"])
        cpu.setdefault(result["command"], []).append(result["user"] + result["system"])


def peak_memory(keys, repeat):
    """Peak resident set size, the commands taking turns."""
    report = RAW / "time-v.txt"
    for _ in range(repeat):
        for key in keys:
            cmd = commands[key]
            stdin = open(cmd.stdin) if cmd.stdin else subprocess.DEVNULL
            subprocess.run(["/usr/bin/time", "-v", "-o", str(report)] + cmd.argv, cwd=WORK,
                           stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           env=cmd.environ())
            found = re.search(r"Maximum resident set size \(kbytes\): (\d+)", report.read_text())
            memory.setdefault(key, []).append(int(found.group(1)))


def memory_repeat(key):
    median = statistics.median(samples[key])
    if QUICK:
        return 1
    return 5 if median < 0.3 else 3 if median < 2 else 2


# --- statistics -------------------------------------------------------------


def med(key):
    return statistics.median(samples[key])


def mem(key):
    return statistics.median(memory[key])


def ratio(a, b, data=None):
    """Quotient of medians and its bootstrap 95 % interval."""
    data = samples if data is None else data
    xa, xb = data[a], data[b]
    value = statistics.median(xa) / statistics.median(xb)
    rng = random.Random(f"{a}/{b}")
    boot = sorted(
        statistics.median(rng.choices(xa, k=len(xa))) / statistics.median(rng.choices(xb, k=len(xb)))
        for _ in range(1000))
    return value, boot[25], boot[974]


def cpu_ratio(a, b):
    """CPU time of A over B: hardly touched by waiting for a busy core. Range over rounds."""
    xa, xb = cpu.get(a), cpu.get(b)
    if not xa or not xb or len(xa) != len(xb):
        return "–"
    rounds = [x / y for x, y in zip(xa, xb)]
    return f"{sum(xa) / sum(xb):.2f} ({min(rounds):.2f}–{max(rounds):.2f})"


def fmt_ratio(r):
    value, low, high = r
    return f"{value:.2f} ({low:.2f}–{high:.2f})"


def fmt_ms(key):
    xs = samples[key]
    q = statistics.quantiles(xs, n=4) if len(xs) > 1 else [xs[0]] * 3
    return f"{med(key) * 1000:,.1f} ({q[0] * 1000:,.1f}–{q[2] * 1000:,.1f})"


def fmt_mb(key):
    return f"{mem(key) / 1024:,.1f}"


def verdict(r, target):
    value, _, high = r
    if value > target:
        return "**missed**"
    return "holds" if high <= target else "holds (interval crosses the target)"


# --- the comparisons --------------------------------------------------------


def k(comp, src, case, tool):
    return f"{comp}|{src.id}|{case}|{tool}"


def main():
    load_start = os.getloadavg()
    bench_start = time.time()

    log("Checking every command once")
    os.environ["MYSQL_PWD"] = MARIA_PASSWORD  # for the mariadb client, not on its command line
    for src in SOURCES:
        for tool, make in (("seltobat", seltobat), ("floor", floor), ("isql", isql),
                           (src.native, native)) if src.whole else ():
            check(k("c1", src, "KUNDE", tool), make(src, "KUNDE", KEY),
                  expect_bat(src, 4, "set KDNR=4711") if tool == "seltobat" else None)
        for size in SIZES:
            for tool, make in (("seltobat", seltobat), ("isql", isql)):
                check(k("c2", src, size, tool), make(src, "ROWS", size),
                      expect_bat(src, 4, "set KDNR=1") if tool == "seltobat" else None)
            commands[k("c2g", src, size, "seltobat")] = commands[k("c2", src, size, "seltobat")]
        for case, lines, first in (("WERT1MB", 2, "set KDNR=1"), ("FELD99", 99, "set V01=Wert 01")):
            for tool, make in (("seltobat", seltobat), ("floor", floor),
                               ("isql", isql)) if src.whole else ():
                check(k("c3", src, case, tool), make(src, case, 1),
                      expect_bat(src, lines, first) if tool == "seltobat" else None)

        if src in c4_sources():
            for tool, make in (("seltobat", seltobat), ("no_fsync", seltobat_no_fsync),
                               ("floor", floor)):
                check(k("c4", src, "KUNDE", tool), make(src, "KUNDE", KEY),
                      expect_bat(src, 4, "set KDNR=4711") if tool != "floor" else None)
            commands[k("c5", src, "1 row", "seltobat")] = commands[k("c1", src, "KUNDE", "seltobat")]
            for title, key in VALUES:
                for tool, make in (("seltobat", seltobat), ("floor_prefix", floor_prefix)):
                    check(k("c5", src, title, tool), make(src, "WERT", key))

    c3_tools = c3_tools_list()
    for r in range(ROUNDS):
        log(f"Round {r + 1}/{ROUNDS}: whole run against isql, native client and floor")
        for src in WHOLE:
            hyperfine([k("c1", src, "KUNDE", t) for t in c1_tools_list(src)],
                      runs=3 if QUICK else 10, warmup=1 if QUICK else 3)
        log(f"Round {r + 1}/{ROUNDS}: first record as the result grows")
        for src in SOURCES:
            slow = not src.growth_target  # the million rows take seconds there
            hyperfine([k("c2g", src, s, "seltobat") for s in SIZES],
                      runs=1 if QUICK else (2 if slow else 10), warmup=0 if QUICK or r else 1)
            for size in SIZES:
                big = size >= 100_000
                runs = 1 if QUICK or size == 1_000_000 else (4 if big else 10)
                warmup = 0 if QUICK or (big and r) else 1 if big else 3
                hyperfine([k("c2", src, size, "seltobat"), k("c2", src, size, "isql")], runs, warmup)
        log(f"Round {r + 1}/{ROUNDS}: a 1 MB value and 99 variables")
        for src in WHOLE:
            for case in ("WERT1MB", "FELD99"):
                hyperfine([k("c3", src, case, t) for t in c3_tools],
                          runs=2 if QUICK else 8, warmup=1 if QUICK else 2)
        log(f"Round {r + 1}/{ROUNDS}: writing the file to the disk; 1 MB and 100 MB values")
        for src in c4_sources():
            hyperfine([k("c4", src, "KUNDE", t) for t in c4_tools_list()],
                      runs=3 if QUICK else 10, warmup=1 if QUICK else 3)
            hyperfine([k("c5", src, case, t) for case, t in c5_keys()],
                      runs=1 if QUICK else 3, warmup=0 if QUICK or r else 1)

    log("Peak memory")
    for src in SOURCES:
        if src.whole:
            peak_memory([k("c1", src, "KUNDE", t) for t in c1_tools_list(src)], memory_repeat(
                k("c1", src, "KUNDE", "seltobat")))
        for size in SIZES:
            for tool in ("seltobat", "isql"):
                key = k("c2", src, size, tool)
                peak_memory([key], memory_repeat(key))
        if not src.whole:
            continue
        for case in ("WERT1MB", "FELD99"):
            peak_memory([k("c3", src, case, t) for t in c3_tools],
                        memory_repeat(k("c3", src, case, "isql")))
    for src in c4_sources():
        peak_memory([k("c4", src, "KUNDE", t) for t in c4_tools_list()],
                    memory_repeat(k("c4", src, "KUNDE", "seltobat")))
        peak_memory([k("c5", src, case, t) for case, t in c5_keys()], 1 if QUICK else 3)

    load_end = os.getloadavg()
    seconds = time.time() - bench_start
    (RAW / "measured.json").write_text(json.dumps({
        "samples": samples, "memory": memory, "cpu": cpu, "load_start": load_start, "load_end": load_end,
        "seconds": seconds, "total": time.time() - STARTED, "started": STARTED,
        "quick": QUICK}))
    write_report(load_start, load_end, seconds, time.time() - STARTED)


def report_only():
    """Rewrites RESULTS.md from the last run's numbers, e.g. after editing notes.md."""
    global STARTED, QUICK, ROUNDS
    data = json.loads((RAW / "measured.json").read_text())
    STARTED, QUICK = data["started"], data["quick"]
    ROUNDS = 1 if QUICK else 3
    samples.update(data["samples"])
    memory.update(data["memory"])
    cpu.update(data.get("cpu", {}))
    write_report(data["load_start"], data["load_end"], data["seconds"], data["total"])


# --- the report -------------------------------------------------------------


def run(args):
    try:
        return subprocess.run(args, capture_output=True, text=True).stdout.strip()
    except OSError:
        return ""


def machine(load_start, load_end, seconds, total):
    cpu = re.search(r"model name\s*:\s*(.*)", Path("/proc/cpuinfo").read_text())
    mem_total = re.search(r"MemTotal:\s*(\d+)", Path("/proc/meminfo").read_text())
    debian = Path("/etc/debian_version").read_text().strip() if Path(
        "/etc/debian_version").exists() else "?"
    packages = run(["dpkg-query", "-W", "-f", "${Package} ${Version}\\n", "unixodbc", "odbcinst",
                    "libsqliteodbc", "odbc-postgresql", "sqlite3", "postgresql-15",
                    "postgresql-client-15", "odbc-mariadb", "mariadb-server",
                    "mariadb-client", "hyperfine", "time"])
    commit = run(["git", "-C", str(Path(__file__).parent), "rev-parse", "--short", "HEAD"])
    shared = load_start[0] > 0.5
    lines = [
        f"- CPU: {cpu.group(1) if cpu else '?'}, {os.cpu_count()} cores; "
        f"memory {int(mem_total.group(1)) // 1024:,} MB" if mem_total else "- CPU: ?",
        f"- System: Debian {debian}, kernel {platform.release()}",
        f"- Packages: {', '.join(packages.splitlines())}",
        f"- Project commit: {commit}; build: Release (`build-bench/`)",
        f"- Load average (1 min) before measuring {load_start[0]:.2f}, after {load_end[0]:.2f}; "
        f"measuring took {seconds / 60:.1f} min, the whole `make bench` "
        f"{total / 60:.1f} min",
        "- The machine was shared with other jobs during the run: expect noise; ratios from "
        "side-by-side runs are what counts." if shared else
        "- The machine looked idle when measuring began (other jobs may still have run).",
    ]
    if QUICK:
        lines.append("- **Quick run (BENCH_QUICK=1): too few runs for conclusions.**")
    return lines


def write_report(load_start, load_end, seconds, total):
    out = []
    w = out.append
    w("# Benchmarks")
    w("")
    w(f"Written by `make bench` on {time.strftime('%Y-%m-%d %H:%M %Z', time.gmtime(STARTED))}. "
      "Do not edit by hand: "
      "the next run rewrites this file (the findings come from `bench/notes.md`).")
    w("")
    w("## Machine")
    w("")
    out.extend(machine(load_start, load_end, seconds, total))
    w("")
    w("## How to read")
    w("")
    w("- Time: whole process, wall clock, from hyperfine (warm-up runs first, shell start-up "
      "subtracted). Cells show the median and, in brackets, the quartiles, in ms.")
    w("- CPU time ratio: user + system time of A over B (hyperfine's means per call), with the "
      "range of the rounds. A busy machine makes a process wait for a core, which wall time "
      "counts and CPU time does not; the targets are judged on wall time as asked.")
    w("- Memory: peak resident set size from `/usr/bin/time -v`, median of repeated runs, in MB.")
    w("- Ratio: median of A over median of B, with the bootstrap 95 % interval in brackets. "
      f"All sides of a ratio ran in the same hyperfine call, repeated in {ROUNDS} rounds that "
      "take turns with the other comparisons.")
    w("- `floor` is `bench/floor.cpp`: connect through ODBC, run the statement (no row limit, "
      "as the tool), "
      "fetch one row, read its columns as text, write them to a file as the tool writes the "
      "batch file (a temporary file flushed with `fsync`, renamed over the target, the folder "
      "flushed), disconnect. `isql` is unixODBC's `isql -b -d,` "
      "(batch mode) on the same data source and statement; it prints every row.")
    w("- Data source `PostgreSQL, UseDeclareFetch=0` is the same server with psqlODBC's default, "
      "which reads the whole result into client memory. No target applies to it; it is there "
      "to show why the option matters.")
    w("- `SQLite, StepAPI=0` is the same database with sqliteodbc's default, which also reads "
      "the whole result at once (first-record comparison only).")
    w("- `MariaDB, default` is MariaDB Connector/ODBC as installed, which reads the whole result "
      "into client memory; `NO_CACHE=1` is its data source option to stream the result "
      "instead (Connector/ODBC 3.1.17 and later). The first-record target applies to the "
      "streaming data source; the whole-run and large-value comparisons run on the default "
      "one, where a one-row result makes the option moot.")
    w("")

    targets = []  # (target, where, ratio, verdict)

    w("## 1. One whole run (one-row result, four variables)")
    w("")
    w("| Data source | seltobat | floor | isql | native client | seltobat / floor "
      "| seltobat / isql | seltobat / native |")
    w("|---|---|---|---|---|---|---|---|")
    for src in WHOLE:
        key = lambda t: k("c1", src, "KUNDE", t)
        rf = ratio(key("seltobat"), key("floor"))
        ri = ratio(key("seltobat"), key("isql"))
        rn = ratio(key("seltobat"), key(src.native))
        cells = [f"{fmt_ms(key(t))} ms, {fmt_mb(key(t))} MB" for t in
                 ("seltobat", "floor", "isql", src.native)]
        cells[3] = f"{src.native}: " + cells[3]
        w(f"| {src.title} | " + " | ".join(cells) +
          f" | {fmt_ratio(rf)} | {fmt_ratio(ri)} | {fmt_ratio(rn)} |")
        targets.append((f"whole run ≤ {TARGET_FLOOR} × floor", f"1. {src.title}", rf,
                        verdict(rf, TARGET_FLOOR), cpu_ratio(key("seltobat"), key("floor"))))
        targets.append(("never slower than isql", f"1. {src.title}", ri,
                        verdict(ri, TARGET_ISQL), cpu_ratio(key("seltobat"), key("isql"))))
    w("")

    w("## 2. First record as the result grows")
    w("")
    w("Statement `SELECT id, name, ort, plz FROM big WHERE id <= N`; the tool reads the first "
      "row only, isql reads and prints all N.")
    w("")
    for src in SOURCES:
        w(f"### {src.title}")
        w("")
        w("| Rows | seltobat time | seltobat memory | isql time | isql memory "
          "| seltobat / isql (time) | seltobat time vs. 1 row | seltobat memory vs. 1 row |")
        w("|---|---|---|---|---|---|---|---|")
        g1 = k("c2g", src, 1, "seltobat")
        m1 = k("c2", src, 1, "seltobat")
        for size in SIZES:
            s, i = k("c2", src, size, "seltobat"), k("c2", src, size, "isql")
            g = k("c2g", src, size, "seltobat")
            rt = ratio(g, g1)
            rm = ratio(s, m1, memory)
            ri = ratio(s, i)
            w(f"| {size:,} | {fmt_ms(g)} ms | {fmt_mb(s)} MB | {fmt_ms(i)} ms | {fmt_mb(i)} MB "
              f"| {fmt_ratio(ri)} | {fmt_ratio(rt)} | {fmt_ratio(rm)} |")
            targets.append(("never slower than isql", f"2. {src.title}, {size:,} rows", ri,
                            verdict(ri, TARGET_ISQL), cpu_ratio(s, i)))
            if size == SIZES[-1]:
                if src.growth_target:
                    targets.append((f"first-record time at 1,000,000 rows ≤ {TARGET_GROWTH} × "
                                    "at 1 row", f"2. {src.title}", rt, verdict(rt, TARGET_GROWTH),
                                    cpu_ratio(g, g1)))
                    targets.append((f"first-record memory at 1,000,000 rows ≤ {TARGET_GROWTH} × "
                                    "at 1 row", f"2. {src.title}", rm, verdict(rm, TARGET_GROWTH)))
                else:
                    targets.append(("(no target) first-record time, 1,000,000 rows vs. 1 row",
                                    f"2. {src.title}", rt, "shown only"))
                    targets.append(("(no target) first-record memory, 1,000,000 rows vs. 1 row",
                                    f"2. {src.title}", rm, "shown only"))
        w("")
        w("Time columns come from the run where the four sizes share one hyperfine call "
          "(`seltobat` only); the isql ratio from the call where seltobat and isql share it.")
        w("")

    w("## 3. A 1 MB value and 99 variables")
    w("")
    w("| Data source | Case | seltobat | floor | isql | seltobat / floor (time) "
      "| seltobat / isql (time) | seltobat / floor (memory) |")
    w("|---|---|---|---|---|---|---|---|")
    for src in WHOLE:
        for case, title in (("WERT1MB", "1 MB value"), ("FELD99", "99 variables")):
            key = lambda t: k("c3", src, case, t)
            rf = ratio(key("seltobat"), key("floor"))
            ri = ratio(key("seltobat"), key("isql"))
            rm = ratio(key("seltobat"), key("floor"), memory)
            cells = [f"{fmt_ms(key(t))} ms, {fmt_mb(key(t))} MB" for t in c3_tools_list()]
            w(f"| {src.title} | {title} | " + " | ".join(cells) +
              f" | {fmt_ratio(rf)} | {fmt_ratio(ri)} | {fmt_ratio(rm)} |")
            targets.append((f"whole run ≤ {TARGET_FLOOR} × floor", f"3. {src.title}, {title}", rf,
                            verdict(rf, TARGET_FLOOR), cpu_ratio(key("seltobat"), key("floor"))))
            targets.append(("never slower than isql", f"3. {src.title}, {title}", ri,
                            verdict(ri, TARGET_ISQL), cpu_ratio(key("seltobat"), key("isql"))))
    w("")
    w("isql shows at most 300 characters of a column and the tool reads at most 8192 bytes "
      "of it (a longer value cannot be written), so both do less with the 1 MB value than "
      "the floor, which reads all of it.")
    w("")

    w("## 4. Writing the batch file to the disk")
    w("")
    w("The one-row run of section 1 once more, beside the same run with `fsync` made a no-op "
      "(`bench/no_fsync.cpp`, preloaded): the difference is what flushing the file before the "
      "rename and the folder after it costs. The disk is the bench folder's "
      f"(`{fs_type(WORK)}`).")
    w("")
    w("| Data source | seltobat | seltobat without fsync | floor | flush cost (seltobat / "
      "without fsync) | seltobat / floor |")
    w("|---|---|---|---|---|---|")
    for src in c4_sources():
        key = lambda t: k("c4", src, "KUNDE", t)
        rc = ratio(key("seltobat"), key("no_fsync"))
        rf = ratio(key("seltobat"), key("floor"))
        cells = [f"{fmt_ms(key(t))} ms" for t in c4_tools_list()]
        w(f"| {src.title} | " + " | ".join(cells) + f" | {fmt_ratio(rc)} | {fmt_ratio(rf)} |")
        targets.append((f"whole run with the flushes ≤ {TARGET_FLOOR} × floor", f"4. {src.title}",
                        rf, verdict(rf, TARGET_FLOOR), cpu_ratio(key("seltobat"), key("floor"))))
        targets.append(("(no target) flush cost: with fsync vs. without", f"4. {src.title}", rc,
                        "shown only", cpu_ratio(key("seltobat"), key("no_fsync"))))
    w("")

    w("## 5. Values of 1 MB and 100 MB")
    w("")
    w(f"Statement `SELECT id, val FROM bigval WHERE id = N`. The tool reads a column only up "
      f"to 8192 bytes and ends with status 11; `floor {PREFIX}` is the floor program reading "
      f"the first {PREFIX:,} bytes of each column and nothing more. Both against the tool's "
      "one-row run of section 1 (four short variables), all in one hyperfine call. The driver "
      "may hold the whole value itself (SQLite's does, psqlODBC receives the whole row); the "
      "column `seltobat − floor` is the tool's own share of the peak.")
    w("")
    w("| Data source | Value | seltobat | floor 8 KB | seltobat / floor (time) "
      "| seltobat / floor (memory) | seltobat − floor (memory) | seltobat vs. one-row run "
      "(time) | seltobat vs. one-row run (memory) |")
    w("|---|---|---|---|---|---|---|---|---|")
    for src in c4_sources():
        one = k("c5", src, "1 row", "seltobat")
        w(f"| {src.title} | one row, 4 variables | {fmt_ms(one)} ms, {fmt_mb(one)} MB "
          "| | | | | | |")
        for title, _ in VALUES:
            s5, f5 = k("c5", src, title, "seltobat"), k("c5", src, title, "floor_prefix")
            rt, rm = ratio(s5, f5), ratio(s5, f5, memory)
            extra = (mem(s5) - mem(f5)) / 1024
            w(f"| {src.title} | {title} | {fmt_ms(s5)} ms, {fmt_mb(s5)} MB "
              f"| {fmt_ms(f5)} ms, {fmt_mb(f5)} MB | {fmt_ratio(rt)} | {fmt_ratio(rm)} "
              f"| {extra:+,.1f} MB | {fmt_ratio(ratio(s5, one))} "
              f"| {fmt_ratio(ratio(s5, one, memory))} |")
            targets.append((f"peak memory with a {title} value ≤ {TARGET_VALUE_MEMORY} × "
                            f"floor reading {PREFIX:,} bytes", f"5. {src.title}", rm,
                            verdict(rm, TARGET_VALUE_MEMORY)))
    w("")

    summary = ["## Targets", "",
               "| Target (medians) | Where | Measured ratio (95 % interval) | Result "
               "| CPU time ratio (rounds) |",
               "|---|---|---|---|---|"]
    for target, where, r, result, *more in targets:
        summary.append(f"| {target} | {where} | {fmt_ratio(r)} | {result} "
                       f"| {more[0] if more else '–'} |")
    missed = sum(1 for t in targets if t[3] == "**missed**")
    summary += ["", f"{missed} of {sum(1 for t in targets if t[3] != 'shown only')} target "
                "checks missed; see the findings below.", ""]
    # The targets go right after the machine description.
    at = out.index("## How to read")
    out[at:at] = summary

    if NOTES.exists():
        out.append(NOTES.read_text().rstrip())
        out.append("")
    RESULTS.write_text("\n".join(out) + "\n")
    log(f"{missed} target checks missed")


def c1_tools_list(src):
    return ["seltobat", "floor", "isql", src.native]


def c3_tools_list():
    return ["seltobat", "floor", "isql"]


def c4_sources():
    # The flush and the value size do not depend on how the driver fetches rows:
    # SQLite and PostgreSQL, each with the data source the README recommends.
    return [src for src in SOURCES if src.growth_target and src.whole]


def c4_tools_list():
    return ["seltobat", "no_fsync", "floor"]


def c5_keys():
    return [("1 row", "seltobat")] + [(title, tool) for title, _ in VALUES
                                      for tool in ("seltobat", "floor_prefix")]


def fs_type(path):
    return run(["stat", "-f", "-c", "%T", str(path)]) or "?"


if __name__ == "__main__":
    report_only() if sys.argv[1:] == ["--report-only"] else main()
