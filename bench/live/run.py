#!/usr/bin/env python3
"""The side-by-side bench command: grenlow beside LibreOffice, unzip, cat and sqlite3, interleaved.

    bench/live/run.py [--build DIR] [--rounds N] [--no-libreoffice] [--work DIR] [--cases NAME,...]

Builds the decks (50, 500, 1,000 and 2,000 slides of 20 linked text fields each on one 200-row
SQLite table) and the tables (100,000 x 10 as a tab-delimited text file, as a SQLite table and, when
PostgreSQL is installed, as a table of a private server started in the work folder),
then runs every case once per round, the cases interleaved, and prints the medians: wall time,
CPU time (user + system) and peak resident memory of each process (from wait4), with the ratios
of the goals table (--cases runs only the named cases and prints the case table alone). The table
readers also print the read's own time, without the process start and end (start_reader is the
reader starting and ending without reading); the show start is also taken in process, as
bench_runtime's BM_ShowStart/1000 (the runtime built on an opened deck of 1,000 slides), its CPU
time per iteration shown as the work alone. Needs the build's
bin/grenlow, bin/grenlow-bench-data, bin/grenlow-bench-read, bench/runtime/bench_runtime and
the GL2003 add-in.
"""
import argparse, glob, json, math, os, re, shutil, statistics, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def run(argv, cwd=None, stdout=subprocess.DEVNULL, env=None):
    """Runs one process; returns (wall s, cpu s, peak MiB, own s): own is the time the process
    reports for its work ("read 0.012 s" on stderr), NaN when it reports none."""
    start = time.monotonic()
    p = subprocess.Popen(argv, cwd=cwd, stdout=stdout, stderr=subprocess.PIPE, env=env)
    err = p.stderr.read()
    _, status, ru = os.wait4(p.pid, 0)
    wall = time.monotonic() - start
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (p.returncode, " ".join(argv), err.decode(errors="replace")))
    own = re.search(rb"^read ([0-9.]+) s$", err, re.M)
    return wall, ru.ru_utime + ru.ru_stime, ru.ru_maxrss / 1024.0, float(own.group(1)) if own else math.nan


def run_benchmark(argv, name, env=None):
    """Runs a Google Benchmark program with one benchmark; returns run()'s figures with the
    benchmark's own CPU time per iteration (seconds) as the work alone."""
    out = tempfile.NamedTemporaryFile(suffix=".json", delete=False)
    out.close()
    try:
        wall, cpu, mem, _ = run(argv + ["--benchmark_filter=^%s$" % re.escape(name),
                                        "--benchmark_out=" + out.name, "--benchmark_out_format=json"], env=env)
        with open(out.name) as f:
            found = [b for b in json.load(f)["benchmarks"] if b["name"].startswith(name)]
    finally:
        os.unlink(out.name)
    if not found:
        sys.exit("the benchmark %s did not run" % name)
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[found[0].get("time_unit", "ns")]
    return wall, cpu, mem, found[0]["cpu_time"] * scale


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

    cases = {
        "open_save_50": open_save(50),
        "open_save_500": open_save(500),
        "open_save_2000": open_save(2000),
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

    med = {k: tuple(statistics.median(x[i] for x in v) for i in range(4)) for k, v in results.items()}
    wall = lambda k: med[k][0]
    cpu = lambda k: med[k][1]
    mem = lambda k: med[k][2]
    own = lambda k: med[k][3]

    try:
        load = open("/proc/loadavg").read().split()[:3]
    except OSError:
        load = ["?"] * 3
    cpus = os.cpu_count()
    print("Machine: %d CPUs, load average %s; %d rounds, medians; work folder %s" % (cpus, " ".join(load), a.rounds, work))
    print()
    print("| case | wall | CPU | peak memory | the work alone |")
    print("|---|---|---|---|---|")
    for k in cases:
        alone = "-" if math.isnan(own(k)) else "%.3f s" % own(k)
        print("| %s | %.3f s | %.3f s | %.0f MiB | %s |" % (k, wall(k), cpu(k), mem(k), alone))
    if a.cases:
        if not a.work:
            shutil.rmtree(work, ignore_errors=True)
        return
    print()
    print("| work | measured | goal |")
    print("|---|---|---|")
    if "libreoffice_500" in med:
        print("| `grenlow open DECK --save-as OUT` vs LibreOffice's headless round trip, 500 slides | %.3f× (%.2f s vs %.2f s) | ≤ 0.04× |"
              % (wall("open_save_500") / wall("libreoffice_500"), wall("open_save_500"), wall("libreoffice_500")))
    print("| the same vs `unzip -p DECK > /dev/null` | %.1f× (%.3f s vs %.3f s) | ≤ 8× |"
          % (wall("open_save_500") / wall("unzip_500"), wall("open_save_500"), wall("unzip_500")))
    print("| 2,000 slides / 500 slides | %.2f× (%.2f s vs %.2f s; 50 slides: %.2f s) | ≤ 4.3× |"
          % (wall("open_save_2000") / wall("open_save_500"), wall("open_save_2000"), wall("open_save_500"), wall("open_save_50")))
    print("| peak memory, 500 slides | %.0f MiB | ≤ 100 MiB |" % mem("open_save_500"))
    print("| runtime build at show start, 1,000 slides (in-process `BM_ShowStart/1000`; a 1 s `show` less the open alone) | %.2f s CPU (%.2f s) | ≤ 0.3 s |"
          % (own("show_start_1000"), max(0.0, cpu("show_1000") - cpu("open_1000"))))
    print("| `grenlow show --seconds %g` CPU time, 500 slides (whole process; less the open alone) | %.2f s (%.2f s) | ≤ 0.5 s |"
          % (a.show_seconds, cpu("show_500"), max(0.0, cpu("show_500") - cpu("open_500"))))
    print("| 100,000 × 10 text file read into memory vs `cat FILE > /dev/null`: the read alone (whole process; whole process less the reader's start and end alone) | %.1f× (%.1f×; %.1f×; %.3f s, %.3f s, %.3f s vs %.3f s), %.0f MiB for %.1f MiB (%.1f× the file) | ≤ 4×, ≤ 5× the file size |"
          % (own("read_text") / wall("cat_text"), wall("read_text") / wall("cat_text"),
             max(0.0, wall("read_text") - wall("start_reader")) / wall("cat_text"), own("read_text"), wall("read_text"),
             wall("start_reader"), wall("cat_text"), mem("read_text"), text_size, mem("read_text") / text_size))
    print("| the same SQLite table read, whole process vs `sqlite3 DB 'SELECT * FROM t' > /dev/null` (the read alone) | %.1f× (%.1f×; %.3f s, %.3f s vs %.3f s) | ≤ 2× |"
          % (wall("read_sqlite") / wall("sqlite3"), own("read_sqlite") / wall("sqlite3"), wall("read_sqlite"), own("read_sqlite"), wall("sqlite3")))
    if "read_pg" in med:
        print("| the same PostgreSQL table read, whole process vs `psql -c 'SELECT * FROM t' > /dev/null` (the read alone) | %.2f× (%.2f×; %.3f s, %.3f s vs %.3f s) | ≤ 1.5× |"
              % (wall("read_pg") / wall("psql"), own("read_pg") / wall("psql"), wall("read_pg"), own("read_pg"), wall("psql")))
    if not a.work:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
