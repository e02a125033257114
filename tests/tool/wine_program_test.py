#!/usr/bin/python3
"""What the tests' one way of running a Windows program under Wine retries, and what it never does.

A stand-in for Wine plays each ending from a script of endings, one per start,
so that every rule is seen without waiting for Wine to fail.

Each failing case is printed; the exit status is 1 when any failed.
"""

import io
import os
import sys
import tempfile
from contextlib import redirect_stdout

sys.dont_write_bytecode = True  # keep the source folder clean

import wine_program  # noqa: E402

# A "wine" that plays the next ending of its script and counts its starts.
STAND_IN = """#!/bin/sh
folder=$(dirname "$0")
n=$(cat "$folder/starts" 2>/dev/null || echo 0); n=$((n + 1)); echo $n > "$folder/starts"
ending=$(sed -n "${n}p" "$folder/endings")
case "$ending" in
  silent1) exit 1 ;;
  dlfini) printf '1\\nend of output\\n'
          echo "Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion \\`i < nloaded' failed!" >&2
          exit 127 ;;
  answers) printf '1\\n0\\nend of output\\n'; exit 0 ;;
  short) printf '1\\nend of output\\n'; exit 0 ;;
  unclosed) printf '1\\n0\\n'; exit 0 ;;
  silent2) exit 2 ;;
  said1) echo "refused" >&2; exit 1 ;;
  ready) echo ready; cat >/dev/null; printf 'lookups 5 misses 0\\nend of output\\n'; exit 0 ;;
esac
"""


def main():
    failures = 0

    def check(name, ok, detail=""):
        nonlocal failures
        if not ok:
            failures += 1
            print(f"FAIL {name}\n{detail}\n")

    with tempfile.TemporaryDirectory(prefix="wine-program-") as work:
        wine = os.path.join(work, "wine")
        with open(wine, "w") as file:
            file.write(STAND_IN)
        os.chmod(wine, 0o755)

        def play(endings, action):
            """(what action returned or the WineFault it raised, starts, what was said)."""
            with open(os.path.join(work, "endings"), "w") as file:
                file.write("".join(ending + "\n" for ending in endings))
            if os.path.exists(os.path.join(work, "starts")):
                os.remove(os.path.join(work, "starts"))
            said = io.StringIO()
            with redirect_stdout(said):
                try:
                    got = action()
                except wine_program.WineFault as fault:
                    got = fault
            with open(os.path.join(work, "starts")) as file:
                return got, int(file.read()), said.getvalue()

        def helper():
            return wine_program.run_helper(wine, ["answer_host.exe"], 2)

        def status():
            return wine_program.run(wine, ["tavixlist.exe"]).returncode

        # (name, endings, action, the result, starts, a retry said)
        cases = [
            ("answers with the closing line count", ["answers"], helper, ["1", "0"], 1, False),
            ("a silent status 1 is run once more", ["silent1", "answers"], helper, ["1", "0"], 2, True),
            ("the loader's _dl_fini status 127 is run once more", ["dlfini", "answers"], helper, ["1", "0"], 2,
             True),
            ("a run that needs a second retry fails", ["silent1", "dlfini", "answers"], helper,
             wine_program.WineFault, 2, True),
            ("output without its closing line fails, never retried", ["unclosed", "answers"], helper,
             wine_program.WineFault, 1, False),
            ("fewer answers than questions fail", ["short", "answers"], helper, wine_program.WineFault, 1, False),
            ("a silent status 2 stands", ["silent2", "answers"], status, 2, 1, False),
            ("a status 1 with a word stands", ["said1", "answers"], status, 1, 1, False),
            ("a helper that exits 2 fails, never retried", ["silent2", "answers"], helper, wine_program.WineFault,
             1, False),
        ]
        for name, endings, action, wanted, starts, retried in cases:
            got, started, said = play(endings, action)
            matches = isinstance(got, wanted) if isinstance(wanted, type) else got == wanted
            check(name, matches and started == starts and ("running it once more" in said) == retried,
                  f"got {got!r} after {started} starts; said {said!r}")

        # A helper that runs until stopped is started again only when it ended as Wine alone ends one.
        def host():
            running = wine_program.Helper(wine, ["lookup_load_host.exe"])
            return running.ready, running.stop()

        got, started, said = play(["silent1", "ready"], host)
        check("a helper that Wine ended before it ran is started once more",
              got == (True, (0, "lookups 5 misses 0\n", "")) and started == 2 and "starting it once more" in said,
              f"got {got!r} after {started} starts; said {said!r}")
        got, started, said = play(["silent2", "ready"], host)
        check("a helper that ended by itself is not started again",
              got[0] is False and got[1][0] == 2 and started == 1 and not said,
              f"got {got!r} after {started} starts; said {said!r}")

    print(f"wine_program: {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
