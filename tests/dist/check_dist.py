#!/usr/bin/python3
# Checks the release files that make dist wrote into dist/: the Windows zip
# (layout, the executables of the builds, text files with CR LF, the example
# database) and the Linux tarball (layout of cmake --install, and that the
# installed tool, called through bin/, reads the query definition files
# beside its real executable, with the real SQLite driver).
#   check_dist.py WINDOWS_X64_BUILD WINDOWS_X86_BUILD
import os
import re
import sqlite3
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
EXAMPLES = ROOT / "examples"


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(\s*seltobat\s+VERSION\s+([0-9.]+)", text).group(1)


VERSION = project_version()
ZIP = ROOT / "dist" / f"seltobat-{VERSION}-windows.zip"
TOP = f"seltobat-{VERSION}-linux-{os.uname().machine}"
TARBALL = ROOT / "dist" / f"{TOP}.tar.gz"
EXES = {}  # zip member -> build output, from the command line

# Text files in the zip and where they come from; each ends its lines in CR LF.
# The guides are UTF-8 with a byte order mark, for every Notepad; the example's
# files are ASCII without one (the tool reads them in the ANSI code page).
GUIDES = {
    "LIESMICH.txt": ROOT / "release" / "LIESMICH.txt",
    "README.txt": ROOT / "README.md",
}
BOM = b"\xef\xbb\xbf"
ZIP_TEXTS = {
    **GUIDES,
    "example/KARMODINE.INI": EXAMPLES / "KARMODINE.INI",
    "example/seltobat.SQLITE.INI": EXAMPLES / "seltobat.SQLITE.INI",
    "example/customers.sql": EXAMPLES / "customers.sql",
}
PROGRAMS = ["seltobat", "seltobat-check"]
ZIP_FILES = {f"{arch}/{p}.exe" for arch in ("x64", "x86") for p in PROGRAMS}
ZIP_FILES |= {"example/karmodine.db", *ZIP_TEXTS}

TAR_FILES = {
    "lib/seltobat/seltobat",
    "lib/seltobat/seltobat-check",
    "share/doc/seltobat/README.md",
    "share/doc/seltobat/examples/KARMODINE.INI",
    "share/doc/seltobat/examples/seltobat.SQLITE.INI",
    "share/doc/seltobat/examples/customers.sql",
}

KUNDE_123 = (b"@echo off\r\nset KD_NAME=Meier ^& Soehne GmbH\r\nset KD_STRASSE=Rheinweg 5\r\n"
             b"set KD_PLZ=53111\r\nset KD_ORT=Bonn\r\n")


def with_crlf(data):
    return b"\r\n".join(line.rstrip(b"\r") for line in data.split(b"\n"))


class WindowsZip(unittest.TestCase):
    def setUp(self):
        self.zip = zipfile.ZipFile(ZIP)
        self.addCleanup(self.zip.close)

    def test_holds_exactly_the_release_files(self):
        files = {n for n in self.zip.namelist() if not n.endswith("/")}
        self.assertEqual(files, ZIP_FILES)

    def test_leaves_out_the_developers_guide(self):
        # docs/ is for those who change the tool, not for its users.
        names = [n for n in self.zip.namelist() if "docs/" in n or "DEVELOPING" in n]
        self.assertEqual(names, [])

    def test_executables_are_those_of_the_builds(self):
        for member, built in EXES.items():
            with self.subTest(member):
                self.assertEqual(self.zip.read(member), Path(built).read_bytes())

    def test_text_files_end_lines_in_crlf(self):
        for member, source in ZIP_TEXTS.items():
            with self.subTest(member):
                data = self.zip.read(member)
                prefix = BOM if member in GUIDES else b""
                self.assertEqual(data, prefix + with_crlf(source.read_bytes()))
                self.assertNotRegex(data, rb"(?<!\r)\n")

    def test_guides_are_utf8_and_the_example_ascii(self):
        for member in ZIP_TEXTS:
            with self.subTest(member):
                data = self.zip.read(member)
                if member in GUIDES:
                    self.assertTrue(data.startswith(BOM))
                    data[len(BOM):].decode("utf-8")
                    self.assertNotIn(BOM, data[len(BOM):])
                else:
                    self.assertTrue(data.isascii(), member)

    def test_example_database_holds_the_example_customers(self):
        with tempfile.TemporaryDirectory() as tmp:
            db = Path(tmp) / "karmodine.db"
            db.write_bytes(self.zip.read("example/karmodine.db"))
            with sqlite3.connect(db) as connection:
                row = connection.execute("SELECT name, ort FROM customer WHERE kdnr = 123").fetchone()
            connection.close()
        self.assertEqual(row, ("Meier & Soehne GmbH", "Bonn"))

    def test_readme_names_the_zip_of_this_version(self):
        readme = (ROOT / "README.md").read_text()
        self.assertTrue(ZIP.name in readme, f"README.md does not name {ZIP.name}")


def code_constant(header, name):
    text = (ROOT / "src" / "output" / header).read_text()
    return int(re.search(rf"constexpr size_t {name} = (\d+);", text).group(1))


class ManualLimits(unittest.TestCase):
    """The limits the README names are the code's."""

    def test_value_limits_of_each_form(self):
        readme = " ".join((ROOT / "README.md").read_text().split())
        forms = (ROOT / "src" / "output" / "output_form.cpp").read_text()
        batch = code_constant("batch_encoding.h", "kMaxBatchLine")
        ps = code_constant("powershell_file.h", "kMaxPowerShellValue")
        posix = code_constant("posix_shell_file.h", "kMaxPosixEnvironmentString")
        # How far a column is read for each form (the table of output forms).
        ps_read = int(re.search(r"(\d+) \* kMaxPowerShellValue,", forms).group(1)) * ps
        posix_read = posix - int(re.search(r"kMaxPosixEnvironmentString - (\d+),", forms).group(1))
        phrases = [
            f"cmd` reads at most {batch} characters of a line",
            f"as far as a line could hold it ({batch + 1} bytes)",
            f"`.ps1` takes up to {ps} UTF-16 code units (a column is read up to {ps_read} bytes",
            f"erlaubt sind {ps}`",
            f"`.sh` a `NAME=value` of up to {posix} bytes (a column is read up to {posix_read} bytes",
            f"erlaubt sind {posix}`",
            f"a value may take up to {ps} UTF-16",
            f"`NAME=value` longer than {posix} bytes",
        ]
        for phrase in phrases:
            with self.subTest(phrase):
                self.assertIn(phrase, readme)


class LinuxTarball(unittest.TestCase):
    def setUp(self):
        self.tar = tarfile.open(TARBALL)
        self.addCleanup(self.tar.close)
        self.members = {m.name: m for m in self.tar.getmembers()}

    def test_holds_the_install_tree_in_a_folder_of_its_name(self):
        files = {name for name, m in self.members.items() if not m.isdir()}
        links = {f"bin/{p}" for p in PROGRAMS}
        self.assertEqual(files, {f"{TOP}/{f}" for f in TAR_FILES | links})

    def test_leaves_out_the_developers_guide(self):
        names = [n for n in self.members if "/docs" in n or "DEVELOPING" in n]
        self.assertEqual(names, [])

    def test_bin_links_to_the_executables_beside_their_query_files(self):
        for program in PROGRAMS:
            with self.subTest(program):
                link = self.members[f"{TOP}/bin/{program}"]
                self.assertTrue(link.issym())
                self.assertEqual(link.linkname, f"../lib/seltobat/{program}")
                exe = self.members[f"{TOP}/lib/seltobat/{program}"]
                self.assertEqual(exe.mode & 0o777, 0o755)
                self.assertEqual(self.tar.extractfile(exe).read(4), b"\x7fELF")


class InstalledTool(unittest.TestCase):
    """The unpacked tarball runs the SQLite example through bin/seltobat."""

    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.dir = Path(tmp.name)
        with tarfile.open(TARBALL) as tar:
            tar.extractall(self.dir / "prefix")
        self.prefix = self.dir / "prefix" / TOP
        work = self.dir / "work"
        work.mkdir()
        (work / "KARMODINE.INI").write_bytes((EXAMPLES / "KARMODINE.INI").read_bytes())
        db = self.dir / "karmodine.db"
        with sqlite3.connect(db) as connection:
            connection.executescript((EXAMPLES / "customers.sql").read_text())
        connection.close()
        driver = next(Path("/usr/lib").glob("*/odbc/libsqlite3odbc.so"))
        (self.dir / "odbcinst.ini").write_text(f"[SQLite3]\nDriver={driver}\n")
        (self.dir / "odbc.ini").write_text(f"[KARMODINE_DEMO]\nDriver=SQLite3\nDatabase={db}\nStepAPI=1\n")
        self.env = dict(os.environ, ODBCSYSINI=str(self.dir), ODBCINI=str(self.dir / "odbc.ini"))
        self.work = work

    def test_reads_the_query_definition_file_beside_the_real_executable(self):
        # (folder of the query definition file, exit status, batch file written)
        cases = [
            ("lib/seltobat", 0, KUNDE_123),
            ("bin", 3, None),
        ]
        for folder, status, batch in cases:
            with self.subTest(folder):
                query_file = self.prefix / folder / "seltobat.SQLITE.INI"
                query_file.write_bytes((EXAMPLES / "seltobat.SQLITE.INI").read_bytes())
                out = self.work / "KUNDE.BAT"
                try:
                    run = subprocess.run(
                        [self.prefix / "bin" / "seltobat", "GETKUNDE", out, "KARMODINE.INI", "123"],
                        cwd=self.work, env=self.env, capture_output=True)
                    self.assertEqual(run.returncode, status, run.stdout)
                    self.assertEqual(out.read_bytes() if out.exists() else None, batch)
                finally:
                    query_file.unlink()
                    out.unlink(missing_ok=True)

    def test_check_reads_the_query_definition_file_beside_the_real_executable(self):
        # (folder of the query definition file, exit status, last line)
        cases = [
            ("lib/seltobat", 0,
             b"1 Sektion(en) geprueft, 1 ohne Fehler, 0 mit Fehlern; 0 Fehler, 0 Hinweis(e)\n"),
            ("bin", 3, None),
        ]
        for folder, status, last in cases:
            with self.subTest(folder):
                query_file = self.prefix / folder / "seltobat.SQLITE.INI"
                query_file.write_bytes((EXAMPLES / "seltobat.SQLITE.INI").read_bytes())
                try:
                    run = subprocess.run([self.prefix / "bin" / "seltobat-check", "KARMODINE.INI"],
                                         cwd=self.work, env=self.env, capture_output=True)
                    self.assertEqual(run.returncode, status, run.stdout)
                    if last:
                        self.assertTrue(run.stdout.endswith(last), run.stdout)
                finally:
                    query_file.unlink()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: check_dist.py WINDOWS_X64_BUILD WINDOWS_X86_BUILD")
    for arch, build in (("x64", sys.argv[1]), ("x86", sys.argv[2])):
        EXES.update({f"{arch}/{p}.exe": str(Path(build) / f"{p}.exe") for p in PROGRAMS})
    unittest.main(argv=sys.argv[:1], verbosity=2)
