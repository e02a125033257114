#!/usr/bin/python3
"""The keeper's commands (show, diff, test, set, remove), run as people run them.

    keeper_test.py GROUP --tool PATH [--wine WRAPPER --library DLL --answer-host EXE]

GROUP is usage, show, diff, test, edit, agreement or large. With --wine, PATH is
tavixlist.exe under Wine and the library's own answers come from the real
TavixVersions.dll, asked through answer_host.exe in one Wine run for thousands
of questions. Without, PATH is the native tavixlist, and agreement holds show
and diff to the answers of test, which decides with the library's own code.

Each failing case is printed; the exit status is 1 when any failed.
"""

import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source folder clean

import wine_program  # noqa: E402
from tool_test import Results, Tool, parse_document, parse_json, write  # noqa: E402

ALL_ONES = (1 << 64) - 1
HIGHEST = ALL_ONES - 1  # all ones asks the library to read the version, so it is never judged


def hex16(version):
    return f"{version:016X}"


def dotted(version):
    return ".".join(str(version >> shift & 0xFFFF) for shift in (48, 32, 16, 0))


def read(path):
    with open(path, "rb") as file:
        return file.read()


class Library:
    """The real TavixVersions.dll in a folder of its own, with the list beside it."""

    def __init__(self, tool, args, work):
        self.tool = tool
        self.host = args.answer_host
        self.folder = os.path.join(work, "library")
        os.mkdir(self.folder)
        self.dll = os.path.join(self.folder, "TavixVersions.dll")
        shutil.copy(args.library, self.dll)
        self.script = os.path.join(work, "answer-script.txt")

    def run(self, steps):
        """Each step is ("use", path), ("ask", name, version) or ("find", name); one output line per ask and find."""
        lines = []
        for step in steps:
            if step[0] == "use":
                lines.append(b"use\t" + self.tool.host_path(step[1]).encode())
            elif step[0] == "ask":
                lines.append(b"ask\t" + hex16(step[2]).encode() + b"\t" + step[1].encode())
            else:
                lines.append(b"find\t" + step[1].encode())
        write(self.script, b"".join(line + b"\n" for line in lines))
        # One answer line for each ask and find, and the closing line after them.
        asked = sum(1 for step in steps if step[0] != "use")
        return wine_program.run_helper(self.tool.wine, [self.host, self.tool.host_path(self.dll),
                                                        self.tool.host_path(self.script)], asked)

    def answers(self, list_path, questions):
        """{(name, version): compatible} for the list at list_path."""
        out = self.run([("use", list_path)] + [("ask", name, version) for name, version in questions])
        return {question: line == "1" for question, line in zip(questions, out, strict=True)}


def tool_answers(tool, work, list_path, questions):
    """The answers of `test`, the library's own decision code, where no DLL can be asked."""
    cases = os.path.join(work, "oracle.cases")
    write(cases, "".join(f"{name} {hex16(version)} compatible\n" for name, version in questions).encode())
    rc, out, err = tool.run(["test", tool.host_path(list_path), tool.host_path(cases), "--json"])
    document = json.loads(out)
    return {question: result["answer"] == "compatible" for question, result in zip(questions, document["results"])}


def show_json(tool, results, name, list_path):
    rc, out, err = tool.run(["show", tool.host_path(list_path), "--json"])
    document = parse_json(results, name, out)
    results.check(name + ": exit status", rc == 0, f"exit status {rc}\n{err.decode(errors='replace')}")
    return document


def predicted(entry, version):
    """The answer show's entry gives: compatible inside [min, max], each side open without its bound."""
    if entry is None:
        return True
    low = int(entry["min"]["value"], 16) if "min" in entry else 0
    high = int(entry["max"]["value"], 16) if "max" in entry else ALL_ONES
    return low <= version <= high


# ---------------------------------------------------------------------------
# Random lists

NAMES = ["A.exe", "a.exe", "Viewer.exe", "My App.exe", "Prüfé\U0001F600.exe", "x"]
UNLISTED = "Unlisted.exe"
EDGES = [0, 1, 0x0001000200000000, 0x00010005FFFFFFFF, 0x0002000000000000, HIGHEST]


def bound_text(rng, value):
    """A bound for `value`, written in one of the ways the check reads."""
    plain = hex16(value)
    return rng.choice([
        plain, plain, plain, plain.lower(), "0x" + plain, "0X" + f"{value:x}", f"{value:X}", "  " + plain,
        plain + " trailing", "v2", "", "-1", "1.2", "+" + plain, "FFFFFFFFFFFFFFFFF",
    ])


def random_line(rng, versions):
    kind = rng.random()
    name = rng.choice(NAMES)
    if kind < 0.08:
        return b""
    if kind < 0.13:
        return f"ExeName;{name};MinVersion".encode()  # odd fields: skipped
    if kind < 0.17:
        return f"# ExeName;{name};MaxVersion;0".encode()  # a comment to people, a key to the library
    pairs = [("ExeName", name)]
    for key in ("MinVersion", "MaxVersion"):
        if rng.random() < 0.6:
            pairs.append((key, bound_text(rng, rng.choice(versions))))
    if rng.random() < 0.15:
        pairs.append(("MinVersion", hex16(rng.choice(versions))))  # repeated: only the first counts
    if rng.random() < 0.15:
        pairs.append(("Vendor", "Tavix"))
    if rng.random() < 0.1:
        pairs.append(("ExeName", rng.choice(NAMES)))  # the first "ExeName" is the one looked up
    rng.shuffle(pairs) if rng.random() < 0.3 else None
    line = ";".join(f"{key};{value}" for key, value in pairs).encode()
    if rng.random() < 0.05:
        line += b"\x00;MaxVersion;0"  # the line's text ends at the NUL byte
    if rng.random() < 0.05:
        line = line.replace(b";", b"\r;", 1)  # a stray CR stays part of its field
    return line


def random_list(rng):
    versions = EDGES + [rng.getrandbits(64) % ALL_ONES for _ in range(3)]
    lines = [random_line(rng, versions) for _ in range(rng.randint(0, 12))]
    end = rng.choice([b"\r\n", b"\n"])
    data = b"".join(line + (end if rng.random() < 0.9 else rng.choice([b"\r\n", b"\n"])) for line in lines)
    if lines and rng.random() < 0.3:
        data = data[:-1] if data.endswith(b"\n") and not data.endswith(b"\r\n") else data.rstrip(b"\r\n")
    if rng.random() < 0.08:
        data = b"\xef\xbb\xbf" + data
    if rng.random() < 0.08 and lines:
        cut = rng.randrange(len(data) + 1)
        data = data[:cut] + b"\x1a" + data[cut:]
    return data


def questions_for(data, extra=()):
    """Every name with the versions around each bound the list might hold."""
    versions = set(EDGES) | set(extra)
    for token in data.replace(b"\r", b";").replace(b"\n", b";").replace(b"\x00", b";").split(b";"):
        try:
            value = int(token.strip().split(b" ")[0], 16)
        except ValueError:
            continue
        if value < ALL_ONES:
            versions.add(value)
    spread = set()
    for value in versions:
        spread |= {value - 1, value, value + 1}
    spread = sorted(v for v in spread if 0 <= v <= HIGHEST)
    return [(name, version) for name in NAMES + [UNLISTED] for version in spread]


def run_agreement(tool, args, results, work):
    """show, diff and test agree with the library's answers on random lists."""
    seed = int(os.environ.get("KEEPER_TEST_SEED", random.randrange(1 << 32)))
    print(f"agreement: seed {seed} (KEEPER_TEST_SEED={seed} repeats it)")
    rng = random.Random(seed)
    library = Library(tool, args, work) if args.wine else None
    count = 30
    paths = []
    for i in range(count):
        path = os.path.join(work, f"random-{i}.list")
        write(path, random_list(rng))
        paths.append(path)

    shows = [show_json(tool, results, f"agreement: show list {i}", path) for i, path in enumerate(paths)]
    diffs = []
    for i in range(count - 1):
        rc, out, err = tool.run(["diff", tool.host_path(paths[i]), tool.host_path(paths[i + 1]), "--json"])
        document = parse_json(results, f"agreement: diff {i} {i + 1}", out)
        diffs.append((rc, document))

    # The questions: every name around every bound, and around every span diff names.
    extra = [set() for _ in range(count)]
    for i, (rc, document) in enumerate(diffs):
        for change in (document or {}).get("changes", []):
            for span in change["now_incompatible"] + change["now_compatible"]:
                for edge in (int(span["from_hex"], 16), int(span["to_hex"], 16)):
                    extra[i] |= {edge}
                    extra[i + 1] |= {edge}
    questions = [questions_for(read(path), extra[i]) for i, path in enumerate(paths)]

    if library:
        answers = [library.answers(path, asked) for path, asked in zip(paths, questions)]
        steps = []
        for path in paths:
            steps += [("use", path)] + [("find", name) for name in NAMES]
        found = library.run(steps)
    else:
        answers = [tool_answers(tool, work, path, asked) for path, asked in zip(paths, questions)]
        found = None
    print(f"agreement: {sum(len(a) for a in answers)} answers on {count} random lists")

    for i, (path, document, asked) in enumerate(zip(paths, shows, questions)):
        if document is None:
            continue
        entries = {entry["name"]: entry for entry in document["names"]}
        wrong = [(name, dotted(version), answers[i][(name, version)]) for name, version in asked
                 if predicted(entries.get(name), version) != answers[i][(name, version)]]
        results.check(f"agreement: show list {i} predicts every answer", not wrong,
                      f"{wrong[:10]}\n{read(path)!r}\n{json.dumps(document['names'], indent=1)[:3000]}")
        if found is not None:
            lines = found[i * len(NAMES):(i + 1) * len(NAMES)]
            for name, line in zip(NAMES, lines):
                entry = entries.get(name)
                expected = entry["text"].encode().hex().upper() if entry else "-"
                results.check(f"agreement: list {i}: show's deciding line of {name} is the library's entry",
                              line == expected, f"library {line}, show {entry}\n{read(path)!r}")

    for i, (rc, document) in enumerate(diffs):
        if document is None:
            continue
        changes = {change["name"]: change for change in document["changes"]}
        old, new = answers[i], answers[i + 1]
        problems = []
        for name, version in questions[i]:
            if (name, version) not in new:
                continue
            change = changes.get(name)
            spans = {"now_incompatible": [], "now_compatible": []} if change is None else change
            within = lambda key: any(int(s["from_hex"], 16) <= version <= int(s["to_hex"], 16) for s in spans[key])
            expected_old = old[(name, version)]
            if within("now_incompatible"):
                ok = expected_old and not new[(name, version)]
            elif within("now_compatible"):
                ok = not expected_old and new[(name, version)]
            else:
                ok = expected_old == new[(name, version)]
            if not ok:
                problems.append((name, dotted(version), old[(name, version)], new[(name, version)]))
        results.check(f"agreement: diff {i} {i + 1} names exactly the versions whose answers change",
                      not problems and rc == (1 if changes else 0),
                      f"exit status {rc}; {problems[:10]}\n{read(paths[i])!r}\n{read(paths[i + 1])!r}\n"
                      f"{json.dumps(document, indent=1)[:3000]}")
        for change in document["changes"]:
            kind = change["change"]
            consistent = {
                "added": "old" not in change and "new" in change,
                "removed": "old" in change and "new" not in change,
                "widened": not change["now_incompatible"] and change["now_compatible"],
                "narrowed": change["now_incompatible"] and not change["now_compatible"],
                "changed": change["now_incompatible"] and change["now_compatible"],
            }[kind]
            results.check(f"agreement: diff {i} {i + 1}: {change['name']} {kind}", bool(consistent), str(change))

    if library:
        # test decides as the DLL does: the DLL's answers as cases all pass, and one turned round fails.
        cases = os.path.join(work, "dll.cases")
        for i in range(0, count, 3):
            asked = questions[i]
            text = "".join(f"{name} {dotted(v)} {'compatible' if answers[i][(name, v)] else 'incompatible'}\n"
                           for name, v in asked)
            write(cases, text.encode())
            rc, out, err = tool.run(["test", tool.host_path(paths[i]), tool.host_path(cases)])
            results.check(f"agreement: test list {i} passes the library's {len(asked)} answers", rc == 0,
                          f"exit status {rc}\n{out.decode(errors='replace')[:3000]}")
            flip = rng.randrange(len(asked))
            lines = text.splitlines(True)
            lines[flip] = lines[flip].replace(" compatible", " X").replace(" incompatible", " compatible") \
                .replace(" X", " incompatible")
            write(cases, "".join(lines).encode())
            rc, out, err = tool.run(["test", tool.host_path(paths[i]), tool.host_path(cases)])
            results.check(f"agreement: test list {i} fails the one answer turned round", rc == 1 and
                          out.decode().count(": fail: ") == 1 and f"dll.cases:{flip + 1}: fail: " in out.decode(),
                          f"exit status {rc}\n{out.decode(errors='replace')[:3000]}")


# ---------------------------------------------------------------------------
# show

SHOW_LIST = (b"\xef\xbb\xbfExeName;Hidden.exe\r\n"
             b"ExeName;A.exe;MinVersion;0001000200000000;MaxVersion;00010005FFFFFFFF\r\n"
             b"\r\n"
             b"ExeName;B.exe;MaxVersion;1.2\r\n"
             b"ExeName;A.exe;MinVersion;0\r\n"
             b"ExeName;C.exe;Vendor;Tavix\r\n"
             b"ExeName;D.exe;MinVersion;2;MaxVersion;1\r\n"
             b"ExeName;E.exe;MaxVersion;0002000000000000\x00;MinVersion;5\r\n"
             b"odd;fields;line\r\n"
             b"ExeName;A.exe\r\n"
             b"ExeName;F.exe;MinVersion;0x1a\x1aExeName;G.exe\r\n")


def run_show(tool, args, results, work):
    path = os.path.join(work, "show.list")
    write(path, SHOW_LIST)
    rc, out, err = tool.run(["show", tool.host_path(path)])
    results.expect_run("show: the list as the library sees it", (rc, out, err), 0, [
        'line 2: "A.exe": 1.2.0.0 to 1.5.65535.65535\n'
        '  shadows line 5: "ExeName;A.exe;MinVersion;0"\n'
        '  shadows line 10: "ExeName;A.exe"\n',
        'line 4: "B.exe": up to 0.0.0.1 ("1.2")\n',
        'line 6: "C.exe": no bounds\n',
        'line 7: "D.exe": 0.0.0.2 ("2") to 0.0.0.1 ("1"): no version is compatible\n',
        'line 8: "E.exe": up to 2.0.0.0\n',
        'line 11: "F.exe": from 0.0.0.26 ("0x1a") up\n',
        "show.list: 6 names in 11 lines\n"], out_absent=["Hidden.exe", "G.exe", "odd"])

    rc, out, err = tool.run(["show", tool.host_path(path), "E.exe", "--json"])
    document = parse_document(results, "show --json", out)
    if document is not None:
        entry = document["names"][0] if len(document["names"]) == 1 else {}
        results.check("show NAME --json: one name, its line as the library reads it and its bound",
                      rc == 0 and document["lines"] == 11 and entry.get("line") == 8 and
                      entry.get("text") == "ExeName;E.exe;MaxVersion;0002000000000000" and "min" not in entry and
                      entry.get("max") == {"text": "0002000000000000", "value": "0002000000000000",
                                           "dotted": "2.0.0.0"} and entry.get("shadows") == [] and
                      entry.get("never_compatible") is False, json.dumps(document))
    run_show_many(tool, results, work)
    rc, out, err = tool.run(["show", tool.host_path(path), "Hidden.exe"])
    results.expect_run("show NAME: after a byte-order mark a name is not listed", (rc, out, err), 1,
                       ['"Hidden.exe": not listed'])
    rc, out, err = tool.run(["show", tool.host_path(path), "a.exe"])
    results.expect_run("show NAME: letter case counts", (rc, out, err), 1, ['"a.exe": not listed'])
    empty = os.path.join(work, "empty.list")
    write(empty, b"")
    results.expect_run("show: an empty list", tool.run(["show", tool.host_path(empty)]), 0,
                       ["empty.list: 0 names in 0 lines"])
    usage = [
        (["show"], "no LIST given"),
        (["show", "a", "b", "c"], "one LIST and at most one NAME"),
        (["show", tool.host_path(os.path.join(work, "missing.list"))], "cannot open"),
        (["show", tool.host_path(work)], "not a regular file"),
        (["show", tool.host_path(path), "--yaml"], 'unknown option "--yaml"'),
    ]
    for arguments, message in usage:
        results.expect_run("show: refuses " + " ".join(arguments[1:]), tool.run(arguments), 2, err=[message])


def dotted(value):
    return ".".join(str(value >> shift & 0xFFFF) for shift in (48, 32, 16, 0))


def run_show_many(tool, results, work):
    """A list of many names is reported in stretches made on several threads: each name once, in order, its
    shadowed lines with it, and one JSON document whose names join across the stretches."""
    path = os.path.join(work, "many.list")
    lines, names, want = [], [], []
    for number in range(1, 40001):
        if number % 997 == 0:
            # A later line of a name seen long before, in another stretch.
            lines.append(b"ExeName;%s" % names[number // 2 - 1][0])
            names[number // 2 - 1][1].append(number)
            continue
        name = b'Q"%d.exe' % number if number % 101 == 0 else b"App%05d.exe" % number
        lines.append(b"ExeName;%s;MinVersion;%016X;MaxVersion;%016X" % (name, number, number << 32))
        names.append((name, [], number))
    write(path, b"\r\n".join(lines) + b"\r\n")
    for name, shadows, number in names:
        shown = name.decode().replace('"', '\\"')
        want.append(f'line {number}: "{shown}": {dotted(number)} to {dotted(number << 32)}\n' +
                    "".join(f'  shadows line {s}: "ExeName;{shown}"\n' for s in shadows))
    rc, out, err = tool.run(["show", tool.host_path(path)])
    report, _, total = out.decode().rstrip("\n").rpartition("\n")
    results.check("show: many names, each once and in order",
                  rc == 0 and report + "\n" == "".join(want) and
                  total.endswith(f"many.list: {len(names)} names in {len(lines)} lines"),
                  f"exit status {rc}, {len(out)} bytes: {err}")
    rc, out, err = tool.run(["show", tool.host_path(path), "--json"])
    document = parse_document(results, "show --json of many names", out)
    if document is not None:
        got = [(entry["name"], entry["shadows"], entry["line"]) for entry in document["names"]]
        results.check("show --json: many names, each once and in order",
                      rc == 0 and got == [(n.decode(), s, line) for n, s, line in names], f"exit status {rc}: {err}")


# ---------------------------------------------------------------------------
# diff

DIFF_OLD = (b"ExeName;A.exe;MinVersion;0001000200000000;MaxVersion;00010005FFFFFFFF\n"
            b"ExeName;B.exe;MaxVersion;0002000000000000\n"
            b"ExeName;C.exe;MinVersion;0003000000000000\n"
            b"ExeName;D.exe;MinVersion;1\n"
            b"ExeName;E.exe\n")


def run_diff(tool, args, results, work):
    old = os.path.join(work, "old.list")
    new = os.path.join(work, "new.list")
    write(old, DIFF_OLD)

    def diff(data, json_output=False):
        write(new, data)
        return tool.run(["diff", tool.host_path(old), tool.host_path(new)] + (["--json"] if json_output else []))

    lines = DIFF_OLD.splitlines(True)
    unchanged = [
        ("reordered lines", b"".join(reversed(lines))),
        ("CR LF instead of LF, no final line end", DIFF_OLD.replace(b"\n", b"\r\n")[:-2]),
        ("an added shadowed line", DIFF_OLD + b"ExeName;A.exe;MaxVersion;0\n"),
        ("a comment-like line and an odd line", b"# ExeName;A.exe;MaxVersion;0\nodd\n" + DIFF_OLD),
        ("a bound written otherwise", DIFF_OLD.replace(b"0002000000000000", b"0x2000000000000 v2")),
        ("a name added without bounds, one removed without", DIFF_OLD.replace(b"ExeName;E.exe\n", b"ExeName;F.exe\n")),
        # The library takes the name from after a path's last backslash, and forms it in UTF-8.
        ("lines for names the library never forms",
         DIFF_OLD + b"ExeName;dir\\B.exe;MaxVersion;0\nExeName;B\xff.exe;MaxVersion;0\n"),
    ]
    for name, data in unchanged:
        results.expect_run("diff: no answer changes: " + name, diff(data), 0,
                           ["old.list -> ", "new.list: no answer changes\n"], out_absent=['"'])

    changed = (b"ExeName;A.exe;MinVersion;0001000300000000;MaxVersion;00010005FFFFFFFF\n"  # narrowed below
               b"ExeName;B.exe\n"                                                     # widened: no bound left
               b"ExeName;C.exe;MinVersion;0002000000000000;MaxVersion;0004000000000000\n"  # both
               b"ExeName;E.exe\n"
               b"ExeName;G.exe;MaxVersion;0001000000000000\n")                          # added; D.exe removed
    rc, out, err = diff(changed)
    results.expect_run("diff: each kind of change, with the versions it moves", (rc, out, err), 1, [
        '"A.exe": narrowed\n  old: line 1: 1.2.0.0 to 1.5.65535.65535\n  new: line 1: 1.3.0.0 to 1.5.65535.65535\n'
        "  now incompatible: 1.2.0.0 to 1.2.65535.65535\n",
        '"B.exe": widened\n  old: line 2: up to 2.0.0.0\n  new: line 2: no bounds\n'
        "  now compatible: 2.0.0.1 to 65535.65535.65535.65534\n",
        '"C.exe": changed\n  old: line 3: from 3.0.0.0 up\n  new: line 3: 2.0.0.0 to 4.0.0.0\n'
        "  now incompatible: 4.0.0.1 to 65535.65535.65535.65534\n  now compatible: 2.0.0.0 to 2.65535.65535.65535\n",
        '"D.exe": removed\n  old: line 4: from 0.0.0.1 ("1") up\n  new: not listed\n  now compatible: 0.0.0.0\n',
        '"G.exe": added\n  old: not listed\n  new: line 5: up to 1.0.0.0\n'
        "  now incompatible: 1.0.0.1 to 65535.65535.65535.65534\n",
        "new.list: the answers change for 5 names\n"], out_absent=["E.exe"])
    rc, out, err = diff(changed, True)
    document = parse_document(results, "diff --json", out)
    if document is not None:
        kinds = [(c["name"], c["change"]) for c in document["changes"]]
        a = document["changes"][0]
        results.check("diff --json: names, kinds and spans", rc == 1 and kinds == [
            ("A.exe", "narrowed"), ("B.exe", "widened"), ("C.exe", "changed"), ("D.exe", "removed"),
            ("G.exe", "added")] and a["now_incompatible"] == [
            {"from": "1.2.0.0", "to": "1.2.65535.65535", "from_hex": "0001000200000000", "to_hex": "00010002FFFFFFFF"}]
            and a["now_compatible"] == [] and a["old"]["line"] == 1 and a["new"]["min"]["dotted"] == "1.3.0.0" and
            "old" not in document["changes"][4], json.dumps(document, indent=1))
    rc, out, err = diff(b"ExeName;A.exe;MinVersion;0001000300000000;MaxVersion;00010004FFFFFFFF\n" + DIFF_OLD)
    results.expect_run("diff: narrowed on both sides", (rc, out, err), 1, [
        "now incompatible: 1.2.0.0 to 1.2.65535.65535, 1.5.0.0 to 1.5.65535.65535\n"])
    for arguments, message in [(["diff", tool.host_path(old)], "give two lists, OLD and NEW"),
                               (["diff", tool.host_path(old), tool.host_path(os.path.join(work, "none"))],
                                "cannot open")]:
        results.expect_run("diff: refuses " + message, tool.run(arguments), 2, err=[message])


# ---------------------------------------------------------------------------
# test

TEST_LIST = (b"ExeName;Viewer.exe;MinVersion;0001000200000000;MaxVersion;00010005FFFFFFFF\r\n"
             b"ExeName;My Editor.exe;MaxVersion;0002000000000000\r\n"
             b"ExeName;Viewer.exe\r\n")


def run_test(tool, args, results, work):
    list_path = os.path.join(work, "cases.list")
    cases = os.path.join(work, "viewer.cases")
    write(list_path, TEST_LIST)

    def test(text, json_output=False):
        write(cases, text)
        # Named as given, so that the report's file names are short.
        return tool.run(["test", "cases.list", "viewer.cases"] + (["--json"] if json_output else []), cwd=work)

    passing = (b"# the answers the list must give\r\n"
               b"Viewer.exe 1.2.0.0 compatible\r\n"
               b"\r\n"
               b"  Viewer.exe\t00010005FFFFFFFF   compatible  \r\n"
               b"Viewer.exe 1.1.65535.65535 incompatible\n"
               b"Viewer.exe 0x0001000600000000 incompatible\n"
               b"viewer.exe 9.0.0.0 compatible\n"
               b"My Editor.exe 2.0.0.1 incompatible\n"
               b"Other.exe 0x0 compatible")
    results.expect_run("test: every case passes", test(passing), 0, ["viewer.cases: 7 of 7 cases pass on cases.list\n"])
    failing = passing + b"\nViewer.exe 1.6.0.0 compatible\nMy Editor.exe 1.0.0.0 incompatible\nNone.exe 0x1 incompatible\n"
    rc, out, err = test(failing)
    results.expect_run("test: a failing case names its line and the deciding line", (rc, out, err), 1, [
        'viewer.cases:10: fail: "Viewer.exe" 1.6.0.0: expected compatible, the library answers incompatible '
        '(above "MaxVersion")\n  deciding line cases.list:1: '
        '"ExeName;Viewer.exe;MinVersion;0001000200000000;MaxVersion;00010005FFFFFFFF"\n',
        'viewer.cases:11: fail: "My Editor.exe" 1.0.0.0: expected incompatible, the library answers compatible '
        '(inside the range)\n  deciding line cases.list:2: ',
        'viewer.cases:12: fail: "None.exe" 0.0.0.1: expected incompatible, the library answers compatible '
        "(not listed)\n",
        "viewer.cases: 7 of 10 cases pass on cases.list\n"])
    # Editors on Windows start a file with a byte-order mark; it is no part of the first case's name, which
    # would otherwise be decided as not listed and pass here.
    results.expect_run("test: a byte-order mark before the first case", test(b"\xef\xbb\xbfViewer.exe 1.6.0.0 compatible\n"),
                       1, ['viewer.cases:1: fail: "Viewer.exe" 1.6.0.0: expected compatible, the library answers '
                           'incompatible (above "MaxVersion")\n', "0 of 1 case passes"])
    rc, out, err = test(failing, True)
    document = parse_document(results, "test --json", out)
    if document is not None:
        last = document["results"][-1]
        results.check("test --json: every case with its answer", rc == 1 and document["passed"] == 7 and
                      document["failed"] == 3 and len(document["results"]) == 10 and
                      document["results"][0] == {"line": 2, "name": "Viewer.exe", "version": "1.2.0.0",
                                                 "expected": "compatible", "answer": "compatible",
                                                 "reason": "inside the range", "list_line": 1, "pass": True} and
                      last["pass"] is False and "list_line" not in last, json.dumps(document, indent=1))
    bad = [
        (b"Viewer.exe 1.2 compatible\n", "line 1: bad version"),
        (b"# fine\nViewer.exe 1.2.0.0 maybe\n", "line 2: the answer must be compatible or incompatible"),
        (b"1.2.0.0 compatible\n", "line 1: give NAME VERSION compatible"),
        (b"Viewer.exe 65535.65535.65535.65535 compatible\n", "line 1: 65535.65535.65535.65535 cannot be asked"),
        (b"Viewer.exe FFFFFFFFFFFFFFFF incompatible\n", "cannot be asked"),
        (b"Tools\\Viewer.exe 1.6.0.0 incompatible\n", "line 1: a name with a backslash"),
        (b"Viewer\xff.exe 1.6.0.0 compatible\n", "line 1: a name that is not UTF-8"),
        (b'"a b.exe" 2.0.0.0 incompatible extra\n', 'line 1: a field too many: nothing may follow the answer '
         '"incompatible", not "extra"'),
    ]
    for text, message in bad:
        results.expect_run("test: refuses " + message, test(text), 2, err=[message], out_absent=["pass"])
    results.expect_run("test: no cases pass trivially", test(b"# nothing yet\n"), 0, ["0 of 0 cases pass"])

    # A listed name with white space at its edges is tested by quoting it.
    write(list_path, b"ExeName; Viewer.exe ;MaxVersion;0001000000000000\r\n")
    results.expect_run("test: a quoted name keeps the white space at its edges",
                       test(b'" Viewer.exe " 2.0.0.0 incompatible\n Viewer.exe  2.0.0.0 compatible\n'), 0,
                       ["viewer.cases: 2 of 2 cases pass on cases.list\n"])


# ---------------------------------------------------------------------------
# set and remove

EDIT_LINES = [b"ExeName;A.exe;MinVersion;0001000000000000;Vendor;V",
              b"ExeName;B.exe",
              b"",
              b"ExeName;D.exe;MinVersion;5;MaxVersion;9;MinVersion;7",
              b"ExeName;A.exe;MaxVersion;1"]


def edit_cases():
    """(name, arguments after LIST, how the first line end joins lines -> expected bytes, exit status, answers).

    answers: (name, lowest, highest) that the library must follow afterwards, None for an open side."""
    def lines(changed=None, appended=None, removed=()):
        def build(end, final):
            # Each line keeps its own line end; the last has none without a final one.
            ends = [end] * (len(EDIT_LINES) - 1) + [end if final else b""]
            data = b"".join((changed or {}).get(i, line) + ends[i]
                            for i, line in enumerate(EDIT_LINES) if i not in removed)
            if appended is not None:
                data += (b"" if final else end) + appended + end
            return data
        return build

    v1, v2, v3 = 0x0001000000000000, 0x0002000000000000, 0x0003000000000000
    return [
        ("a MinVersion value replaced", ["A.exe", "--min", "2.0.0.0"],
         lines({0: b"ExeName;A.exe;MinVersion;0002000000000000;Vendor;V"}), 0, ("A.exe", v2, None)),
        ("a MaxVersion added at the end of the line's text", ["A.exe", "--max", "0x0003000000000000"],
         lines({0: b"ExeName;A.exe;MinVersion;0001000000000000;Vendor;V;MaxVersion;0003000000000000"}), 0,
         ("A.exe", v1, v3)),
        ("MinVersion removed, the rest of the line kept", ["A.exe", "--no-min", "--max", "3.0.0.0"],
         lines({0: b"ExeName;A.exe;Vendor;V;MaxVersion;0003000000000000"}), 0, ("A.exe", None, v3)),
        ("every MinVersion removed, so that the repeated one cannot take over", ["D.exe", "--no-min"],
         lines({3: b"ExeName;D.exe;MaxVersion;9"}), 0, ("D.exe", None, 9)),
        ("only the first of a repeated MinVersion replaced", ["D.exe", "--min", "0.0.0.1", "--no-max"],
         lines({3: b"ExeName;D.exe;MinVersion;0000000000000001;MinVersion;7"}), 0, ("D.exe", 1, None)),
        ("bounds added to a line without", ["B.exe", "--max", "2.0.0.0", "--min", "1.0.0.0"],
         lines({1: b"ExeName;B.exe;MinVersion;0001000000000000;MaxVersion;0002000000000000"}), 0,
         ("B.exe", v1, v2)),
        ("a new name appended in the list's line ends", ["C D.exe", "--min", "1.0.0.0", "--max", "2.0.0.0"],
         lines(appended=b"ExeName;C D.exe;MinVersion;0001000000000000;MaxVersion;0002000000000000"), 0,
         ("C D.exe", v1, v2)),
        ("a new name without bounds", ["Prüf.exe"], lines(appended="ExeName;Prüf.exe".encode()), 0,
         ("Prüf.exe", None, None)),
        ("letter case counts: a.exe is another name", ["a.exe", "--max", "0x1"],
         lines(appended=b"ExeName;a.exe;MaxVersion;0000000000000001"), 0, ("a.exe", None, 1)),
        ("remove takes every line of the name", ["remove", "A.exe"], lines(removed=(0, 4)), 0, ("A.exe", None, None)),
        ("remove of a name not listed changes nothing", ["remove", "Z.exe"], lines(), 1, None),
        ("the same bounds again write nothing", ["A.exe", "--min", "1.0.0.0"], lines(), 0, ("A.exe", v1, None)),
    ]


def library_follows(library, checks, results):
    """Each (case, list path, name, lowest, highest): the DLL's answers follow the bounds."""
    steps, expected = [], []
    for case, path, name, low, high in checks:
        steps.append(("use", path))
        edges = {0, HIGHEST} | {v + d for v in (low, high) if v is not None for d in (-1, 0, 1)}
        for version in sorted(v for v in edges if 0 <= v <= HIGHEST):
            steps.append(("ask", name, version))
            want = (low is None or version >= low) and (high is None or version <= high)
            expected.append((case, name, version, want))
    answers = library.run(steps)
    for (case, name, version, want), got in zip(expected, answers):
        results.check(f"edit: {case}: the library answers {name} {dotted(version)} as the new bounds say",
                      got == ("1" if want else "0"), f"library {got}, expected {want}")


def run_edit_command(tool, path, arguments):
    """remove LIST NAME for ["remove", NAME], else set LIST followed by the arguments."""
    if arguments[0] == "remove":
        return tool.run(["remove", tool.host_path(path)] + arguments[1:])
    return tool.run(["set", tool.host_path(path)] + arguments)


def run_edit(tool, args, results, work):
    library = Library(tool, args, work) if args.wine else None
    checks = []
    kinds = [("CR LF", b"\r\n", True), ("LF", b"\n", True), ("no final line end", b"\n", False),
             ("CR LF, no final line end", b"\r\n", False)]
    for n, (case, arguments, build, code, follows) in enumerate(edit_cases()):
        for kind, end, final in kinds:
            folder = os.path.join(work, f"edit-{len(os.listdir(work))}")
            os.mkdir(folder)
            path = os.path.join(folder, "IncompatibleApps.list")
            write(path, end.join(EDIT_LINES) + (end if final else b""))
            rc, out, err = run_edit_command(tool, path, arguments)
            got = read(path)
            want = build(end, final)
            results.check(f"edit: {case} ({kind})", rc == code and got == want and os.listdir(folder) ==
                          ["IncompatibleApps.list"],
                          f"exit status {rc}\nwanted {want!r}\ngot    {got!r}\nfolder {os.listdir(folder)}\n"
                          f"{out.decode(errors='replace')}{err.decode(errors='replace')}")
            if follows is not None:
                checks.append((f"{case} ({kind})", path) + follows)

    printed = os.path.join(work, "printed.list")
    write(printed, b"\r\n".join(EDIT_LINES))
    rc, out, err = tool.run(["set", tool.host_path(printed), "B.exe", "--min", "1.0.0.0"])
    results.expect_run("set: prints the line before and after", (rc, out, err), 0,
                       ['line 2 before: "ExeName;B.exe"\nline 2 after:  "ExeName;B.exe;MinVersion;0001000000000000"\n'])

    # The list is written before its report: a report that cannot be written must not make the status say
    # that the list is as it was.
    unreported = [(["B.exe", "--min", "1.0.0.0"], b"\r\n".join(EDIT_LINES).replace(
                      b"ExeName;B.exe", b"ExeName;B.exe;MinVersion;0001000000000000", 1)),
                  (["remove", "B.exe"], b"\r\n".join(line for line in EDIT_LINES if line != b"ExeName;B.exe"))]
    for arguments, want in unreported:
        write(printed, b"\r\n".join(EDIT_LINES))
        command = ["remove", tool.host_path(printed)] + arguments[1:] if arguments[0] == "remove" else \
            ["set", tool.host_path(printed)] + arguments
        outcome = tool.run(command, stdout_path="/dev/full")
        results.expect_run(f"edit: {command[0]} > /dev/full: the list changed, so not the status of an unchanged one",
                           outcome, 3, err=["cannot write"])
        results.check(f"edit: {command[0]} > /dev/full: the list was changed", read(printed) == want,
                      f"{read(printed)!r}")

    special = [
        ("a new list is written with CR LF", None, ["N.exe", "--max", "1.0.0.0", "--create"],
         b"ExeName;N.exe;MaxVersion;0001000000000000\r\n", ("N.exe", None, 0x0001000000000000)),
        ("an empty list gets its first line", b"", ["N.exe", "--min", "0x1"],
         b"ExeName;N.exe;MinVersion;0000000000000001\r\n", ("N.exe", 1, None)),
        ("--create changes a list that exists as set does", b"ExeName;N.exe\n", ["--create", "N.exe", "--max", "0x2"],
         b"ExeName;N.exe;MaxVersion;0000000000000002\n", ("N.exe", None, 2)),
        ("a bound goes before the NUL byte that ends the line's text", b"ExeName;N.exe;MaxVersion;1\x00;junk\n",
         ["N.exe", "--min", "0.0.0.0"], b"ExeName;N.exe;MaxVersion;1;MinVersion;0000000000000000\x00;junk\n",
         ("N.exe", 0, 1)),
        ("a new line goes before the 0x1A where the library stops reading",
         b"ExeName;A.exe\n\x1aExeName;N.exe;MaxVersion;0\n", ["N.exe", "--max", "0x5"],
         b"ExeName;A.exe\nExeName;N.exe;MaxVersion;0000000000000005\n\x1aExeName;N.exe;MaxVersion;0\n",
         ("N.exe", None, 5)),
        ("a stray CR that ends the list stays part of its line", b"ExeName;A.exe\nExeName;B.exe\r",
         ["N.exe", "--max", "0x5"], b"ExeName;A.exe\nExeName;B.exe\r\r\nExeName;N.exe;MaxVersion;0000000000000005\n",
         ("N.exe", None, 5)),
        ("the line after a byte-order mark is not the name's", b"\xef\xbb\xbfExeName;N.exe\r\n",
         ["N.exe", "--max", "0x5"], b"\xef\xbb\xbfExeName;N.exe\r\nExeName;N.exe;MaxVersion;0000000000000005\r\n",
         ("N.exe", None, 5)),
        ("remove leaves a 0x1A and what lies after it", b"ExeName;A.exe\r\nExeName;N.exe\x1a;x\r\nExeName;N.exe\n",
         ["remove", "N.exe"], b"ExeName;A.exe\r\n\x1a;x\r\nExeName;N.exe\n", ("N.exe", None, None)),
    ]
    for n, (case, data, arguments, want, follows) in enumerate(special):
        folder = os.path.join(work, f"special-{n}")
        os.mkdir(folder)
        path = os.path.join(folder, "IncompatibleApps.list")
        if data is not None:
            write(path, data)
        rc, out, err = run_edit_command(tool, path, arguments)
        got = read(path) if os.path.exists(path) else None
        results.check("edit: " + case, rc == 0 and got == want and os.listdir(folder) == ["IncompatibleApps.list"],
                      f"exit status {rc}\nwanted {want!r}\ngot    {got!r}\n{out.decode(errors='replace')}"
                      f"{err.decode(errors='replace')}")
        checks.append((case, path) + follows)

    path = os.path.join(work, "refused.list")
    original = b"ExeName;A.exe\r\n"
    write(path, original)
    refusals = [
        (["set", path, "a\\b.exe"], "refused NAME \"a\\\\b.exe\""),
        (["set", path, "a/b.exe"], "refused NAME"),
        (["set", path, "a;b.exe", "--max", "0x1"], "the list's separator"),
        (["set", path, "a\tb.exe"], "a control byte"),
        (["set", path, ""], "an empty name"),
        (["set", path, "A.exe", "--min", "1.2"], "bad version \"1.2\" for --min"),
        (["set", path, "A.exe", "--max", "0x1", "--no-max"], "--max and --no-max contradict each other"),
        (["set", path], "give a LIST and a NAME"),
        (["remove", path], "give a LIST and a NAME"),
        (["remove", os.path.join(work, "none.list"), "A.exe"], "cannot open"),
        (["set", work, "A.exe"], "not a regular file"),
    ]
    if not args.wine:
        # Only a native command line can carry bytes that are not UTF-8; the library forms every name in UTF-8.
        refusals.append((["set", path, "Pr\udcfcf.exe"], 'refused NAME "Pr\\xFCf.exe": a name that is not UTF-8'))
    for arguments, message in refusals:
        arguments = [arguments[0], tool.host_path(arguments[1])] + arguments[2:]
        rc, out, err = tool.run(arguments)
        results.expect_run("edit: refuses " + message, (rc, out, err), 2, err=[message])
        results.check("edit: a refusal leaves the list as it was: " + message, read(path) == original)

    # A name in which lint finds an error is refused in lint's words, so that set never writes a line that
    # install then refuses; --force writes it all the same, and lint then reports it.
    flawed = [("Viewer.exe.", ["--min", "1.0.0.0"], "exename-dot", "ends in a dot"),
              (" Spaced.exe", ["--max", "2.0.0.0"], "exename-spaces", "white space around"),
              ("A|B.exe", ["--max", "2.0.0.0"], "exename-character", "which Windows forbids in file names")]
    forced = os.path.join(work, "forced.list")
    write(forced, original)
    for name, bounds, rule, words in flawed:
        rc, out, err = tool.run(["set", tool.host_path(path), name] + bounds)
        results.expect_run(f"edit: refuses {name!r} as lint does", (rc, out, err), 2,
                           err=[f"refused NAME {json.dumps(name)}", words, f"[{rule}]", "--force writes it"])
        results.check(f"edit: a refusal leaves the list as it was: {name!r}", read(path) == original)
        rc, out, err = tool.run(["set", tool.host_path(forced), name] + bounds + ["--force"])
        results.expect_run(f"edit: --force writes {name!r}", (rc, out, err), 0, ["added"])
    rc, out, err = tool.run(["lint", tool.host_path(forced)])
    results.expect_run("edit: lint finds the errors in the names that --force wrote", (rc, out, err), 1,
                       [f"[{rule}]" for _, _, rule, _ in flawed] + ["3 errors"])

    # A list that the library reads otherwise than its lines stand is refused whole: an edit by lines would
    # change entries that no one meant to touch.
    misread = [("CR-only line ends", b"ExeName;A.exe;MaxVersion;1\rExeName;B.exe;MaxVersion;5\rExeName;C.exe;x\r"
                b"ExeName;D.exe;MinVersion;2\r\n", "bare-cr-lines"),
               ("UTF-16 with a byte-order mark", "\ufeffExeName;A.exe;MaxVersion;1\r\n".encode("utf-16-le"), "utf-16"),
               ("UTF-16 without one", "ExeName;A.exe;MaxVersion;1\r\n".encode("utf-16-le"), "utf-16")]
    edits = [["remove", "A.exe"], ["remove", "B.exe"], ["A.exe", "--max", "2.0.0.0"], ["N.exe", "--max", "1.0.0.0"],
             ["A.exe", "--max", "2.0.0.0", "--force"]]
    for case, data, rule in misread:
        write(path, data)
        for arguments in edits:
            rc, out, err = run_edit_command(tool, path, arguments)
            results.expect_run(f"edit: {' '.join(arguments)} on a list of {case}: refused", (rc, out, err), 2,
                               err=["which the library reads otherwise than its lines stand", f"[{rule}]",
                                    "the list is as it was"])
            results.check(f"edit: {' '.join(arguments)} on a list of {case}: the list is as it was",
                          read(path) == data, f"{read(path)!r}")

    # set writes no error that lint would find, so that install never refuses what set wrote; --force writes it all
    # the same. An error the line had before is not set's.
    erring = [("a lowest bound above the highest", b"ExeName;A.exe;MaxVersion;0001000000000000\r\n",
               ["A.exe", "--min", "2.0.0.0"], "min-above-max"),
              ("a new line with both bounds the wrong way round", b"ExeName;A.exe\r\n",
               ["N.exe", "--min", "2.0.0.0", "--max", "1.0.0.0"], "min-above-max"),
              ("a later line of the name, now shadowed with other bounds",
               b"ExeName;A.exe;MaxVersion;0001000000000000\r\nExeName;A.exe;MaxVersion;0001000000000000\r\n",
               ["A.exe", "--max", "2.0.0.0"], "shadowed")]
    for case, data, arguments, rule in erring:
        write(path, data)
        rc, out, err = run_edit_command(tool, path, arguments)
        results.expect_run(f"edit: set refuses {case}", (rc, out, err), 2,
                           err=["lint would find errors in what set writes", f"[{rule}]", "--force writes it"])
        results.check(f"edit: set refuses {case}: the list is as it was", read(path) == data, f"{read(path)!r}")
        rc, out, err = run_edit_command(tool, path, arguments + ["--force"])
        results.expect_run(f"edit: set --force writes {case}", (rc, out, err), 0)
        results.expect_run(f"edit: set --force wrote {case}: lint finds it", tool.run(["lint", tool.host_path(path)]),
                           1, [f"[{rule}]"])
    kept = b"ExeName;A.exe;MinVerison;0001000000000000\r\n"
    write(path, kept)
    results.expect_run("edit: set passes an error that the line had before", run_edit_command(
        tool, path, ["A.exe", "--max", "2.0.0.0"]), 0, ["line 1 after:"])

    missing = os.path.join(work, "no-such-folder", "IncompatibleApps.list")
    results.expect_run("edit: a list that cannot be written",
                       tool.run(["set", tool.host_path(missing), "A.exe", "--create"]), 2, err=["cannot write"])
    results.check("edit: a failed write leaves no file", not os.path.exists(os.path.dirname(missing)))

    # A misspelt list name makes no new list: set needs --create for one.
    misspelt = os.path.join(work, "misspelt")
    os.mkdir(misspelt)
    write(os.path.join(misspelt, "IncompatibleApps.list"), original)
    absent = os.path.join(misspelt, "IncompatibleApp.list")
    results.expect_run("edit: set refuses a list that does not exist", tool.run(
        ["set", tool.host_path(absent), "A.exe", "--max", "1.0.0.0"]), 2,
        err=[f"tavixlist set: the list {tool.host_path(absent)} does not exist; --create makes it\n"])
    results.check("edit: a list that does not exist is not made without --create",
                  os.listdir(misspelt) == ["IncompatibleApps.list"], str(os.listdir(misspelt)))

    run_edit_links(tool, results, work)
    if library:
        library_follows(library, checks, results)


def run_edit_links(tool, results, work):
    """set through a symbolic link changes the file it names; a hard link that will be split is told."""
    before = b"ExeName;A.exe\r\n"
    after = b"ExeName;A.exe;MaxVersion;0001000000000000\r\n"
    real = os.path.join(work, "linked", "real")
    os.makedirs(real)
    target = os.path.join(real, "IncompatibleApps.list")
    write(target, before)
    os.chmod(target, 0o640)
    root = os.geteuid() == 0 if hasattr(os, "geteuid") else False
    if root:
        os.chown(target, 4321, 4321)
    link = os.path.join(work, "linked", "IncompatibleApps.list")
    os.symlink(os.path.join("real", "IncompatibleApps.list"), link)
    rc, out, err = tool.run(["set", tool.host_path(link), "A.exe", "--max", "1.0.0.0"])
    results.expect_run("edit: set through a symbolic link", (rc, out, err), 0, ["line 1 after:"])
    results.check("edit: the link stays a link, the file it names is changed",
                  os.path.islink(link) and read(target) == after and sorted(os.listdir(real)) ==
                  ["IncompatibleApps.list"], f"link {os.path.islink(link)}, {read(target)!r}, {os.listdir(real)}")
    def kept_mode_and_owner(how):
        if tool.wine:
            return
        status = os.stat(target)
        results.check(f"edit: {how}, the file keeps its mode", status.st_mode & 0o7777 == 0o640, oct(status.st_mode))
        if root:
            results.check(f"edit: {how}, the file keeps its owner", (status.st_uid, status.st_gid) == (4321, 4321),
                          f"{status.st_uid}:{status.st_gid}")

    kept_mode_and_owner("changed through a link")

    other = os.path.join(real, "other.list")
    os.link(target, other)
    linked = read(target)
    rc, out, err = tool.run(["set", tool.host_path(target), "A.exe", "--max", "2.0.0.0"])
    results.expect_run("edit: a hard link that will be split is told", (rc, out, err), 0,
                       err=["has 1 other hard link(s), which keep the old bytes"])
    results.check("edit: the other hard link keeps the old bytes", read(other) == linked and
                  read(target) == b"ExeName;A.exe;MaxVersion;0002000000000000\r\n", f"{read(target)!r}")
    kept_mode_and_owner("changed by its name")


# ---------------------------------------------------------------------------
# large lists

MIB = 1 << 20
# A child that runs one command and reports its exit status and its peak resident memory.
PEAK_PROBE = ("import json, resource, subprocess, sys\n"
              "done = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)\n"
              "peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024\n"
              "print(json.dumps([done.returncode, done.stderr.decode(errors='replace'), peak]))\n")


def peak_run(tool, arguments):
    """(exit status, stderr, peak resident bytes) of the native tool. The sanitizers' quarantine of freed
    memory is turned off, so that the peak is the tool's own."""
    env = dict(os.environ, ASAN_OPTIONS=":".join(filter(None, [os.environ.get("ASAN_OPTIONS"),
                                                                "quarantine_size_mb=0"])))
    done = subprocess.run([sys.executable, "-c", PEAK_PROBE, tool.path] + arguments, env=env, capture_output=True,
                          timeout=300)
    return json.loads(done.stdout)


def sparse(path, size):
    with open(path, "wb") as file:
        file.truncate(size)


def run_long_lines(tool, results, work):
    """Lines of 10 MiB are quoted in excerpts with their full length, so that every report stays small."""
    note = b"x" * (10 * MIB)
    deciding = b"ExeName;Long.exe;MaxVersion;0000000000000001;Note;" + note
    shadowed = b"ExeName;Long.exe;MaxVersion;2;Note;" + note
    path = os.path.join(work, "long.list")
    cases = os.path.join(work, "long.cases")
    write(cases, b"Long.exe 1.0.0.0 compatible\n")
    runs = [("show", ["show", path], 0, len(shadowed)), ("show NAME --json", ["show", path, "Long.exe", "--json"], 0,
                                                         len(deciding)),
            ("a failing test", ["test", path, cases], 1, len(deciding)),
            ("set", ["set", path, "Long.exe", "--min", "0.0.0.1"], 0, len(deciding) + len(";MinVersion;") + 16),
            ("set of bounds it has", ["set", path, "Long.exe", "--min", "0.0.0.1"], 0,
             len(deciding) + len(";MinVersion;") + 16),
            ("remove", ["remove", path, "Long.exe"], 0, len(deciding) + len(";MinVersion;") + 16)]
    write(path, deciding + b"\r\n" + shadowed + b"\r\n")
    for name, arguments, code, length in runs:
        rc, out, err = tool.run([arguments[0]] + [tool.host_path(a) if a in (path, cases) else a
                                                  for a in arguments[1:]])
        results.check(f"long lines: {name}: exit status {code}", rc == code, f"exit status {rc}: {err[:2000]!r}")
        results.check(f"long lines: {name}: the lines in excerpts", len(out) + len(err) < 16 * 1024 and
                      (f"({length} bytes)".encode() in out or f'"length": {length}'.encode() in out),
                      f"{len(out)} bytes out: {out[:1500]!r}")


def run_large(tool, args, results, work):
    """A list of 2 GiB or more is refused by every command before it is read; a large one is read in memory
    that stays within a small multiple of its size."""
    big = os.path.join(work, "big.list")
    sparse(big, 2 << 30)
    small = os.path.join(work, "small.list")
    write(small, b"ExeName;A.exe\r\n")
    cases = os.path.join(work, "big.cases")
    write(cases, b"A.exe 1.0.0.0 compatible\n")
    live = os.path.join(work, "live")
    os.mkdir(live)
    refused = [["show", big], ["show", big, "A.exe", "--json"], ["test", big, cases], ["diff", big, small],
               ["diff", small, big], ["set", big, "A.exe", "--max", "1.0.0.0"], ["remove", big, "A.exe"],
               ["install", big, "--to", live, "--force"]]
    for arguments in refused:
        command = [arguments[0]] + [tool.host_path(a) if a in (big, small, cases, live) else a
                                    for a in arguments[1:]]
        name = " ".join(os.path.basename(a) for a in arguments)
        if tool.wine:
            rc, out, err = tool.run(command)
            peak = None
        else:
            rc, err, peak = peak_run(tool, command)
            err = err.encode()
        results.expect_run(f"large: {name}: a list of 2 GiB is refused", (rc, b"", err), 2,
                           err=["2147483648 bytes, 2 GiB or more", "it is not read"])
        results.check(f"large: {name}: the list is as it was", os.path.getsize(big) == 2 << 30 and
                      os.stat(big).st_blocks * 512 < MIB, str(os.stat(big)))
        results.check(f"large: {name}: nothing installed", os.listdir(live) == [], str(os.listdir(live)))
        if peak is not None:
            results.check(f"large: {name}: refused before it is read", peak < 128 * MIB, f"peak {peak >> 20} MiB")
    run_long_lines(tool, results, work)
    if tool.wine:
        # check asks a copy of the library beside the list, or one with a copy of it: neither is made.
        folder = os.path.join(work, "dll")
        os.mkdir(folder)
        shutil.copy(args.library, os.path.join(folder, "TavixVersions.dll"))
        os.link(big, os.path.join(folder, "IncompatibleApps.list"))
        for how in (["--dll", tool.host_path(os.path.join(folder, "TavixVersions.dll"))], ["--list", tool.host_path(big)]):
            rc, out, err = tool.run(["check", "Z:\\x\\A.exe", "--version", "1.0.0.0"] + how)
            results.expect_run(f"large: check {how[0]}: a list of 2 GiB is refused", (rc, out, err), 2,
                               err=["2147483648 bytes, 2 GiB or more"])
        return

    # Below the limit: a list of one line of 100 MiB, and the same list once it has a line at its end.
    size = 100 * MIB
    large = os.path.join(work, "large.list")
    sparse(large, size)
    measured = [(["show", large], 1), (["lint", large], 1), (["test", large, cases], 1), (["diff", large, large], 2),
                (["set", large, "A.exe", "--max", "1.0.0.0"], 1), (["show", large, "A.exe"], 1),
                (["remove", large, "A.exe"], 1)]
    for arguments, lists in measured:
        rc, err, peak = peak_run(tool, arguments)
        name = " ".join(os.path.basename(a) for a in arguments)
        results.check(f"large: {name}: done", rc in (0, 1), f"exit status {rc}: {err}")
        results.check(f"large: {name}: memory within a small multiple of the list", peak < 4 * lists * size + 64 * MIB,
                      f"peak {peak >> 20} MiB for {lists * size >> 20} MiB of lists")
    results.check("large: set and remove leave the list's bytes", os.path.getsize(large) == size + 2,
                  str(os.path.getsize(large)))

    # A dense list: 16 MiB of short lines, each a name of its own, so that
    # what the model keeps for each line and each name shows against the
    # list's bytes. Measured under the sanitizers, show and lint need about
    # 80 MiB and set 85 MiB; a model with copies of each line's entry and
    # name needed some 230 MiB for show in the release build.
    dense_size = 16 * MIB
    dense = os.path.join(work, "dense.list")
    with open(dense, "wb") as file:
        number = 0
        while file.tell() < dense_size:
            file.write(b"".join(b"ExeName;App%07d.exe;MaxVersion;0001000200000000\n" % (number + i)
                                for i in range(1000)))
            number += 1000
    dense_size = os.path.getsize(dense)
    for arguments, times in [(["show", dense], 4), (["lint", dense], 4),
                             (["set", dense, "App0000005.exe", "--max", "1.0.0.0"], 6)]:
        rc, err, peak = peak_run(tool, arguments)
        name = " ".join(os.path.basename(a) for a in arguments)
        results.check(f"large: {name}: done", rc == 0, f"exit status {rc}: {err}")
        results.check(f"large: {name}: memory within a small multiple of a dense list",
                      peak < times * dense_size + 64 * MIB,
                      f"peak {peak >> 20} MiB for a list of {dense_size >> 20} MiB")


# ---------------------------------------------------------------------------
# usage

KEEPER_COMMANDS = {
    "show": "show LIST [NAME] [--json]",
    "diff": "diff OLD NEW [--json]",
    "test": "test LIST CASES [--json]",
    "set": "set LIST NAME [--min V | --no-min] [--max V | --no-max] [--force] [--create] [--timeout SECONDS]",
    "remove": "remove LIST NAME [--timeout SECONDS]",
}


def run_usage(tool, args, results, work):
    rc, out, err = tool.run(["--help"])
    results.expect_run("--help lists the keeper's commands", (rc, out, err), 0, list(KEEPER_COMMANDS.values()))
    results.expect_run("--help names the status of a list changed whose report failed", (rc, out, err), 0,
                       ["3 a file was changed (set, remove,"])
    for command, usage in KEEPER_COMMANDS.items():
        for arguments in ([command, "--help"], [command, "-h"], ["help", command], [command, "a", "--help"]):
            results.expect_run(" ".join(arguments), tool.run(arguments), 0, ["usage: tavixlist " + usage + "\n"])
        results.expect_run(command + " --frobnicate", tool.run([command, "a", "b", "--frobnicate"]), 2,
                           err=['unknown option "--frobnicate"', "usage: tavixlist " + usage])
        results.expect_run(command + " without arguments", tool.run([command]), 2, err=["usage: tavixlist " + usage])
        # The one argument too many is quoted as it was given, backslashes and all.
        results.expect_run(command + " with an argument too many", tool.run([command, "a", "b", "c:\\d"]), 2,
                           err=['"c:\\d" is one too many', "usage: tavixlist " + usage])


GROUPS = {"usage": run_usage, "show": run_show, "diff": run_diff, "test": run_test, "edit": run_edit,
          "agreement": run_agreement, "large": run_large}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("group", choices=sorted(GROUPS))
    parser.add_argument("--tool", required=True)
    parser.add_argument("--wine")
    parser.add_argument("--library")
    parser.add_argument("--answer-host")
    args = parser.parse_args()
    if args.wine and not (args.library and args.answer_host):
        parser.error("with --wine, give --library and --answer-host")

    tool = Tool(os.path.abspath(args.tool), args.wine)
    results = Results()
    with tempfile.TemporaryDirectory(prefix="tavixlist-keeper-") as work:
        GROUPS[args.group](tool, args, results, work)
    print(f"{args.group}: {results.cases - results.failures} of {results.cases} cases passed")
    return 1 if results.failures else 0


if __name__ == "__main__":
    sys.exit(main())
