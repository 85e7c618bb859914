#!/usr/bin/env python3
"""The side-by-side bench command: grenlow beside LibreOffice, unzip, cat, sqlite3 and psql, interleaved.

    bench/live/run.py [--build DIR] [--rounds N] [--no-libreoffice] [--work DIR] [--cases NAME,...]

Builds the decks (50, 500, 1,000 and 2,000 slides of 20 linked text fields each on one 200-row
SQLite table) and the tables (100,000 x 10 as a tab-delimited text file, as a SQLite table and, when
PostgreSQL is installed, as a table of a private server started in the work folder),
then runs every case once per round, the cases interleaved, and prints the medians: wall time,
CPU time (user + system) and peak resident memory of each process (from wait4), the machine's load
average when it ended, then the goals table: each goal with its figure, whether it is met and the
load while its cases ran (--cases runs only the named cases and prints the case table alone).

Compared like with like: a whole process with a whole process, the work alone with the work alone.
The table readers also print the read's own time, without the process start and end (start_reader
is the reader starting and ending without reading); the show start is taken in process, as
bench_runtime's BM_ShowStart/1000, and the off-line tickers as bench_runtime's BM_OfflineTicker;
floor_500 is the floor of the open, fill and save of 500 slides (every part inflated, every part
whose bytes the save changes deflated) as a whole process of its own. grenlow runs with
GRENLOW_TIMINGS set, so that it writes what its save serialised and when its window was shown and
its thumbnails drawn. Needs the build's bin/grenlow, bin/grenlow-bench-data, bin/grenlow-bench-read,
bin/grenlow-bench-floor, bench/runtime/bench_runtime and the GL2003 add-in.
"""
import argparse, glob, json, math, os, re, shutil, statistics, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def load_average():
    try:
        return float(open("/proc/loadavg").read().split()[0])
    except (OSError, ValueError, IndexError):
        return math.nan


MARKS = re.compile(rb"^(read|window shown|slide drawn|thumbnails drawn) ([0-9.]+) s$", re.M)
SAVED = re.compile(rb"^saved ([0-9]+) parts, ([0-9]+) serialised$", re.M)


def run(argv, cwd=None, stdout=subprocess.DEVNULL, env=None):
    """Runs one process; returns its figures: wall, cpu (s), mem (peak MiB), load (the load average
    when it ended), own (the time the process reports for its work, "read 0.012 s" on stderr; NaN
    when it reports none), and the marks grenlow writes with GRENLOW_TIMINGS ("window shown",
    "slide drawn", "thumbnails drawn": seconds since the start; "serialised": parts its save
    serialised)."""
    env = dict(env if env is not None else os.environ)
    start = time.monotonic()
    env["GRENLOW_TIMINGS"] = str(time.monotonic_ns())
    p = subprocess.Popen(argv, cwd=cwd, stdout=stdout, stderr=subprocess.PIPE, env=env)
    err = p.stderr.read()
    _, status, ru = os.wait4(p.pid, 0)
    wall = time.monotonic() - start
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (p.returncode, " ".join(argv), err.decode(errors="replace")))
    figures = {"wall": wall, "cpu": ru.ru_utime + ru.ru_stime, "mem": ru.ru_maxrss / 1024.0, "load": load_average(),
               "own": math.nan}
    for name, value in MARKS.findall(err):
        figures["own" if name == b"read" else name.decode()] = float(value)
    saved = SAVED.findall(err)
    if saved:
        figures["parts"], figures["serialised"] = float(saved[-1][0]), float(saved[-1][1])
    return figures


def run_benchmark(argv, name, env=None):
    """Runs a Google Benchmark program with one benchmark; returns run()'s figures with the
    benchmark's own CPU time per iteration (seconds) as the work alone."""
    out = tempfile.NamedTemporaryFile(suffix=".json", delete=False)
    out.close()
    try:
        figures = run(argv + ["--benchmark_filter=^%s$" % re.escape(name),
                              "--benchmark_out=" + out.name, "--benchmark_out_format=json"], env=env)
        with open(out.name) as f:
            found = [b for b in json.load(f)["benchmarks"] if b["name"].startswith(name)]
    finally:
        os.unlink(out.name)
    if not found or found[0].get("error_occurred"):
        sys.exit("the benchmark %s did not run" % name)
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[found[0].get("time_unit", "ns")]
    figures["own"] = found[0]["cpu_time"] * scale
    return figures


class PgServer:
    """A private PostgreSQL server for the PostgreSQL read: initdb into a folder of its own (the server
    user must reach it, and its socket's name must stay short), a Unix socket there (no TCP port),
    trust for its own user, the text table loaded as table t. Started by start(), removed by stop();
    absent (bin is None) when PostgreSQL is not installed."""

    def __init__(self, tables):
        found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"), key=lambda p: int(p.split("/")[-3]))
        self.bin = os.path.dirname(found[-1]) if found else None
        self.dir = None
        self.tables = tables
        self.started = False
        self.as_server = ["runuser", "-u", "postgres", "--"] if os.geteuid() == 0 else []

    def connection_string(self):
        return "Provider=PostgreSQL;Host=%s;Database=postgres;User ID=bench" % self.dir

    def psql(self, *args):
        return [os.path.join(self.bin, "psql"), "-X", "-q", "-h", self.dir, "-U", "bench", "-d", "postgres"] + list(args)

    def start(self):
        if self.started:
            return
        self.dir = tempfile.mkdtemp(prefix="grenlow-pg-")
        data = os.path.join(self.dir, "data")
        if self.as_server:
            shutil.chown(self.dir, "postgres", "postgres")
        run(self.as_server + [os.path.join(self.bin, "initdb"), "-D", data, "-U", "bench", "-A", "trust",
                              "-E", "UTF8", "--locale=C", "--no-sync"])
        run(self.as_server + [os.path.join(self.bin, "pg_ctl"), "-D", data, "-l", os.path.join(self.dir, "log"), "-w",
                              "-o", "-k %s -c listen_addresses='' -c fsync=off" % self.dir, "start"])
        self.started = True
        columns = ", ".join("c%d %s" % (c + 1, "bigint" if c % 2 else "text") for c in range(10))
        run(self.psql("-c", "DROP TABLE IF EXISTS t", "-c", "CREATE TABLE t (%s)" % columns,
                      "-c", "\\copy t FROM '%s' WITH (FORMAT csv, DELIMITER E'\\t', HEADER true)"
                      % os.path.join(self.tables, "table.txt"), "-c", "VACUUM ANALYZE t"))

    def stop(self):
        if self.started:
            run(self.as_server + [os.path.join(self.bin, "pg_ctl"), "-D", os.path.join(self.dir, "data"),
                                  "-m", "fast", "-w", "stop"])
            self.started = False
        if self.dir:
            shutil.rmtree(self.dir, ignore_errors=True)
            self.dir = None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--show-seconds", type=float, default=8)
    ap.add_argument("--no-libreoffice", action="store_true")
    ap.add_argument("--work")
    ap.add_argument("--cases", help="comma-separated case names (the case table lists them); all by default")
    a = ap.parse_args()
    bindir = os.path.join(os.path.abspath(a.build), "bin")
    grenlow = os.path.join(bindir, "grenlow")
    data = os.path.join(bindir, "grenlow-bench-data")
    reader = os.path.join(bindir, "grenlow-bench-read")
    floor = os.path.join(bindir, "grenlow-bench-floor")
    bench_runtime = os.path.join(os.path.abspath(a.build), "bench", "runtime", "bench_runtime")
    work = a.work or tempfile.mkdtemp(prefix="grenlow-bench-")
    os.makedirs(work, exist_ok=True)
    cfg = os.path.join(work, "config")
    lo_profile = "file://" + os.path.join(work, "lo-profile")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")

    run([grenlow, "register", "--config-dir", cfg], env=env)
    decks = {}
    for n in (50, 500, 1000, 2000):
        d = os.path.join(work, "deck%d" % n)
        os.makedirs(d, exist_ok=True)
        decks[n] = os.path.join(d, "deck.pptx")
        if not os.path.exists(decks[n]):
            run([data, "deck", str(n), decks[n]], env=env)
    tables = os.path.join(work, "tables")
    os.makedirs(tables, exist_ok=True)
    if not os.path.exists(os.path.join(tables, "table.db")):
        run([data, "table", tables], env=env)
    text_size = os.path.getsize(os.path.join(tables, "table.txt")) / 1048576.0
    out = os.path.join(work, "out")
    os.makedirs(out, exist_ok=True)

    def open_save(n):
        return lambda: run([grenlow, "open", decks[n], "--save-as", os.path.join(out, "saved%d.pptx" % n),
                            "--config-dir", cfg], env=env)

    def ticker(n):
        return lambda: run_benchmark([bench_runtime], "BM_OfflineTicker/%d/iterations:1" % n, env=env)

    cases = {
        "open_save_50": open_save(50),
        "open_save_500": open_save(500),
        "floor_500": lambda: run([floor, decks[500], os.path.join(out, "saved500.pptx")]),
        "open_save_2000": open_save(2000),
        "edit_500": lambda: run([grenlow, "edit", decks[500], "--screenshot", os.path.join(out, "edit500.png"),
                                 "--config-dir", cfg], env=env),
        "offline_500": lambda: run([grenlow, "offline", decks[500], "--out", os.path.join(out, "offline500.pptx"),
                                    "--config-dir", cfg], env=env),
        "ticker_1000": ticker(1000),
        "ticker_4000": ticker(4000),
        "ticker_16000": ticker(16000),
        "open_1000": lambda: run([grenlow, "open", decks[1000], "--config-dir", cfg], env=env),
        "show_1000": lambda: run([grenlow, "show", decks[1000], "--seconds", "1", "--config-dir", cfg], env=env),
        "show_start_1000": lambda: run_benchmark([bench_runtime], "BM_ShowStart/1000/iterations:3/process_time", env=env),
        "open_500": lambda: run([grenlow, "open", decks[500], "--config-dir", cfg], env=env),
        "show_500": lambda: run([grenlow, "show", decks[500], "--seconds", str(a.show_seconds), "--config-dir", cfg], env=env),
        "unzip_500": lambda: run(["unzip", "-p", decks[500]]),
        "read_text": lambda: run([reader, "text", tables], env=env),
        "start_reader": lambda: run([reader, "start"], env=env),
        "cat_text": lambda: run(["cat", os.path.join(tables, "table.txt")]),
        "read_sqlite": lambda: run([reader, "sqlite", tables], env=env),
        "sqlite3": lambda: run(["sqlite3", os.path.join(tables, "table.db"), "SELECT * FROM t"]),
    }
    pg = PgServer(tables)
    if pg.bin:
        cases["read_pg"] = lambda: run([reader, "pg", pg.connection_string()], env=env)
        cases["psql"] = lambda: run(pg.psql("-c", "SELECT * FROM t"))
    if not a.no_libreoffice:
        lo_out = os.path.join(work, "lo")
        cases["libreoffice_500"] = lambda: run(
            ["soffice", "-env:UserInstallation=" + lo_profile, "--headless", "--convert-to", "pptx",
             "--outdir", lo_out, decks[500]], env=env)
        cases["libreoffice_500"]()  # the first start writes the profile: not measured

    if a.cases:
        wanted = [c.strip() for c in a.cases.split(",") if c.strip()]
        unknown = [c for c in wanted if c not in cases]
        if unknown:
            sys.exit("unknown cases: %s (known: %s)" % (", ".join(unknown), ", ".join(cases)))
        cases = {k: cases[k] for k in wanted}

    results = {k: [] for k in cases}
    try:
        if "read_pg" in cases or "psql" in cases:
            pg.start()
        for r in range(a.rounds):
            for k, f in cases.items():
                results[k].append(f())
            print("round %d of %d done" % (r + 1, a.rounds), file=sys.stderr)
    finally:
        pg.stop()

    def median(k, figure):
        values = [r[figure] for r in results[k] if figure in r]
        return statistics.median(values) if values else math.nan

    wall = lambda k: median(k, "wall")
    cpu = lambda k: median(k, "cpu")
    mem = lambda k: median(k, "mem")
    own = lambda k: median(k, "own")

    cpus = os.cpu_count()
    try:
        load = " ".join(open("/proc/loadavg").read().split()[:3])
    except OSError:
        load = "?"
    print("Machine: %d CPUs, load average %s at the end; %d rounds, medians; work folder %s" % (cpus, load, a.rounds, work))
    print()
    print("| case | wall | CPU | peak memory | the work alone | load |")
    print("|---|---|---|---|---|---|")
    for k in cases:
        alone = "-" if math.isnan(own(k)) else "%.3f s" % own(k)
        print("| %s | %.3f s | %.3f s | %.0f MiB | %s | %.1f |" % (k, wall(k), cpu(k), mem(k), alone, median(k, "load")))
    if a.cases:
        if not a.work:
            shutil.rmtree(work, ignore_errors=True)
        return

    print()
    print("| work | measured | goal | met | load |")
    print("|---|---|---|---|---|")

    def row(work_text, figure, goal, met, *names):
        loads = [median(k, "load") for k in names]
        print("| %s | %s | %s | %s | %s |" % (work_text, figure, goal, "yes" if met else "**no**",
                                               "%.1f" % max(loads) if loads else "-"))

    if "libreoffice_500" in results:
        r = wall("open_save_500") / wall("libreoffice_500")
        row("`grenlow open DECK --save-as OUT` / LibreOffice's headless round trip, 500 slides, whole process",
            "%.3f× (%.2f s vs %.2f s)" % (r, wall("open_save_500"), wall("libreoffice_500")), "≤ 0.04×", r <= 0.04,
            "open_save_500", "libreoffice_500")
    r = wall("open_save_500") / wall("unzip_500")
    row("open + fill + save-as, 500 slides / `unzip -p DECK > /dev/null`, whole process",
        "%.2f× (%.3f s vs %.3f s)" % (r, wall("open_save_500"), wall("unzip_500")), "≤ 2.5×", r <= 2.5,
        "open_save_500", "unzip_500")
    r = wall("open_save_500") / wall("floor_500")
    row("the same / the floor of the work (every part inflated, the parts whose bytes change deflated), whole process"
        " (the floor's work alone)", "%.2f× (%.3f s vs %.3f s; %.3f s)" % (r, wall("open_save_500"), wall("floor_500"),
                                                                           own("floor_500")),
        "≤ 2×", r <= 2, "open_save_500", "floor_500")
    serialised, parts = median("open_save_500", "serialised"), median("open_save_500", "parts")
    row("parts serialised by a fill-and-save of 500 slides whose slides the save writes as the file holds them",
        "%.0f of %.0f parts" % (serialised, parts), "only parts whose bytes change (1: the display type tag)",
        serialised <= 1, "open_save_500")
    ratios = [b["wall"] / s["wall"] for b, s in zip(results["open_save_2000"], results["open_save_500"])]
    row("2,000 slides / 500 slides, whole process, every round",
        "%s (max %.2f×; 50 slides: %.2f s)" % (", ".join("%.2f×" % x for x in ratios), max(ratios), wall("open_save_50")),
        "≤ 4.1×", max(ratios) <= 4.1, "open_save_2000", "open_save_500")
    per_slide = (mem("open_save_2000") - mem("open_save_50")) / 1950
    row("peak memory above the program's start, per slide (2,000 slides less 50, / 1,950)",
        "%.3f MiB (%.0f MiB, %.0f MiB; 500 slides: %.0f MiB)" % (per_slide, mem("open_save_2000"), mem("open_save_50"),
                                                                  mem("open_save_500")),
        "≤ 0.08 MiB", per_slide <= 0.08, "open_save_2000", "open_save_50")
    row("off-line copy of 500 slides (`grenlow offline`), peak", "%.0f MiB (%.2f s)" % (mem("offline_500"), wall("offline_500")),
        "≤ 150 MiB", mem("offline_500") <= 150, "offline_500")
    r = own("ticker_4000") / own("ticker_1000")
    row("off-line ticker 4,000 / 1,000 records (in process); 16,000 pages, peak",
        "%.2f× (%.2f s vs %.2f s); %.0f MB (%.1f s)" % (r, own("ticker_4000"), own("ticker_1000"),
                                                        mem("ticker_16000") * 1.048576, own("ticker_16000")),
        "≤ 4.4×; ≤ 500 MB", r <= 4.4 and mem("ticker_16000") * 1.048576 <= 500, "ticker_1000", "ticker_4000",
        "ticker_16000")
    alone, whole = own("read_text") / wall("cat_text"), wall("read_text") / wall("cat_text")
    row("100,000 × 10 text file read into memory / `cat FILE > /dev/null`: the read alone (whole process each;"
        " the whole process less the reader's start and end alone), memory",
        "%.1f× (%.1f×; %.1f×; %.3f s, %.3f s, %.3f s vs %.3f s), %.0f MiB for %.1f MiB (%.1f× the file)"
        % (alone, whole, max(0.0, wall("read_text") - wall("start_reader")) / wall("cat_text"), own("read_text"),
           wall("read_text"), wall("start_reader"), wall("cat_text"), mem("read_text"), text_size, mem("read_text") / text_size),
        "≤ 3× (≤ 4×), ≤ 5× the file size", alone <= 3 and whole <= 4 and mem("read_text") <= 5 * text_size,
        "read_text", "cat_text", "start_reader")
    r = wall("read_sqlite") / wall("sqlite3")
    row("the same SQLite table read / `sqlite3 DB 'SELECT * FROM t' > /dev/null`, whole process (the read alone)",
        "%.2f× (%.2f×; %.3f s, %.3f s vs %.3f s)" % (r, own("read_sqlite") / wall("sqlite3"), wall("read_sqlite"),
                                                     own("read_sqlite"), wall("sqlite3")), "≤ 2×", r <= 2,
        "read_sqlite", "sqlite3")
    if "read_pg" in results:
        r = wall("read_pg") / wall("psql")
        row("the same PostgreSQL table read / `psql -c 'SELECT * FROM t' > /dev/null`, whole process (the read alone)",
            "%.2f× (%.2f×; %.3f s, %.3f s vs %.3f s)" % (r, own("read_pg") / wall("psql"), wall("read_pg"), own("read_pg"),
                                                         wall("psql")), "≤ 1.5×", r <= 1.5, "read_pg", "psql")
    shown, drawn, slide = median("edit_500", "window shown"), median("edit_500", "thumbnails drawn"), median("edit_500", "slide drawn")
    row("`grenlow edit` of 500 slides: the window shown; the slide and every thumbnail in view drawn (seconds since"
        " the start; the whole process, drawn into a file)",
        "%.2f s; %.2f s, %.2f s (%.2f s)" % (shown, slide, drawn, wall("edit_500")), "≤ 0.3 s; ≤ 0.5 s",
        shown <= 0.3 and max(slide, drawn) <= 0.5, "edit_500")
    start, extra = own("show_start_1000"), max(0.0, cpu("show_1000") - cpu("open_1000"))
    row("runtime build at show start, 1,000 slides, CPU (in process, `BM_ShowStart/1000`; a 1 s `show` less the open"
        " alone, whole processes)", "%.2f s (%.2f s)" % (start, extra), "keep (0.17–0.23 s; ≤ 0.3 s)", start <= 0.3,
        "show_start_1000", "show_1000", "open_1000")
    r = cpu("show_500")
    row("`grenlow show --seconds %g`, 500 slides, CPU, whole process (less the open alone)" % a.show_seconds,
        "%.2f s (%.2f s)" % (r, max(0.0, r - cpu("open_500"))), "keep (0.31 s; ≤ 0.5 s)", r <= 0.5, "show_500", "open_500")
    if not a.work:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
