#!/usr/bin/python3
"""The keeper's commands at scale, each beside a plain script that reads the
same lists and splits each line into fields (split_fields.py), timed in the
same run.

    tool_bench.py --tool TAVIXLIST --work FOLDER [--lines N] [--rounds R]

It writes a list of N lines (2,000,000 by default, about 154 MB) and a second
one with some names added, removed and changed, then times, round by round in
an order of its own each round, every command and the script on the lists the
command reads. It prints, for each command, the median time over the script's
median time, and the peak memory (the largest resident size of any round)
over the size of one list and over the bytes of every list it reads.
"""

import argparse
import os
import random
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PEER = os.path.join(HERE, "split_fields.py")
GNU_TIME = "/usr/bin/time"


def line(number, low, high):
    bounds = f";MinVersion;{low:016X}" + ("" if high is None else f";MaxVersion;{high:016X}")
    return f"ExeName;App{number:07d}.exe{bounds}\r\n"


def write_lists(folder, count):
    """(the list, the second list, the cases of names it holds); the same seed gives the same bytes."""
    rng = random.Random(20)
    entries = []
    for number in range(count):
        low = rng.getrandbits(40)
        # One line in ten has no "MaxVersion".
        high = None if number % 10 == 9 else low + 1 + rng.getrandbits(40)
        entries.append((number, low, high))
    first = os.path.join(folder, "first.list")
    second = os.path.join(folder, "second.list")
    with open(first, "w", newline="") as one, open(second, "w", newline="") as two:
        for number, low, high in entries:
            one.write(line(number, low, high))
            # One name in a hundred changes its bounds, one in a thousand goes.
            if number % 1000 == 500:
                continue
            if number % 100 == 7:
                low += 1
            two.write(line(number, low, high))
        for number in range(count, count + count // 1000):
            two.write(line(number, 1, None))
    return first, second, entries


def write_cases(folder, entries, count):
    rng = random.Random(count)
    path = os.path.join(folder, f"{count}.cases")
    with open(path, "w") as cases:
        for number, low, high in rng.sample(entries, count):
            # Inside the range the line gives: the library answers compatible.
            cases.write(f"App{number:07d}.exe {low + 1:016X} compatible\n")
    return path


def run_measured(command, work):
    """(seconds, peak resident bytes, exit status) of one run, its output thrown away.

    GNU time runs it as its own child: a child of this script would count the
    script's own memory in its peak, since Linux keeps the peak across exec."""
    report = os.path.join(work, "peak.txt")
    start = time.perf_counter()
    done = subprocess.run([GNU_TIME, "--format=%M", "--output=" + report] + command, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    seconds = time.perf_counter() - start
    with open(report) as file:
        kib = int(file.read().split()[-1])
    return seconds, kib * 1024, done.returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--lines", type=int, default=2_000_000)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    tool = os.path.abspath(args.tool)

    first, second, entries = write_lists(args.work, args.lines)
    few, many = write_cases(args.work, entries, 50), write_cases(args.work, entries, 1001)
    middle = entries[len(entries) // 2]
    del entries
    edited = os.path.join(args.work, "edited.list")
    live = os.path.join(args.work, "live")
    os.makedirs(live, exist_ok=True)
    size = os.path.getsize(first)
    print(f"tool bench: {args.lines:,} lines, {size / 1e6:.0f} MB ({os.path.getsize(second) / 1e6:.0f} MB the "
          f"second), {args.rounds} rounds, {tool}")

    # (name, the command's arguments, the lists it reads, expected exit statuses, a step before each run)
    commands = [
        ("lint", ["lint", first], [first], {0}, None),
        ("show", ["show", first], [first], {0}, None),
        ("diff", ["diff", first, second], [first, second], {1}, None),
        ("test, 50 cases", ["test", first, few], [first], {0}, None),
        ("test, 1,001 cases", ["test", first, many], [first], {0}, None),
        ("set of an existing name", ["set", edited, f"App{middle[0]:07d}.exe", "--max", "SET"], [edited], {0},
         "copy"),
        ("install --to", ["install", "FILE", "--to", live], ["FILE", os.path.join(live, "IncompatibleApps.list")],
         {0}, "live"),
    ]
    with open(first, "rb") as source, open(edited, "wb") as copy:
        copy.write(source.read())
    with open(second, "rb") as source, open(os.path.join(live, "IncompatibleApps.list"), "wb") as copy:
        copy.write(source.read())

    times = {name: [] for name, *_ in commands}
    peer_times = {name: [] for name, *_ in commands}
    peaks = {name: 0 for name, *_ in commands}
    read_bytes = {}
    order = random.Random(1)
    for round_number in range(args.rounds):
        for name, arguments, reads, statuses, step in order.sample(commands, len(commands)):
            arguments = list(arguments)
            reads = list(reads)
            if step == "copy":
                # Each round sets another bound, so that every run writes the list.
                arguments[-1] = f"{middle[1] + 2 + round_number:016X}"
            elif step == "live":
                # Each round installs the other list, so that every run has changes to report.
                new = first if round_number % 2 == 0 else second
                arguments[1] = new
                reads[0] = new
            read_bytes[name] = sum(os.path.getsize(path) for path in reads)
            seconds, peak, status = run_measured([tool] + arguments, args.work)
            if status not in statuses:
                sys.exit(f"tool bench: {name}: exit status {status}")
            peer_seconds, _, _ = run_measured([sys.executable, PEER] + reads, args.work)
            times[name].append(seconds)
            peer_times[name].append(peer_seconds)
            peaks[name] = max(peaks[name], peak)

    print()
    print("| Command | Time / the script's time | Peak memory / list size | Peak memory / lists read |")
    print("|---|---|---|---|")
    for name, *_ in commands:
        ratio = statistics.median(times[name]) / statistics.median(peer_times[name])
        print(f"| `{name}` | {ratio:.2f} | {peaks[name] / size:.2f} | {peaks[name] / read_bytes[name]:.2f} |")
    print(f"\ntest with 1,001 cases over test with 50: "
          f"{statistics.median(times['test, 1,001 cases']) / statistics.median(times['test, 50 cases']):.2f}")

if __name__ == "__main__":
    main()
