#!/usr/bin/python3
"""Runs scripts/setup and scripts/example with stand-ins for the programs they call.

    scripts_test.py --source DIR --tree BUILD_DIR --ninja NINJA

setup: with every package missing, it says what it installs, and that this
takes a while, before apt-get starts. example: it builds one target of the
Windows tree, and that target builds the library, the list tool and the
example programs and nothing of the tests.

Each failing case is printed; the exit status is 1 when any failed.
"""

import argparse
import os
import shutil
import stat
import subprocess
import sys
import tempfile

PROGRAMS_OF_THE_EXAMPLE = ["bin/TavixVersions.dll", "bin/tavixlist.exe"] + [
    f"example/{name}.exe" for name in ("Viewer", "Editor", "Converter", "Recorder", "Calculator", "Scanner")]


def stand_in(folder, name, body):
    path = os.path.join(folder, name)
    with open(path, "w") as file:
        file.write("#!/bin/sh\n" + body + "\n")
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


def run_script(source, script, stand_ins, arguments=()):
    """(exit status, the script's standard output and error, with the stand-ins' lines in their places)."""
    env = dict(os.environ, PATH=stand_ins + os.pathsep + os.environ["PATH"])
    done = subprocess.run([os.path.join(source, "scripts", script)] + list(arguments), env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    return done.returncode, done.stdout.decode("utf-8", "replace")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source", required=True)
    parser.add_argument("--tree", required=True)
    parser.add_argument("--ninja", required=True)
    args = parser.parse_args()
    failures = []

    def check(name, ok, detail):
        if not ok:
            failures.append(name)
            print(f"FAIL {name}\n{detail}\n")

    with tempfile.TemporaryDirectory(prefix="tavix-scripts-") as work:
        # setup: every package missing; apt-get only says that it ran.
        missing = os.path.join(work, "missing")
        os.mkdir(missing)
        stand_in(missing, "dpkg-query", "exit 1")
        stand_in(missing, "apt-get", 'echo "apt-get $1"')
        stand_in(missing, "sudo", '"$@"')
        rc, out = run_script(args.source, "setup", missing)
        said = out.split("apt-get update", 1)[0]
        check("setup: says what it installs before it starts", rc == 0 and "wine64" in said and
              "python3-pefile" in said, out)
        check("setup: says that installing takes a while", "a minute or so" in said, out)

        # example: everything installed; cmake only notes what it is asked to build.
        installed = os.path.join(work, "installed")
        os.mkdir(installed)
        stand_in(installed, "dpkg-query", "echo 'install ok installed'")
        log = os.path.join(work, "cmake.log")
        stand_in(installed, "cmake", f'echo "$@" >> {log}')
        tree = os.path.join(work, "tree")
        rc, out = run_script(args.source, "example", installed, [tree])
        with open(log) as file:
            builds = [line.split() for line in file if line.startswith("--build")]
        targets = [words[words.index("--target") + 1] for words in builds if "--target" in words]
        check("example: builds one named target", len(builds) == 1 and len(targets) == 1, "\n".join(map(str, builds)))
        if len(targets) == 1:
            listed = subprocess.run([args.ninja, "-C", args.tree, "-t", "commands", targets[0]],
                                    capture_output=True, text=True)
            commands = listed.stdout.splitlines()
            check(f"example: {targets[0]} is a target of the Windows tree", listed.returncode == 0, listed.stderr)
            built = [path for path in PROGRAMS_OF_THE_EXAMPLE if any(f" -o {path} " in f"{c} " for c in commands)]
            check(f"example: {targets[0]} builds the library, the tool and the example programs",
                  built == PROGRAMS_OF_THE_EXAMPLE, str(sorted(set(PROGRAMS_OF_THE_EXAMPLE) - set(built))))
            extra = [c for c in commands if "tests/" in c or "bench/" in c or "googletest" in c]
            check(f"example: {targets[0]} builds nothing of the tests", not extra, "\n".join(extra[:5]))

    print(f"scripts: {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
