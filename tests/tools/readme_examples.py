#!/usr/bin/env python3
"""readme_examples.py README NORVEXDB NORVEXDB_DEMO: the README's console examples, run as a
reader runs them.

Every ```console block of README, in order, is one session in one folder that holds a fresh demo
database (written by NORVEXDB_DEMO from the machine's catalogs and dictionary): each line that
begins with "$ " is run by the shell there, with the folders of both programs first on PATH (so
that "norvexdb" is NORVEXDB), and what it
prints (standard output and standard error) must be the lines that follow it, up to the next
command. A line of the README that ends with " ..." stands for a line that begins as it does
(the README cuts long lines so). Everything runs with a home, runtime folder and locale of its
own. Exit status 0 when every command printed what the README shows, 1 otherwise.
"""

import os
import re
import subprocess
import sys
import tempfile

ELLIPSIS = " ..."


def console_blocks(readme):
    """The lines of every ```console block, block by block."""
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    return [block.splitlines() for block in re.findall(r"```console\n(.*?)```", text, re.S)]


def commands(block):
    """(command, expected lines) of a block."""
    session = []
    for line in block:
        if line.startswith("$ "):
            session.append((line[2:], []))
        elif session:
            session[-1][1].append(line)
    return session


def matches(expected, actual):
    if len(expected) != len(actual):
        return False
    for want, got in zip(expected, actual):
        if want.endswith(ELLIPSIS):
            if not got.startswith(want[: -len(ELLIPSIS)]):
                return False
        elif want != got:
            return False
    return True


def main():
    readme, norvexdb, demo = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    programs = os.pathsep.join(os.path.dirname(p) for p in (norvexdb, demo))
    with tempfile.TemporaryDirectory() as work:
        home = os.path.join(work, "home")
        runtime = os.path.join(work, "runtime")
        folder = os.path.join(work, "session")
        for path in (home, runtime, folder):
            os.makedirs(path, mode=0o700)
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8",
                   PATH=programs + os.pathsep + os.environ["PATH"])
        env.pop("NO_COLOR", None)
        # A build with the leak checker lists the suppressions it used at each exit; that is
        # not the program's output.
        if "LSAN_OPTIONS" in env:
            env["LSAN_OPTIONS"] += ":print_suppressions=0"
        subprocess.run([demo, folder], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        failures = 0
        for block in console_blocks(readme):
            for command, expected in commands(block):
                run = subprocess.run(command, shell=True, cwd=folder, env=env, text=True,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
                actual = run.stdout.splitlines()
                if matches(expected, actual):
                    print("ok: $ " + command)
                    continue
                failures += 1
                print("FAILED: $ " + command)
                print("  the README shows:\n    " + "\n    ".join(expected))
                print("  it printed:\n    " + "\n    ".join(actual))
        print("%d commands differ from the README" % failures if failures else "all as written")
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
