#!/usr/bin/env python3
"""Start-up benchmark: time from exec until the window is mapped (under Xvfb), and the memory of the
program's processes a few seconds later, for tunebrook against the demo site and, side by side, for a
bare window that holds only a Qt WebEngine view (the floor tunebrook cannot go under).

Usage: python3 tools/bench_startup.py [--runs 5] [--build build] [--check]
Needs a build (scripts/build.sh) and the demo sites (scripts/serve-demo.sh start); starts its own Xvfb.
With --check, exits 1 when tunebrook adds more than 100 ms or 40 MB to the floor at the median.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def descendants(pid):
    """pid and every process below it."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            pass
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo.extend(children.get(p, []))
    return out


def memory_kib(pid):
    """(RSS, PSS) summed over the process tree; PSS shares pages fairly between the processes."""
    rss = pss = 0
    for p in descendants(pid):
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Rss:"):
                        rss += int(line.split()[1])
                    elif line.startswith("Pss:"):
                        pss += int(line.split()[1])
        except OSError:
            pass
    return rss, pss


def window_mapped(display, title):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                       env=dict(os.environ, DISPLAY=display), capture_output=True)
    return r.returncode == 0 and r.stdout.strip() != b""


def measure(cmd, title, display, settle):
    env = dict(os.environ, DISPLAY=display)
    env.pop("QT_QPA_PLATFORM", None)
    if os.geteuid() == 0:
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    start = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not window_mapped(display, title):
            if proc.poll() is not None:
                raise RuntimeError(f"{cmd[0]} ended with status {proc.returncode} before its window showed")
            if time.monotonic() - start > 30:
                raise RuntimeError(f"{cmd[0]}: no window after 30 s")
            time.sleep(0.005)
        mapped_ms = (time.monotonic() - start) * 1000
        time.sleep(settle)
        rss, pss = memory_kib(proc.pid)
    finally:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    return mapped_ms, rss / 1024, pss / 1024


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--build", default=os.path.join(TOP, "build"))
    ap.add_argument("--settle", type=float, default=4.0, help="seconds between mapped and the memory reading")
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()

    display = ":%d" % (90 + os.getpid() % 100)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        programs = {
            "bare WebEngine window": ([os.path.join(args.build, "tools", "bare_webview"),
                                       "http://127.0.0.1:8950/msgbar.htm"], "bare-webview"),
            "tunebrook": ([os.path.join(args.build, "src", "tunebrook")], "清泉琴韻"),
        }
        results = {name: [] for name in programs}
        measure(*programs["bare WebEngine window"], display, 1.0)  # warm the file cache for both
        for _ in range(args.runs):
            for name, (cmd, title) in programs.items():  # alternate, so drift hits both alike
                results[name].append(measure(cmd, title, display, args.settle))
    finally:
        xvfb.terminate()
        xvfb.wait()

    medians = {}
    print(f"median of {args.runs} runs        mapped (ms)   RSS (MiB)   PSS (MiB)")
    for name, rows in results.items():
        m = tuple(statistics.median(col) for col in zip(*rows))
        medians[name] = m
        print(f"{name:<24} {m[0]:>10.0f} {m[1]:>11.1f} {m[2]:>11.1f}")
    floor, ours = medians["bare WebEngine window"], medians["tunebrook"]
    added_ms, added_rss = ours[0] - floor[0], ours[1] - floor[1]
    print(f"tunebrook adds {added_ms:+.0f} ms and {added_rss:+.1f} MiB RSS ({ours[2] - floor[2]:+.1f} MiB PSS)")
    if args.check and (added_ms > 100 or added_rss > 40):
        print("over the limit: at most +100 ms and +40 MiB")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
