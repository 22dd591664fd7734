#!/usr/bin/python3
# The guides as a user follows them, with the release files of make dist:
# - FollowGuide: the zip unpacked into an empty folder; LIESMICH.txt from the
#   zip is followed step by step under Wine (its files written, its commands
#   run by Wine's cmd, their output compared byte for byte), then its job
#   runs for every customer of the example database.
# - JobBlocks: every job block of README.md (```bat under Wine's cmd, ```sh
#   under sh with the Linux tarball's tool) and of release/LIESMICH.txt, read
#   from the source tree, runs for every customer of the example database.
# Nothing else of the source tree is used. The SQLite ODBC driver is the
# system's (Wine's ODBC passes the calls to unixODBC), registered under the
# names the guides give; the odbcconf line of the guide becomes the data
# source in odbc.ini (odbcconf and the Windows driver are documented, not run).
#   guide_test.py [WINE_STATE]   (without it, a Wine prefix of its own)
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile
from pathlib import Path

# The release files' names, as the release check knows them.
sys.path.insert(0, str(Path(__file__).resolve().parent))
from check_dist import ROOT, TARBALL, TOP, ZIP  # noqa: E402

WINE_PREFIX = ROOT / "tests" / "windows" / "wine-prefix.sh"
WINE_RUN = ROOT / "tests" / "windows" / "wine-run.sh"
WINE_STATE = None  # set in main

# The folder the guides unpack into, and the Linux prefix of the README.
WINDOWS_HOME = "C:\\seltobat"
LINUX_HOME = "/opt/seltobat"
# The customer whose output the guides show; and one that does not exist.
SHOWN_KEY = "123"
MISSING_KEY = "999"
INDENT = "    "
PROMPT = INDENT + WINDOWS_HOME + ">"


def windows_path(path):
    """The path as Wine's programs see it: Z: is the Unix root."""
    return "Z:" + str(path).replace("/", "\\")


def crlf(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n")


# --- the guides' block forms -------------------------------------------------


def fenced_blocks(markdown):
    """(info, text) of every fenced block of a Markdown text, in order."""
    return [(m.group(1), m.group(2))
            for m in re.finditer(r"^```(\w*)\n(.*?)^```$", markdown, re.M | re.S)]


def readme_jobs(markdown):
    """(language, job, output for SHOWN_KEY) of every ```bat and ```sh block;
    the block after a job shows its output."""
    blocks = fenced_blocks(markdown)
    jobs = []
    for i, (info, text) in enumerate(blocks):
        if info in ("bat", "sh"):
            output = blocks[i + 1][1] if i + 1 < len(blocks) and blocks[i + 1][0] == "text" else None
            jobs.append((info, text, output))
    return jobs


def guide_steps(text):
    """LIESMICH.txt as steps in order: ("file", path, content) for a block
    between "--- Datei PATH ---" and "--- Ende ---", and ("commands",
    [(command, output lines)]) for an indented block of prompt lines."""
    lines = text.replace("\r\n", "\n").split("\n")
    steps = []
    i = 0
    while i < len(lines):
        file = re.fullmatch(r"--- Datei (.+) ---", lines[i])
        if file:
            end = lines.index("--- Ende ---", i)
            steps.append(("file", file.group(1), "\n".join(lines[i + 1:end]) + "\n"))
            i = end + 1
        elif lines[i].startswith(PROMPT):
            commands = []
            while i < len(lines) and (lines[i].startswith(INDENT) or lines[i] == ""):
                if lines[i].startswith(PROMPT):
                    commands.append((lines[i][len(PROMPT):], []))
                elif lines[i]:
                    commands[-1][1].append(lines[i][len(INDENT):])
                i += 1
            steps.append(("commands", commands))
        else:
            i += 1
    return steps


def guide_jobs(text):
    """(job, output for SHOWN_KEY) of every job file of LIESMICH.txt: a .CMD
    file that a command of the guide runs with SHOWN_KEY."""
    steps = guide_steps(text)
    runs = {}
    for step in steps:
        if step[0] == "commands":
            for command, output in step[1]:
                runs[command] = output
    jobs = []
    for step in steps:
        if step[0] == "file" and step[1].upper().endswith(".CMD"):
            relative = step[1][len(WINDOWS_HOME) + 1:]
            output = runs.get(f"{relative} {SHOWN_KEY}")
            jobs.append((step[2], "\n".join(output) + "\n" if output is not None else None))
    return jobs


# --- what a job shows for each customer --------------------------------------


def customers(db):
    with sqlite3.connect(db) as connection:
        rows = connection.execute("SELECT kdnr, name, street, plz, ort FROM customer ORDER BY kdnr")
        result = {str(row[0]): [str(row[0]), *row[1:]] for row in rows}
    connection.close()
    return result


def output_for(shown, rows, key):
    """The output shown for SHOWN_KEY with that customer's values in place of
    the shown customer's."""
    replace = dict(zip(rows[SHOWN_KEY], rows[key]))
    pattern = "|".join(re.escape(v) for v in sorted(replace, key=len, reverse=True))
    return re.sub(pattern, lambda m: replace[m.group(0)], shown)


# Where Wine's cmd stops being a judge: Wine 8 reads a value that delayed
# expansion put in once more for further !NAME! (cmd on Windows does not), so
# from a value's first ! on, its line differs. Up to there, the line must be
# exact; the values' ! themselves are judged by the sh jobs.
WINE_STOP = "\0"


def check_wine_output(test, out, shown, rows, keys):
    """Wine's cmd prints into a pipe in the ANSI code page (1252 in the German
    locale)."""
    cut = {k: [v.split("!")[0] + WINE_STOP if "!" in v else v for v in row] for k, row in rows.items()}
    cut[SHOWN_KEY] = rows[SHOWN_KEY]
    expected = "".join(output_for(shown, cut, key) for key in keys).split("\n")
    got = out.decode("cp1252").split("\n")
    test.assertEqual(len(got), len(expected), out)
    for want, line in zip(expected, got):
        if WINE_STOP in want:
            test.assertTrue(line.startswith(want[:want.index(WINE_STOP)]), (line, want))
        else:
            test.assertEqual(line, want)


# --- running ------------------------------------------------------------------


def odbc_config(folder, database):
    """unixODBC's files with the system's SQLite driver under the names that
    the guides give, and the data source KARMODINE_DEMO; the environment."""
    driver = next(Path("/usr/lib").glob("*/odbc/libsqlite3odbc.so"))
    names = ["SQLite3", "SQLite3 ODBC Driver"]
    (folder / "odbcinst.ini").write_text("".join(f"[{n}]\nDriver={driver}\n\n" for n in names))
    (folder / "odbc.ini").write_text(f"[KARMODINE_DEMO]\nDriver=SQLite3\nDatabase={database}\nStepAPI=1\n")
    # Wine in the German locale (wine-prefix.sh builds it): code page 850 for
    # the console and batch files, 1252 as the ANSI code page.
    return dict(os.environ, ODBCSYSINI=str(folder), ODBCINI=str(folder / "odbc.ini"),
                SELTOBAT_WINE_LOCALE="de_DE.UTF-8")


def run_cmd(folder, script, env, *args):
    """Wine's cmd runs the batch text from a file in folder; (status, out, err)."""
    path = folder / "run.cmd"
    path.write_bytes(crlf(script).encode("ascii"))
    run = subprocess.run([WINE_RUN, WINE_STATE, "cmd", "/c", windows_path(path), *args],
                         cwd=folder, env=env, capture_output=True)
    path.unlink()
    return run.returncode, run.stdout, run.stderr


def calls(job_path, keys):
    """A batch that calls the job for each key in turn."""
    return "@echo off\n" + "".join(f"call \"{windows_path(job_path)}\" {k}\n" for k in keys)


class Unpacked:
    """The zip unpacked into an empty folder, the guides' C:\\seltobat."""

    def __init__(self, test):
        tmp = tempfile.TemporaryDirectory()
        test.addCleanup(tmp.cleanup)
        self.tmp = Path(tmp.name)
        self.home = self.tmp / "seltobat"
        self.home.mkdir()
        with zipfile.ZipFile(ZIP) as z:
            z.extractall(self.home)
        self.db = self.home / "example" / "karmodine.db"
        self.rows = customers(self.db)
        self.env = odbc_config(self.tmp, self.db)

    def here(self, text):
        return text.replace(WINDOWS_HOME, windows_path(self.home))

    def local(self, windows):
        assert windows.startswith(WINDOWS_HOME + "\\"), windows
        return self.home.joinpath(*windows[len(WINDOWS_HOME) + 1:].split("\\"))


class FollowGuide(unittest.TestCase):
    """LIESMICH.txt from the zip, followed step by step."""

    def test_the_example_a_first_query_and_the_job_run_as_the_guide_shows(self):
        box = Unpacked(self)
        with zipfile.ZipFile(ZIP) as z:
            guide = z.read("LIESMICH.txt").decode("utf-8-sig")
        followed = {"file": 0, "commands": 0, "odbcconf": 0}
        for step in guide_steps(guide):
            if step[0] == "file":
                path = box.local(step[1])
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_bytes(crlf(box.here(step[2])).encode("ascii"))
                followed["file"] += 1
                continue
            script = "@echo off\ncd /d " + windows_path(box.home) + "\n"
            expected = ""
            for command, output in step[1]:
                if "odbcconf" in command:
                    self.data_source_of(box, command)
                    followed["odbcconf"] += 1
                    continue
                # At the prompt a batch file returns; from a batch file only
                # when called.
                if re.match(r"\S+\.(cmd|bat)\b", command, re.I):
                    command = "call " + command
                script += box.here(command) + "\n"
                expected += "".join(box.here(line) + "\n" for line in output)
                followed["commands"] += 1
            status, out, err = run_cmd(box.tmp, script, box.env)
            with self.subTest(script):
                self.assertEqual(err, b"")
                self.assertEqual(out.decode("cp1252"), expected)
        # The guide has what the test follows: its own files, the example's
        # data source, and the runs.
        self.assertEqual(followed["odbcconf"], 1)
        self.assertGreaterEqual(followed["file"], 3)
        self.assertGreaterEqual(followed["commands"], 10)

        # Its job, for every customer of the example: the values come out as
        # the database holds them, and nothing of them runs.
        jobs = guide_jobs(guide)
        self.assertTrue(jobs)
        for job, shown in jobs:
            self.assertIsNotNone(shown, "the guide shows no run with " + SHOWN_KEY)
        job_path = box.home / "jobs" / "KUNDE.CMD"
        keys = sorted(box.rows)
        status, out, err = run_cmd(box.tmp, calls(job_path, keys), box.env)
        self.assertEqual(err, b"")
        check_wine_output(self, out, jobs[0][1], box.rows, keys)

    def data_source_of(self, box, command):
        """The 64-bit odbcconf line as the data source it defines; the 32-bit
        one cannot run here."""
        if "SysWOW64" in command:
            return
        match = re.search(r'\{CONFIGSYSDSN "([^"]+)" "([^"]+)"\}', command)
        self.assertIsNotNone(match, command)
        attributes = dict(a.split("=", 1) for a in match.group(2).split("|"))
        database = box.local(attributes.pop("Database"))
        self.assertTrue(database.exists(), database)
        lines = [f"[{attributes.pop('DSN')}]", f"Driver={match.group(1)}", f"Database={database}"]
        lines += [f"{k}={v}" for k, v in attributes.items()]
        Path(box.env["ODBCINI"]).write_text("\n".join(lines) + "\n")


class JobBlocks(unittest.TestCase):
    """Every job of README.md and release/LIESMICH.txt, as they stand in the
    source tree, for every customer of the example."""

    def setUp(self):
        self.box = Unpacked(self)
        # As the guides say: the query definition file beside the executable.
        shutil.copy(self.box.home / "example" / "seltobat.SQLITE.INI", self.box.home / "x64")
        (self.box.home / "jobs").mkdir()

    def check_cmd_job(self, job, shown):
        box = self.box
        keys = sorted(box.rows)
        job_path = box.home / "jobs" / "job.cmd"
        job_path.write_bytes(crlf(box.here(job)).encode("ascii"))
        status, out, err = run_cmd(box.tmp, calls(job_path, keys), box.env)
        self.assertEqual(err, b"")
        check_wine_output(self, out, shown, box.rows, keys)
        # Run on its own: Wine's call of a batch file does not keep its exit status.
        run = subprocess.run([WINE_RUN, WINE_STATE, "cmd", "/c", windows_path(job_path), MISSING_KEY],
                             cwd=box.tmp, env=box.env, capture_output=True)
        self.assertEqual(run.returncode, 23, run.stdout)
        job_path.unlink()

    def check_sh_job(self, job, shown):
        box = self.box
        prefix = box.tmp / "prefix"
        if not prefix.exists():
            with tarfile.open(TARBALL) as tar:
                tar.extractall(prefix)
            installed = prefix / TOP
            shutil.copy(installed / "share/doc/seltobat/examples/seltobat.SQLITE.INI",
                        installed / "lib/seltobat")
        script = box.tmp / "job.sh"
        script.write_text(job.replace(LINUX_HOME, str(prefix / TOP)))
        for key in sorted(box.rows):
            run = subprocess.run(["sh", script, key], cwd=box.tmp, env=box.env, capture_output=True)
            self.assertEqual((run.returncode, run.stderr), (0, b""), key)
            self.assertEqual(run.stdout, output_for(shown, box.rows, key).encode())
        run = subprocess.run(["sh", script, MISSING_KEY], cwd=box.tmp, env=box.env, capture_output=True)
        self.assertEqual(run.returncode, 23, run.stdout)

    def test_readme_jobs(self):
        jobs = readme_jobs((ROOT / "README.md").read_text())
        self.assertEqual({language for language, _, _ in jobs}, {"bat", "sh"})
        for i, (language, job, shown) in enumerate(jobs):
            with self.subTest(f"job {i + 1} ({language})", job=job):
                self.assertIsNotNone(shown, "no ```text block with its output follows")
                if language == "bat":
                    self.check_cmd_job(job, shown)
                else:
                    self.check_sh_job(job, shown)

    def test_guide_jobs(self):
        jobs = guide_jobs((ROOT / "release" / "LIESMICH.txt").read_text())
        self.assertTrue(jobs)
        for job, shown in jobs:
            with self.subTest(job=job):
                self.assertIsNotNone(shown)
                self.check_cmd_job(job, shown)


if __name__ == "__main__":
    own_prefix = len(sys.argv) < 2
    state_folder = tempfile.TemporaryDirectory()
    WINE_STATE = str(Path(state_folder.name) / "wine.env") if own_prefix else sys.argv[1]
    if own_prefix:
        subprocess.run([WINE_PREFIX, "start", WINE_STATE], check=True, stdout=subprocess.DEVNULL)
    try:
        result = unittest.main(argv=sys.argv[:1], verbosity=2, exit=False).result
    finally:
        if own_prefix:
            subprocess.run([WINE_PREFIX, "stop", WINE_STATE])
        state_folder.cleanup()
    sys.exit(0 if result.wasSuccessful() else 1)
