#!/usr/bin/env python3
"""Reads bench_gif's JSON output and prints the engine's figures against its peers'.

    build/bin/bench_gif --benchmark_format=json --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true > gif.json
    python3 bench/gif/ratios.py gif.json [--cpu]

BM_TickVsExpand times a tick and a plain expand loop of the same frame one after the other
in each iteration and reports the medians and their ratio itself.

--cpu compares CPU time instead of wall time: on a machine busy with other work a benchmark
gets only a share of a core, and its wall time says more about the others than about it.
"""
import json
import sys

PAIRS = [
    ("LoadGIF, 200 x 400x300", "BM_LoadGIF/0", "BM_DGifSlurp/0", 1.5),
    ("LoadGIF, 1000 x 48x32", "BM_LoadGIF/1", "BM_DGifSlurp/1", 1.5),
    ("encode 400x300 noise vs giflib", "BM_EncodeFrameStream/0", "BM_EGifPutLine/0", 1.0),
    ("encode 1920x1080 flat vs giflib", "BM_EncodeFrameStream/1", "BM_EGifPutLine/1", 1.0),
]
# Ratios a benchmark measures itself, from its own interleaved runs: (label, benchmark,
# counter of the ratio, counters of the two times in µs, aim).
MEASURED = [
    ("tick vs plain expand 400x300", "BM_TickVsExpand", "ratio", "tick_us", "expand_us", 1.3),
]
# Not aims: where a tick's time goes.
REFERENCES = [
    ("tick vs BitBlt 400x300", "BM_AnimationTick", "BM_BitBlt32"),
    ("tick vs memcpy 400x300", "BM_AnimationTick", "BM_Memcpy32"),
    ("compose-only tick vs BitBlt", "BM_AnimationTickComposeOnly", "BM_BitBlt32"),
    ("8-bit frame into 32-bit vs BitBlt", "BM_BitBlt8To32", "BM_BitBlt32"),
    ("tick vs 8-bit frame into 32-bit", "BM_AnimationTick", "BM_BitBlt8To32"),
    ("FrameImage GIF 400x300 vs giflib", "BM_FrameImageGif/0", "BM_EGifPutLine/0"),
    ("FrameImage GIF 1920x1080 vs giflib", "BM_FrameImageGif/1", "BM_EGifPutLine/1"),
]


def main(path, clock):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    times = {}
    counters = {}
    for run in runs:
        name = run.get("run_name", run["name"])
        if run.get("aggregate_name", "median") != "median":
            continue
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
        times[name] = run[clock] * scale
        counters[name] = run
    for label, ours, theirs, aim in PAIRS:
        if ours in times and theirs in times:
            ratio = times[ours] / times[theirs]
            verdict = "within" if ratio <= aim else "MISSES"
            print(f"{label:34s} {times[ours]*1e3:10.3f} ms / {times[theirs]*1e3:10.3f} ms"
                  f" = {ratio:6.2f}x  ({verdict} the {aim}x aim)")
    for label, name, ratio, ours, theirs, aim in MEASURED:
        if name in counters and ratio in counters[name]:
            run = counters[name]
            if clock == "cpu_time":
                ratio, ours, theirs = "cpu_" + ratio, ours[:-3] + "_cpu_us", theirs[:-3] + "_cpu_us"
            value = run[ratio]
            verdict = "within" if value <= aim else "MISSES"
            print(f"{label:34s} {run[ours]/1e3:10.3f} ms / {run[theirs]/1e3:10.3f} ms"
                  f" = {value:6.2f}x  ({verdict} the {aim}x aim; medians of interleaved runs)")
    for label, ours, theirs in REFERENCES:
        if ours in times and theirs in times:
            ratio = times[ours] / times[theirs]
            print(f"{label:34s} {times[ours]*1e3:10.3f} ms / {times[theirs]*1e3:10.3f} ms"
                  f" = {ratio:6.2f}x")


if __name__ == "__main__":
    main(sys.argv[1], "cpu_time" if "--cpu" in sys.argv[2:] else "real_time")
