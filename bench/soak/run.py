#!/usr/bin/env python3
"""The soak run: a looping show for a set time while its sources change, watched from outside.

    bench/soak/run.py [--build DIR] [--deck text|picture] [--minutes M] [--advance S]
                      [--source-every S] [--sample S] [--work DIR] [--sanitized]

Makes the soak decks (bin/grenlow-soak-decks), registers the build's GL2003 add-in in a private
add-in list and runs `grenlow show DECK --advance S --print-each-slide` for M minutes:

- text: the bundled example, looping; its text source (prices.txt) is rewritten with new prices
  every --source-every seconds, and its database is read again at its own refresh rate;
- picture: two slides with a linked picture each, looping; the first slide refreshes its linked
  objects, and the file of its picture (live.png) is rewritten with a new image every
  --source-every seconds. The deck is saved after the show, and the images it holds are counted.

Every --sample seconds it reads the show's resident memory, open file descriptors and threads from
/proc and its CPU time; slide changes are counted from the show's own output. At the end it prints
the figures after the first minute and at the end, the growth per hour (a least-squares line over
the samples after the first minute), and the CPU time per slide change in the second minute and in
the last minute. --sanitized runs the sanitizer build (DIR-sanitize by default) with the leak check
on at exit and prints what it reports.
"""
import argparse, os, re, shutil, struct, subprocess, sys, tempfile, threading, time, zipfile, zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
PAGE = os.sysconf("SC_PAGE_SIZE")


def replace_file(path, data):
    """Writes a file as a program that produces it would: a new file renamed over the old one."""
    tmp = path + ".new"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def png(width, height, seed):
    """A PNG of noise that differs with the seed (so that every image is new and of the same size)."""
    state = seed * 2654435761 % 2**32 or 1
    rows = bytearray()
    for _ in range(height):
        rows.append(0)
        for _ in range(width):
            state = (state * 1103515245 + 12345) % 2**31
            rows += (state >> 8 & 0xFFFFFF).to_bytes(3, "big")

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))


def prices(generation):
    lines = ["Product\tPrice\tStock"]
    for i, name in enumerate(["Kelbrin lamp", "Grenlow chair", "Corlent table"]):
        lines.append("%s\t%d.%02d\t%d" % (name, 40 + i * 90 + generation % 50, generation % 100, (generation + i) % 20))
    return ("\r\n".join(lines) + "\r\n").encode()


def sample(pid):
    """(resident MiB, open descriptors, threads, CPU seconds) of a running process."""
    with open("/proc/%d/statm" % pid) as f:
        rss = int(f.read().split()[1]) * PAGE / 2**20
    fds = len(os.listdir("/proc/%d/fd" % pid))
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime, stime
    threads = int(fields[17])
    return rss, fds, threads, cpu


def slope_per_hour(points):
    """Least-squares slope of (seconds, value) points, per hour."""
    n = len(points)
    if n < 2:
        return float("nan")
    mx = sum(t for t, _ in points) / n
    my = sum(v for _, v in points) / n
    den = sum((t - mx) ** 2 for t, _ in points)
    return 3600 * sum((t - mx) * (v - my) for t, v in points) / den if den else float("nan")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--deck", choices=["text", "picture"], default="text")
    ap.add_argument("--minutes", type=float, default=30)
    ap.add_argument("--advance", type=float, default=0.2)
    ap.add_argument("--source-every", type=float, default=1.0)
    ap.add_argument("--sample", type=float, default=5.0)
    ap.add_argument("--work")
    ap.add_argument("--sanitized", action="store_true")
    a = ap.parse_args()

    a.build = os.path.abspath(a.build)
    build = a.build + "-sanitize" if a.sanitized and a.build == os.path.join(ROOT, "build") else a.build
    decks_tool = os.path.join(a.build, "bin", "grenlow-soak-decks")
    grenlow = os.path.join(build, "bin", "grenlow")
    for tool in (decks_tool, grenlow, os.path.join(build, "bin", "GL2003.so")):
        if not os.path.exists(tool):
            sys.exit("missing %s (build it first)" % tool)
    work = a.work or tempfile.mkdtemp(prefix="grenlow-soak-")
    os.makedirs(work, exist_ok=True)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    if a.sanitized:
        env["ASAN_OPTIONS"] = "detect_leaks=1:abort_on_error=0"
        env["UBSAN_OPTIONS"] = "print_stacktrace=1"
    subprocess.run([decks_tool, os.path.join(ROOT, "examples"), work], check=True, env=env)
    config = os.path.join(work, "config")
    subprocess.run([grenlow, "register", "--config-dir", config], check=True, env=env, stdout=subprocess.DEVNULL)

    deck = os.path.join(work, "soak-%s.pptx" % a.deck)
    saved = os.path.join(work, "after-show.pptx")
    seconds = a.minutes * 60
    # The show runs a little longer than it is watched: the last sample is of the show, not of its end.
    argv = [grenlow, "show", deck, "--seconds", "%g" % (seconds + 5), "--advance", "%g" % a.advance,
            "--print-each-slide", "--config-dir", config]
    if a.deck == "picture":
        argv += ["--save-as", saved]
    log = open(os.path.join(work, "show.err"), "wb")
    show = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=log)

    changes = [0]
    order = []
    shown = {}  # the last lines printed for each slide: what it showed

    def count_slides():
        slide = None
        for line in show.stdout:
            m = re.match(rb"slide (\d+)$", line)
            if m:
                changes[0] += 1
                slide = int(m.group(1))
                shown[slide] = []
                if len(order) < 12:
                    order.append(slide)
            elif slide is not None and b"\t" in line:
                shown[slide].append(line.decode(errors="replace").rstrip("\n"))

    reader = threading.Thread(target=count_slides, daemon=True)
    reader.start()

    start = time.monotonic()
    samples = []  # (seconds, rss, fds, threads, cpu, slide changes)
    source_changes = 0
    next_source = start + a.source_every
    next_sample = start
    try:
        while show.poll() is None:
            now = time.monotonic()
            if now - start > seconds:
                break
            if now >= next_source:
                source_changes += 1
                if a.deck == "text":
                    replace_file(os.path.join(work, "prices.txt"), prices(source_changes))
                else:
                    replace_file(os.path.join(work, "live.png"), png(160, 120, source_changes))
                next_source += a.source_every
            if now >= next_sample:
                try:
                    rss, fds, threads, cpu = sample(show.pid)
                except (FileNotFoundError, ProcessLookupError, IndexError):
                    break
                samples.append((now - start, rss, fds, threads, cpu, changes[0]))
                if len(samples) % max(1, int(60 / a.sample)) == 1:
                    print("%6.0f s  rss %7.1f MiB  fds %3d  threads %2d  cpu %7.1f s  slides %6d  sources %5d" %
                          (now - start, rss, fds, threads, cpu, changes[0], source_changes), flush=True)
                next_sample += a.sample
            time.sleep(max(0.0, min(next_source, next_sample) - time.monotonic()))
    except KeyboardInterrupt:
        show.terminate()
    status = show.wait()
    reader.join(timeout=5)
    log.close()
    err = open(os.path.join(work, "show.err"), "rb").read().decode(errors="replace")

    print("\n%s deck, %.0f min, advance every %g s, source every %g s%s" %
          (a.deck, a.minutes, a.advance, a.source_every, " (sanitizer build)" if a.sanitized else ""))
    print("exit status %d; %d slide changes, %d source changes; first slides shown: %s" %
          (status, changes[0], source_changes, " ".join(map(str, order))))
    after = [s for s in samples if s[0] >= 60]
    if len(after) >= 2:
        first, last = after[0], after[-1]
        print("                 after 1 min   at the end   growth per hour (fit after 1 min)")
        print("resident MiB     %11.2f   %10.2f   %+8.2f" % (first[1], last[1],
                                                             slope_per_hour([(s[0], s[1]) for s in after])))
        print("descriptors      %11d   %10d" % (first[2], last[2]))
        print("threads          %11d   %10d" % (first[3], last[3]))

        def cpu_per_change(lo, hi):
            window = [s for s in samples if lo <= s[0] <= hi]
            if len(window) < 2 or window[-1][5] == window[0][5]:
                return float("nan")
            return 1000 * (window[-1][4] - window[0][4]) / (window[-1][5] - window[0][5])

        end = samples[-1][0]
        print("CPU ms per slide change: second minute %.2f, last minute %.2f" %
              (cpu_per_change(60, 120), cpu_per_change(end - 60, end)))
    for slide in sorted(shown):
        if shown[slide]:
            print("slide %d last showed: %s" % (slide, "; ".join(l.split("\t", 1)[-1] for l in shown[slide][:4])))
    if a.deck == "picture" and os.path.exists(saved):
        with zipfile.ZipFile(saved) as z:
            images = [n for n in z.namelist() if n.startswith("ppt/media/")]
            pictures = sum(len(re.findall(rb"<p:pic>", z.read(n))) for n in z.namelist()
                           if re.match(r"ppt/slides/slide\d+\.xml$", n))
        print("saved deck: %d images for %d pictures (%s)" % (len(images), pictures, ", ".join(sorted(images)[:6])
                                                             + (" ..." if len(images) > 6 else "")))
    leaks = re.findall(r"SUMMARY: (?:Address|Leak)Sanitizer: .*", err)
    if a.sanitized or leaks:
        print("sanitizer: " + ("; ".join(leaks) if leaks else "no report"))
    other = [l for l in err.splitlines() if l.strip() and "Sanitizer" not in l]
    if other and not a.sanitized:
        print("standard error of the show (first lines):\n  " + "\n  ".join(other[:5]))
    print("work folder: %s" % work)


if __name__ == "__main__":
    main()
