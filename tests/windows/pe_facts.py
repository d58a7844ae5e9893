#!/usr/bin/env python3
"""Reads what a Windows user's system sees of teplobeh.exe from its PE headers and resources,
and checks it: a 64-bit GUI program (no console window), the icon MAINICON, the narration as
the WAVE resource AUDIO1, the version record 1.0.0.168, and no libjpeg DLL among its imports
(libjpeg-turbo is linked in). Prints one line per fact; exits 1 naming the first one missing.

Usage: pe_facts.py PROGRAM.exe
"""
import struct
import sys

EXPECTED_VERSION = (1, 0, 0, 168)
MACHINE_AMD64 = 0x8664
SUBSYSTEM_WINDOWS_GUI = 2
RT_ICON_GROUP = 14
RT_VERSION = 16
VS_FIXEDFILEINFO_SIGNATURE = 0xFEEF04BD


class PeFile:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        if magic != 0x20B:
            raise ValueError("not a PE32+ (64-bit) file")
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        directories = optional + 112
        self.directory = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(16)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            _, vsize, vaddr, rsize, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((vaddr, max(vsize, rsize), raw))

    def offset(self, rva):
        for vaddr, size, raw in self.sections:
            if vaddr <= rva < vaddr + size:
                return raw + rva - vaddr
        raise ValueError(f"address {rva:#x} outside every section")

    def c_string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii", "replace")

    def imports(self):
        rva, _ = self.directory[1]
        names = []
        entry = self.offset(rva)
        while True:
            fields = struct.unpack_from("<IIIII", self.data, entry)
            if not any(fields):
                return names
            names.append(self.c_string(fields[3]))
            entry += 20

    def resources(self):
        """{type: {name: [data bytes per language]}}; names are str or int."""
        base_rva, _ = self.directory[2]
        base = self.offset(base_rva)

        def entries(table):
            named, numbered = struct.unpack_from("<HH", self.data, table + 12)
            for i in range(named + numbered):
                name, target = struct.unpack_from("<II", self.data, table + 16 + 8 * i)
                if name & 0x80000000:
                    at = base + (name & 0x7FFFFFFF)
                    length = struct.unpack_from("<H", self.data, at)[0]
                    name = self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
                yield name, target

        found = {}
        for type_name, type_target in entries(base):
            by_name = found.setdefault(type_name, {})
            for name, name_target in entries(base + (type_target & 0x7FFFFFFF)):
                for _, leaf in entries(base + (name_target & 0x7FFFFFFF)):
                    data_rva, size = struct.unpack_from("<II", self.data, base + leaf)
                    start = self.offset(data_rva)
                    by_name.setdefault(name, []).append(self.data[start:start + size])
        return found


def file_version(record):
    at = record.find(struct.pack("<I", VS_FIXEDFILEINFO_SIGNATURE))
    if at < 0:
        return None
    ms, ls = struct.unpack_from("<II", record, at + 8)
    return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def main(path):
    pe = PeFile(open(path, "rb").read())
    facts = []

    def check(condition, fact, missing):
        if not condition:
            print(missing)
            sys.exit(1)
        facts.append(fact)

    check(pe.machine == MACHINE_AMD64, "x86-64", f"machine {pe.machine:#x}, expected x86-64")
    check(pe.subsystem == SUBSYSTEM_WINDOWS_GUI, "GUI subsystem",
          f"subsystem {pe.subsystem}, expected {SUBSYSTEM_WINDOWS_GUI} (GUI, no console)")
    resources = pe.resources()
    check("MAINICON" in resources.get(RT_ICON_GROUP, {}), "icon MAINICON",
          "no icon group MAINICON among the resources")
    narration = resources.get("WAVE", {}).get("AUDIO1", [b""])[0]
    check(narration[:4] == b"RIFF" and narration[8:12] == b"WAVE",
          f"WAVE resource AUDIO1 ({len(narration)} bytes)", "no RIFF/WAVE resource AUDIO1 of type WAVE")
    versions = [file_version(r) for r in resources.get(RT_VERSION, {}).get(1, [])]
    check(EXPECTED_VERSION in versions, "version " + ".".join(map(str, EXPECTED_VERSION)),
          f"version record {versions}, expected {EXPECTED_VERSION}")
    imports = pe.imports()
    check(not any("jpeg" in name.lower() for name in imports), "libjpeg linked in",
          f"imports a libjpeg DLL: {imports}")
    facts.append("imports " + " ".join(sorted(imports, key=str.lower)))
    print("\n".join(facts))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
