#!/usr/bin/python3
"""Runs the examples of README.md, CHANGELOG.md and docs/*.md as a reader would, in a scratch copy.

    docs_test.py --source DIR --tree BUILD_DIR --platform windows|native --cmake CMAKE --ninja NINJA

Each document is read top to bottom; its fenced blocks are:

- ```sh: commands, run in order in one scratch copy of the repository (the
  source, with the built programs of BUILD_DIR where the documents say they
  lie), from its top folder, each block in bash with `set -e`. Functions and
  variables that a block sets carry on to the next blocks of the document, as
  in a reader's shell. A comment "# exit status N" says the status the block
  ends with (0 without it); such a block holds that one command alone. Blocks
  that name build/native run in the native build, the others in the Windows
  build.
- the block after <!-- output -->: lines that the block before it must print,
  in this order (other lines may come between).
- the block after <!-- file: PATH -->: the text of PATH. A file that the
  repository holds must read exactly so; any other is written in the scratch
  copy when the reader comes to it.
- ```text blocks of lines that all start with "tavixlist COMMAND": the usage
  of each COMMAND, which must read as the tool's own --help gives it.

Placeholders are shell variables in capitals that no block sets
($HOST_FOLDER): this test fills them in (PLACEHOLDERS below), and a variable
in capitals that neither a block nor this test sets fails. The builds are
what scripts/test itself runs, so cmake and ctest with a preset, and
scripts/example, scripts/test and scripts/bench, are stand-ins that check
their arguments (the preset, the targets, the script) and do nothing;
`cmake --install` and a host's own cmake run for real.

Links to files and headings of the repository must lead somewhere. Each
failing example is printed with its document and line; the exit status
is 1 when any failed.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True

FENCE = re.compile(r"^( *)```([A-Za-z0-9+-]*)\s*$")
FILE_MARK = re.compile(r"^<!-- file: (\S+) -->$")
OUTPUT_MARK = "<!-- output -->"
EXIT_STATUS = re.compile(r"#\s*exit status (\d+)")
CAPITAL_VARIABLE = re.compile(r"\$\{?([A-Z][A-Z0-9_]*)\}?")
ASSIGNMENT = re.compile(r"(?:^|[\s;(])(?:export\s+)?([A-Za-z_][A-Za-z0-9_]*)=")
# Variables a reader's shell has.
ENVIRONMENT = {"HOME", "PATH", "PWD", "USER", "TMPDIR"}

# Commands that look like shell examples, which must then stand in a fenced block.
COMMAND_LIKE = re.compile(r"^(\s{4,})(tavixlist |build/|scripts/|cmake |ctest |x86_64-w64-mingw32-)")


class Block:
    def __init__(self, document, line, language, text, file=None, output=False):
        self.document, self.line, self.language, self.text = document, line, language, text
        self.file, self.output = file, output

    def where(self):
        return f"{self.document}:{self.line}"


def read_blocks(path, name):
    """The fenced blocks of a Markdown file, with their marks, and the lines that look like unfenced commands."""
    blocks, unfenced = [], []
    with open(path, encoding="utf-8") as file:
        lines = file.read().split("\n")
    index, mark = 0, None
    while index < len(lines):
        line = lines[index]
        fence = FENCE.match(line)
        if fence:
            # A block inside a list item is indented as the item is; its text is not.
            indent = fence.group(1)
            start = index
            index += 1
            body = []
            while index < len(lines) and lines[index] != indent + "```":
                body.append(lines[index][len(indent):] if lines[index].startswith(indent) else lines[index])
                index += 1
            text = "\n".join(body) + "\n"
            blocks.append(Block(name, start + 1, fence.group(2), text,
                                file=mark if mark and mark != OUTPUT_MARK else None, output=mark == OUTPUT_MARK))
            mark = None
        else:
            found = FILE_MARK.match(line.strip())
            if found:
                mark = found.group(1)
            elif line.strip() == OUTPUT_MARK:
                mark = OUTPUT_MARK
            elif line.strip():
                mark = None
                if COMMAND_LIKE.match(line):
                    unfenced.append(f"{name}:{index + 1}: {line.strip()}")
        index += 1
    return blocks, unfenced


def commands_of(text):
    """The commands of a shell block: its lines without comments and blank lines, continuations joined."""
    commands, current = [], ""
    for line in text.split("\n"):
        stripped = line.strip()
        if not current and (not stripped or stripped.startswith("#")):
            continue
        current += line
        if current.endswith("\\"):
            current = current[:-1]
            continue
        commands.append(current.strip())
        current = ""
    return commands


def platform_of(block):
    return "native" if "build/native" in block.text else "windows"


STAND_IN = r'''#!/bin/sh
# A stand-in for "{name}" in the examples: the builds and the tests are what
# scripts/test itself runs, so only the arguments are checked here.
exec {python} -B {script} stand-in {name} "$@"
'''


# The project's own build trees, which the stand-ins know; a host's build runs for real.
PROJECT_TREES = ("build/windows", "build/native", "build/native-release", "build/bench")


def project_build(arguments):
    """Whether a cmake command line configures or builds the project itself."""
    if arguments[:1] == ["--preset"]:
        return True
    if arguments[:1] == ["--build"]:
        return "--preset" in arguments or (len(arguments) > 1 and arguments[1].rstrip("/") in PROJECT_TREES)
    return False


def stand_in_check(name, arguments, source, targets_file):
    """The check a stand-in makes: a preset that exists, targets that the tree has, a script that exists."""
    with open(os.path.join(source, "CMakePresets.json"), encoding="utf-8") as file:
        presets = json.load(file)
    with open(targets_file, encoding="utf-8") as file:
        targets = set(file.read().split())

    def preset_of(kind, value):
        names = {preset["name"] for preset in presets.get(kind, [])}
        if value not in names:
            return f'{name}: there is no {kind[:-1]} "{value}" (CMakePresets.json has {", ".join(sorted(names))})'
        return None

    problems = []
    if name in ("scripts/example", "scripts/test", "scripts/bench"):
        real = os.path.join(source, name)
        if not os.access(real, os.X_OK):
            problems.append(f"{name} is not an executable script of the repository")
        if name != "scripts/example" and arguments:
            problems.append(f"{name} takes no arguments, given {arguments}")
        if name == "scripts/example" and len(arguments) > 1:
            problems.append(f"scripts/example takes at most a build folder, given {arguments}")
        return problems
    words = list(arguments)
    if name == "ctest":
        if "--preset" in words and words.index("--preset") + 1 < len(words):
            problem = preset_of("testPresets", words[words.index("--preset") + 1])
            problems += [problem] if problem else []
        return problems
    # cmake
    if words[:1] == ["--build"]:
        if "--preset" in words:
            problem = preset_of("buildPresets", words[words.index("--preset") + 1])
        else:
            problem = None
        problems += [problem] if problem else []
        if "--target" in words:
            for target in words[words.index("--target") + 1:]:
                if target.startswith("-"):
                    break
                if target not in targets:
                    problems.append(f"cmake --build: the tree has no target {target}")
    elif words[:1] == ["--preset"]:
        problem = preset_of("configurePresets", words[1] if len(words) > 1 else "")
        problems += [problem] if problem else []
    else:
        problems.append(f"cmake {' '.join(words)}: not a build that a stand-in knows")
    return problems


def stand_in_main(arguments):
    """Run as a stand-in: check, and pass what is not a build of the project to the real program."""
    name, rest = arguments[0], arguments[1:]
    real_cmake = os.environ["TAVIX_DOCS_REAL_CMAKE"]
    if name == "cmake" and not project_build(rest):
        os.execv(real_cmake, [real_cmake] + rest)
    problems = stand_in_check(name, rest, os.environ["TAVIX_DOCS_SOURCE"], os.environ["TAVIX_DOCS_TARGETS"])
    for problem in problems:
        print(f"stand-in: {problem}", file=sys.stderr)
    return 1 if problems else 0


def copy_source(source, scratch):
    ignore = shutil.ignore_patterns(".git", "build")
    for entry in os.listdir(source):
        if entry in (".git", "build"):
            continue
        path = os.path.join(source, entry)
        if os.path.isdir(path):
            shutil.copytree(path, os.path.join(scratch, entry), ignore=ignore, symlinks=True)
        else:
            shutil.copy2(path, os.path.join(scratch, entry))


def copy_tree_outputs(tree, scratch, platform):
    """The built programs, where the documents say they lie; nothing that an example changes points back here."""
    if platform == "windows":
        here = os.path.join(scratch, "build", "windows")
        for folder in ("bin", "example"):
            shutil.copytree(os.path.join(tree, folder), os.path.join(here, folder))
        for name in ("wine-run", "wine-server", "cmake_install.cmake"):
            shutil.copy2(os.path.join(tree, name), os.path.join(here, name))
    else:
        # Both native trees are this one: the tool, and what `cmake --install` lays out from it.
        for name in ("native", "native-release"):
            folder = os.path.join(scratch, "build", name, "bin")
            os.makedirs(folder)
            shutil.copy2(os.path.join(tree, "bin", "tavixlist"), folder)
            shutil.copy2(os.path.join(tree, "cmake_install.cmake"), os.path.dirname(folder))


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def placeholders(scratch, platform):
    """The values this test gives the documents' placeholders."""
    host = os.path.join(scratch, "placeholders", "Host")
    os.makedirs(host)
    if platform == "windows":
        shutil.copy2(os.path.join(scratch, "build", "windows", "bin", "TavixVersions.dll"), host)
    return {
        # The folder of a host's TavixVersions.dll, where its live list lies.
        "HOST_FOLDER": windows_path(host) if platform == "windows" else host,
    }


def lines_in_order(expected, actual):
    """The first expected line that the output lacks (in order), or None."""
    actual_lines = [line.rstrip() for line in actual.split("\n")]
    position = 0
    for line in expected.split("\n"):
        line = line.rstrip()
        if not line:
            continue
        while position < len(actual_lines) and actual_lines[position] != line:
            position += 1
        if position == len(actual_lines):
            return line
        position += 1
    return None


class Session:
    """One reader's shell over the blocks of one document."""

    def __init__(self, scratch, environment):
        self.scratch, self.environment = scratch, environment
        self.state = scratch + ".state.sh"  # beside the copy, so that no example sees it
        open(self.state, "w").close()
        baseline = subprocess.run(["bash", "-c", "compgen -v"], capture_output=True, text=True, env=environment)
        self.baseline = set(baseline.stdout.split()) | {"__status", "__name", "_", "OLDPWD", "BASH_REMATCH"}

    def run(self, text):
        keep = " ".join(sorted(self.baseline))
        script = (f"source {self.state}\n"
                  f"trap '__status=$?; {{ declare -f; for __name in $(compgen -v); do case \" {keep} \" in "
                  f"*\" $__name \"*) ;; *) declare -p \"$__name\" 2>/dev/null ;; esac; done; }} > {self.state}; "
                  f"exit $__status' EXIT\n"
                  "set -e\n" + text)
        done = subprocess.run(["bash", "-c", script], cwd=self.scratch, env=self.environment,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
        return done.returncode, done.stdout.decode("utf-8", "replace")


LINK = re.compile(r"\]\(([^)\s]*)\)")
HEADING = re.compile(r"^#{1,6} (.*)$")


def anchor_of(heading):
    """The anchor that a Markdown renderer gives a heading: lower case, words joined by dashes."""
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def link_problems(source, document):
    """Links of a document to a file or heading of the repository that is not there."""
    problems = []
    with open(os.path.join(source, document), encoding="utf-8") as file:
        text = file.read()
    for target in LINK.findall(text):
        if re.match(r"[a-z]+:", target):
            continue
        path, _, anchor = target.partition("#")
        file_path = os.path.normpath(os.path.join(source, os.path.dirname(document), path)) if path else \
            os.path.join(source, document)
        if not os.path.exists(file_path):
            problems.append(f"{document}: the link to {target}: no such file")
        elif anchor and file_path.endswith(".md"):
            with open(file_path, encoding="utf-8") as file:
                anchors = {anchor_of(match.group(1)) for match in map(HEADING.match, file.read().split("\n")) if match}
            if anchor not in anchors:
                problems.append(f"{document}: the link to {target}: no such heading")
    return problems


def block_is_synopsis(block):
    """A block of usage lines: each of its lines starts with the tool's name."""
    lines = [line for line in block.text.split("\n") if line.strip()]
    return bool(lines) and all(line.startswith("tavixlist ") for line in lines)


def usage_problems(block, tool_command):
    """Synopsis lines of a text block that differ from the tool's own usage."""
    problems = []
    for line in block.text.split("\n"):
        if not line.startswith("tavixlist "):
            continue
        words = line.split()
        command = words[1]
        if command == "--version":
            continue
        done = subprocess.run(tool_command + [command, "--help"], capture_output=True, text=True)
        usage = next((text[len("usage: "):] for text in done.stdout.split("\n") if text.startswith("usage: ")), None)
        if usage is None:
            problems.append(f"{block.where()}: tavixlist {command} --help gives no usage")
        elif usage.split() != words:
            problems.append(f"{block.where()}: the synopsis\n    {line}\n  is, in the tool's help,\n    {usage}")
    return problems


def main():
    if sys.argv[1:2] == ["stand-in"]:
        return stand_in_main(sys.argv[2:])
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source", required=True)
    parser.add_argument("--tree", required=True)
    parser.add_argument("--platform", choices=("windows", "native"), required=True)
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--ninja", required=True)
    args = parser.parse_args()
    source, tree = os.path.abspath(args.source), os.path.abspath(args.tree)

    documents = ["README.md", "CHANGELOG.md"] + sorted(os.path.join("docs", name) for name in os.listdir(os.path.join(source, "docs"))
                                       if name.endswith(".md"))
    failures = []

    def fail(text):
        failures.append(text)
        print(f"FAIL {text}\n")

    examples = 0
    with tempfile.TemporaryDirectory(prefix="tavix-docs-") as work:
        targets_file = os.path.join(work, "targets")
        listed = subprocess.run([args.ninja, "-C", tree, "-t", "targets", "all"], capture_output=True, text=True)
        with open(targets_file, "w", encoding="utf-8") as file:
            file.write("\n".join(line.split(":")[0] for line in listed.stdout.split("\n")))
        stand_ins = os.path.join(work, "stand-ins")
        os.makedirs(os.path.join(stand_ins, "scripts"))
        for name in ("cmake", "ctest", "scripts/example", "scripts/test", "scripts/bench"):
            path = os.path.join(stand_ins, name)
            with open(path, "w") as file:
                file.write(STAND_IN.format(name=name, python=sys.executable, script=os.path.abspath(__file__)))
            os.chmod(path, 0o755)

        for document in documents:
            for problem in link_problems(source, document):
                fail(problem)
            blocks, unfenced = read_blocks(os.path.join(source, document), document)
            for line in unfenced:
                fail(f"{line}\n  a command outside a fenced block, which no test runs")
            scratch = os.path.join(work, "scratch-" + document.replace("/", "-"))
            os.makedirs(scratch)
            copy_source(source, scratch)
            copy_tree_outputs(tree, scratch, args.platform)
            for name in ("example", "test", "bench"):
                shutil.copy2(os.path.join(stand_ins, "scripts", name), os.path.join(scratch, "scripts", name))
            fills = placeholders(scratch, args.platform)
            environment = dict(os.environ, PATH=stand_ins + os.pathsep + os.environ["PATH"],
                               HOME=os.path.join(scratch, "placeholders"),
                               TAVIX_DOCS_REAL_CMAKE=args.cmake, TAVIX_DOCS_SOURCE=source,
                               TAVIX_DOCS_TARGETS=targets_file, **fills)
            environment.pop("CDPATH", None)
            session = Session(scratch, environment)
            assigned = {name for block in blocks if block.language == "sh"
                        for name in ASSIGNMENT.findall(block.text)}
            tool = ([os.path.join(scratch, "build", "windows", "wine-run"),
                     os.path.join(scratch, "build", "windows", "bin", "tavixlist.exe")]
                    if args.platform == "windows" else [os.path.join(scratch, "build", "native", "bin", "tavixlist")])
            last = None
            for block in blocks:
                if block.file:
                    target = os.path.join(source, block.file)
                    if os.path.exists(target):
                        with open(target, encoding="utf-8", newline="") as file:
                            held = file.read()
                        if held.replace("\r\n", "\n") != block.text:
                            fail(f"{block.where()}: the text shown for {block.file} is not the repository's file")
                    else:
                        path = os.path.join(scratch, block.file)
                        os.makedirs(os.path.dirname(path), exist_ok=True)
                        with open(path, "w", encoding="utf-8") as file:
                            file.write(block.text)
                    continue
                if block.output:
                    if last is None:
                        fail(f"{block.where()}: an output that follows no command")
                    elif last[1] is not None:
                        missing = lines_in_order(block.text, last[1])
                        if missing is not None:
                            fail(f"{block.where()}: the command at {last[0].where()} did not print\n    {missing}\n"
                                 f"  in its place; it printed:\n{last[1]}")
                    continue
                if block.language == "text" and block_is_synopsis(block):
                    for problem in usage_problems(block, tool):
                        fail(problem)
                    continue
                if block.language != "sh":
                    continue
                unknown = {name for name in CAPITAL_VARIABLE.findall(block.text)
                           if name not in fills and name not in assigned and name not in ENVIRONMENT}
                if unknown:
                    fail(f"{block.where()}: {', '.join(sorted(unknown))}: a placeholder that this test does not fill")
                expected = EXIT_STATUS.search(block.text)
                status_wanted = int(expected.group(1)) if expected else 0
                if status_wanted and len(commands_of(block.text)) != 1:
                    fail(f"{block.where()}: a block that ends with status {status_wanted} holds more than its command")
                if platform_of(block) != args.platform:
                    last = (block, None)
                    continue
                examples += 1
                status, output = session.run(block.text)
                last = (block, output)
                if status != status_wanted:
                    fail(f"{block.where()}: exit status {status}, expected {status_wanted}:\n{block.text}"
                         f"--- it printed:\n{output}")

    print(f"docs ({args.platform}): {examples} example(s) run, {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
