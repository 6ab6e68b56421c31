#!/usr/bin/env python3
"""Reads a Windows program's PE headers and says where it falls short of a hardened release.

Usage: peHeaders.py VERSION PROGRAM... [--code PROGRAM...]

Each PROGRAM must be a 32-bit x86 image with ASLR (and the relocations it needs), DEP,
terminal-server awareness, no SEH handlers (or a SafeSEH table), the subsystem version of the
oldest Windows its manifest names, no MinGW runtime DLL among its imports, and VERSION in its
version block's strings. The programs after --code must hold their symbols (the build tree's,
not the stripped copies that ship): they must carry the stack protector's runtime and at least
one fortified call.
"""

import re
import struct
import sys

DYNAMIC_BASE, NX_COMPAT, NO_SEH, TERMINAL_SERVER_AWARE = 0x0040, 0x0100, 0x0400, 0x8000
FLAGS = {DYNAMIC_BASE: "ASLR (DYNAMIC_BASE)", NX_COMPAT: "DEP (NX_COMPAT)",
         TERMINAL_SERVER_AWARE: "TERMINAL_SERVER_AWARE"}
# The systems a manifest's supportedOS names, by their GUID.
SUPPORTED_OS = {"e2011457-1546-43c5-a5fe-008deee3d3f0": (6, 0), "35138b9a-5d96-4fbd-8e2d-a2440225f93a": (6, 1),
                "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38": (6, 2), "1f676c76-80e1-4239-95bb-83d0f6d0da78": (6, 3),
                "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a": (10, 0)}
# What a MinGW program would need beside it if a runtime were not linked in.
RUNTIME_DLLS = ("libssp", "libstdc++", "libgcc", "libwinpthread")
(EXPORT, IMPORT, RESOURCE, EXCEPTION, SECURITY, RELOC, DEBUG, ARCH, GLOBALPTR, TLS, LOAD_CONFIG) = range(11)


class Image:
    def __init__(self, path):
        with open(path, "rb") as program:
            self.data = program.read()
        self.path = path
        header = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[:2] != b"MZ" or self.data[header:header + 4] != b"PE\0\0":
            raise ValueError("%s is not a PE image" % path)
        (self.machine, sections, self.timestamp, self.symbolTable, self.symbols, optionalSize,
         _) = struct.unpack_from("<HHIIIHH", self.data, header + 4)
        optional = header + 24
        self.magic = struct.unpack_from("<H", self.data, optional)[0]
        (self.osVersion, self.subsystemVersion) = (struct.unpack_from("<HH", self.data, optional + 40),
                                                   struct.unpack_from("<HH", self.data, optional + 48))
        self.dllCharacteristics = struct.unpack_from("<H", self.data, optional + 70)[0]
        count = struct.unpack_from("<I", self.data, optional + 92)[0]
        self.directories = [struct.unpack_from("<II", self.data, optional + 96 + 8 * i) for i in range(count)]
        self.sections = []
        for i in range(sections):
            at = optional + optionalSize + 40 * i
            _, virtualSize, address, rawSize, rawOffset = struct.unpack_from("<8sIIII", self.data, at)
            self.sections.append((address, max(virtualSize, rawSize), rawOffset))

    def offset(self, address):
        for start, size, raw in self.sections:
            if start <= address < start + size:
                return raw + address - start
        raise ValueError("%s: address 0x%x is in no section" % (self.path, address))

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def imports(self):
        address, size = self.directory(IMPORT)
        names = []
        at = self.offset(address) if size else None
        while at is not None:
            name = struct.unpack_from("<5I", self.data, at)[3]
            if name == 0:
                break
            start = self.offset(name)
            names.append(self.data[start:self.data.index(b"\0", start)].decode("ascii").lower())
            at += 20
        return names

    def hasSafeSehTable(self):
        address, size = self.directory(LOAD_CONFIG)
        if not size:
            return False
        at = self.offset(address)
        length = struct.unpack_from("<I", self.data, at)[0]
        return length >= 72 and all(struct.unpack_from("<II", self.data, at + 64))

    def manifestSystems(self):
        start = self.data.find(b"<assembly")
        end = self.data.find(b"</assembly>", start)
        text = self.data[start:end].decode("utf-8", "replace").lower() if start >= 0 else ""
        return [version for guid, version in SUPPORTED_OS.items() if guid in text]

    def requestedExecutionLevel(self):
        """The level its manifest asks Windows to start it with, None without one."""
        start = self.data.find(b"<assembly")
        found = re.search(rb'requestedExecutionLevel\s+level="([^"]*)"', self.data[start:]) if start >= 0 else None
        return found.group(1).decode() if found else None

    def symbolNames(self):
        """The COFF symbols' names; none in a stripped image."""
        strings = self.symbolTable + 18 * self.symbols
        names = set()
        for i in range(self.symbols if self.symbolTable else 0):
            raw = self.data[self.symbolTable + 18 * i:self.symbolTable + 18 * i + 8]
            if raw[:4] == b"\0\0\0\0":
                start = strings + struct.unpack_from("<I", raw, 4)[0]
                raw = self.data[start:self.data.index(b"\0", start)]
            names.add(raw.rstrip(b"\0").decode("latin-1"))
        return names

    def versionStrings(self):
        """The StringFileInfo values of the version block."""
        start = self.data.find("StringFileInfo".encode("utf-16-le"))
        if start < 0:
            return {}
        block = start - 6
        end = block + struct.unpack_from("<H", self.data, block)[0]
        table = (block + 6 + len("StringFileInfo\0".encode("utf-16-le")) + 3) & ~3
        pos = (table + 6 + 18 + 3) & ~3  # the table's header and its "040904B0" key
        values = {}
        while pos < min(end, table + struct.unpack_from("<H", self.data, table)[0]):
            length, valueLength, _ = struct.unpack_from("<HHH", self.data, pos)
            if length == 0:
                break
            keyEnd = self.data.find(b"\0\0", pos + 6)
            while (keyEnd - pos) % 2:
                keyEnd = self.data.find(b"\0\0", keyEnd + 1)
            key = self.data[pos + 6:keyEnd].decode("utf-16-le")
            valueStart = (keyEnd + 2 + 3) & ~3
            values[key] = self.data[valueStart:valueStart + 2 * valueLength].decode("utf-16-le").rstrip("\0")
            pos = (pos + length + 3) & ~3
        return values


def headerProblems(path, version, relocatable=True):
    """relocatable=False for NSIS's images: its stubs come linked without relocations, so the
    setup and the uninstaller load at their fixed base whatever their flags say."""
    image = Image(path)
    problems = []
    if image.machine != 0x14C or image.magic != 0x10B:
        problems.append("%s is not a 32-bit x86 image" % path)
    for flag, what in FLAGS.items():
        if not image.dllCharacteristics & flag:
            problems.append("%s lacks %s" % (path, what))
    if relocatable and not image.directory(RELOC)[1]:
        problems.append("%s asks for ASLR but has no relocations to move it with" % path)
    if not image.dllCharacteristics & NO_SEH and not image.hasSafeSehTable():
        problems.append("%s has neither NO_SEH nor a SafeSEH table" % path)
    systems = image.manifestSystems()
    if not systems:
        problems.append("%s has no manifest naming the systems it supports" % path)
    elif image.subsystemVersion != min(systems):
        problems.append("%s: subsystem version %d.%d, but its manifest's oldest system is %d.%d"
                        % ((path,) + image.subsystemVersion + min(systems)))
    runtimes = [dll for dll in image.imports() if dll.startswith(RUNTIME_DLLS)]
    if runtimes:
        problems.append("%s needs MinGW's runtime beside it: %s" % (path, ", ".join(runtimes)))
    strings = image.versionStrings()
    for key in ["FileVersion", "ProductVersion"]:
        if strings.get(key) != version:
            problems.append("%s: version block %s is %r, not %r" % (path, key, strings.get(key), version))
    return problems


def codeProblems(path):
    names = Image(path).symbolNames()
    if not names:
        return ["%s has no symbols to tell its code by" % path]
    problems = []
    if "___stack_chk_guard" not in names or "___stack_chk_fail" not in names:
        problems.append("%s carries no stack protector runtime" % path)
    if not any(symbol.endswith("_chk") and "stack" not in symbol for symbol in names):
        problems.append("%s makes no fortified call" % path)
    return problems


def main():
    version, rest = sys.argv[1], sys.argv[2:]
    split = rest.index("--code") if "--code" in rest else len(rest)
    problems = [p for path in rest[:split] for p in headerProblems(path, version)]
    problems += [p for path in rest[split + 1:] for p in codeProblems(path)]
    print("\n".join(problems) if problems else "PE headers: every program is hardened")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
