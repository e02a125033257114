"""Reads a raw VS_VERSIONINFO resource into a tree of blocks, keeping their order.

Every block is {wLength, wValueLength, wType, szKey, padding, Value, padding,
Children}, each part aligned to 4 bytes from the start of the resource. wType 1
means a text value whose wValueLength counts UTF-16 characters, wType 0 a binary
value whose wValueLength counts bytes. The parser reads the bytes as they are,
so a check on its result also proves the order in which the keys were written.
"""

import struct
from dataclasses import dataclass, field


class VersionBlockError(Exception):
    """The bytes do not form a well-made block tree."""


@dataclass
class Block:
    offset: int
    length: int
    value_length: int
    kind: int
    key: str
    value: bytes
    children: list = field(default_factory=list)

    def text(self):
        """The text value without its terminator (None when it has none)."""
        raw = self.value.decode("utf-16-le", errors="replace")
        if not raw.endswith("\0"):
            return None
        return raw[:-1]


def _align4(offset):
    return (offset + 3) & ~3


def _read_key(data, start, end):
    """The NUL-terminated UTF-16 key at start, and the offset after its NUL."""
    pos = start
    while pos + 2 <= end:
        (unit,) = struct.unpack_from("<H", data, pos)
        if unit == 0:
            return data[start:pos].decode("utf-16-le", errors="replace"), pos + 2
        pos += 2
    raise VersionBlockError(f"block at offset {start - 6:#x}: key has no terminator inside the block")


def parse_block(data, offset=0, limit=None):
    """The block at offset, with all its children; it must end by limit."""
    if limit is None:
        limit = len(data)
    if offset + 6 > limit:
        raise VersionBlockError(f"block at offset {offset:#x}: header runs past the end of its parent")
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    if length < 6 or end > limit:
        raise VersionBlockError(
            f"block at offset {offset:#x}: wLength {length} does not fit its parent (room {limit - offset})")
    if kind not in (0, 1):
        raise VersionBlockError(f"block at offset {offset:#x}: wType {kind}, expected 0 or 1")
    key, pos = _read_key(data, offset + 6, end)
    pos = _align4(pos)
    value_size = value_length * 2 if kind == 1 else value_length
    if pos + value_size > end:
        raise VersionBlockError(
            f"block {key!r}: value of {value_size} bytes runs past the block's end")
    value = bytes(data[pos:pos + value_size])
    block = Block(offset, length, value_length, kind, key, value)
    pos = _align4(pos + value_size)
    while pos < end:
        child = parse_block(data, pos, end)
        block.children.append(child)
        pos = _align4(child.offset + child.length)
    return block
