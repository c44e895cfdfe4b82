#!/usr/bin/env python3
"""Runs one benchmark of a Google Benchmark binary with repetitions and fails when its median time
exceeds a limit, when a run reported an error, or when a counter does not have the expected value
(so that a run which did less work than intended cannot pass)."""
import argparse
import json
import subprocess
import sys

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--benchmark", required=True, help="the benchmark's exact name")
    ap.add_argument("--max-median-ms", type=float, required=True)
    ap.add_argument("--repetitions", type=int, default=10)
    ap.add_argument("--counter", action="append", default=[], metavar="NAME=VALUE",
                    help="a counter the median must report with exactly this value")
    args = ap.parse_args()

    cmd = [args.binary, f"--benchmark_filter=^{args.benchmark}$", "--benchmark_format=json",
           f"--benchmark_repetitions={args.repetitions}", "--benchmark_report_aggregates_only=true"]
    run = subprocess.run(cmd, capture_output=True, text=True, check=False)
    sys.stderr.write(run.stderr)
    if run.returncode != 0:
        print(f"check_benchmark: {args.binary} exited with {run.returncode}")
        return 1
    try:
        report = json.loads(run.stdout)
    except json.JSONDecodeError as e:
        print(f"check_benchmark: the output is not JSON ({e}):\n{run.stdout[:2000]}")
        return 1

    runs = [b for b in report.get("benchmarks", []) if b.get("run_name") == args.benchmark]
    failed = [b for b in runs if b.get("error_occurred")]
    if failed:
        print(f"check_benchmark: {args.benchmark} reported an error: {failed[0].get('error_message')}")
        return 1
    medians = [b for b in runs if b.get("aggregate_name") == "median"]
    if len(medians) != 1:
        print(f"check_benchmark: no median of {args.benchmark} in the report:\n{run.stdout[:2000]}")
        return 1
    median = medians[0]

    ok = True
    for wanted in args.counter:
        name, _, value = wanted.partition("=")
        got = median.get(name)
        if got is None or float(got) != float(value):
            print(f"check_benchmark: counter {name} is {got}, expected {value}")
            ok = False

    ms = float(median["real_time"]) * TO_MS[median["time_unit"]]
    cv = next((b for b in runs if b.get("aggregate_name") == "cv"), None)
    spread = f", cv {100 * float(cv['real_time']):.1f} %" if cv else ""
    print(f"check_benchmark: {args.benchmark}: median {ms:.3f} ms over {args.repetitions} repetitions "
          f"(limit {args.max_median_ms} ms{spread})")
    if ms > args.max_median_ms:
        print(f"check_benchmark: {args.benchmark} is slower than {args.max_median_ms} ms")
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
