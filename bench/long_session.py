#!/usr/bin/env python3
"""The memory of one server over a long session.

    long_session.py SERVER [CYCLES [MODEL [N]]]

Starts SERVER (tempra-server) and drives it as a client would: each cycle
loads the model of models.py (default fischer with 6 processes) and checks
its two properties. Samples the server's resident memory (VmRSS) after every
cycle (default 1500) and prints its lowest and highest value in each tenth of
the cycles, then the growth per cycle as the least-squares slope of the
samples over the second half (which leaves out the warm-up) and over all.
Resident memory moves by whole pages, and with the C library's default
settings a block of some hundred kB is resident in some cycles and not in
others; GLIBC_TUNABLES=glibc.malloc.mmap_threshold=131072:glibc.malloc.trim_threshold=131072
in the environment (the server inherits it) steadies it. Figures are for
comparison, never asserted.
"""
import os
import subprocess
import sys

import models

# An unknown command: its error answer marks the end of a cycle's answers.
SENTINEL = b"sync\n"
SENTINEL_ANSWER = b"error\nsync: Unknown command\n.\n"


def resident_kilobytes(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS in /proc/%d/status" % pid)


def read_until(stream, marker):
    data = b""
    while not data.endswith(marker):
        chunk = os.read(stream.fileno(), 65536)
        if not chunk:
            raise RuntimeError("the server ended: " + data[-200:].decode(errors="replace"))
        data += chunk
    return data


def slope(points):
    """Least-squares slope of (x, y) points."""
    n = len(points)
    mean_x = sum(x for x, _ in points) / n
    mean_y = sum(y for _, y in points) / n
    covariance = sum((x - mean_x) * (y - mean_y) for x, y in points)
    variance = sum((x - mean_x) ** 2 for x, _ in points)
    return covariance / variance


def main(argv):
    if not 1 <= len(argv) <= 4:
        sys.stderr.write(__doc__)
        return 2
    server = argv[0]
    cycles = int(argv[1]) if len(argv) > 1 else 1500
    name = argv[2] if len(argv) > 2 else "fischer"
    n = int(argv[3]) if len(argv) > 3 else 6
    if cycles < 4:
        sys.stderr.write("long_session.py: CYCLES must be at least 4\n")
        return 2
    model, properties = models.MODELS[name](n)
    cycle = f"newXMLSystem2\n{model}.\n"
    for prop in properties:
        cycle += f"modelCheck\n{prop}\n.\n"
    cycle = cycle.encode() + SENTINEL

    process = subprocess.Popen([server], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    read_until(process.stdout, b"ok\n.\n")
    samples = []
    for k in range(1, cycles + 1):
        process.stdin.write(cycle)
        process.stdin.flush()
        answers = read_until(process.stdout, SENTINEL_ANSWER)
        if answers.count(b"error\n") != 1 or b"\nE\n" in answers:
            raise RuntimeError(f"cycle {k}: " + answers.decode(errors="replace"))
        samples.append((k, resident_kilobytes(process.pid) * 1024))
    process.stdin.close()
    process.wait()

    print(f"{'cycles':>13}  resident kB")
    for tenth in range(10):
        part = samples[tenth * cycles // 10:(tenth + 1) * cycles // 10]
        values = [resident // 1024 for _, resident in part]
        print(f"{part[0][0]:6d}..{part[-1][0]:<6d} {min(values)}-{max(values)}")
    print(f"{name} {n}: {slope(samples[cycles // 2:]):.1f} bytes per cycle over cycles "
          f"{cycles // 2 + 1}..{cycles}, {slope(samples):.1f} over all")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
