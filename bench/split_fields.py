#!/usr/bin/python3
"""The peer of the tool's bench: a plain script that reads each list named and
splits each of its lines into fields, as a keeper would write one by hand."""
import sys

lines = fields = 0
for path in sys.argv[1:]:
    with open(path, "rb") as file:
        for line in file:
            parts = line.rstrip(b"\r\n").split(b";")
            lines += 1
            fields += len(parts)
print(lines, fields)
