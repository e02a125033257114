#!/usr/bin/python3
"""Runs the list tool as people run it, one group of cases at a time.

    tool_test.py GROUP --tool PATH [--wine WRAPPER --library DLL --samples DIR
                                    --fake-library ANSWER=DLL ...]
    tool_test.py write-expected --tool PATH [--wine WRAPPER]

GROUP is check, version, encode, usage, lint or output. With --wine, PATH is
tavixlist.exe and runs under Wine; without, it is the native tavixlist, which
offers lint and encode only. The lint of both builds must print exactly
lint_expected.txt for the list that has every kind of finding.
write-expected writes that file anew from the given tool.

Each failing case is printed; the exit status is 1 when any failed.
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source folder clean

import lint_fixtures as fixtures  # noqa: E402
import wine_program  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
EXPECTED_LINT = os.path.join(HERE, "lint_expected.txt")
EVERY_FINDING_NAME = "every-finding.list"
LINT_RULES_DOC = os.path.join(HERE, "..", "..", "docs", "lint-rules.md")


def documented_lint_rules():
    """{name: (severity, description)} from the list of lint rules in docs/lint-rules.md, which the tool's own unit
    tests hold to its table of rules."""
    rules = {}
    inside = False
    with open(LINT_RULES_DOC, encoding="utf-8") as listed:
        for line in listed:
            line = line.rstrip("\n")
            if line == "<!-- lint rules: from tools/tavixlist/analysis/rule_table/lint_rules.cpp -->":
                inside = True
            elif line == "<!-- end of lint rules -->":
                break
            elif inside and line.startswith("| `"):
                match = re.fullmatch(r"\| `([a-z0-9-]+)` \| (error|warning) \| (.*) \|", line)
                rules[match.group(1)] = (match.group(2), match.group(3).replace("\\|", "|"))
    return rules

RANGE_LIST = b"ExeName;InRange.exe;MinVersion;0001000200000000;MaxVersion;00010005FFFFFFFF\n" \
             b"ExeName;Later.exe;MinVersion;0001000200000000;MaxVersion;00010005FFFFFFFF\n" \
             b"ExeName;NoVersion.exe;MinVersion;0009000000000000\n" \
             b"ExeName;AllOnes.exe;MaxVersion;0\n"


# Names that no file on Windows can have (a dot at the end, a character that
# Windows forbids, a control byte, white space at the end) or that hold a
# slash: the library compares the text of the path it is given, so a host
# that passes the path in that form finds the line. lint keeps them errors,
# but says what is true of them, never that they do not match.
MATCHABLE_NAMES = [
    # (the "ExeName" value, a path that a host passes and the library matches to it, lint's rules for it,
    #  what lint says of it)
    ("C:/x/A.exe", "C:/x/A.exe", ["exename-slash", "exename-character"],
     "this matches only a path given with forward slashes and no backslash"),
    ("Tools/A.exe", "Tools/A.exe", ["exename-slash"],
     "this matches only a path given with forward slashes and no backslash"),
    ("A.exe.", "C:\\x\\A.exe.", ["exename-dot"],
     'no file has this name, so it matches only a path that a host passes with the dot, not the file\'s own name '
     '"A.exe"'),
    ("A\x01.exe", "C:\\x\\A\x01.exe", ["exename-character"],
     "no file has this name, so it matches only a path that a host passes in this form"),
    ("A?.exe", "C:\\x\\A?.exe", ["exename-character"],
     "no file has this name, so it matches only a path that a host passes in this form"),
    ("A.exe ", "C:\\x\\A.exe ", ["exename-spaces"], 'it never matches the file name "A.exe"'),
]


class Tool:
    def __init__(self, path, wine):
        self.path = path
        self.wine = wine

    def host_path(self, path):
        """A path of this machine as the tool takes it (Wine shows / as Z:)."""
        path = os.path.abspath(path)
        return "Z:" + path.replace("/", "\\") if self.wine else path

    def run(self, arguments, cwd=None, program=None, stdout_path=None, timeout=300):
        """(exit status, stdout, stderr); with stdout_path, standard output goes to that file instead."""
        command = [program or self.path] + list(arguments)
        if self.wine:
            done = wine_program.run(self.wine, command, cwd=cwd, stdout_path=stdout_path, timeout=timeout)
        elif stdout_path is not None:
            with open(stdout_path, "wb") as sink:
                done = subprocess.run(command, cwd=cwd, env=wine_program.environment(), stdout=sink,
                                      stderr=subprocess.PIPE, timeout=timeout)
        else:
            done = subprocess.run(command, cwd=cwd, env=wine_program.environment(), capture_output=True,
                                  timeout=timeout)
        # Wine's console may turn "\n" into "\r\n".
        out = b"" if stdout_path is not None else done.stdout.replace(b"\r\n", b"\n")
        err = done.stderr.replace(b"\r\n", b"\n")
        return done.returncode, out, err


class Results:
    def __init__(self):
        self.failures = 0
        self.cases = 0

    def check(self, name, ok, detail=""):
        self.cases += 1
        if not ok:
            self.failures += 1
            print(f"FAIL {name}\n{detail}\n")

    def expect_run(self, name, outcome, code, out=(), err=(), out_absent=()):
        """Exit status, substrings of standard output and error, all UTF-8."""
        rc, stdout, stderr = outcome
        problems = []
        try:
            text_out = stdout.decode("utf-8")
            text_err = stderr.decode("utf-8")
        except UnicodeDecodeError as error:
            self.check(name, False, f"output is not UTF-8: {error}")
            return
        if rc != code:
            problems.append(f"exit status {rc}, expected {code}")
        problems += [f"no {s!r} in standard output" for s in out if s not in text_out]
        problems += [f"no {s!r} in standard error" for s in err if s not in text_err]
        problems += [f"{s!r} in standard output" for s in out_absent if s in text_out]
        detail = "\n".join(problems) + f"\n--- stdout\n{text_out}--- stderr\n{text_err}"
        self.check(name, not problems, detail)


def write(path, data):
    with open(path, "wb") as file:
        file.write(data)


# ---------------------------------------------------------------------------
# check

def check_cases(samples, host):
    """(name, PATH as given, extra arguments, list bytes, exit status, expected in stdout[, absent from it])."""
    def app(name):
        return host(os.path.join(samples, name))

    in_range = app("InRange.exe")
    return [
        ("read version, inside the range", in_range, [], RANGE_LIST, 0,
         ["answer: compatible\n", "reason: inside the range: 1.2.3.4 lies from 1.2.0.0 to 1.5.65535.65535",
          "version: 1.2.3.4 (0001000200030004), read from the file\n", 'name: "InRange.exe"',
          'line 1: "ExeName;InRange.exe;MinVersion;0001000200000000;MaxVersion;00010005FFFFFFFF"',
          'MinVersion: "0001000200000000", read as 0001000200000000 (1.2.0.0)']),
        ("read version, above MaxVersion", app("Later.exe"), [], RANGE_LIST, 1,
         ["answer: incompatible\n", 'reason: above "MaxVersion": 2.0.0.0 is above "MaxVersion" 1.5.65535.65535',
          "version: 2.0.0.0 (0002000000000000), read from the file", "line 2: "]),
        ("dotted version below MinVersion", in_range, ["--version", "1.1.65535.65535"], RANGE_LIST, 1,
         ['reason: below "MinVersion": 1.1.65535.65535 is below "MinVersion" 1.2.0.0',
          "version: 1.1.65535.65535 (00010001FFFFFFFF), given"]),
        ("hex version equal to MinVersion", in_range, ["--version", "0001000200000000"], RANGE_LIST, 0,
         ["reason: inside the range", "version: 1.2.0.0 (0001000200000000), given"]),
        ("0x version equal to MaxVersion", in_range, ["--version=0x00010005ffffffff"], RANGE_LIST, 0,
         ["reason: inside the range", "version: 1.5.65535.65535 (00010005FFFFFFFF), given"]),
        ("0x version one above MaxVersion", in_range, ["--version", "0x1000600000000"], RANGE_LIST, 1,
         ['reason: above "MaxVersion"', "version: 1.6.0.0 (0001000600000000), given"]),
        ("all ones asks for the file's version", in_range, ["--version", "65535.65535.65535.65535"], RANGE_LIST, 0,
         ["reason: inside the range",
          "version: 1.2.3.4 (0001000200030004), read from the file: the given version 65535.65535.65535.65535 "
          "(FFFFFFFFFFFFFFFF) asks the library to read it"]),
        ("all ones in hex, file out of range", app("Later.exe"), ["--version", "FFFFFFFFFFFFFFFF"], RANGE_LIST, 1,
         ['reason: above "MaxVersion"', "read from the file: the given version"]),
        ("listed without bounds", in_range, [], b"ExeName;InRange.exe;Vendor;Tavix\n", 0,
         ['reason: no bounds: the line gives neither "MinVersion" nor "MaxVersion"', "MinVersion: none",
          "MaxVersion: none"]),
        ("not listed", in_range, [], b"ExeName;Other.exe\nExeName;inrange.exe;MaxVersion;0\n", 0,
         ['reason: not listed: no line of the list has "ExeName" "InRange.exe"']),
        ("no version resource, listed with bounds", app("NoVersion.exe"), [], RANGE_LIST, 0,
         ["reason: no version resource: the file gives no version", "version: none read from the file"]),
        ("a version of all ones counts as none", app("AllOnes.exe"), [], RANGE_LIST, 0,
         ["reason: no version resource"]),
        ("all ones given and none in the file", app("NoVersion.exe"), ["--version", "65535.65535.65535.65535"],
         RANGE_LIST, 0,
         ["reason: no version resource", "asks the library to read it from the file, and it gives none"]),
        ("no such file, version to be read for a bound", app("Missing.exe"), [],
         RANGE_LIST + b"ExeName;Missing.exe;MaxVersion;0\n", 0,
         ["reason: no version resource: there is no such file"]),
        # The version is read only for a bound: the step that decided is named.
        ("no such file and not listed", app("Missing.exe"), [], RANGE_LIST, 0,
         ['reason: not listed: no line of the list has "ExeName" "Missing.exe"', "version: none read from the file"]),
        ("no version resource and not listed", app("NoVersion.exe"), [], b"ExeName;Other.exe;MaxVersion;0\n", 0,
         ["reason: not listed", "version: none read from the file"]),
        ("no version resource, listed without bounds", app("NoVersion.exe"), [], b"ExeName;NoVersion.exe\n", 0,
         ["reason: no bounds", "version: none read from the file"]),
        ("no such file, version given: the name decides", host(os.path.join(samples, "gone", "Later.exe")),
         ["--version", "9.0.0.0"], RANGE_LIST, 1, ['reason: above "MaxVersion"']),
        ("the first line decides; CR LF and empty lines count as lines", in_range, [],
         b"\r\n\r\nExeName;InRange.exe;MaxVersion;0001000100000000\r\nExeName;InRange.exe\r\n", 1,
         ['reason: above "MaxVersion"', 'line 3: "ExeName;InRange.exe;MaxVersion;0001000100000000"\n']),
        ("a NUL byte ends the line's text", in_range, [],
         b"ExeName;InRange.exe;MaxVersion;1\x00FFFFFFFFFFFFFFFF\n", 1,
         ['line 1: "ExeName;InRange.exe;MaxVersion;1"\n', 'MaxVersion: "1", read as 0000000000000001']),
        ("a byte 0x1A ends the list", in_range, [], b"ExeName;Other.exe\n\x1aExeName;InRange.exe;MaxVersion;0\n", 0,
         ["reason: not listed"]),
        ("a stray CR stays in the value", in_range, [], b"ExeName;InRange.exe\r\r\n", 0,
         ["reason: not listed"]),
        ("an unreadable MaxVersion reads as 0", in_range, ["--version", "0.0.0.1"],
         b"ExeName;InRange.exe;MaxVersion;v2\n", 1,
         ['reason: above "MaxVersion": 0.0.0.1 is above "MaxVersion" 0.0.0.0',
          'MaxVersion: "v2", read as 0000000000000000']),
        ("an unreadable MaxVersion lets 0.0.0.0 pass", in_range, ["--version", "0000000000000000"],
         b"ExeName;InRange.exe;MaxVersion;v2\n", 0, ["reason: inside the range"]),
        ("MinVersion above MaxVersion", in_range, [],
         b"ExeName;InRange.exe;MinVersion;0002000000000000;MaxVersion;0001000000000000\n", 1,
         ['reason: below "MinVersion"']),
        ("forward slashes: the whole path is the name", in_range.replace("\\", "/"), ["--version", "1.2.3.4"],
         RANGE_LIST, 0, ["reason: not listed", "note: only a backslash separates folders"]),
        ("a trailing backslash gives the empty name", host(samples) + "\\", ["--version", "1.2.3.4"],
         b"ExeName;Other.exe\nExeName;\n", 0, ['name: ""', "reason: no bounds", "line 2: "]),
        # Not listed: the lines that nearly name the file, with their numbers.
        ("near misses: case, spaces, keys, skipped lines, after 0x1A", in_range, [],
         b"\xef\xbb\xbfExeName;InRange.exe\nExeName;inrange.exe\nExeName; InRange.exe\nExeNmae;InRange.exe\n"
         b"ExeName;InRange.exe;MinVersion\nNote;InRange.exe\nExeName;Other.exe;ExeName;InRange.exe\n"
         b"ExeName;Other.exe\x1a\nExeName;InRange.exe\n", 0,
         ["reason: not listed",
          'near miss: line 1 "\\xEF\\xBB\\xBFExeName;InRange.exe": key "\\xEF\\xBB\\xBFExeName" is not "ExeName" '
          "(a byte-order mark before it)",
          'near miss: line 2 "ExeName;inrange.exe": letter case counts: "inrange.exe" is not "InRange.exe"',
          'near miss: line 3 "ExeName; InRange.exe": white space around the name " InRange.exe"',
          'near miss: line 4 "ExeNmae;InRange.exe": key "ExeNmae" is not "ExeName" (misspelt)',
          "near miss: line 5 \"ExeName;InRange.exe;MinVersion\": the line has an odd number of fields",
          'near miss: line 7 "ExeName;Other.exe;ExeName;InRange.exe": the line\'s first "ExeName", "Other.exe", '
          "is the one that counts",
          'near miss: line 9 "ExeName;InRange.exe": it stands after the byte 0x1A on line 8'],
         ["near miss: line 6"]),
        # The last line keeps a CR that ends it without a line feed, as the
        # library reads it.
        ("near miss: a last line that ends in a bare CR", in_range, [], b"ExeName;Other.exe\nExeName;InRange.exe\r",
         0, ["reason: not listed",
             'near miss: line 2 "ExeName;InRange.exe\\r": white space around the name "InRange.exe\\r"']),
        # A long line is quoted in an excerpt with its length.
        ("a long deciding line is quoted in part", in_range, [],
         b"ExeName;InRange.exe;Note;" + b"x" * 100000 + b"\n", 0,
         ['line 1: "ExeName;InRange.exe;Note;xxx', 'xxx"... (100025 bytes)\n'], ["x" * 400]),
        ("listed: the later lines for the same name are never read", in_range, [],
         b"ExeName;Other.exe\nExeName;InRange.exe\nExeName;InRange.exe;MaxVersion;0\nExeName;inrange.exe\n", 0,
         ["reason: no bounds", "line 2: ",
          'not read: line 3 "ExeName;InRange.exe;MaxVersion;0": never read: line 2 decides for this name'],
         ["not read: line 4", "not read: line 2"]),
    ]


def run_check(tool, args, results, work):
    samples = args.samples
    list_file = os.path.join(work, "cases.list")
    for name, path, extra, list_data, code, out, *absent in check_cases(samples, tool.host_path):
        write(list_file, list_data)
        outcome = tool.run(["check", path, "--list", tool.host_path(list_file)] + extra)
        results.expect_run("check: " + name, outcome, code, out + ["file: " + path + "\n"],
                           out_absent=absent[0] if absent else ())

    # The names that lint calls errors but that do match: the library itself
    # decides by their line when a host passes the path in that form.
    for name, path, _, _ in MATCHABLE_NAMES:
        write(list_file, b"ExeName;" + name.encode() + b";MaxVersion;0001000000000000\n")
        outcome = tool.run(["check", path, "--version", "2.0.0.0", "--list", tool.host_path(list_file)])
        results.expect_run(f"check: the library matches {name!r} for the path {path!r}", outcome, 1,
                           ['reason: above "MaxVersion"', "line 1: "])

    # A name beyond ASCII: é is two bytes of UTF-8, the emoji four.
    unicode_name = "Prüfé\U0001F600.exe"
    unicode_folder = os.path.join(work, "Ordner-ü")
    os.mkdir(unicode_folder)
    unicode_app = os.path.join(unicode_folder, unicode_name)
    unicode_list = os.path.join(unicode_folder, "Liste-ß.list")
    shutil.copy(os.path.join(samples, "InRange.exe"), unicode_app)
    write(unicode_list, ("ExeName;" + unicode_name + ";MaxVersion;0001000200030003\n").encode("utf-8"))
    outcome = tool.run(["check", tool.host_path(unicode_app), "--list", tool.host_path(unicode_list)])
    results.expect_run("check: names beyond ASCII", outcome, 1,
                       ['reason: above "MaxVersion"', f'name: "{unicode_name}"', "file: " + tool.host_path(unicode_app),
                        "version: 1.2.3.4 (0001000200030004), read from the file",
                        "list: " + tool.host_path(unicode_list)])

    # The library beside the tool, with the list beside it, and without one.
    beside = os.path.join(work, "beside")
    os.mkdir(beside)
    program = os.path.join(beside, "tavixlist.exe")
    shutil.copy(tool.path, program)
    shutil.copy(args.library, os.path.join(beside, "TavixVersions.dll"))
    target = tool.host_path(os.path.join(samples, "Later.exe"))
    outcome = tool.run(["check", target], program=program)
    results.expect_run("check: no list beside the library", outcome, 0,
                       ["reason: no list: " + tool.host_path(os.path.join(beside, "IncompatibleApps.list"))])
    write(os.path.join(beside, "IncompatibleApps.list"), RANGE_LIST)
    outcome = tool.run(["check", target], program=program)
    results.expect_run("check: the list beside the library", outcome, 1,
                       ['reason: above "MaxVersion"',
                        "list: " + tool.host_path(os.path.join(beside, "IncompatibleApps.list"))])

    alone = os.path.join(work, "alone")
    os.mkdir(alone)
    shutil.copy(tool.path, os.path.join(alone, "tavixlist.exe"))
    outcome = tool.run(["check", target], program=os.path.join(alone, "tavixlist.exe"))
    results.expect_run("check: no library beside the tool", outcome, 2, err=["cannot load", "TavixVersions.dll"])

    # --list leaves nothing behind in the temporary folder.
    temp = os.path.join(os.path.dirname(tool.wine), "wineprefix", "drive_c", "users")
    before = leftovers(temp)
    tool.run(["check", target, "--list", tool.host_path(list_file)])
    results.check("check: --list removes its temporary folder", leftovers(temp) == before,
                  f"left behind: {sorted(leftovers(temp) - before)}")

    outcome = tool.run(["check", target, "--list", tool.host_path(os.path.join(work, "missing.list"))])
    results.expect_run("check: a list that cannot be read", outcome, 2, err=["cannot read the list"])

    # Ctrl+C while the copies are made: the temporary folder goes all the
    # same. A large sparse list keeps the copy busy long enough.
    slow = os.path.join(work, "slow.list")
    with open(slow, "wb") as file:
        file.truncate(1 << 30)
    running = wine_program.start(tool.wine, [tool.path, "check", target, "--version", "1.0.0.0", "--list",
                                             tool.host_path(slow)], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    appeared = False
    for _ in range(200):
        if leftovers(temp) - before:
            appeared = True
            break
        if running.poll() is not None:
            break
        time.sleep(0.05)
    if appeared:
        running.send_signal(signal.SIGINT)
    out, err = running.communicate(timeout=300)
    os.remove(slow)
    results.check("check: Ctrl+C during --list removes the temporary folder",
                  appeared and running.returncode == 2 and b"interrupted" in err and leftovers(temp) == before,
                  f"folder seen: {appeared}; exit status {running.returncode}; stderr {err!r}; "
                  f"left behind: {sorted(leftovers(temp) - before)}")

    # A PATH that does not exist is said so on standard error, beside the answer.
    gone = tool.host_path(os.path.join(samples, "gone", "Later.exe"))
    write(list_file, RANGE_LIST)
    outcome = tool.run(["check", gone, "--version", "9.0.0.0", "--list", tool.host_path(list_file)])
    results.expect_run("check: a PATH that does not exist", outcome, 1, ['reason: above "MaxVersion"'],
                       err=["note: there is no file " + gone + "; the library answers from the name in the path alone"])
    results.check("check: a PATH with backslashes gets no note about quotes", b"no backslash" not in outcome[2],
                  outcome[2].decode(errors="replace"))
    # What a shell leaves of a Windows path that is not quoted: the whole text is the name.
    unquoted = gone.replace("\\", "")
    outcome = tool.run(["check", unquoted, "--version", "9.0.0.0", "--list", tool.host_path(list_file)])
    results.expect_run("check: a PATH without a backslash that does not exist", outcome, 0,
                       ["reason: not listed", f'name: "{unquoted}"'],
                       err=[f'note: PATH holds no backslash, so the name looked up is the whole text "{unquoted}". '
                            "A shell takes the backslashes out of a Windows path that is not quoted: write it in "
                            'quotes, as in "C:\\Tools\\Viewer.exe".\n'])

    # --dll asks a deployed library, with the list beside it, from a tool
    # that has no library beside it; with --list, a copy of it answers.
    deployed = os.path.join(work, "deployed")
    os.mkdir(deployed)
    shutil.copy(args.library, os.path.join(deployed, "TavixVersions.dll"))
    write(os.path.join(deployed, "IncompatibleApps.list"), RANGE_LIST)
    lone_tool = os.path.join(alone, "tavixlist.exe")
    dll = tool.host_path(os.path.join(deployed, "TavixVersions.dll"))
    outcome = tool.run(["check", target, "--dll", dll], program=lone_tool)
    results.expect_run("check --dll: the deployed library and its list", outcome, 1,
                       ['reason: above "MaxVersion"', "list: " + tool.host_path(os.path.join(deployed,
                                                                                              "IncompatibleApps.list"))])
    write(list_file, b"ExeName;Later.exe\n")
    outcome = tool.run(["check", target, "--dll", dll, "--list", tool.host_path(list_file)], program=lone_tool)
    results.expect_run("check --dll --list: a copy of the deployed library with the given list", outcome, 0,
                       ["reason: no bounds", "list: " + tool.host_path(list_file)])
    outcome = tool.run(["check", target, "--dll", tool.host_path(os.path.join(work, "none.dll"))], program=lone_tool)
    results.expect_run("check --dll: a library that does not exist", outcome, 2, err=["cannot load", "none.dll"])

    # A temporary folder too deep for the library's 238 characters: the copy
    # goes to a shorter one and answers from the given list, never from none.
    write(list_file, RANGE_LIST)
    deep = os.path.join(work, *(["d" * 40] * 5))
    os.makedirs(deep)
    windows_deep = tool.host_path(deep)
    command = (f"set TMP={windows_deep}&& set TEMP={windows_deep}&& {tool.host_path(tool.path)} check "
               f"{target} --list {tool.host_path(list_file)}")
    outcome = tool.run(["/c", command], program="cmd")
    results.expect_run(f"check --list with a temporary folder of {len(windows_deep)} characters", outcome, 1,
                       ['reason: above "MaxVersion"', "list: " + tool.host_path(list_file)],
                       out_absent=["no list"])
    results.check("check --list with a deep temporary folder leaves nothing in it", not os.listdir(deep),
                  str(os.listdir(deep)))

    # A library that answers otherwise than its list says is caught.
    for answer, fake in args.fake_library:
        folder = os.path.join(work, "fake_" + answer)
        os.mkdir(folder)
        program = os.path.join(folder, "tavixlist.exe")
        shutil.copy(tool.path, program)
        shutil.copy(fake, os.path.join(folder, "TavixVersions.dll"))
        write(os.path.join(folder, "IncompatibleApps.list"), RANGE_LIST)
        outcome = tool.run(["check", tool.host_path(os.path.join(samples, "InRange.exe"))], program=program)
        results.expect_run(f"check: a library that answers {answer}", outcome, 2,
                           err=[f"TavixVersions.dll answered {answer}", "do not agree",
                                "answer: compatible", "reason: inside the range"],
                           out_absent=["answer:"])


def leftovers(users):
    found = set()
    for root, folders, _ in os.walk(users):
        found.update(os.path.join(root, f) for f in folders if f.startswith("tavixlist-"))
    return found


# ---------------------------------------------------------------------------
# version and encode

def run_version(tool, args, results, work):
    samples = args.samples
    cases = [
        ("file version, not product version", "InRange.exe", 0,
         ["file version: 1.2.3.4\n", "packed hex: 0001000200030004\n"], []),
        ("a library's version", "SampleLib.dll", 0, ["file version: 3.4.5.6\n", "packed hex: 0003000400050006\n"], []),
        ("no version resource", "NoVersion.exe", 1, ["no version resource"], []),
        # The library counts it as none; the tool says what the resource says.
        ("all ones is said as it is", "AllOnes.exe", 1,
         ["file version: 65535.65535.65535.65535\n", "the library counts this version as no version"], []),
        ("no such file", "Missing.exe", 2, [], ["cannot find"]),
    ]
    for name, file, code, out, err in cases:
        outcome = tool.run(["version", tool.host_path(os.path.join(samples, file))])
        results.expect_run("version: " + name, outcome, code, out, err,
                           out_absent=["no version resource"] if file == "AllOnes.exe" else ())
    outcome = tool.run(["version", tool.host_path(samples)])
    results.expect_run("version: a folder", outcome, 2, err=["is a folder, not a file"])
    # A device is refused before it is read: reading AUX would wait for ever.
    for device in ("NUL", "AUX"):
        outcome = tool.run(["version", device], timeout=60)
        results.expect_run("version: a device: " + device, outcome, 2, err=["not a regular file (a device)"])

    # tavixlist.exe carries the version that --version gives.
    rc, out, err = tool.run(["--version"])
    given = out.decode().split()[1] if rc == 0 and out.startswith(b"tavixlist ") else "?"
    outcome = tool.run(["version", tool.host_path(tool.path)])
    results.expect_run("version: tavixlist.exe has its own version resource", outcome, 0,
                       [f"file version: {given}\n"])


def run_encode(tool, args, results, work):
    good = [("1.2.3.4", "0001000200030004"), ("0.0.0.0", "0000000000000000"),
            ("65535.65535.65535.65535", "FFFFFFFFFFFFFFFF"), ("10.0.19041.1", "000A00004A610001"),
            ("01.2.3.4", "0001000200030004")]
    for text, packed in good:
        results.expect_run("encode " + text, tool.run(["encode", text]), 0, [packed + "\n"])
    for bad in ["1.2.3", "1.2.3.4.5", "1.2.3.65536", "a.b.c.d", "1..3.4", "1.2.3.-4", "", "0001000200030004",
                " 1.2.3.4"]:
        results.expect_run(f"encode {bad!r}", tool.run(["encode", bad]), 2,
                           err=[f'bad version "{bad}"', "usage: tavixlist encode A.B.C.D"])
    results.expect_run("encode without a version", tool.run(["encode"]), 2, err=["usage: tavixlist encode"])


# ---------------------------------------------------------------------------
# usage

def run_usage(tool, args, results, work):
    windows = tool.wine is not None
    for arguments in (["--help"], ["-h"], ["help"]):
        results.expect_run(" ".join(arguments), tool.run(arguments), 0,
                           ["usage: tavixlist COMMAND", "check PATH", "lint FILE", "version PATH", "encode A.B.C.D"])
    # Every way of asking for a command's help, "help" itself among them.
    for command in ("check", "lint", "version", "encode", "help"):
        for arguments in ([command, "--help"], [command, "-h"], ["help", command]):
            results.expect_run(" ".join(arguments), tool.run(arguments), 0, ["usage: tavixlist " + command])
    rules = documented_lint_rules()
    results.check("docs/lint-rules.md lists the lint rules", len(rules) >= 28, str(sorted(rules)))
    results.expect_run("lint --help names every rule", tool.run(["lint", "--help"]), 0,
                       ["  " + rule + " " for rule in sorted(rules)] + ["--strict", "--format FORMAT", "sarif", "--all"])

    # The tool's own version, from the one place the build sets it.
    results.expect_run("--version", tool.run(["--version"]), 0, ["tavixlist ", "(built with TavixVersions.dll "])
    usage_errors = [
        ([], "tavixlist: no command given"),
        (["--version", "x"], "--version takes no arguments"),
        # --version is a command of its own: it is the one blamed, with its own usage.
        (["--version", "x"], 'tavixlist --version: --version takes no arguments: "x" is one too many\n'
                             "usage: tavixlist --version\n"),
        (["frobnicate"], 'unknown command "frobnicate"'),
        (["help", "frobnicate"], 'no command "frobnicate"'),
        (["help", "lint", "extra"], 'extra argument "extra"'),
        (["lint"], "usage: tavixlist lint FILE"),
        (["lint", "a.list", "b.list"], "one list FILE at a time"),
        (["lint", "a.list", "--yaml"], 'unknown option "--yaml"'),
        (["lint", "a.list", "--json=yes"], "takes no value"),
        (["encode", "1.2.3.4", "--json"], 'unknown option "--json"'),
        (["encode", "1.2.3.4", "5"], 'one version A.B.C.D: "5" is one too many'),
    ]
    if windows:
        usage_errors += [
            (["check"], "no PATH given"),
            (["check", "a.exe", "b.exe"], "one PATH at a time"),
            (["check", "a.exe", "--version"], "option --version needs a value"),
            (["check", "a.exe", "--version", "1.2.3"], 'bad version "1.2.3": a dotted version has four parts A.B.C.D'),
            (["check", "a.exe", "--version", " 1.2.3.4"], 'bad version " 1.2.3.4"'),
            # A bare short number would be read as packed hexadecimal.
            (["check", "a.exe", "--version", "10"],
             'bad version "10": a bare number is refused, since as packed hexadecimal it would be 0.0.0.16; '
             "write the version dotted (A.B.C.D, such as 10.0.0.0)"),
            (["check", "a.exe", "--version", "1A"], "0x1A"),
            (["check", "a.exe", "--version", "000100020003004"], "bad version"),
            (["check", "a.exe", "--version", "12345678901234567"], "bad version"),
            (["check", "a.exe", "--version", "0x"], "bad version"),
            (["check", "a.exe", "--version", "1", "--version", "2"], "option --version is given twice"),
            (["check", "a.exe", "--bogus"], 'unknown option "--bogus"'),
            (["version"], "no PATH given"),
            (["version", "a.exe", "--list", "x"], 'unknown option "--list"'),
        ]
    for arguments, message in usage_errors:
        outcome = tool.run(arguments)
        results.expect_run("usage error: " + " ".join(arguments), outcome, 2, err=[message, "usage: tavixlist"])

    outcome = tool.run(["lint", os.path.join(work, "missing.list")])
    results.expect_run("lint: a file that does not exist", outcome, 2, err=["cannot open", "missing.list"])
    outcome = tool.run(["lint", work])
    results.expect_run("lint: a folder", outcome, 2, err=["tavixlist lint: cannot"])
    # A name that starts with a dash, after "--".
    write(os.path.join(work, "-dash.list"), b"ExeName;A.exe\n")
    results.expect_run("lint -- -dash.list", tool.run(["lint", "--", "-dash.list"], cwd=work), 0, ["no findings"])

    run_empty_names(tool, results, work)

    if not windows:
        for command in ("check", "version"):
            results.expect_run(command + " needs Windows", tool.run([command, "a.exe"]), 2,
                               err=["needs Windows", "tavixlist.exe"])
        results.expect_run("help says what needs Windows", tool.run(["--help"]), 0, ["need Windows"])


def run_empty_names(tool, results, work):
    """An empty name of a file, a folder or a program is refused by every command, before anything is read or
    written: to Windows, an empty FOLDER is the root of the current drive."""
    folder = os.path.join(work, "empty-names")
    os.mkdir(folder)
    os.mkdir(os.path.join(folder, "to"))
    data = b"ExeName;A.exe;MaxVersion;0001000000000000\r\n"
    write(os.path.join(folder, "a.list"), data)
    write(os.path.join(folder, "to", "IncompatibleApps.list"), data)
    write(os.path.join(folder, "cases"), b"A.exe 1.0.0.0 compatible\n")
    before = sorted(os.walk(folder))
    cases = [
        (["lint", ""], "FILE"),
        (["lint", "", "--json"], "FILE"),
        (["show", ""], "LIST"),
        (["show", "a.list", ""], "NAME"),
        (["diff", "", "a.list"], "OLD"),
        (["diff", "a.list", ""], "NEW"),
        (["test", "", "cases"], "LIST"),
        (["test", "a.list", ""], "CASES"),
        (["set", "", "A.exe", "--max", "2.0.0.0"], "LIST"),
        (["remove", "", "A.exe"], "LIST"),
        (["remove", "a.list", ""], "NAME"),
        (["install", "", "--to", "to"], "FILE"),
        (["install", "a.list", "--to", ""], "--to FOLDER"),
        (["install", "a.list", "--to="], "--to FOLDER"),
    ]
    if tool.wine:
        cases += [
            (["check", "A.exe", "--version", "1.0.0.0", "--list", ""], "--list FILE"),
            (["check", "A.exe", "--version", "1.0.0.0", "--dll", ""], "--dll LIBRARY"),
            (["version", ""], "PATH"),
            (["scan", ""], "FOLDER"),
            (["scan", "", "--list", "a.list"], "FOLDER"),
            (["scan", "to", "--list", ""], "--list FILE"),
            (["scan", "to", "--dll", ""], "--dll PATH"),
        ]
    for arguments, refused in cases:
        name = "an empty name: " + " ".join(a or '""' for a in arguments)
        try:
            outcome = tool.run(arguments, cwd=folder, timeout=60)
        except subprocess.TimeoutExpired:
            results.check(name, False, "still running after 60 s")
            continue
        results.expect_run(name, outcome, 2, err=[f'tavixlist {arguments[0]}: refused {refused} "": an empty name\n',
                                                  "usage: tavixlist " + arguments[0]])
        results.check(name + ": nothing written", sorted(os.walk(folder)) == before and
                      read_bytes(os.path.join(folder, "a.list")) == data, str(sorted(os.walk(folder))))


def read_bytes(path):
    with open(path, "rb") as file:
        return file.read()


# ---------------------------------------------------------------------------
# lint

def parse_report(text, file):
    """[(line, severity, rule, message)] of a text report, and its summary line."""
    findings = []
    lines = text.splitlines()
    for line in lines[:-1]:
        assert line.startswith(file + ":"), line
        rest = line[len(file) + 1:]
        # "FILE: warning: ..." is about the list as a whole: line 0.
        number, severity, rest = ("0",) + tuple(rest[1:].split(": ", 1)) if rest.startswith(" ") else \
            rest.split(": ", 2)
        message, rule = rest.rsplit(" [", 1)
        findings.append((int(number), severity, rule.rstrip("]"), message))
    return findings, lines[-1] if lines else ""


def lint(tool, work, name, data, json_output=False):
    write(os.path.join(work, name), data)
    arguments = ["lint", name] + (["--json"] if json_output else [])
    return tool.run(arguments, cwd=work)


def run_lint(tool, args, results, work):
    # The list with every kind of finding, line by line, and the whole report
    # exactly as both builds must print it.
    rc, out, err = lint(tool, work, EVERY_FINDING_NAME, fixtures.list_bytes(fixtures.EVERY_FINDING))
    text = out.decode("utf-8")
    findings, summary = parse_report(text, EVERY_FINDING_NAME)
    expected = fixtures.expected_findings(fixtures.EVERY_FINDING)
    got = [(number, severity, rule) for number, severity, rule, _ in findings]
    results.check("lint: every finding, line by line", got == expected and rc == 1,
                  f"exit status {rc}\n" + "\n".join(
                      f"{'  ' if g == e else '!='} expected {e}  got {g}" for e, g in zip_longest(expected, got)))
    with open(EXPECTED_LINT, "rb") as file:
        wanted = file.read().decode("utf-8")
    results.check("lint: the report is exactly lint_expected.txt", text == wanted, diff(wanted, text))

    rc, out, err = lint(tool, work, EVERY_FINDING_NAME, fixtures.list_bytes(fixtures.EVERY_FINDING), True)
    document = parse_document(results, "lint --json: every finding", out)
    if document is not None:
        from_json = [(f["line"], f["severity"], f["rule"], f["message"]) for f in document["findings"]]
        results.check("lint --json: the same findings as the text", rc == 1 and from_json == findings,
                      f"exit status {rc}\n{from_json}\n{findings}")
        # The totals count every finding, those that a line's cap hides too.
        errors = sum(1 for f in findings if f[1] == "error" and f[2] != "more-findings")
        warnings = sum(1 for f in findings if f[1] == "warning" and f[2] != "more-findings")
        for f in findings:
            if f[2] == "more-findings":
                hidden = re.search(r"\((\d+) errors?, (\d+) warnings?\)", f[3])
                errors += int(hidden.group(1))
                warnings += int(hidden.group(2))
        results.check("lint --json: counts and summary",
                      (document["errors"], document["warnings"], document["lines"], document["file"]) ==
                      (errors, warnings, len(fixtures.EVERY_FINDING), EVERY_FINDING_NAME) and
                      summary == f"{EVERY_FINDING_NAME}: {errors} errors, {warnings} warnings "
                                 f"in {len(fixtures.EVERY_FINDING)} lines",
                      f"{document['errors']} {document['warnings']} {document['lines']}; {summary}")
        # The text as the library reads it: up to the NUL byte, without the line end.
        line14 = [f for f in document["findings"] if f["rule"] == "nul-byte"][0]
        results.check("lint --json: text stops at the NUL byte",
                      bytes.fromhex(line14["text_hex"]) == b"ExeName;H.exe" and line14["text"] == "ExeName;H.exe",
                      str(line14))
        bom = document["findings"][0]
        results.check("lint --json: the byte-order mark is in the text",
                      bom["text_hex"].startswith("EFBBBF") and bom["text"].startswith("\ufeffExeName"), str(bom))
        latin = [f for f in document["findings"] if f["rule"] == "exename-encoding"][0]
        results.check("lint --json: a byte that is not UTF-8 is U+FFFD, and exact in text_hex",
                      latin["text"] == "ExeName;Pr\ufffdfung.exe" and
                      bytes.fromhex(latin["text_hex"]) == b"ExeName;Pr\xfcfung.exe", str(latin))

    # Every byte value survives the JSON document.
    line = fixtures.EVERY_BYTE[0][0].rstrip(b"\n")
    rc, out, err = lint(tool, work, "every-byte.list", fixtures.list_bytes(fixtures.EVERY_BYTE), True)
    document = parse_json(results, "lint --json: every byte", out)
    if document is not None:
        finding = document["findings"][0]
        results.check("lint --json: every byte, exact and escaped",
                      rc == 1 and out.isascii() and bytes.fromhex(finding["text_hex"]) == line and
                      finding["text"] == line.decode("utf-8", errors="replace"), str(finding))
    rc, out, err = lint(tool, work, "every-byte.list", fixtures.list_bytes(fixtures.EVERY_BYTE))
    results.expect_run("lint: every byte shown escaped", (rc, out, err), 1,
                       ['\\x01\\x02', '\\t\\x0B\\x0C\\x0E', '!\\"#', '[\\\\]', '\\x7F\\x80\\x81'])

    simple = [
        ("clean list", fixtures.CLEAN, 0, f"clean.list: no findings in {len(fixtures.CLEAN)} lines"),
        ("warnings only", fixtures.WARNINGS_ONLY, 0, "warnings-only.list: 0 errors, 4 warnings in 3 lines"),
        ("a CR LF across the 64 KiB block edge", fixtures.SPLIT_LINE_END, 1, "1 error, 1 warning in 2 lines"),
        ("an empty list", [(b"", [])], 0, "empty.list: 0 errors, 1 warning in 0 lines"),
        ("a CR inside a value", fixtures.CR_IN_VALUE, 1, "cr-in-value.list: 3 errors, 1 warning in 4 lines"),
        ("a byte-order mark before another key", fixtures.MARK_BEFORE_OTHER_KEY, 0,
         "mark-note.list: 0 errors, 1 warning in 1 line"),
    ]
    names = ["clean.list", "warnings-only.list", "split.list", "empty.list", "cr-in-value.list", "mark-note.list"]
    for (name, lines, code, summary), file in zip(simple, names):
        rc, out, err = lint(tool, work, file, fixtures.list_bytes(lines))
        findings, last = parse_report(out.decode("utf-8"), file)
        got = [(number, severity, rule) for number, severity, rule, _ in findings]
        # An empty list is a warning about the whole list.
        wanted = fixtures.expected_findings(lines) or ([(0, "warning", "empty-list")] if file == "empty.list" else [])
        results.check("lint: " + name, rc == code and summary in last and got == wanted,
                      f"exit status {rc}, summary {last!r}\n{got}")

    # UTF-16, with a byte-order mark or without: one error, no findings per line.
    for name, data in (("utf16.list", fixtures.list_bytes(fixtures.UTF16)),
                       ("utf16-no-mark.list", "ExeName;A.exe\r\nExeName;B.exe\r\n".encode("utf-16-le")),
                       ("utf16-be.list", "ExeName;A.exe\n".encode("utf-16-be")),
                       # U+011A is the bytes 1A 01: no finding of a 0x1A beside it.
                       ("utf16-1a.list", "ExeName;\u011aditor.exe\r\nExeName;B.exe\r\n".encode("utf-16"))):
        rc, out, err = lint(tool, work, name, data)
        findings, _ = parse_report(out.decode("utf-8"), name)
        results.check("lint: a UTF-16 list: " + name, rc == 1 and [(f[0], f[1], f[2]) for f in findings] ==
                      [(0, "error", "utf-16")] and "UTF-16" in findings[0][3], out.decode())

    # A key that differs from one of the three only in letter case, white
    # space or underscores is that key, also when it is two letters from another.
    keys = [b"maxversion", b"Max Version", b"MaxVersion ", b"MAX_VERSION", b"\xef\xbb\xbfMaxVersion", b"minversion",
            b"MaxVersio", b"MinVersio"]
    rc, out, err = lint(tool, work, "keys.list", b"".join(b"ExeName;K%d.exe;" % i + key + b";0001000000000000\n"
                                                            for i, key in enumerate(keys)))
    meant = [b"MaxVersion" if b"ax" in key.lower() else b"MinVersion" for key in keys]
    findings, _ = parse_report(out.decode("utf-8"), "keys.list")
    got = [f[3].split(" is not ")[1].split(" ")[0] for f in findings if f[2] == "key-spelling"]
    results.check("lint: a key folded to one of the three is that key", got == [f'"{m.decode()}"' for m in meant],
                  out.decode())

    # A short decimal bound was surely a major version written in decimal.
    rc, out, err = lint(tool, work, "decimal.list", b"ExeName;A.exe;MaxVersion;10\nExeName;B.exe;MinVersion;2\n")
    results.expect_run("lint: a short decimal bound meant a decimal major version", (rc, out, err), 0,
                       ['"10" has 2 digits, not 16: it reads as 0.0.0.16; 000A000000000000 (10.0.0.0) was probably meant',
                        '"2" has 1 digit, not 16: it reads as 0.0.0.2; 0002000000000000 (2.0.0.0) was probably meant'])

    # A "MinVersion" of all ones is above every version a check judges: lint
    # says so as show does ("no version is compatible"), also when the
    # "MaxVersion" is the same; one below all ones leaves that one version.
    ones = (b"ExeName;A.exe;MinVersion;FFFFFFFFFFFFFFFF;MaxVersion;FFFFFFFFFFFFFFFF\n"
            b"ExeName;B.exe;MinVersion;FFFFFFFFFFFFFFFF\n"
            b"ExeName;C.exe;MinVersion;FFFFFFFFFFFFFFFE;MaxVersion;FFFFFFFFFFFFFFFF\n")
    rc, out, err = lint(tool, work, "all-ones.list", ones)
    above = ': error: "MinVersion" FFFFFFFFFFFFFFFF (65535.65535.65535.65535) is above every version that can be ' \
            'asked about: every version is incompatible [min-above-max]'
    results.expect_run("lint: a MinVersion of all ones leaves no version compatible", (rc, out, err), 1,
                       ["all-ones.list:1" + above, "all-ones.list:2" + above,
                        "all-ones.list: 2 errors, 0 warnings in 3 lines"])
    rc, out, err = tool.run(["show", "all-ones.list"], cwd=work)
    shown = out.decode("utf-8", "replace").splitlines()
    results.check("lint: show agrees that a MinVersion of all ones leaves no version compatible",
                  rc == 0 and [line.endswith("no version is compatible") for line in shown[:3]] == [True, True, False],
                  f"exit status {rc}\n{out.decode(errors='replace')}{err.decode(errors='replace')}")

    name = "Liste-é\U0001F600.list"
    rc, out, err = lint(tool, work, name, b"ExeName;A.exe;MaxVersion;x\n")
    results.expect_run("lint: a file name beyond ASCII", (rc, out, err), 1,
                       [f"{name}:1: error: the \"MaxVersion\" bound", f"{name}: 1 error, 0 warnings in 1 line"])

    # The line of a 0x1A is counted, so that the count holds its finding.
    rc, out, err = lint(tool, work, "starts-with-end.list", b"\x1aExeName;A.exe\n")
    results.expect_run("lint: a list that starts with 0x1A", (rc, out, err), 1,
                       ["starts-with-end.list:1: error: byte 0x1A", "in 1 line\n", "[empty-list]"])
    rc, out, err = lint(tool, work, "end-on-line-2.list", b"ExeName;A.exe\n\x1aExeName;B.exe\n")
    results.expect_run("lint: a 0x1A after line 1 stands on line 2, in 2 lines", (rc, out, err), 1,
                       ["end-on-line-2.list:2: error: byte 0x1A", "1 error, 0 warnings in 2 lines"])
    # A closing 0x1A that hides nothing adds no line to the count.
    for name, data, wanted in (
            ("closing-end.list", b"ExeName;A.exe\r\n\x1a", ["closing-end.list: no findings in 1 line\n"]),
            ("only-end.list", b"\x1a", ["only-end.list: warning: the list has no entries (nothing before the byte "
                                         "0x1A that ends it)", "only-end.list: 0 errors, 1 warning in 0 lines\n"])):
        rc, out, err = lint(tool, work, name, data)
        results.expect_run("lint: a closing 0x1A: " + name, (rc, out, err), 0, wanted)

    # The whole file: bare CR line ends, no entries, 2 GiB or more.
    rc, out, err = lint(tool, work, "cr-only.list",
                        b"ExeName;A.exe\rExeName;B.exe;MaxVersion;0001000000000000\rExeName;C.exe\r")
    findings, summary = parse_report(out.decode("utf-8"), "cr-only.list")
    results.check("lint: CR-only line ends are one error naming the lost entries",
                  rc == 1 and [(f[0], f[2]) for f in findings] == [(1, "bare-cr-lines")] and
                  "reads 3 lines as this one line" in findings[0][3] and
                  'the entries for "A.exe", "B.exe", "C.exe" are lost' in findings[0][3] and "in 1 line" in summary,
                  out.decode())
    for name, data, how in (("empty.list", b"", "(no bytes)"), ("blank.list", b"\n\r\n\n", "(only empty lines)"),
                            ("spaces.list", b" \n\t\r\n", "(only empty lines)")):
        rc, out, err = lint(tool, work, name, data)
        results.expect_run("lint: an empty list warns: " + name, (rc, out, err), 0,
                           [f"{name}: warning: the list has no entries {how}", "every application is compatible",
                            "[empty-list]"])
    huge = os.path.join(work, "huge.list")
    with open(huge, "wb") as file:
        file.truncate(2 ** 31)  # sparse: no 2 GiB written
    rc, out, err = tool.run(["lint", "huge.list"], cwd=work)
    os.remove(huge)
    results.expect_run("lint: a list of 2 GiB is an error", (rc, out, err), 1,
                       ["huge.list: error: the list holds 2147483648 bytes, 2 GiB or more", "[list-too-large]"])

    # Files that are not files: a folder and a device are refused, never read.
    devices = ["NUL", "AUX"] if tool.wine else ["/dev/null"]
    for target in [tool.host_path(work)] + devices:
        outcome = tool.run(["lint", target], timeout=60)
        results.expect_run("lint: not a regular file: " + target, outcome, 2, err=["not a regular file"])

    # The cap never hides an error; --all shows every finding; the totals
    # always count them all.
    capped = b"ExeName;Cap.exe" + b";Note;n" * 29 + b";MinVersion;1;MinVersion;2\n"
    rc, out, err = lint(tool, work, "cap.list", capped)
    findings, summary = parse_report(out.decode("utf-8"), "cap.list")
    results.check("lint: the cap shows the error first and counts every finding",
                  rc == 1 and findings[0][1:3] == ("error", "repeated-key") and len(findings) == 17 and
                  findings[-1][2] == "more-findings" and "14 more findings" in findings[-1][3] and
                  summary == "cap.list: 1 error, 29 warnings in 1 line", out.decode())
    rc, out, err = tool.run(["lint", "cap.list", "--all"], cwd=work)
    findings_all, summary_all = parse_report(out.decode("utf-8"), "cap.list")
    results.check("lint --all: every finding", rc == 1 and len(findings_all) == 30 and
                  "more-findings" not in [f[2] for f in findings_all] and summary_all == summary, out.decode())

    # Output proportional to the list: a 4 MB line of pairs gives a JSON
    # document no larger than itself, quoting the line's start and its length.
    long_line = b"ExeName;Long.exe" + b";K;V" * (1 << 20)
    rc, out, err = lint(tool, work, "long.list", long_line + b"\n", True)
    document = parse_json(results, "lint --json: a 4 MB line", out)
    if document is not None:
        finding = document["findings"][0]
        results.check("lint --json: a 4 MB line gives JSON of at most its size, with excerpts",
                      len(out) <= len(long_line) and finding["length"] == len(long_line) and
                      finding["truncated"] and len(bytes.fromhex(finding["text_hex"])) <= 512 and
                      long_line.startswith(bytes.fromhex(finding["text_hex"])),
                      f"{len(out)} bytes of JSON for a line of {len(long_line)}; {str(finding)[:600]}")
    rc, out, err = lint(tool, work, "long.list", long_line + b"\n")
    results.check("lint: a 4 MB line gives a short text report", rc == 0 and len(out) < 16384, f"{len(out)} bytes")
    os.remove(os.path.join(work, "long.list"))

    run_shadowed_bounds(tool, results, work)
    run_matchable_names(tool, results, work)


# A later line for a name that the check never reads: a duplicate (a
# warning) when its bounds give every version the deciding line's answer,
# however they are written; else an error, a range that never takes effect.
SHADOWED_BOUNDS = [
    # (the deciding line's bounds, the later line's, the later line's severity)
    (b";MaxVersion;0001000200000000", b";MaxVersion;0001000200000000;MinVersion;0000000000000000", "warning"),
    (b";MaxVersion;0001000200000000", b";MaxVersion;1000200000000", "warning"),
    (b";MaxVersion;0001000200000000", b";MaxVersion;0x0001000200000000", "warning"),
    (b";MaxVersion;00010002ABCD0000", b";MaxVersion;00010002abcd0000", "warning"),
    (b";MaxVersion;0001000200000000", b";MinVersion;xyz;MaxVersion;0001000200000000", "warning"),
    (b"", b";MinVersion;0", "warning"),
    (b"", b";MaxVersion;FFFFFFFFFFFFFFFF", "warning"),
    (b";MaxVersion;FFFFFFFFFFFFFFFE", b"", "warning"),
    (b";MinVersion;0002000000000000;MaxVersion;0001000000000000",
     b";MinVersion;0003000000000000;MaxVersion;0002000000000000", "warning"),
    (b";MaxVersion;0001000200000000", b";MaxVersion;0001000300000000", "error"),
    (b"", b";MinVersion;0000000000000001", "error"),
    (b";MaxVersion;0001000200000000", b";MaxVersion;0001000200000000;MinVersion;1", "error"),
    (b";MaxVersion;FFFFFFFFFFFFFFFD", b"", "error"),
]


def run_shadowed_bounds(tool, results, work):
    """lint's severity of a shadowed line against diff's answers for its bounds."""
    for first, later, severity in SHADOWED_BOUNDS:
        name = f"shadowed: {first.decode()!r} then {later.decode()!r}"
        rc, out, err = lint(tool, work, "shadowed.list", b"ExeName;A.exe" + first + b"\nExeName;A.exe" + later + b"\n")
        findings, _ = parse_report(out.decode("utf-8"), "shadowed.list")
        shadowed = [f for f in findings if f[2] == "shadowed"]
        results.check("lint: " + name, [(f[0], f[1]) for f in shadowed] == [(2, severity)] and
                      ("duplicate" in shadowed[0][3]) == (severity == "warning"), out.decode())
        # A duplicate is what diff finds no change in; a range that differs, a change.
        write(os.path.join(work, "first.list"), b"ExeName;A.exe" + first + b"\n")
        write(os.path.join(work, "later.list"), b"ExeName;A.exe" + later + b"\n")
        rc, out, err = tool.run(["diff", "first.list", "later.list"], cwd=work)
        results.check("diff agrees with lint: " + name, rc == (0 if severity == "warning" else 1),
                      f"exit status {rc}\n{out.decode()}{err.decode()}")


def run_matchable_names(tool, results, work):
    """lint's words, and set's, for names that the library matches in a path of their form."""
    for name, path, rules, words in MATCHABLE_NAMES:
        rc, out, err = lint(tool, work, "matchable.list", b"ExeName;" + name.encode() + b"\n")
        findings, _ = parse_report(out.decode("utf-8"), "matchable.list")
        false_words = [f[3] for f in findings if re.search(r"never matches(?! the file name)", f[3])]
        results.check(f"lint: {name!r} is an error that matches a path of its form",
                      rc == 1 and [(f[1], f[2]) for f in findings] == [("error", rule) for rule in rules] and
                      not false_words and any(words in f[3] for f in findings), out.decode())
        write(os.path.join(work, "set.list"), b"ExeName;B.exe\n")
        rc, out, err = tool.run(["set", "set.list", name, "--max", "1.0.0.0"], cwd=work)
        results.check(f"set: the refusal of {name!r} never says that it does not match",
                      rc == 2 and not re.search(r"never matches(?! the file name)", err.decode("utf-8")),
                      f"exit status {rc}\n{err.decode()}")


def run_output(tool, args, results, work):
    """The formats and exit statuses that pipelines rely on."""
    write(os.path.join(work, "warn.list"), b"ExeName;A.exe;MaxVersion;5\n")
    write(os.path.join(work, "clean.list"), b"ExeName;A.exe;MaxVersion;0005000000000000\n")
    write(os.path.join(work, EVERY_FINDING_NAME), fixtures.list_bytes(fixtures.EVERY_FINDING))

    # --strict: warnings fail too.
    for name, arguments, code in (("warnings pass", ["warn.list"], 0), ("--strict fails warnings",
                                   ["warn.list", "--strict"], 1), ("--strict passes a clean list",
                                   ["clean.list", "--strict"], 0)):
        rc, out, err = tool.run(["lint"] + arguments, cwd=work)
        results.check("lint: " + name, rc == code, f"exit status {rc}\n{out.decode()}{err.decode()}")

    # The JSON names the tool, its version and the layout's version.
    rc, out, err = tool.run(["lint", "warn.list", "--format", "json"], cwd=work)
    document = parse_json(results, "lint --format json", out)
    rc_json, out_json, _ = tool.run(["lint", "warn.list", "--json"], cwd=work)
    if document is not None:
        results.check("lint --json: tool, version and schema version",
                      document["tool"]["name"] == "tavixlist" and document["tool"]["version"] and
                      document["schema_version"] == 2 and out == out_json, out.decode())

    # A list that cannot be read still gives a JSON document on stdout.
    rc, out, err = tool.run(["lint", "missing.list", "--json"], cwd=work)
    document = parse_json(results, "lint --json: a missing list", out)
    if document is not None:
        results.check("lint --json: a missing list gives a document with the error", rc == 2 and
                      "cannot open missing.list" in document["error"] and document["file"] == "missing.list" and
                      "cannot open missing.list" in err.decode(), out.decode())

    # So does SARIF, for an upload step: a run whose invocation failed.
    rc, out, err = tool.run(["lint", "missing.list", "--format", "sarif"], cwd=work)
    sarif = parse_json(results, "lint --format sarif: a missing list", out)
    if sarif is not None:
        run = sarif["runs"][0]
        invocation = run["invocations"][0]
        results.check("lint --format sarif: a missing list gives a failed invocation with the error",
                      rc == 2 and sarif["version"] == "2.1.0" and run["tool"]["driver"]["name"] == "tavixlist" and
                      run["results"] == [] and invocation["executionSuccessful"] is False and
                      "cannot open missing.list" in invocation["toolExecutionNotifications"][0]["message"]["text"],
                      out.decode())

    # SARIF 2.1.0: one result per finding with its rule, level and line.
    rc, out, err = tool.run(["lint", EVERY_FINDING_NAME, "--format=sarif"], cwd=work)
    sarif = parse_json(results, "lint --format sarif", out)
    rc_text, text, _ = tool.run(["lint", EVERY_FINDING_NAME], cwd=work)
    findings, _ = parse_report(text.decode("utf-8"), EVERY_FINDING_NAME)
    if sarif is not None:
        run = sarif["runs"][0]
        descriptors = run["tool"]["driver"]["rules"]
        rules = [rule["id"] for rule in descriptors]
        got = [(r["locations"][0]["physicalLocation"]["region"]["startLine"], r["level"], r["ruleId"],
                r["message"]["text"]) for r in run["results"]]
        results.check("lint --format sarif: version, tool and one result per finding",
                      rc == 1 and sarif["version"] == "2.1.0" and "sarif-2.1.0" in sarif["$schema"] and
                      run["tool"]["driver"]["name"] == "tavixlist" and got == findings and
                      sorted(set(rules)) == rules == sorted(set(f[2] for f in findings)) and
                      all(rules[r["ruleIndex"]] == r["ruleId"] for r in run["results"]) and
                      all(r["locations"][0]["physicalLocation"]["artifactLocation"]["uri"] == EVERY_FINDING_NAME
                          for r in run["results"]),
                      f"exit status {rc}\n" + "\n".join(f"{g}\n{e}" for g, e in zip_longest(got, findings)
                                                        if g != e)[:3000])
        # What SARIF 2.1.0 requires of a rule's descriptor and a result's rule
        # index, and the rule's description and level as docs/lint-rules.md lists them.
        listed = documented_lint_rules()
        results.check("lint --format sarif: each rule with its description and level, as docs/lint-rules.md lists it",
                      all(isinstance(rule.get("shortDescription", {}).get("text"), str) and
                          rule["shortDescription"]["text"] and
                          rule.get("fullDescription", {}).get("text") == listed[rule["id"]][1] and
                          listed[rule["id"]][1].startswith(rule["shortDescription"]["text"]) and
                          rule.get("defaultConfiguration", {}).get("level") == listed[rule["id"]][0]
                          for rule in descriptors) and
                      all(isinstance(r["ruleIndex"], int) and 0 <= r["ruleIndex"] < len(descriptors)
                          for r in run["results"]),
                      json.dumps(descriptors, indent=1)[:3000])
    # The list's path as a URI: a relative one as it stands, a Windows path,
    # also in its long form, as a file URI; every byte outside the plain ones
    # percent-encoded.
    os.mkdir(os.path.join(work, "sp ace"))
    write(os.path.join(work, "sp ace", "a#1.list"), b"ExeName;A.exe;MaxVersion;5\n")
    uris = [(os.path.join("sp ace", "a#1.list").replace("/", "\\" if tool.wine else "/"), "sp%20ace/a%231.list")]
    if tool.wine:
        absolute = tool.host_path(os.path.join(work, "sp ace", "a#1.list"))
        wanted = "file:///" + absolute.replace("\\", "/").replace(" ", "%20").replace("#", "%23")
        uris += [(absolute, wanted), ("\\\\?\\" + absolute, wanted)]
    for given, wanted in uris:
        rc, out, err = tool.run(["lint", given, "--format", "sarif"], cwd=work)
        sarif = parse_json(results, "lint --format sarif: the URI of " + given, out)
        if sarif is not None:
            uri = sarif["runs"][0]["results"][0]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"]
            results.check("lint --format sarif: the URI of " + given, uri == wanted, f"{uri!r}, not {wanted!r}")

    # A finding about the whole list stands on line 1, as code scanning needs a line.
    write(os.path.join(work, "empty.list"), b"")
    rc, out, err = tool.run(["lint", "empty.list", "--format", "sarif"], cwd=work)
    sarif = parse_json(results, "lint --format sarif: an empty list", out)
    if sarif is not None:
        result = sarif["runs"][0]["results"][0]
        results.check("lint --format sarif: a finding about the whole list is on line 1",
                      rc == 0 and result["ruleId"] == "empty-list" and
                      result["locations"][0]["physicalLocation"]["region"]["startLine"] == 1, out.decode())
    for arguments, message in ((["--format", "yaml"], 'bad format "yaml"'),
                               (["--json", "--format", "json"], "--json and --format")):
        outcome = tool.run(["lint", "warn.list"] + arguments, cwd=work)
        results.expect_run("lint " + " ".join(arguments), outcome, 2, err=[message, "usage: tavixlist lint"])

    # A failed write is an error, never a silent success.
    for arguments in (["lint", "--json", "warn.list"], ["lint", "warn.list"], ["encode", "1.2.3.4"], ["--help"]):
        outcome = tool.run(arguments, cwd=work, stdout_path="/dev/full")
        results.expect_run(" ".join(arguments) + " > /dev/full", outcome, 2, err=["cannot write"])


def zip_longest(a, b):
    length = max(len(a), len(b))
    return [(a[i] if i < len(a) else None, b[i] if i < len(b) else None) for i in range(length)]


def diff(wanted, got):
    import difflib
    return "".join(difflib.unified_diff(wanted.splitlines(True), got.splitlines(True), "lint_expected.txt", "tool"))


def parse_json(results, name, out):
    try:
        return json.loads(out.decode("utf-8"))
    except (UnicodeDecodeError, json.JSONDecodeError) as error:
        results.check(name, False, f"not one JSON document: {error}\n{out[:2000]!r}")
        return None


def parse_document(results, name, out):
    """One of the tool's own JSON documents: it opens with the layout's version and the tool that wrote it."""
    document = parse_json(results, name, out)
    if document is not None:
        tool = document.get("tool") if isinstance(document, dict) else None
        results.check(name + ": opens with schema_version and the tool",
                      list(document)[:2] == ["schema_version", "tool"] and document["schema_version"] == 2 and
                      isinstance(tool, dict) and tool.get("name") == "tavixlist" and bool(tool.get("version")),
                      str(document)[:500])
    return document


def write_expected(tool, work):
    rc, out, err = lint(tool, work, EVERY_FINDING_NAME, fixtures.list_bytes(fixtures.EVERY_FINDING))
    write(EXPECTED_LINT, out)
    print(f"wrote {EXPECTED_LINT} (lint exit status {rc})")
    return 0


GROUPS = {"check": run_check, "version": run_version, "encode": run_encode, "usage": run_usage, "lint": run_lint,
          "output": run_output}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("group", choices=sorted(GROUPS) + ["write-expected"])
    parser.add_argument("--tool", required=True)
    parser.add_argument("--wine")
    parser.add_argument("--library")
    parser.add_argument("--samples")
    parser.add_argument("--fake-library", action="append", default=[], type=lambda s: tuple(s.split("=", 1)))
    args = parser.parse_args()
    if args.group in ("check", "version") and not (args.wine and args.library and args.samples):
        parser.error(f"{args.group} needs --wine, --library and --samples")

    tool = Tool(os.path.abspath(args.tool), args.wine)
    with tempfile.TemporaryDirectory(prefix="tavixlist-test-") as work:
        if args.group == "write-expected":
            return write_expected(tool, work)
        results = Results()
        GROUPS[args.group](tool, args, results, work)
    print(f"{args.group}: {results.cases - results.failures} of {results.cases} cases passed")
    return 1 if results.failures else 0


if __name__ == "__main__":
    sys.exit(main())
