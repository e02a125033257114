"""The one way the tests run a Windows program under Wine.

Now and then (about once in seven thousand starts, under load) Wine itself
starts or ends a program badly, and the program's own code has nothing to do
with it. Two such endings are known, and only they are tried once more:
  - status 1 with no output at all: the program never ran;
  - status 127 with the loader's "_dl_fini" assertion on standard error: the
    program ran and Wine failed while it ended.
Every retry is said on standard output, and a run that would need a second one
fails. Every other status stands as it is, so a retry never turns a wrong
status into a pass.

The test's helper programs end their output with CLOSING: their output counts
only with that line, so that an answer cut short is never taken for one.
"""

import os
import subprocess
import sys

# The line that ends the output of every helper program (answer_host.c,
# lookup_load_host.c).
CLOSING = "end of output"


class WineFault(RuntimeError):
    """Wine ended a program badly twice in a row, or a helper's output is not whole."""


def environment():
    """Wine takes the command line in the locale's encoding: UTF-8 here."""
    return dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8")


def wine_fault(status, out, err):
    """What Wine did when a run ended as only Wine ends one; None for every other ending."""
    if status == 1 and not out and not err:
        return "exit status 1 with no output"
    if status == 127 and b"_dl_fini" in err and b"ld.so" in err:
        return "exit status 127 with the loader's _dl_fini assertion"
    return None


def run(wine, command, cwd=None, stdout_path=None, timeout=300, stdin_data=None):
    """subprocess.CompletedProcess of WINE COMMAND..., stdout and stderr as bytes, "\\r\\n" kept.

    With stdout_path, standard output goes to that file, and its bytes count as the output."""
    name = os.path.basename(command[0])
    for attempt in (1, 2):
        if stdout_path is not None:
            with open(stdout_path, "wb") as sink:
                done = subprocess.run([wine] + list(command), cwd=cwd, env=environment(), input=stdin_data,
                                      stdout=sink, stderr=subprocess.PIPE, timeout=timeout)
            written = os.path.getsize(stdout_path) > 0
            fault = wine_fault(done.returncode, b"x" if written else b"", done.stderr)
        else:
            done = subprocess.run([wine] + list(command), cwd=cwd, env=environment(), input=stdin_data,
                                  capture_output=True, timeout=timeout)
            fault = wine_fault(done.returncode, done.stdout, done.stderr)
        if fault is None:
            return done
        if attempt == 1:
            print(f"wine: {name} ended with {fault}, which Wine alone does; running it once more", flush=True)
    raise WineFault(f"{name} ended twice in a row with {fault}: {' '.join(command)}")


def start(wine, command, **popen):
    """WINE COMMAND... started and left running, for a test that signals it or waits on it: such a run is
    never tried again, so its status stands as it is."""
    return subprocess.Popen([wine] + list(command), env=environment(), **popen)


def helper_lines(out, what):
    """The lines of a helper's output before its closing line; WineFault when the closing line is missing."""
    lines = out.replace(b"\r\n", b"\n").decode("utf-8", "replace").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not lines or lines[-1] != CLOSING:
        raise WineFault(f"{what}: its output has no closing line {CLOSING!r}; it ends {lines[-3:]!r}")
    return lines[:-1]


def run_helper(wine, command, answers, timeout=300):
    """The answer lines of a helper program that gives `answers` of them and exits 0."""
    done = run(wine, command, timeout=timeout)
    what = os.path.basename(command[0])
    if done.returncode != 0:
        raise WineFault(f"{what} exit status {done.returncode}: {done.stderr.decode('utf-8', 'replace')}")
    lines = helper_lines(done.stdout, what)
    if len(lines) != answers:
        raise WineFault(f"{what} gave {len(lines)} answer lines for {answers} questions")
    return lines


class Helper:
    """A helper program that runs until its standard input ends, once it has said "ready"."""

    def __init__(self, wine, command):
        self.what = os.path.basename(command[0])
        for attempt in (1, 2):
            self.process = start(wine, command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE)
            first = self.process.stdout.readline()
            self.ready = first.strip() == b"ready"
            if self.ready:
                return
            # It ended before it ran: Wine's doing only with one of its own endings.
            out, err = self.process.communicate(timeout=120)
            fault = wine_fault(self.process.returncode, first + out, err)
            if fault is None:
                self.early = (self.process.returncode, first + out, err)
                return
            if attempt == 1:
                print(f"wine: {self.what} ended with {fault} before it ran; starting it once more", flush=True)
        raise WineFault(f"{self.what} ended twice in a row with {fault} before it ran")

    def stop(self):
        """(exit status, output before the closing line, stderr); a missing closing line is a WineFault."""
        if not self.ready:
            status, out, err = self.early
            return status, out.decode("utf-8", "replace"), err.decode("utf-8", "replace")
        out, err = self.process.communicate(timeout=120)
        fault = wine_fault(self.process.returncode, out, err)
        if fault is not None:
            # Its status is lost, and a run that went on this long is not started again.
            raise WineFault(f"{self.what} ended with {fault}")
        text = "".join(line + "\n" for line in helper_lines(out, self.what))
        return self.process.returncode, text, err.decode("utf-8", "replace")
