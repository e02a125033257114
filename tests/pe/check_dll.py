#!/usr/bin/python3
"""Checks the built TavixVersions.dll file field by field.

Reads the image itself (no loader, no Wine): its headers, export table, imports,
resources (version resource and manifest) and the absence of symbols. Every
difference is collected; all of them are printed and the exit status is 1.

Usage: check_dll.py path/to/TavixVersions.dll FILE_VERSION PRODUCT_VERSION
       check_dll.py --timestamps IMAGE...
The two versions (a.b.c.d) come from the build, where they are written once.
The second form checks only the time stamps of other images (tavixlist.exe):
every one is the fixed 0, so that two builds of one source give the same
bytes; the library's are checked with the rest.
Needs Debian's python3-pefile (run with /usr/bin/python3).
"""

import struct
import sys
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True  # keep the source folder clean when run by hand

try:
    import pefile
except ImportError:
    print("python3-pefile is missing: run scripts/setup, and run this check with /usr/bin/python3")
    sys.exit(1)

from version_block import VersionBlockError, parse_block

DLL_NAME = "TavixVersions.dll"

# The export table in ordinal order, which is also the byte order of the names.
EXPORTS = [
    ("BlacklistEntryForKeyWithValue", 1),
    ("BlacklistEntry_Free", 2),
    ("BlacklistEntry_ValueForKey", 3),
    ("CheckCompatibilityOfApplication", 4),
    ("FILE_VERSION_NUMBER", 5),
]
DATA_EXPORT = "FILE_VERSION_NUMBER"

# The only DLLs the library may import, both known DLLs of the system, which
# the loader never looks for in the host's folder: the GCC and C++ runtimes
# are linked in, the universal C runtime is not used, and version.dll is
# loaded by its full path only when a version is read.
IMPORTS = {"kernel32.dll", "msvcrt.dll"}
# Functions that no import of the library may name, from whichever DLL.
FORBIDDEN_FUNCTIONS = {"GetFileVersionInfoSizeW", "GetFileVersionInfoW", "VerQueryValueW",
                       "GetFileVersionInfoSizeExW", "GetFileVersionInfoExW"}

RT_VERSION = 16
RT_MANIFEST = 24
LANG_EN_US = 0x0409
# Resource type -> (identifier, language): these two and nothing else.
RESOURCES = {RT_VERSION: (1, LANG_EN_US), RT_MANIFEST: (2, LANG_EN_US)}

VOS__WINDOWS32 = 0x4
VFT_DLL = 0x2


def version_words(text):
    """The two 32-bit words of a version a.b.c.d, most significant first."""
    parts = [int(part) for part in text.split(".")]
    if len(parts) != 4 or not all(0 <= part <= 0xFFFF for part in parts):
        raise ValueError(f"not a version a.b.c.d: {text!r}")
    return parts[0] << 16 | parts[1], parts[2] << 16 | parts[3]


def fixed_file_info(file_version, product_version):
    """VS_FIXEDFILEINFO, in the order of its fields."""
    file_ms, file_ls = version_words(file_version)
    product_ms, product_ls = version_words(product_version)
    return [
        ("dwSignature", 0xFEEF04BD),
        ("dwStrucVersion", 0x00010000),
        ("dwFileVersionMS", file_ms),
        ("dwFileVersionLS", file_ls),
        ("dwProductVersionMS", product_ms),
        ("dwProductVersionLS", product_ls),
        ("dwFileFlagsMask", 0x17),
        ("dwFileFlags", 0),
        ("dwFileOS", VOS__WINDOWS32),
        ("dwFileType", VFT_DLL),
        ("dwFileSubtype", 0),
        ("dwFileDateMS", 0),
        ("dwFileDateLS", 0),
    ]


FIXED_FILE_INFO_SIZE = 4 * 13

STRING_TABLE = "040904b0"


def string_table(file_version, product_version):
    """The string table's keys in their order; None: ours to choose, not empty."""
    return [
        ("CompanyName", None),
        ("FileDescription", None),
        ("FileVersion", file_version),
        ("InternalName", "TavixVersions"),
        ("LegalCopyright", None),
        ("OriginalFilename", DLL_NAME),
        ("ProductName", None),
        ("ProductVersion", product_version),
    ]
PRODUCT = "TavixVersions"
TRANSLATION = (0x0409, 0x04B0)

ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"

SCN_MEM_EXECUTE = 0x20000000
SCN_MEM_READ = 0x40000000
SCN_MEM_WRITE = 0x80000000


class Failures:
    def __init__(self):
        self.items = []

    def add(self, field, message):
        self.items.append(f"{field}: {message}")

    def expect(self, field, expected, found, in_hex=True):
        if expected != found:
            self.add(field, f"expected {show(expected, in_hex)}, found {show(found, in_hex)}")

    def expect_count(self, field, expected, found):
        self.expect(field, expected, found, in_hex=False)


def show(value, in_hex=True):
    if in_hex and isinstance(value, int) and not isinstance(value, bool):
        return f"{value:#x}"
    return repr(value)


def section_name(section):
    return section.Name.rstrip(b"\0").decode("latin-1")


def long_section_name(pe, name):
    """The name that "/N" stands for in the COFF string table, if there is one."""
    header = pe.FILE_HEADER
    if not name[1:].isdigit() or not header.PointerToSymbolTable:
        return name
    start = header.PointerToSymbolTable + 18 * header.NumberOfSymbols + int(name[1:])
    end = pe.__data__.find(b"\0", start, start + 256)
    if end < 0:
        return name
    return f"{name} ({pe.__data__[start:end].decode('latin-1')})"


def check_headers(pe, fail):
    fail.expect("optional header magic (PE32+)", 0x20B, pe.OPTIONAL_HEADER.Magic)
    fail.expect("machine (AMD64)", 0x8664, pe.FILE_HEADER.Machine)
    flags = pe.FILE_HEADER.Characteristics
    if not flags & 0x2000:
        fail.add("characteristics", f"{flags:#x} lacks IMAGE_FILE_DLL (0x2000)")
    if not flags & 0x0002:
        fail.add("characteristics", f"{flags:#x} lacks IMAGE_FILE_EXECUTABLE_IMAGE (0x2)")


def check_timestamps(pe, fail):
    """The link time is never written: the headers' and the directories' time stamps are all 0."""
    fail.expect("file header time stamp", 0, pe.FILE_HEADER.TimeDateStamp)
    for name in ("DIRECTORY_ENTRY_EXPORT", "DIRECTORY_ENTRY_RESOURCE"):
        if hasattr(pe, name):
            fail.expect(name.lower() + " time stamp", 0, getattr(pe, name).struct.TimeDateStamp)
    for entry in getattr(pe, "DIRECTORY_ENTRY_DEBUG", []):
        fail.expect("debug directory time stamp", 0, entry.struct.TimeDateStamp)


def check_timestamps_only(paths):
    failed = 0
    for path in paths:
        fail = Failures()
        try:
            pe = pefile.PE(path)
        except (OSError, pefile.PEFormatError) as error:
            print(f"{path}: cannot be read as a PE image: {error}")
            failed += 1
            continue
        check_timestamps(pe, fail)
        for item in fail.items:
            print(f"{path}: {item}")
        failed += bool(fail.items)
        if not fail.items:
            print(f"{path}: every time stamp is 0")
    return 1 if failed else 0


def directory(pe, index):
    entry = pe.OPTIONAL_HEADER.DATA_DIRECTORY[index]
    return entry.VirtualAddress, entry.Size


def check_exports(pe, fail):
    start, size = directory(pe, pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_EXPORT"])
    if start == 0 or size < 40:
        fail.add("export directory", "missing")
        return
    (_, _, _, _, name_rva, base, function_count, name_count,
     functions_rva, names_rva, ordinals_rva) = struct.unpack("<IIHHIIIIIII", pe.get_data(start, 40))
    fail.expect("export directory name", DLL_NAME,
                pe.get_string_at_rva(name_rva, 256).decode("latin-1"))
    fail.expect_count("export ordinal base", 1, base)
    fail.expect_count("export function count", len(EXPORTS), function_count)
    fail.expect_count("export name count", len(EXPORTS), name_count)
    if function_count != len(EXPORTS) or name_count != len(EXPORTS):
        return

    names = []
    for index in range(name_count):
        name = pe.get_string_at_rva(pe.get_dword_at_rva(names_rva + 4 * index), 256).decode("latin-1")
        ordinal = base + pe.get_word_at_rva(ordinals_rva + 2 * index)
        names.append((name, ordinal))
    for position, (expected, found) in enumerate(zip(EXPORTS, names), start=1):
        fail.expect(f"export name {position} (name, ordinal)", expected, found)

    for name, ordinal in names:
        slot = ordinal - base
        if not 0 <= slot < function_count:
            fail.add(f"export {name}", f"ordinal {ordinal} lies outside the function table")
            continue
        rva = pe.get_dword_at_rva(functions_rva + 4 * slot)
        if start <= rva < start + size:
            fail.add(f"export {name}", f"forwarded ({pe.get_string_at_rva(rva, 256)!r})")
            continue
        section = pe.get_section_by_rva(rva)
        if section is None:
            fail.add(f"export {name}", f"address {rva:#x} lies in no section")
            continue
        flags = section.Characteristics
        where = f"section {section_name(section)} ({flags:#x})"
        if name == DATA_EXPORT:
            check_constant(pe, fail, name, rva, section, where)
        elif not flags & SCN_MEM_EXECUTE:
            fail.add(f"export {name}", f"points into {where}, which is not executable")


def check_constant(pe, fail, name, rva, section, where):
    flags = section.Characteristics
    if not flags & SCN_MEM_READ or flags & (SCN_MEM_WRITE | SCN_MEM_EXECUTE):
        fail.add(f"export {name}", f"lies in {where}; expected readable, not writable, not executable")
    stored = min(section.Misc_VirtualSize, section.SizeOfRawData)
    if rva + 8 > section.VirtualAddress + stored:
        fail.add(f"export {name}", f"its 8 bytes at {rva:#x} run past the stored data of {where}")
        return
    fail.expect(f"export {name} value", "ff" * 8, pe.get_data(rva, 8).hex())


def check_imports(pe, fail):
    found = [entry.dll.decode("latin-1") for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])]
    for dll in found:
        if dll.lower() not in IMPORTS:
            fail.add("imports", f"unexpected import {dll}")
    for dll in sorted(IMPORTS - {dll.lower() for dll in found}):
        fail.add("imports", f"{dll} is not imported")
    for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        for function in entry.imports:
            name = function.name.decode("latin-1") if function.name else None
            if name in FORBIDDEN_FUNCTIONS:
                fail.add("imports", f"{name} imported from {entry.dll.decode('latin-1')}")
    for entry in getattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT", []):
        fail.add("delay imports", f"unexpected delay import {entry.dll.decode('latin-1')}")


def check_symbols_stripped(pe, fail):
    fail.expect("COFF PointerToSymbolTable", 0, pe.FILE_HEADER.PointerToSymbolTable)
    fail.expect_count("COFF NumberOfSymbols", 0, pe.FILE_HEADER.NumberOfSymbols)
    for section in pe.sections:
        name = section_name(section)
        # Long names ("/4") live in the symbol string table: GCC's debug sections.
        if name.startswith((".debug", ".zdebug", ".stab", "/")):
            fail.add("sections", f"debug section {long_section_name(pe, name)} present")
    start, size = directory(pe, pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DEBUG"])
    if start or size:
        fail.add("debug directory", f"present at {start:#x}, {size} bytes")


def resource_data(pe, fail):
    """The data of the version resource and of the manifest (None where missing)."""
    found = {}
    root = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    if root is None:
        fail.add("resources", "no resource directory")
        return found
    for type_entry in root.entries:
        kind = type_entry.id if type_entry.name is None else str(type_entry.name)
        if kind not in RESOURCES:
            fail.add("resources", f"unexpected resource type {show(kind)}")
            continue
        expected_id, expected_language = RESOURCES[kind]
        entries = type_entry.directory.entries
        ids = [e.id if e.name is None else str(e.name) for e in entries]
        fail.expect(f"resource type {kind} identifiers", [expected_id], ids)
        for id_entry, id_ in zip(entries, ids):
            languages = [e.id for e in id_entry.directory.entries]
            fail.expect(f"resource type {kind} id {show(id_)} languages", [expected_language], languages)
        if ids == [expected_id] and len(entries[0].directory.entries) == 1:
            data = entries[0].directory.entries[0].data.struct
            found[kind] = pe.get_data(data.OffsetToData, data.Size)
    for kind in RESOURCES:
        if not any((e.id if e.name is None else None) == kind for e in root.entries):
            fail.add("resources", f"resource type {kind} missing")
    return found


def check_version(data, fail, versions):
    try:
        root = parse_block(data)
    except VersionBlockError as error:
        fail.add("version resource", str(error))
        return
    fail.expect("version resource root key", "VS_VERSION_INFO", root.key)
    fail.expect("version resource root wType", 0, root.kind)
    fail.expect_count("version resource fixed part size", FIXED_FILE_INFO_SIZE, root.value_length)
    if root.value_length == FIXED_FILE_INFO_SIZE:
        expected_fields = fixed_file_info(*versions)
        values = struct.unpack(f"<{len(expected_fields)}I", root.value)
        for (name, expected), value in zip(expected_fields, values):
            fail.expect(f"VS_FIXEDFILEINFO.{name}", expected, value)

    children = {}
    for child in root.children:
        if child.key in children or child.key not in ("StringFileInfo", "VarFileInfo"):
            fail.add("version resource", f"unexpected block {child.key!r} below the root")
        children.setdefault(child.key, child)
    if "StringFileInfo" in children:
        check_string_file_info(children["StringFileInfo"], fail, string_table(*versions))
    else:
        fail.add("version resource", "no StringFileInfo block")
    if "VarFileInfo" in children:
        check_var_file_info(children["VarFileInfo"], fail)
    else:
        fail.add("version resource", "no VarFileInfo block")


def check_string_file_info(block, fail, strings_expected):
    fail.expect("StringFileInfo string tables", [STRING_TABLE], [c.key for c in block.children])
    if not block.children:
        return
    table = block.children[0]
    fail.expect(f"string table {table.key} keys, in order", [k for k, _ in strings_expected],
                [c.key for c in table.children])
    strings = {}
    for entry in table.children:
        field = f"string {entry.key!r}"
        if entry.kind != 1:
            fail.add(field, f"wType {entry.kind}, expected 1 (text)")
            continue
        text = entry.text()
        if text is None or "\0" in text:
            fail.add(field, f"value {entry.value!r} is not one NUL-terminated text of wValueLength characters")
            continue
        strings.setdefault(entry.key, text)
    for key, expected in strings_expected:
        if key not in strings:
            continue
        if expected is None:
            if not strings[key].strip():
                fail.add(f"string {key!r}", "empty")
        else:
            fail.expect(f"string {key!r}", expected, strings[key])
    description = strings.get("FileDescription", "")
    if PRODUCT not in description:
        fail.add("string 'FileDescription'", f"{description!r} does not name {PRODUCT}")


def check_var_file_info(block, fail):
    fail.expect("VarFileInfo blocks", ["Translation"], [c.key for c in block.children])
    if not block.children:
        return
    translation = block.children[0]
    fail.expect("Translation wType", 0, translation.kind)
    fail.expect_count("Translation size", 4, translation.value_length)
    if translation.value_length == 4:
        fail.expect("Translation language, code page", TRANSLATION, struct.unpack("<HH", translation.value))


def local_name(tag):
    return tag.rsplit("}", 1)[-1]


def check_manifest(data, fail):
    if any(byte > 0x7F for byte in data):
        fail.add("manifest", "not plain ASCII")
    for index, byte in enumerate(data):
        if byte == 0x0A and (index == 0 or data[index - 1] != 0x0D):
            line = data.count(b"\n", 0, index) + 1
            fail.add("manifest", f"line {line} ends in a bare LF")
        elif byte == 0x0D and data[index + 1:index + 2] != b"\n":
            fail.add("manifest", f"CR not followed by LF at offset {index}")
    if not data.endswith(b"\r\n"):
        fail.add("manifest", "last line does not end in CR LF")
    try:
        root = ElementTree.fromstring(data)
    except ElementTree.ParseError as error:
        fail.add("manifest", f"not well-formed XML: {error}")
        return

    # The whole tree: (tag, attributes) at each level, one child each.
    expected = [
        (f"{{{ASM_V1}}}assembly", {"manifestVersion": "1.0"}),
        (f"{{{ASM_V3}}}trustInfo", {}),
        (f"{{{ASM_V3}}}security", {}),
        (f"{{{ASM_V3}}}requestedPrivileges", {}),
        (f"{{{ASM_V3}}}requestedExecutionLevel", {"level": "asInvoker", "uiAccess": "false"}),
    ]
    element = root
    for depth, (tag, attributes) in enumerate(expected):
        if depth == 0:
            fail.expect("manifest root element", tag, element.tag)
        fail.expect(f"manifest <{local_name(tag)}> attributes", attributes, dict(element.attrib))
        if (element.text or "").strip():
            fail.add(f"manifest <{local_name(tag)}>", f"holds text {element.text.strip()!r}")
        children = list(element)
        if depth + 1 == len(expected):
            if children:
                fail.add(f"manifest <{local_name(tag)}>", f"holds elements {[c.tag for c in children]}")
            break
        fail.expect(f"manifest elements inside <{local_name(tag)}>", [expected[depth + 1][0]],
                    [c.tag for c in children])
        if len(children) != 1:
            break
        element = children[0]
    for element in root.iter():
        if (element.tail or "").strip():
            fail.add(f"manifest <{local_name(element.tag)}>", f"followed by text {element.tail.strip()!r}")


def main(argv):
    if len(argv) > 2 and argv[1] == "--timestamps":
        return check_timestamps_only(argv[2:])
    if len(argv) != 4:
        print(__doc__)
        return 2
    versions = (argv[2], argv[3])
    for version in versions:
        try:
            version_words(version)
        except ValueError as error:
            print(error)
            return 2
    fail = Failures()
    try:
        pe = pefile.PE(argv[1])
    except (OSError, pefile.PEFormatError) as error:
        print(f"{argv[1]}: cannot be read as a PE image: {error}")
        return 1
    check_headers(pe, fail)
    check_timestamps(pe, fail)
    check_exports(pe, fail)
    check_imports(pe, fail)
    resources = resource_data(pe, fail)
    if RT_VERSION in resources:
        check_version(resources[RT_VERSION], fail, versions)
    if RT_MANIFEST in resources:
        check_manifest(resources[RT_MANIFEST], fail)
    check_symbols_stripped(pe, fail)

    if fail.items:
        print(f"{argv[1]}: {len(fail.items)} field(s) differ:")
        for item in fail.items:
            print(f"  {item}")
        return 1
    print(f"{argv[1]}: headers, exports, imports, resources and stripping as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
