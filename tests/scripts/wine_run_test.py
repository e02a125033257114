#!/usr/bin/python3
"""wine-run names the DLLs that a program imports and that Wine will not find.

    wine_run_test.py --wine-run WINE_RUN --program RUNTIME_USER_EXE --runtime DLL...

RUNTIME_USER_EXE is a C++ program linked without -static; the DLLs are the
GCC runtimes it needs (libstdc++-6.dll, libgcc_s_seh-1.dll, and the
libwinpthread-1.dll that those two import). Without wine-run's word, Wine
ends such a program with status 53 and prints nothing.

Each failing case is printed; the exit status is 1 when any failed.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile


def ntpath(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--runtime", nargs="+", required=True)
    args = parser.parse_args()
    failures = []

    def check(name, ok, detail):
        if not ok:
            failures.append(name)
            print(f"FAIL {name}\n{detail}\n")

    def run(folder, program, env=None):
        done = subprocess.run([args.wine_run, os.path.join(folder, program)], cwd=folder, capture_output=True,
                              text=True, timeout=120, env=dict(os.environ, **(env or {})))
        return done.returncode, done.stdout, done.stderr

    runtimes = {os.path.basename(path): path for path in args.runtime}
    with tempfile.TemporaryDirectory(prefix="tavix-wine-run-") as work:
        # (the DLLs beside the program, the DLLs in a folder on WINEPATH, what wine-run must name)
        cases = [
            ("no runtime DLL", [], [], ["libgcc_s_seh-1.dll", "libstdc++-6.dll"]),
            ("the C++ runtime alone, which needs the two others", ["libstdc++-6.dll"], [],
             ["libgcc_s_seh-1.dll", "libwinpthread-1.dll"]),
            ("all but the one the runtimes import", ["libstdc++-6.dll", "libgcc_s_seh-1.dll"], [],
             ["libwinpthread-1.dll"]),
            ("every runtime beside it", list(runtimes), [], []),
            ("every runtime on WINEPATH", [], list(runtimes), []),
        ]
        for number, (name, beside, on_path, missing) in enumerate(cases):
            folder = os.path.join(work, f"case {number}")  # a space, as in "Program Files"
            path_folder = os.path.join(work, f"path {number}")
            os.makedirs(folder)
            os.makedirs(path_folder)
            shutil.copy2(args.program, folder)
            for dll in beside:
                shutil.copy2(runtimes[dll], folder)
            for dll in on_path:
                shutil.copy2(runtimes[dll], path_folder)
            env = {"WINEPATH": ntpath(path_folder)} if on_path else {}
            status, out, err = run(folder, os.path.basename(args.program), env)
            said = [line for line in err.splitlines() if line.startswith("wine-run:")]
            if missing:
                named = said[0] if said else ""
                check(f"{name}: Wine's status 53 stays", status == 53, f"status {status}\n{out}{err}")
                check(f"{name}: wine-run names {', '.join(missing)}",
                      len(said) == 1 and all(dll in named for dll in missing) and
                      not any(dll in named for dll in runtimes if dll not in missing) and "53" in named,
                      err)
            else:
                check(f"{name}: the program runs and wine-run says nothing",
                      status == 0 and out == "runtime_user: ran\n" and not said, f"status {status}\n{out}{err}")

    print(f"wine-run: {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
