#!/usr/bin/python3
"""The keeper's commands as a team of keepers runs them: many at once on one
list, a list replaced from outside while one edits it, a run killed part way;
and the files they make, their modes and links, alike on both builds.

    team_test.py GROUP --tool PATH [--wine WRAPPER --library DLL --host EXE]

GROUP is together or files. With --wine, PATH is tavixlist.exe and runs under
Wine, and EXE is lookup_load_host.exe; without, PATH is the native tavixlist.

Each failing case is printed; the exit status is 1 when any failed.
"""

import argparse
import fcntl
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True  # keep the source folder clean

import wine_program  # noqa: E402
from tool_test import Results, Tool, write  # noqa: E402

LIST_NAME = "IncompatibleApps.list"
TOOL_WINE = [None]  # the Wine wrapper, for the helper programs


def read(path):
    with open(path, "rb") as file:
        return file.read()


def at_once(tool, commands):
    """The outcomes of the commands, all started together."""
    with ThreadPoolExecutor(len(commands)) as pool:
        return list(pool.map(tool.run, commands))


def start(tool, command):
    """The tool started and left running, for a test that replaces its list or kills it meanwhile."""
    if tool.wine:
        return wine_program.start(tool.wine, command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def failed_runs(outcomes):
    return [f"run {i}: exit status {rc}: {err.decode(errors='replace')}" for i, (rc, out, err) in enumerate(outcomes)
            if rc != 0]


def fresh_folder(work, name, data=None):
    folder = os.path.join(work, name)
    os.mkdir(folder)
    path = os.path.join(folder, LIST_NAME)
    if data is not None:
        write(path, data)
    return folder, path


def filler(count, tag="Filler"):
    return b"".join(b"ExeName;%s%07d.exe;MinVersion;0001000000000000;Vendor;%s\r\n" % (tag.encode(), i, b"v" * 40)
                    for i in range(count))


# ---------------------------------------------------------------------------
# together: keepers at the same time

def run_together(tool, args, results, work):
    runs = 10 if tool.wine else 40

    # New names, each set by a run of its own.
    folder, path = fresh_folder(work, "set", b"ExeName;Kept.exe\r\n")
    outcomes = at_once(tool, [["set", tool.host_path(path), f"App{i:02}.exe", "--max", "1.0.0.0"]
                              for i in range(runs)])
    lines = read(path).split(b"\r\n")
    lost = [i for i in range(runs) if b"ExeName;App%02d.exe;MaxVersion;0001000000000000" % i not in lines]
    results.check(f"together: {runs} runs of set at once: every run exit 0", not failed_runs(outcomes),
                  "\n".join(failed_runs(outcomes)))
    results.check(f"together: {runs} runs of set at once: every new line is in the list",
                  not lost and b"ExeName;Kept.exe" in lines, f"lost the lines of {lost}")
    results.check("together: set at once: nothing but the list left", os.listdir(folder) == [LIST_NAME],
                  str(os.listdir(folder)))

    # Names taken out, each by a run of its own.
    names = b"".join(b"ExeName;App%02d.exe;MaxVersion;1\r\n" % i for i in range(runs)) + b"ExeName;Kept.exe\r\n"
    folder, path = fresh_folder(work, "remove", names)
    outcomes = at_once(tool, [["remove", tool.host_path(path), f"App{i:02}.exe"] for i in range(runs)])
    left = [i for i in range(runs) if b"App%02d.exe" % i in read(path)]
    results.check(f"together: {runs} runs of remove at once: every run exit 0", not failed_runs(outcomes),
                  "\n".join(failed_runs(outcomes)))
    results.check(f"together: {runs} runs of remove at once: every name is gone",
                  not left and read(path) == b"ExeName;Kept.exe\r\n", f"still listed: {left}")

    # Bounds of names already listed.
    bounded = 8 if tool.wine else 30
    names = b"".join(b"ExeName;App%02d.exe;MinVersion;0001000000000000\r\n" % i for i in range(bounded))
    folder, path = fresh_folder(work, "bounds", names)
    outcomes = at_once(tool, [["set", tool.host_path(path), f"App{i:02}.exe", "--max", f"2.0.0.{i}"]
                              for i in range(bounded)])
    want = b"".join(b"ExeName;App%02d.exe;MinVersion;0001000000000000;MaxVersion;%016X\r\n" % (i, (2 << 48) | i)
                    for i in range(bounded))
    results.check(f"together: {bounded} runs setting bounds at once: every run exit 0", not failed_runs(outcomes),
                  "\n".join(failed_runs(outcomes)))
    results.check(f"together: {bounded} runs setting bounds at once: every bound is kept", read(path) == want,
                  read(path).decode(errors="replace"))

    run_lock_waited(tool, results, work)
    run_replaced_meanwhile(tool, results, work)
    run_installs_together(tool, args, results, work)
    run_rewritten_while_waiting(tool, args, results, work)
    run_killed(tool, args, results, work)


def run_lock_waited(tool, results, work):
    """A keeper that holds the list's lock is waited for, up to --timeout."""
    data = b"ExeName;A.exe\r\n"
    folder, path = fresh_folder(work, "waited", data)
    lock = os.path.join(folder, f".{LIST_NAME}.lock")
    for command in (["set", tool.host_path(path), "A.exe", "--max", "1.0.0.0"], ["remove", tool.host_path(path), "A.exe"]):
        with open(lock, "wb") as held:
            fcntl.lockf(held, fcntl.LOCK_EX)
            outcome = tool.run(command + ["--timeout", "0.5"])
        results.expect_run(f"together: {command[0]} gives up when another holds the lock past --timeout", outcome, 2,
                           err=[f"tavixlist {command[0]}: another keeper held the list's lock "
                                f"{tool.host_path(lock)} until the timeout; the list is as it was\n"])
        results.check(f"together: {command[0]} gave up: the list is as it was", read(path) == data)
    held = open(lock, "wb")
    fcntl.lockf(held, fcntl.LOCK_EX)
    release = threading.Timer(1.0, held.close)
    release.start()
    outcome = tool.run(["set", tool.host_path(path), "A.exe", "--max", "1.0.0.0", "--timeout", "30"])
    release.join()
    results.expect_run("together: set waits until the lock is let go", outcome, 0, ["line 1 after:"])
    results.check("together: after the wait, the edit and no lock file", os.listdir(folder) == [LIST_NAME] and
                  read(path) == b"ExeName;A.exe;MaxVersion;0001000000000000\r\n", str(os.listdir(folder)))


def run_replaced_meanwhile(tool, results, work):
    """A list replaced by another process (mv other LIST) while set edits it: the replacement stays."""
    original = filler(20_000)
    other = filler(1000, "Other")
    folder, path = fresh_folder(work, "replaced", original)
    arguments = ["set", tool.host_path(path), "Filler0000005.exe", "--max", "9.0.0.0"]
    began = time.monotonic()
    tool.run(arguments)
    took = time.monotonic() - began
    edited = read(path)

    def replaced_at(part):
        """What went wrong when the list is replaced at `part` of a run, or None."""
        write(path, original)
        write(path + ".other", other)
        command = [tool.path] + arguments
        running = start(tool, command)
        time.sleep(took * part)
        os.replace(path + ".other", path)
        out, err = running.communicate(timeout=300)
        now = read(path)
        said = err.decode(errors="replace")
        # Replaced before set read it, the replacement is what set edits; after that, set writes nothing.
        if now == other and running.returncode == 2:
            if "another process" not in said:
                return f"at {part:.0%} of a run: exit status 2 without saying why: {said}"
        elif now == other or (now.startswith(other) and b"Filler0000001.exe" not in now):
            if running.returncode != 0:
                return f"at {part:.0%} of a run: exit status {running.returncode}: {said}"
        else:
            return (f"at {part:.0%} of a run: exit status {running.returncode}, and the list is set's edit "
                    f"of the list that was replaced: {said}")
        return None

    undone = []
    for part in (0.1, 0.3, 0.5, 0.7, 0.9):
        why = replaced_at(part)
        # A rename cannot be made on the condition that the list is still the
        # file read: between the last check and the rename lies a moment, long
        # under a loaded wineserver, in which an outside mv is undone. A tool
        # without the check undoes it at every moment of the write, so the
        # same moment again tells the two apart.
        if why is not None:
            print(f"together: replaced at {part:.0%} of a run, undone once ({why.strip()}); again")
            why = replaced_at(part)
        if why is not None:
            undone.append(why)
    results.check("together: a list replaced from outside while set edits it stays replaced", not undone,
                  "\n".join(undone))
    results.check("together: replaced meanwhile: nothing but the list left",
                  sorted(os.listdir(folder)) == [LIST_NAME], str(os.listdir(folder)))


def run_installs_together(tool, args, results, work):
    """install --backup run at once: the backup is the list that the last install replaced."""
    runs = 6 if tool.wine else 8
    # Each list is one name of its own, which its report names as removed when another replaces it, and lines
    # that all share, so that the runs take long enough to overlap.
    shared = filler(5000)
    folder, live = fresh_folder(work, "installed", b"ExeName;First.exe;MaxVersion;1\r\n" + shared)
    if tool.wine:
        shutil.copy(args.library, os.path.join(folder, "TavixVersions.dll"))
    news = []
    for i in range(runs):
        news.append(os.path.join(work, f"new-{i}.list"))
        write(news[-1], b"ExeName;New%d.exe;MaxVersion;1\r\n" % i + shared)
    outcomes = at_once(tool, [["install", tool.host_path(new), "--to", tool.host_path(folder), "--backup"]
                              for new in news])
    results.check(f"together: {runs} installs --backup at once: every run exit 0", not failed_runs(outcomes),
                  "\n".join(failed_runs(outcomes)))
    now = read(live)
    backup = read(live + ".bak") if os.path.exists(live + ".bak") else b""
    # Each report names the list its install replaced by the one name it removed. One after another, the
    # installs replaced the first list and every other one but the last, each once.
    replaced = []
    for rc, out, err in outcomes:
        removed = [line.split('"')[1] for line in out.decode(errors="replace").splitlines()
                   if line.endswith('": removed')]
        replaced.append(removed[0] if len(removed) == 1 else None)
    last = [i for i, new in enumerate(news) if read(new) == now]
    chain = sorted(name for name in replaced if name is not None)
    wanted = sorted(["First.exe"] + [f"New{i}.exe" for i in range(runs) if [i] != last])
    results.check(f"together: {runs} installs --backup at once: each replaced the list before it",
                  chain == wanted, f"the lists replaced: {replaced}; the live one {last}")
    results.check(f"together: {runs} installs --backup at once: the backup is the list the last one replaced",
                  len(last) == 1 and replaced[last[0]] is not None and
                  backup.startswith(b"ExeName;" + replaced[last[0]].encode() + b";"),
                  f"live is list {last}, which replaced {replaced[last[0]] if last else None}; the backup begins "
                  f"{backup[:40]!r}")
    others = sorted(set(os.listdir(folder)) - {LIST_NAME, LIST_NAME + ".bak", "TavixVersions.dll"})
    results.check("together: installs at once: nothing else left", not others, str(others))


def run_rewritten_while_waiting(tool, args, results, work):
    """A live list rewritten in place, same size and its write time set back, while install waits for the lock:
    the backup and the report are of the list as the install replaced it, not as it was read before the wait."""
    # Lists large enough for install to read the live one ahead, beside FILE.
    before, after = filler(30_000, "Before"), filler(30_000, "Afters")
    folder, live = fresh_folder(work, "rewritten", before)
    if tool.wine:
        shutil.copy(args.library, os.path.join(folder, "TavixVersions.dll"))
    new = os.path.join(work, "rewritten-new.list")
    write(new, filler(30_000, "Newest"))
    with open(os.path.join(folder, f".{LIST_NAME}.lock"), "wb") as held:
        fcntl.lockf(held, fcntl.LOCK_EX)
        running = start(tool, [tool.path, "install", tool.host_path(new), "--to", tool.host_path(folder), "--backup",
                               "--timeout", "60"])
        # Long enough for the live list to be read ahead, also under Wine.
        time.sleep(4 if tool.wine else 1)
        times = os.stat(live)
        with open(live, "r+b") as file:
            file.write(after)
        os.utime(live, ns=(times.st_atime_ns, times.st_mtime_ns))
    out, err = running.communicate(timeout=300)
    results.check("together: install after a rewrite in place while it waited: exit 0", running.returncode == 0,
                  f"exit status {running.returncode}: {err.decode(errors='replace')}")
    results.check("together: install after a rewrite in place while it waited: the backup is the list it replaced",
                  read(live + ".bak") == after, f"the backup begins {read(live + '.bak')[:40]!r}")
    results.check("together: install after a rewrite in place while it waited: the report is of that list",
                  b'"Afters0000000.exe": removed' in out and b"Before" not in out, out.decode(errors="replace")[:300])


def Helper(host, arguments):
    return wine_program.Helper(TOOL_WINE[0], [host] + arguments)


def temporaries(folder):
    return sorted(name for name in os.listdir(folder) if name.endswith(".tmp"))


def run_killed(tool, args, results, work):
    """A run killed while it writes leaves its temporary file; the next run that holds the lock removes it."""
    folder, path = fresh_folder(work, "killed", filler(20_000))
    command = [tool.path, "set", tool.host_path(path), "Filler0000005.exe", "--max", "9.0.0.0"]
    killed = False
    for _ in range(5):
        running = start(tool, command)
        while running.poll() is None and not temporaries(folder):
            pass
        running.send_signal(signal.SIGKILL)
        running.communicate(timeout=120)
        if temporaries(folder):
            killed = True
            break
    print(f"together: a run killed while it wrote its temporary file: {'yes' if killed else 'not caught in time'}")
    # One of the tool's naming whose writer is gone, as a killed run leaves it, in case the kill came too late.
    if tool.wine:
        gone = 0xFFFFFFF0  # no process of Windows has this id
    else:
        ended = subprocess.Popen(["true"])
        ended.wait()
        gone = ended.pid
    write(os.path.join(folder, f".{LIST_NAME}.{gone}-1-0.tmp"), b"half")
    left = temporaries(folder)
    # Not the tool's: a file of another naming, and one of the tool's naming whose writer runs.
    foreign = os.path.join(folder, "notes.tmp")
    write(foreign, b"mine")
    alive = os.path.join(folder, f".{LIST_NAME}.{os.getpid()}-1-0.tmp")
    write(alive, b"still written")
    # Under Wine its writer is a host that holds it open, sharing nothing, as the tool's writer does.
    writer = Helper(args.host, ["hold-alone", tool.host_path(alive)]) if tool.wine else None
    rc, out, err = tool.run(["set", tool.host_path(path), "Filler0000006.exe", "--max", "9.0.0.0"])
    if writer:
        writer.stop()
    results.expect_run("together: the run after a killed one", (rc, out, err), 0, ["line 7 after:"])
    results.check("together: the next run removes the temporary files whose writers are gone",
                  not set(left) & set(os.listdir(folder)), f"left {left}; now {os.listdir(folder)}")
    results.check("together: a temporary file of another naming stays", os.path.exists(foreign))
    results.check("together: a temporary file whose writer still runs stays", os.path.exists(alive))


# ---------------------------------------------------------------------------
# files: modes and links, both builds alike

def run_umask(tool, results, work):
    folder = os.path.join(work, "umask")
    os.mkdir(folder)
    path = os.path.join(folder, LIST_NAME)
    saved = os.umask(0o027)
    try:
        rc, out, err = tool.run(["set", tool.host_path(path), "N.exe", "--max", "1.0.0.0", "--create"])
    finally:
        os.umask(saved)
    results.expect_run("files: set --create under umask 027", (rc, out, err), 0, ["added"])
    mode = stat.S_IMODE(os.stat(path).st_mode)
    results.check("files: a new list honours the umask", mode & 0o027 == 0 and mode & 0o600 == 0o600, oct(mode))


def run_files(tool, args, results, work):
    # A new list honours the umask. Under Wine the wineserver makes every file, under its own umask.
    if not tool.wine:
        run_umask(tool, results, work)

    # A read-only list is refused in the same words by both builds, and left as it was.
    folder = os.path.join(work, "read-only")
    os.mkdir(folder)
    path = os.path.join(folder, LIST_NAME)
    data = b"ExeName;A.exe\r\n"
    write(path, data)
    os.chmod(path, 0o444)
    for arguments in (["set", tool.host_path(path), "A.exe", "--max", "1.0.0.0"],
                      ["remove", tool.host_path(path), "A.exe"]):
        rc, out, err = tool.run(arguments)
        results.expect_run(f"files: {arguments[0]} refuses a read-only list", (rc, out, err), 2,
                           err=[f"tavixlist {arguments[0]}: cannot write {tool.host_path(path)}, which is as it was: "
                                f"{tool.host_path(path)} is read-only\n"])
        results.check(f"files: {arguments[0]} of a read-only list: untouched",
                      read(path) == data and stat.S_IMODE(os.stat(path).st_mode) == 0o444 and
                      os.listdir(folder) == [LIST_NAME], f"{read(path)!r} {oct(os.stat(path).st_mode)}")
    live = os.path.join(work, "read-only-live")
    os.mkdir(live)
    if tool.wine:
        shutil.copy(args.library, os.path.join(live, "TavixVersions.dll"))
    write(os.path.join(live, LIST_NAME), data)
    os.chmod(os.path.join(live, LIST_NAME), 0o444)
    new = os.path.join(work, "new.list")
    write(new, b"ExeName;B.exe\r\n")
    rc, out, err = tool.run(["install", tool.host_path(new), "--to", tool.host_path(live)])
    results.expect_run("files: install refuses a read-only live list", (rc, out, err), 2,
                       err=[f"{tool.host_path(os.path.join(live, LIST_NAME))} is read-only"])
    results.check("files: install of a read-only live list: untouched", read(os.path.join(live, LIST_NAME)) == data)

    # A dangling symbolic link: refused by both builds, and the link stays.
    folder = os.path.join(work, "dangling")
    os.mkdir(folder)
    link = os.path.join(folder, LIST_NAME)
    os.symlink("nowhere.list", link)
    rc, out, err = tool.run(["set", tool.host_path(link), "N.exe", "--max", "1.0.0.0", "--create"])
    results.expect_run("files: set --create through a dangling link is refused", (rc, out, err), 2,
                       err=[f"{tool.host_path(link)} is a symbolic link to no file that can be replaced"])
    results.check("files: the dangling link stays a link, and nothing is made",
                  os.path.islink(link) and os.listdir(folder) == [LIST_NAME], str(os.listdir(folder)))


GROUPS = {"together": run_together, "files": run_files}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("group", choices=sorted(GROUPS))
    parser.add_argument("--tool", required=True)
    parser.add_argument("--wine")
    parser.add_argument("--library")
    parser.add_argument("--host")
    args = parser.parse_args()
    if args.wine and not (args.library and args.host):
        parser.error("with --wine, give --library and --host")
    TOOL_WINE[0] = args.wine

    tool = Tool(os.path.abspath(args.tool), args.wine)
    results = Results()
    with tempfile.TemporaryDirectory(prefix="tavixlist-team-") as work:
        GROUPS[args.group](tool, args, results, work)
    print(f"{args.group}: {results.cases - results.failures} of {results.cases} cases passed")
    return 1 if results.failures else 0


if __name__ == "__main__":
    sys.exit(main())
