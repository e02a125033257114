"""Writes a version resource byte for byte, for fixture programs whose version
block no resource compiler would write: a root key of any length, a block of
any size, a wrong signature, a root value of any stated length, or a resource
too short for its own header.

    crafted_version_block.py BLOCK OUTPUT

BLOCK is one of
    plain:VERSION                 a root with the fixed information and a
                                  StringFileInfo, as a resource compiler writes it
    root_key:CHARS:VERSION        the root's key CHARS characters long, so that the
                                  fixed information lies about 2 * CHARS bytes in
    size:BYTES:VERSION            StringFileInfo values that fill the resource to
                                  at least BYTES bytes (a root length past 65535
                                  is cut to 65535)
    signature:VERSION             the fixed information's signature not 0xFEEF04BD
    value_length:LENGTH:VERSION   the root value said to be LENGTH bytes long; the
                                  fixed information itself is all there
    bytes:HEX                     exactly these bytes
VERSION is a.b.c.d, the file version of the fixed information.
"""

import struct
import sys

SIGNATURE = 0xFEEF04BD
FIXED_INFO_LENGTH = 52


def align4(data):
    return data + b"\0" * (-len(data) % 4)


def block(key, value=b"", kind=0, children=(), value_length=None):
    """{wLength, wValueLength, wType, szKey, padding, Value, padding, Children}."""
    if value_length is None:
        value_length = len(value) // 2 if kind == 1 else len(value)
    head_key = key.encode("utf-16-le") + b"\0\0"
    data = align4(b"\0" * 6 + head_key) + value
    for child in children:
        data = align4(data) + child
    # A block past 65535 bytes cannot give its length: it says 65535.
    length = min(len(data), 0xFFFF)
    return struct.pack("<HHH", length, value_length, kind) + data[6:]


def fixed_info(version, signature=SIGNATURE):
    parts = [int(part) for part in version.split(".")]
    if len(parts) != 4 or any(not 0 <= part <= 0xFFFF for part in parts):
        raise SystemExit(f"not a version a.b.c.d: {version}")
    ms = parts[0] << 16 | parts[1]
    ls = parts[2] << 16 | parts[3]
    # signature, structure version, file version, product version, flags mask,
    # flags, OS, type, subtype, date
    return struct.pack("<13I", signature, 0x00010000, ms, ls, ms, ls, 0x3F, 0, 0x40004, 1, 0, 0, 0)


def text(key, value):
    return block(key, (value + "\0").encode("utf-16-le"), kind=1)


def string_info(values):
    table = block("040904b0", kind=1, children=[text(key, value) for key, value in values])
    return block("StringFileInfo", kind=1, children=[table])


def var_info():
    return block("VarFileInfo", kind=1, children=[block("Translation", struct.pack("<HH", 0x0409, 1200))])


def root(version, key="VS_VERSION_INFO", signature=SIGNATURE, value_length=None, values=()):
    # At most 50 values in a StringFileInfo, so that each block can give its length.
    values = [("FileVersion", version)] + list(values)
    tables = [string_info(values[at:at + 50]) for at in range(0, len(values), 50)]
    return block(key, fixed_info(version, signature), children=tables + [var_info()], value_length=value_length)


def sized(size, version):
    """A root whose StringFileInfo values bring the resource to at least `size` bytes."""
    filler = []
    while len(root(version, values=filler)) < size:
        filler.append((f"Filler{len(filler)}", "x" * 500))
    return root(version, values=filler)


def make(description):
    kind, _, rest = description.partition(":")
    args = rest.split(":") if rest else []
    if kind == "plain" and len(args) == 1:
        return root(args[0])
    if kind == "root_key" and len(args) == 2:
        return root(args[1], key="K" * int(args[0]))
    if kind == "size" and len(args) == 2:
        return sized(int(args[0]), args[1])
    if kind == "signature" and len(args) == 1:
        return root(args[0], signature=0xFEEF04BE)
    if kind == "value_length" and len(args) == 2:
        return root(args[1], value_length=int(args[0]))
    if kind == "bytes" and len(args) == 1:
        return bytes.fromhex(args[0])
    raise SystemExit(f"unknown block: {description}")


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    data = make(sys.argv[1])
    with open(sys.argv[2], "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
