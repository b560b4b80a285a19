#!/usr/bin/env python3
"""What a test run cost: the phases of tools/test.sh with their times, then
the costliest tests with their wall time, the Windows programs each started
and the Wine prefixes each brought up.

    test_report.py BUILD [--most N]

BUILD/test-phases.txt holds a line "NAME SECONDS" a phase; BUILD/ctest-results.xml
is CTest's JUnit report of the run; BUILD/starts/TEST.txt has a line for
each Windows program the test started ("prefix" lines for each prefix it
brought up). docs/tools/test_report.md describes the output.
"""
import os
import sys
import xml.etree.ElementTree as ET


def phases(build):
    rows = []
    try:
        with open(os.path.join(build, "test-phases.txt")) as f:
            for line in f:
                name, seconds = line.split()
                rows.append((name, float(seconds)))
    except OSError:
        pass
    return rows


def tests(build):
    """(name, seconds, status) of every test of the last run."""
    try:
        root = ET.parse(os.path.join(build, "ctest-results.xml")).getroot()
    except (OSError, ET.ParseError):
        return []
    rows = []
    for case in root.iter("testcase"):
        status = case.get("status", "run")
        if case.find("failure") is not None:
            status = "failed"
        elif case.find("skipped") is not None or status in ("notrun", "disabled"):
            continue
        rows.append((case.get("name"), float(case.get("time", "0")), status))
    return rows


def starts(build, name):
    """(programs, prefixes) the test noted."""
    programs = prefixes = 0
    try:
        with open(os.path.join(build, "starts", name + ".txt"), errors="replace") as f:
            for line in f:
                if line.startswith("prefix "):
                    prefixes += 1
                elif line.strip():
                    programs += 1
    except OSError:
        pass
    return programs, prefixes


def main(argv):
    if len(argv) < 2:
        print("usage: test_report.py BUILD [--most N]", file=sys.stderr)
        return 2
    build = argv[1]
    most = int(argv[argv.index("--most") + 1]) if "--most" in argv else 25
    rows = phases(build)
    if rows:
        print("report: phases")
        for name, seconds in rows:
            print("  %-14s %7.0f s" % (name, seconds))
        print("  %-14s %7.0f s" % ("all", sum(s for _, s in rows)))
    runs = tests(build)
    if not runs:
        return 0
    total = sum(t for _, t, _ in runs)
    counted = [(name, t, status) + starts(build, name) for name, t, status in runs]
    print("report: %d tests, %.0f s of test time in all, %d programs started, %d prefixes"
          % (len(runs), total, sum(c[3] for c in counted), sum(c[4] for c in counted)))
    print("report: the %d costliest" % min(most, len(runs)))
    print("  %7s %8s %8s  %s" % ("seconds", "programs", "prefixes", "test"))
    for name, t, status, programs, prefixes in sorted(counted, key=lambda c: -c[1])[:most]:
        print("  %7.0f %8d %8d  %s%s" % (t, programs, prefixes, name, "" if status != "failed" else " (failed)"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
