#!/usr/bin/python3
"""The native tool and its man page as `cmake --install` lays them out, used as a Linux user would.

    man_page_test.py --tree BUILD_DIR --cmake CMAKE

Installs the native tree into a fresh prefix, then: bin/tavixlist and
share/man/man1/tavixlist.1 are there; groff reads the page without a
warning; `man -l` renders it with the usage of every command, as the tool's
own help gives it, and every lint rule; and with the prefix's bin on PATH,
`tavixlist` runs and `man tavixlist` finds the same page.

Each failing case is printed; the exit status is 1 when any failed.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile


def words(text):
    return " ".join(text.split())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tree", required=True)
    parser.add_argument("--cmake", required=True)
    args = parser.parse_args()
    failures = []

    def check(name, ok, detail=""):
        if not ok:
            failures.append(name)
            print(f"FAIL {name}\n{detail}\n")

    for program in ("man", "groff"):
        if shutil.which(program) is None:
            print(f"FAIL {program} is missing: run scripts/setup")
            return 1
    with tempfile.TemporaryDirectory(prefix="tavix-man-") as work:
        prefix = os.path.join(work, "prefix")
        done = subprocess.run([args.cmake, "--install", args.tree, "--prefix", prefix], capture_output=True, text=True)
        check("cmake --install of the native tree", done.returncode == 0, done.stdout + done.stderr)
        tool = os.path.join(prefix, "bin", "tavixlist")
        page = os.path.join(prefix, "share", "man", "man1", "tavixlist.1")
        check("bin/tavixlist is installed and runs", os.access(tool, os.X_OK))
        check("share/man/man1/tavixlist.1 is installed", os.path.isfile(page))
        if failures:
            return 1

        lint = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", page], capture_output=True, text=True)
        check("groff reads the page without a warning", lint.returncode == 0 and not lint.stderr, lint.stderr)

        env = {key: value for key, value in os.environ.items() if key not in ("MANPATH", "MANPAGER", "PAGER")}
        env.update(MANWIDTH="80", LC_ALL="C.UTF-8", HOME=work)
        rendered = subprocess.run(["man", "-l", page], capture_output=True, text=True, env=env)
        check("man -l renders the page", rendered.returncode == 0 and "TAVIXLIST(1)" in rendered.stdout,
              rendered.stdout[:2000] + rendered.stderr)
        text = words(rendered.stdout)

        # The usage of every command, as the tool's own help lists them.
        overall = subprocess.run([tool, "help"], capture_output=True, text=True).stdout
        commands = re.findall(r"^  ([a-z]+)", overall, flags=re.M) + ["--version"]
        for command in commands:
            help_text = subprocess.run([tool, command, "--help"], capture_output=True, text=True).stdout
            usage = next((line[len("usage: "):] for line in help_text.split("\n") if line.startswith("usage: ")), "")
            check(f"the page gives the usage of {command}", usage and words(usage) in text, usage)
            about = help_text.split("\n\n")[1] if help_text.count("\n\n") else ""
            check(f"the page gives the help of {command}", words(about) in text, about)
        rules = subprocess.run([tool, "lint", "--help"], capture_output=True, text=True).stdout
        names = re.findall(r"^  ([a-z0-9]+(?:-[a-z0-9]+)+|utf-16)\s", rules, flags=re.M)
        check("lint's help lists its rules", len(set(names)) >= 20, rules)
        for name in sorted(set(names)):
            check(f"the page lists the rule {name}", f" {name} " in f" {text} ")

        # As a user runs them: the prefix's bin on PATH, man finding the page from there.
        env["PATH"] = os.path.join(prefix, "bin") + os.pathsep + env["PATH"]
        version = subprocess.run(["tavixlist", "--version"], capture_output=True, text=True, env=env)
        check("tavixlist runs from PATH", version.returncode == 0 and version.stdout.startswith("tavixlist "),
              version.stdout + version.stderr)
        found = subprocess.run(["man", "tavixlist"], capture_output=True, text=True, env=env)
        check("man tavixlist finds the installed page", found.returncode == 0 and found.stdout == rendered.stdout,
              found.stdout[:500] + found.stderr)

    print(f"man page: {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
