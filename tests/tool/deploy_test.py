#!/usr/bin/python3
"""Runs the list tool's install and scan as a keeper runs them.

    deploy_test.py GROUP --tool PATH [--wine WRAPPER --library DLL --samples DIR
                                      --host HOST --fake-library ANSWER=DLL ...]

GROUP is install or scan. With --wine, PATH is tavixlist.exe and runs under
Wine next to the real TavixVersions.dll, and HOST is lookup_load_host.exe,
which looks the live list up through the library while install replaces it;
without, PATH is the native tavixlist (install only; scan says it needs
Windows).

Each failing case is printed; the exit status is 1 when any failed.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # keep the source folder clean

import wine_program  # noqa: E402
from tool_test import Results, Tool, parse_document, write  # noqa: E402

LIST_NAME = "IncompatibleApps.list"
# The line both lists of the load test hold, last, so that a list seen half
# written or empty misses it.
SHARED_NAME = "Shared.exe"


def filler_list(tag, count, line_end):
    lines = [f"ExeName;{tag}{i:04}.exe;MinVersion;{i:016X};Vendor;{tag * 20}" for i in range(count)]
    lines.append(f"ExeName;{SHARED_NAME};MinVersion;0001000000000000")
    return (line_end.join(lines) + line_end).encode("ascii")


def read(path):
    with open(path, "rb") as file:
        return file.read()


class Host(wine_program.Helper):
    """lookup_load_host.exe running under Wine until stopped."""

    def __init__(self, tool, host, arguments):
        super().__init__(tool.wine, [host] + arguments)


def live_folder(tool, work, name):
    """A folder with the real library in it, as hosts have it deployed."""
    folder = os.path.join(work, name)
    os.mkdir(folder)
    if tool.wine:
        shutil.copy(tool.library, os.path.join(folder, "TavixVersions.dll"))
    return folder


def others_in(folder):
    return sorted(set(os.listdir(folder)) - {"TavixVersions.dll", LIST_NAME})


# ---------------------------------------------------------------------------
# install

def run_install(tool, args, results, work):
    new = os.path.join(work, "new.list")
    bad = os.path.join(work, "bad.list")
    write(new, b"ExeName;App.exe;MinVersion;0001000000000000\r\n")
    write(bad, b"ExeName;App.exe;MaxVersion;1.2.3.4\r\n")
    old_bytes = b"ExeName;App.exe;MinVersion;0002000000000000\r\nExeName;Gone.exe;MaxVersion;0001000000000000\r\n"

    def fresh(name, live=old_bytes):
        folder = live_folder(tool, work, name)
        if live is not None:
            write(os.path.join(folder, LIST_NAME), live)
        return folder, tool.host_path(folder)

    folder, to = fresh("plain")
    outcome = tool.run(["install", tool.host_path(new), "--to", to])
    results.expect_run("install: the new list goes live and the answers that change are shown", outcome, 0,
                       ["installed " + tool.host_path(new), '"App.exe": widened', '"Gone.exe": removed',
                        "now compatible: 1.0.0.0 to 1.65535.65535.65535"])
    results.check("install: the live list holds the new bytes, nothing else is left",
                  read(os.path.join(folder, LIST_NAME)) == read(new) and not others_in(folder),
                  f"{read(os.path.join(folder, LIST_NAME))!r}, {others_in(folder)}")

    folder, to = fresh("backup")
    outcome = tool.run(["install", tool.host_path(new), "--to", to, "--backup"])
    backup = os.path.join(folder, LIST_NAME + ".bak")
    results.expect_run("install --backup", outcome, 0, ["kept the previous list as " + to])
    results.check("install --backup keeps the previous bytes",
                  os.path.exists(backup) and read(backup) == old_bytes and others_in(folder) == [LIST_NAME + ".bak"],
                  str(others_in(folder)))

    folder, to = fresh("first", live=None)
    outcome = tool.run(["install", tool.host_path(new), "--to", to, "--backup"])
    results.expect_run("install: no live list yet, so no backup", outcome, 0, ['"App.exe": added', "no list -> "],
                       out_absent=["kept the previous list"])
    results.check("install: the first list, nothing else", not others_in(folder), str(others_in(folder)))

    # A list with errors is refused unless forced, the live list untouched.
    folder, to = fresh("refused")
    outcome = tool.run(["install", tool.host_path(bad), "--to", to])
    results.expect_run("install: a list with errors is refused", outcome, 1,
                       err=["bad.list:1: error:", "[bound-trailing]", "left as it is", "--force"],
                       out_absent=["installed"])
    results.check("install: a refused list leaves the live one unchanged",
                  read(os.path.join(folder, LIST_NAME)) == old_bytes and not others_in(folder), str(others_in(folder)))
    outcome = tool.run(["install", tool.host_path(bad), "--to", to, "--force"])
    results.expect_run("install --force: a list with errors all the same", outcome, 0, ["installed"],
                       err=["[bound-trailing]"])
    results.check("install --force: the bytes as given", read(os.path.join(folder, LIST_NAME)) == read(bad), "")

    folder, to = fresh("usage")
    gone = os.path.join(work, "no-such-folder")
    cases = [
        ("no FILE", ["install", "--to", to], ["no list FILE"]),
        ("two FILEs", ["install", tool.host_path(new), tool.host_path(bad), "--to", to],
         ["one list FILE", f'"{tool.host_path(bad)}" is one too many']),
        ("a bad timeout", ["install", tool.host_path(new), "--to", to, "--timeout", "ten"], ['bad timeout "ten"']),
        ("a negative timeout", ["install", tool.host_path(new), "--to", to, "--timeout=-1"], ['bad timeout "-1"']),
        ("a FILE that cannot be read", ["install", tool.host_path(os.path.join(work, "missing.list")), "--to", to],
         ["cannot open", "missing.list"]),
        # A device reads as an empty list, which lint lets pass with a warning: it would make every
        # application compatible.
        ("a device for FILE", ["install", "NUL" if tool.wine else os.devnull, "--to", to], ["not a regular file"]),
        ("a FOLDER that does not exist", ["install", tool.host_path(new), "--to", tool.host_path(gone)],
         ["cannot create a temporary file", "no-such-folder", "is unchanged"]),
        ("a FOLDER that does not exist is said so", ["install", tool.host_path(new), "--to", tool.host_path(gone)],
         [f"the folder {tool.host_path(gone)} does not exist", "is unchanged"]),
    ]
    for name, arguments, err in cases:
        results.expect_run("install: " + name, tool.run(arguments), 2, err=err)
    results.check("install: refused arguments change nothing",
                  read(os.path.join(folder, LIST_NAME)) == old_bytes and not others_in(folder) and
                  not os.path.exists(gone), str(others_in(folder)))

    # The list is changed before its report is written: a report that cannot be written must not
    # make the status say that the list is unchanged.
    folder, to = fresh("unreported")
    outcome = tool.run(["install", tool.host_path(new), "--to", to, "--backup"], stdout_path="/dev/full")
    results.expect_run("install > /dev/full: the list changed, so not the status of an unchanged one", outcome, 3,
                       err=["cannot write"])
    results.check("install > /dev/full: the new list is live and the previous one kept",
                  read(os.path.join(folder, LIST_NAME)) == read(new) and
                  read(os.path.join(folder, LIST_NAME + ".bak")) == old_bytes and
                  others_in(folder) == [LIST_NAME + ".bak"], str(others_in(folder)))

    if not tool.wine:
        outcome = tool.run(["install", new])
        results.expect_run("install: natively --to is needed", outcome, 2, err=["--to FOLDER"])
        return

    # Without --to: the folder of the library beside the tool.
    beside = live_folder(tool, work, "beside")
    shutil.copy(tool.path, os.path.join(beside, "tavixlist.exe"))
    outcome = tool.run(["install", tool.host_path(new)], program=os.path.join(beside, "tavixlist.exe"))
    results.expect_run("install: by default beside the library beside the tool", outcome, 0,
                       ["installed", tool.host_path(os.path.join(beside, LIST_NAME))])
    results.check("install: by default, the bytes beside the library", read(os.path.join(beside, LIST_NAME)) ==
                  read(new), "")
    alone = os.path.join(work, "alone")
    os.mkdir(alone)
    shutil.copy(tool.path, os.path.join(alone, "tavixlist.exe"))
    outcome = tool.run(["install", tool.host_path(new)], program=os.path.join(alone, "tavixlist.exe"))
    results.expect_run("install: no library beside the tool and no --to", outcome, 2,
                       err=["TavixVersions.dll", "--to FOLDER"])
    results.check("install: no list where there is no library", not os.path.exists(os.path.join(alone, LIST_NAME)),
                  "")

    # A read-only live list can never be replaced: refused at once, not after
    # the timeout (Wine shows a file without write permission as read-only).
    folder, to = fresh("read-only")
    os.chmod(os.path.join(folder, LIST_NAME), 0o444)
    outcome = tool.run(["install", tool.host_path(new), "--to", to, "--timeout", "300"])
    results.expect_run("install: a read-only live list", outcome, 2, err=["is read-only", "is unchanged"])
    results.check("install: a read-only live list stays as it was",
                  read(os.path.join(folder, LIST_NAME)) == old_bytes and not others_in(folder), str(others_in(folder)))

    run_install_keeps_backup(tool, args, results, work, new, fresh, old_bytes)
    run_install_path_room(tool, results, work, new)
    run_install_while_held(tool, args, results, work, new, fresh)
    run_install_under_load(tool, args, results, work)


def run_install_keeps_backup(tool, args, results, work, new, fresh, old_bytes):
    """A failed install leaves the previous backup as it was."""
    older = b"ExeName;Older.exe\r\n"
    failures = [
        # The live list cannot be replaced at all.
        ("a read-only live list", lambda folder: os.chmod(os.path.join(folder, LIST_NAME), 0o444), None,
         ["is read-only", "is unchanged"]),
        # A host holds it past the timeout.
        ("a live list held past the timeout", None, LIST_NAME, ["in time", "is unchanged"]),
    ]
    for name, spoil, held, err in failures:
        folder, to = fresh("backup-" + name.replace(" ", "-"))
        write(os.path.join(folder, LIST_NAME + ".bak"), older)
        if spoil:
            spoil(folder)
        holder = Host(tool, args.host, ["hold", tool.host_path(os.path.join(folder, held))]) if held else None
        outcome = tool.run(["install", tool.host_path(new), "--to", to, "--backup", "--timeout", "1"])
        if holder:
            holder.stop()
        results.expect_run(f"install --backup, {name}: refused", outcome, 2, err=err, out_absent=["installed"])
        results.check(f"install --backup, {name}: the list and its previous backup as they were",
                      read(os.path.join(folder, LIST_NAME)) == old_bytes and
                      read(os.path.join(folder, LIST_NAME + ".bak")) == older and
                      others_in(folder) == [LIST_NAME + ".bak"], str(others_in(folder)))

    # The backup held past the timeout, after the new list went live: the list changed, the old backup
    # stays, and the previous list is kept in a file that standard error names.
    folder, to = fresh("backup-held")
    backup = os.path.join(folder, LIST_NAME + ".bak")
    write(backup, older)
    holder = Host(tool, args.host, ["hold", tool.host_path(backup)])
    outcome = tool.run(["install", tool.host_path(new), "--to", to, "--backup", "--timeout", "1"])
    holder.stop()
    kept = [name for name in others_in(folder) if name.endswith(".tmp")]
    results.expect_run("install --backup, the backup held: installed without it", outcome, 3,
                       ["installed"], err=["the new list is live", "in time", "it is kept as"],
                       out_absent=["kept the previous list"])
    results.check("install --backup, the backup held: the new list, the old backup, the previous bytes kept",
                  read(os.path.join(folder, LIST_NAME)) == read(new) and read(backup) == older and len(kept) == 1 and
                  read(os.path.join(folder, kept[0])) == old_bytes and kept[0] in outcome[2].decode("utf-8"),
                  str(others_in(folder)))


def folder_of_host_length(tool, parent, length):
    """A new folder under PARENT whose path, as the tool is given it, has LENGTH characters."""
    parts = []
    left = length - len(tool.host_path(parent))
    while left > 0:
        part = min(left - 1, 200)
        if left - 1 - part == 1:
            part -= 1
        parts.append("p" * part)
        left -= part + 1
    folder = os.path.join(parent, *parts)
    os.makedirs(folder)
    assert len(tool.host_path(folder)) == length
    return folder


def run_install_path_room(tool, results, work, new):
    """The library reads its list only from a path that fits its room of 260 characters."""
    parent = os.path.join(work, "room")
    os.mkdir(parent)
    for length in (237, 238, 249, 321):
        folder = folder_of_host_length(tool, parent, length)
        shutil.copy(tool.library, os.path.join(folder, "TavixVersions.dll"))
        to = tool.host_path(folder)
        outcome = tool.run(["install", tool.host_path(new), "--to", to])
        name = f"install --to a folder of {length} characters"
        if length + 1 + len(LIST_NAME) < 260:
            results.expect_run(name + ": installed", outcome, 0, ["installed"])
            # The library there reads it: App.exe below its MinVersion is incompatible.
            dll = tool.host_path(os.path.join(folder, "TavixVersions.dll"))
            outcome = tool.run(["check", "C:\\Apps\\App.exe", "--version", "0.5.0.0", "--dll", dll])
            results.expect_run(name + ": the library there reads the list", outcome, 1,
                               ['reason: below "MinVersion"'])
        else:
            results.expect_run(name + ": refused", outcome, 2,
                               err=["would not read a list there", f"has {length + 1 + len(LIST_NAME)} characters",
                                    "at most 259", "nothing was installed"], out_absent=["installed"])
            results.check(name + ": nothing written", not others_in(folder), str(others_in(folder)))


def run_install_while_held(tool, args, results, work, new, fresh):
    """A host that holds the list without sharing its deletion blocks the rename."""
    folder, to = fresh("held")
    live = os.path.join(folder, LIST_NAME)
    before = read(live)
    holder = Host(tool, args.host, ["hold", tool.host_path(live)])
    results.check("install: the holding host runs", holder.ready, "")
    outcome = tool.run(["install", tool.host_path(new), "--to", to, "--timeout", "1.5", "--backup"])
    holder.stop()
    results.expect_run("install: still held when the timeout runs out", outcome, 2,
                       err=["in time", "is unchanged"], out_absent=["installed"])
    results.check("install: held, the live list unchanged and no temporary file left",
                  read(live) == before and others_in(folder) in ([], [LIST_NAME + ".bak"]), str(others_in(folder)))

    # Ctrl+C (SIGINT, which Wine hands on as one) while install waits.
    holder = Host(tool, args.host, ["hold", tool.host_path(live)])
    command = [tool.path, "install", tool.host_path(new), "--to", to]
    waiting = wine_program.start(tool.wine, command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    for _ in range(600):
        if any(name.endswith(".tmp") for name in os.listdir(folder)) or waiting.poll() is not None:
            break
        time.sleep(0.05)
    waiting.send_signal(signal.SIGINT)
    out, err = waiting.communicate(timeout=60)
    holder.stop()
    results.expect_run("install: interrupted while it waits", (waiting.returncode, out, err.replace(b"\r\n", b"\n")),
                       2, err=["interrupted", "is unchanged"])
    results.check("install: interrupted, the live list unchanged and no temporary file left",
                  read(live) == before and others_in(folder) in ([], [LIST_NAME + ".bak"]), str(others_in(folder)))

    # A host that shares nothing keeps install from reading the live list too, for its report and its
    # backup: that is waited out as the rename is.
    holder = Host(tool, args.host, ["hold-alone", tool.host_path(live)])
    results.check("install: the host holding the list alone runs", holder.ready, "")
    before = read(live)
    release = threading.Timer(1.0, holder.stop)
    release.start()
    outcome = tool.run(["install", tool.host_path(new), "--to", to, "--backup", "--timeout", "20"])
    release.join()
    results.expect_run("install: a host that shares nothing is waited out", outcome, 0, ["installed"])
    results.check("install: after that wait, the new bytes and the previous ones as the backup",
                  read(live) == read(new) and read(live + ".bak") == before and
                  others_in(folder) == [LIST_NAME + ".bak"], str(others_in(folder)))
    write(live, before)

    # FILE open for writing elsewhere: its lint and its bytes could differ, so it is not read.
    holder = Host(tool, args.host, ["hold-writing", tool.host_path(new)])
    results.check("install: the host writing FILE runs", holder.ready, "")
    before = read(live)
    outcome = tool.run(["install", tool.host_path(new), "--to", to])
    holder.stop()
    results.expect_run("install: FILE open for writing elsewhere is refused", outcome, 2, err=["cannot open"])
    results.check("install: refused while FILE is written, the live list unchanged",
                  read(live) == before and others_in(folder) in ([], [LIST_NAME + ".bak"]), str(others_in(folder)))

    # Released while install waits: the rename goes through then.
    holder = Host(tool, args.host, ["hold", tool.host_path(live)])
    release = threading.Timer(1.0, holder.stop)
    release.start()
    outcome = tool.run(["install", tool.host_path(new), "--to", to])
    release.join()
    results.expect_run("install: the rename is tried again until the host lets go", outcome, 0, ["installed"])
    results.check("install: after the wait, the new bytes and nothing else",
                  read(live) == read(new) and others_in(folder) in ([], [LIST_NAME + ".bak"]), str(others_in(folder)))


def run_install_under_load(tool, args, results, work):
    """20 installs alternating two lists while four host threads look up a line both hold."""
    folder = live_folder(tool, work, "load")
    lists = []
    for tag, line_end in (("Alpha", "\r\n"), ("Beta", "\n")):
        path = os.path.join(work, tag + ".list")
        write(path, filler_list(tag, 300, line_end))
        lists.append(path)
    write(os.path.join(folder, LIST_NAME), read(lists[1]))
    host = Host(tool, args.host, ["lookup", tool.host_path(os.path.join(folder, "TavixVersions.dll")), SHARED_NAME,
                                  "4", "2"])
    results.check("install under load: the host runs", host.ready, "")
    failed = []
    for i in range(20):
        path = lists[i % 2]
        rc, out, err = tool.run(["install", tool.host_path(path), "--to", tool.host_path(folder)])
        if rc != 0:
            failed.append(f"install {i + 1}: exit status {rc}\n{err.decode('utf-8', 'replace')}")
    rc, out, err = host.stop()
    results.check("install under load: every install succeeds", not failed, "\n".join(failed))
    lookups = out.strip().rsplit("\n", 1)[-1]
    results.check("install under load: every lookup finds the line", rc == 0 and lookups.startswith("lookups "),
                  f"host exit status {rc}: {out}{err}")
    results.check("install under load: the live list is the last list installed",
                  read(os.path.join(folder, LIST_NAME)) == read(lists[1]), "")
    results.check("install under load: nothing else left in the folder", not others_in(folder),
                  str(others_in(folder)))
    print(f"install under load: {lookups}")


# ---------------------------------------------------------------------------
# scan

SCAN_LIST = b"ExeName;InRange.exe;MinVersion;0001000200000000;MaxVersion;00010005FFFFFFFF\n" \
            b"ExeName;Later.exe;MaxVersion;00010005FFFFFFFF\n" \
            b"ExeName;NoVersion.exe;MinVersion;0009000000000000\n" \
            b"ExeName;Pr\xc3\xbcf\xc3\xa9\xf0\x9f\x98\x80.exe;MaxVersion;0001000000000000\n" \
            b"ExeName;Deep.exe;MaxVersion;0001000000000000\n" \
            b"ExeName;AllOnes.EXE;MaxVersion;0\n"

# Where each sample goes in the scanned tree, and what the library answers.
UNICODE_NAME = "Prüfé\U0001F600.exe"
LONG_PART = "l" * 60


def scan_tree(samples, root):
    """(relative path, sample, compatible, reason) of each program in the tree."""
    layout = [
        (["InRange.exe"], "InRange.exe", True, "inside the range"),
        (["sub", "Later.exe"], "Later.exe", False, 'above "MaxVersion"'),
        (["sub", "Ordner-ü", UNICODE_NAME], "InRange.exe", False, 'above "MaxVersion"'),
        (["sub", "Ordner-ü", "NoVersion.exe"], "NoVersion.exe", True, "no version resource"),
        (["AllOnes.EXE"], "AllOnes.exe", True, "no version resource"),
        (["other", "Unlisted.exe"], "InRange.exe", True, "not listed"),
        ([LONG_PART] * 5 + ["Deep.exe"], "Later.exe", False, 'above "MaxVersion"'),
    ]
    for parts, sample, _, _ in layout:
        target = os.path.join(root, *parts)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy(os.path.join(samples, sample), target)
    # Files that are not programs are looked at but not asked about.
    shutil.copy(os.path.join(samples, "SampleLib.dll"), os.path.join(root, "sub", "SampleLib.dll"))
    write(os.path.join(root, "other", "notes.txt"), b"not a program\n")
    write(os.path.join(root, "other", "exe"), b"not a program either\n")
    return [(parts, compatible, reason) for parts, _, compatible, reason in layout]


def check_answer(tool, path, list_file):
    """What check, which asks the library, answers for PATH: (compatible, reason phrase)."""
    rc, out, err = tool.run(["check", path, "--list", list_file])
    text = out.decode("utf-8", "replace")
    answer = reason = None
    for line in text.splitlines():
        if line.startswith("answer: "):
            answer = line[len("answer: "):] == "compatible"
        elif line.startswith("reason: "):
            reason = line[len("reason: "):].split(":", 1)[0]
    return answer, reason


def run_scan(tool, args, results, work):
    if not tool.wine:
        outcome = tool.run(["scan", work])
        results.expect_run("scan: natively it needs Windows", outcome, 2, err=["needs Windows"])
        results.expect_run("scan --help natively", tool.run(["scan", "--help"]), 0, ["usage: tavixlist scan FOLDER"])
        return

    root = os.path.join(work, "programs")
    tree = scan_tree(args.samples, root)
    list_file = os.path.join(work, "scan.list")
    write(list_file, SCAN_LIST)
    host_root = tool.host_path(root)
    rc, out, err = tool.run(["scan", host_root, "--list", tool.host_path(list_file), "--json"])
    document = parse_document(results, "scan --json", out)
    results.check("scan --json: exit 1, some are incompatible", rc == 1, f"exit status {rc}\n{err!r}")
    if document is None:
        return
    got = {entry["path"]: entry for entry in document["files"]}
    expected_paths = ["\\".join([host_root] + parts) for parts, _, _ in tree]
    results.check("scan --json: every program, only programs", sorted(got) == sorted(expected_paths),
                  "\n".join(sorted(set(got) ^ set(expected_paths))))
    for (parts, compatible, reason), path in zip(tree, expected_paths):
        entry = got.get(path)
        if entry is None:
            continue
        name = "scan: " + "/".join(parts)[:80]
        results.check(name + ": the expected answer", (entry["compatible"], entry["reason"]) == (compatible, reason),
                      str(entry))
        # The same file asked of the library through check gives the same.
        asked = path if len(path) < 250 else "\\\\?\\" + path
        results.check(name + ": the answer of check", check_answer(tool, asked, tool.host_path(list_file)) ==
                      (entry["compatible"], entry["reason"]), f"{entry}\n{check_answer(tool, asked, list_file)}")
    versions = {"/".join(parts): got.get(path, {}).get("version") for (parts, _, _), path in
                zip(tree, expected_paths)}
    results.check("scan --json: versions as read", versions["InRange.exe"] == "1.2.3.4" and
                  versions["sub/Later.exe"] == "2.0.0.0" and versions["AllOnes.EXE"] == "none" and
                  versions["sub/Ordner-ü/NoVersion.exe"] == "none", str(versions))
    summary = document["summary"]
    results.check("scan --json: the summary", summary["programs"] == len(tree) and summary["incompatible"] == 3 and
                  summary["compatible"] == 4 and summary["files_looked_at"] == len(tree) + 3 and
                  summary["unreadable_folders"] == 0, str(summary))

    outcome = tool.run(["scan", host_root, "--list", tool.host_path(list_file)])
    results.expect_run("scan: the text report", outcome, 1,
                       [host_root + "\\sub\\Later.exe: incompatible: above \"MaxVersion\" (2.0.0.0, line 2)\n",
                        host_root + "\\InRange.exe: compatible: inside the range (1.2.3.4, line 1)\n",
                        f"{host_root}\\sub\\Ordner-ü\\{UNICODE_NAME}: incompatible",
                        "list: " + tool.host_path(list_file),
                        "7 programs, 4 compatible, 3 incompatible, in 10 files looked at"])

    # All compatible: exit 0. The library beside the tool reads its own list.
    quiet = os.path.join(work, "quiet")
    os.makedirs(os.path.join(quiet, "a"))
    shutil.copy(os.path.join(args.samples, "InRange.exe"), os.path.join(quiet, "a", "InRange.exe"))
    outcome = tool.run(["scan", tool.host_path(quiet), "--list", tool.host_path(list_file)])
    results.expect_run("scan: every program compatible", outcome, 0, ["1 program, 1 compatible, 0 incompatible"])
    deployed = live_folder(tool, work, "deployed")
    write(os.path.join(deployed, LIST_NAME), b"ExeName;InRange.exe;MaxVersion;0001000000000000\n")
    dll = tool.host_path(os.path.join(deployed, "TavixVersions.dll"))
    outcome = tool.run(["scan", tool.host_path(quiet), "--dll", dll])
    results.expect_run("scan --dll: the deployed library with its list", outcome, 1,
                       ["InRange.exe: incompatible", "list: " + tool.host_path(os.path.join(deployed, LIST_NAME))])
    empty = os.path.join(work, "empty")
    os.mkdir(empty)
    outcome = tool.run(["scan", tool.host_path(empty), "--list", tool.host_path(list_file), "--json"])
    document = parse_document(results, "scan --json: no programs", outcome[1])
    results.check("scan: a folder without programs", outcome[0] == 0 and document is not None and
                  document["files"] == [] and document["summary"]["programs"] == 0, str(document))

    # A library that answers otherwise than the decision is caught.
    for answer, fake in args.fake_library:
        outcome = tool.run(["scan", tool.host_path(quiet), "--list", tool.host_path(list_file), "--dll",
                            tool.host_path(fake)])
        results.expect_run(f"scan: a library that answers {answer}", outcome, 2,
                           err=[f"TavixVersions.dll answered {answer}", "do not agree"], out_absent=["program"])

    cases = [
        ("no FOLDER", ["scan"], ["no FOLDER"]),
        ("two FOLDERs", ["scan", host_root, host_root], ["one FOLDER", f'"{host_root}" is one too many']),
        ("a FOLDER that does not exist", ["scan", tool.host_path(os.path.join(work, "missing"))],
         ["cannot list", "missing"]),
        ("a FILE for a FOLDER", ["scan", tool.host_path(list_file)], ["cannot list"]),
        ("a list that cannot be read", ["scan", host_root, "--list", tool.host_path(os.path.join(work, "x.list"))],
         ["cannot read the list"]),
    ]
    for name, arguments, err in cases:
        results.expect_run("scan: " + name, tool.run(arguments), 2, err=err)


GROUPS = {"install": run_install, "scan": run_scan}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("group", choices=sorted(GROUPS))
    parser.add_argument("--tool", required=True)
    parser.add_argument("--wine")
    parser.add_argument("--library")
    parser.add_argument("--samples")
    parser.add_argument("--host")
    parser.add_argument("--fake-library", action="append", default=[], type=lambda s: tuple(s.split("=", 1)))
    args = parser.parse_args()
    if args.wine and not (args.library and args.samples and args.host):
        parser.error("under Wine the tests need --library, --samples and --host")

    tool = Tool(os.path.abspath(args.tool), args.wine)
    tool.library = args.library
    with tempfile.TemporaryDirectory(prefix="tavixlist-deploy-") as work:
        results = Results()
        GROUPS[args.group](tool, args, results, work)
    print(f"{args.group}: {results.cases - results.failures} of {results.cases} cases passed")
    return 1 if results.failures else 0


if __name__ == "__main__":
    sys.exit(main())
