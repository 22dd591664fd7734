#!/usr/bin/python3
# Static checks of a Windows build of seltobat, read with pefile (Debian's
# python3-pefile, hence Debian's python3 and not one earlier on PATH):
# machine type, console program, imported DLLs and the version resource.
#   check_pe.py EXE MACHINE VERSION
# MACHINE is x64 or x86; VERSION is the project version from CMakeLists.txt.
# These are the only checks of the 32-bit build: it cannot run on this machine.
import os
import sys

import pefile

# What each kind of build must be: machine type, optional header, bitness
# named in the description.
MACHINES = {
    "x64": (pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"],
            pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS, "64 Bit"),
    "x86": (pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"],
            pefile.OPTIONAL_HEADER_MAGIC_PE, "32 Bit"),
}

# The DLLs the .exe may load: the runtime is linked in, so only DLLs that every
# Windows has, and ODBC32.dll (the driver manager). A new import belongs here
# only if it is a DLL of that kind.
ALLOWED_DLLS = {"kernel32.dll", "msvcrt.dll", "odbc32.dll"}
REQUIRED_DLLS = {"odbc32.dll"}


def imported_dlls(pe):
    dlls = [entry.dll.decode().lower() for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])]
    dlls += [entry.dll.decode().lower() for entry in getattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT", [])]
    return set(dlls)


def version_strings(pe):
    strings = {}
    for info in getattr(pe, "FileInfo", [[]])[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return strings


def fixed_version(words_ms, words_ls):
    return (words_ms >> 16, words_ms & 0xFFFF, words_ls >> 16, words_ls & 0xFFFF)


def checks(pe, name, machine, version):
    machine_type, magic, bits = MACHINES[machine]
    parts = [int(p) for p in version.split(".")]
    numeric = tuple(parts + [0] * (4 - len(parts)))
    fixed = pe.VS_FIXEDFILEINFO[0] if hasattr(pe, "VS_FIXEDFILEINFO") else None
    strings = version_strings(pe)
    dlls = imported_dlls(pe)
    # (what is checked, what was found, what is expected)
    return [
        ("machine type", hex(pe.FILE_HEADER.Machine), hex(machine_type)),
        ("optional header", hex(pe.OPTIONAL_HEADER.Magic), hex(magic)),
        ("console program", pe.OPTIONAL_HEADER.Subsystem,
         pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_CUI"]),
        ("imported DLLs that are not allowed", sorted(dlls - ALLOWED_DLLS), []),
        ("required DLLs not imported", sorted(REQUIRED_DLLS - dlls), []),
        ("fixed file version",
         fixed and fixed_version(fixed.FileVersionMS, fixed.FileVersionLS), numeric),
        ("fixed product version",
         fixed and fixed_version(fixed.ProductVersionMS, fixed.ProductVersionLS), numeric),
        ("FileVersion", strings.get("FileVersion"), version),
        ("ProductVersion", strings.get("ProductVersion"), version),
        ("ProductName", strings.get("ProductName"), "seltobat"),
        ("OriginalFilename", strings.get("OriginalFilename"), name),
        ("FileDescription names the bitness", bits in strings.get("FileDescription", ""), True),
    ]


def main():
    if len(sys.argv) != 4 or sys.argv[2] not in MACHINES:
        sys.exit("usage: check_pe.py EXE x64|x86 VERSION")
    exe, machine, version = sys.argv[1:]
    results = checks(pefile.PE(exe), os.path.basename(exe), machine, version)
    print(f"{exe} ({machine}):")
    failed = 0
    for name, found, expected in results:
        if found == expected:
            print(f"ok    {name}")
        else:
            failed += 1
            print(f"FAIL  {name}: found {found!r}, expected {expected!r}")
    print(f"{len(results) - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
