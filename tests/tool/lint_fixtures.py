"""Lists for the lint, written line by line with what lint must find on each.

Each list is a sequence of (bytes of one line with its line end, findings),
where findings are (severity, rule) in the order lint reports them. The line
numbers follow from the position in the sequence.
"""

# One line for each kind of finding, and lines that must pass.
EVERY_FINDING = [
    (b"\xef\xbb\xbfExeName;First.exe\r\n",
     [("error", "byte-order-mark"), ("error", "key-spelling"), ("warning", "no-exename")]),
    (b"\r\n", []),
    (b"# the list has no comments\n", [("error", "odd-fields")]),
    (b"a;b;c\n", [("error", "odd-fields")]),
    (b"Product;Tool;MinVersion;5\n", [("warning", "no-exename"), ("warning", "bound-digits")]),
    (b"ExeName;A.exe;MinVersion;0001000200000000;MaxVersion;00010005FFFFFFFF\r\n", []),
    (b"ExeName;A.exe;MinVersion;0001000300000000\n", [("error", "shadowed")]),
    # The same bounds, written otherwise: a duplicate.
    (b"ExeName;A.exe;MaxVersion;0x00010005ffffffff;MinVersion;  0001000200000000\n", [("warning", "shadowed")]),
    (b"ExeName;B.exe;ExeName;C.exe;Note;1;Note;2;MinVersion;1;MinVersion;01\n",
     [("error", "repeated-key"), ("warning", "repeated-key"), ("warning", "repeated-key"), ("warning", "bound-digits")]),
    (b"ExeName;D.exe;MinVersion;xyz;MaxVersion;\n", [("error", "bound-unreadable"), ("error", "bound-unreadable")]),
    # Both bounds read as all ones, above every version asked about.
    (b"ExeName;E.exe;MinVersion;10001000200000000;MaxVersion;-1\n",
     [("error", "bound-too-long"), ("error", "bound-sign"), ("error", "min-above-max")]),
    # Seventeen digits of which sixteen count: read as written, but not 16 digits.
    (b"ExeName;E2.exe;MinVersion;00001000200000000\n", [("warning", "bound-digits")]),
    (b"ExeName;F.exe;MinVersion;1.2.3.4;MaxVersion;12zz\n", [("error", "bound-trailing"), ("error", "bound-trailing")]),
    # Within a line, errors come first.
    (b"ExeName;G.exe;MinVersion;0002000000000000;MaxVersion;0001000000000000 \n",
     [("error", "min-above-max"), ("warning", "bound-trailing")]),
    (b"ExeName;H.exe\x00;MinVersion;5\n", [("error", "nul-byte")]),
    (b"ExeName;I.exe\r\r\n", [("error", "exename-spaces"), ("warning", "stray-cr")]),
    (b"ExeName; J.exe \n", [("error", "exename-spaces")]),
    (b"ExeName;Tools\\K.exe\n", [("error", "exename-backslash")]),
    (b"exename;L.exe;MinVersion ;1\n",
     [("error", "key-spelling"), ("error", "key-spelling"), ("warning", "no-exename")]),
    (b"ExeName;\n", [("warning", "exename-empty")]),
    (b"ExeName;Pr\xfcfung.exe\n", [("error", "exename-encoding")]),
    (b"ExeName;Caf\xc3\xa9.exe;Note;\xe2\x80\x8b\tsee \"x\"\n", []),
    # Past 16 findings in one line the rest are only counted.
    (b"ExeName;Many.exe" + b";k;v" * 20 + b"\n", [("warning", "repeated-key")] * 16 + [("warning", "more-findings")]),
    # Bounds with other than 16 digits (0x aside) are read otherwise than meant.
    (b"ExeName;P1.exe;MaxVersion;1\n", [("warning", "bound-digits")]),
    (b"ExeName;P2.exe;MinVersion;000100020003000;MaxVersion;00010002000300040\n",
     [("warning", "bound-digits"), ("warning", "bound-digits")]),
    (b"ExeName;P3.exe;MinVersion;0x0001000200030004;MaxVersion;0001000200030004\n", []),
    # Keys close to the list's own are errors; other keys pass.
    (b"ExeName;Q1.exe;MinVerison;0001000000000000;MaxVersoin;0002000000000000\n",
     [("error", "key-spelling"), ("error", "key-spelling")]),
    (b"Min Version;0001000000000000;ExenName;Q2.exe;ExeNmae;Q2.exe\n",
     [("error", "key-spelling"), ("error", "key-spelling"), ("error", "key-spelling"), ("warning", "no-exename")]),
    (b"MinVer;0001000000000000;MaximumVersion;0002000000000000;Exe_Name;Q3.exe\n",
     [("error", "key-spelling"), ("error", "key-spelling"), ("error", "key-spelling"), ("warning", "no-exename")]),
    (b"ExeName;Q4.exe;Note;n;Vendor;v;Comment;c;Publisher;p;Id;1;Name;Q4\n", []),
    # Names: letter case, slashes, characters no file name holds, a last dot.
    (b"ExeName;d.exe\n", [("warning", "name-case")]),
    (b"ExeName;Dd.exe\n", []),
    (b"ExeName;Tools/S.exe\n", [("error", "exename-slash")]),
    (b"ExeName;T?.exe;Note;1\n", [("error", "exename-character")]),
    (b"ExeName;T<1>|\x07.exe\n", [("error", "exename-character")]),
    (b"ExeName;T (1) [x64] #2.exe\n", []),
    (b"ExeName;U.exe.\n", [("error", "exename-dot")]),
    (b"ExeName;U.v2.exe\n", []),
    # Line ends of a bare CR: one line to the library, one error for it.
    (b"ExeName;V1.exe\rExeName;V2.exe;MaxVersion;0001000000000000\rExeName;V3.exe\n", [("error", "bare-cr-lines")]),
    # The cap on findings never hides an error: it comes first, and the
    # totals count every finding.
    (b"ExeName;Cap.exe" + b";Note;n" * 29 + b";MinVersion;1;MinVersion;2\n",
     [("error", "repeated-key")] + [("warning", "repeated-key")] * 15 + [("warning", "more-findings")]),
    # Everything after the 0x1A is ignored: the rest of this line and the next.
    (b"ExeName;N.exe\x1a;MinVersion;1\nExeName;O.exe\n", [("error", "end-mark")]),
]

# Lines that the library reads as they are written: no findings at all.
CLEAN = [
    (b"ExeName;Viewer.exe;MinVersion;0001000200000000;MaxVersion;00010005FFFFFFFF\r\n", []),
    (b"\r\n", []),
    (b"\n", []),
    (b" \t \n", []),  # skipped as an empty line is
    (b"ExeName;Editor.exe\n", []),
    (b"ExeName;Tool.exe;MinVersion;0x0001000000000000;Vendor;Tavix\n", []),
    (b"ExeName;Caf\xc3\xa9.exe;MaxVersion;  000000000001FFFF\n", []),
    (b"ExeName;Last.exe;MinVersion;+0000000000000001\x1a", []),  # a closing 0x1A hides nothing
]

# Findings that change no answer: the exit status stays 0.
WARNINGS_ONLY = [
    (b"Product;Tool\n", [("warning", "no-exename")]),
    (b"ExeName;A.exe;MaxVersion;5\n", [("warning", "bound-digits")]),
    (b"ExeName;A.exe;MaxVersion;0005\n", [("warning", "shadowed"), ("warning", "bound-digits")]),
]

# A CR LF split across the 64 KiB blocks in which the lint reads the file is
# still a line end; a CR as the last byte is not.
_LONG_VALUE = b"x" * (65536 - len(b"ExeName;") - 1)
SPLIT_LINE_END = [
    (b"ExeName;" + _LONG_VALUE + b"\r\n", []),
    (b"ExeName;B.exe\r", [("error", "exename-spaces"), ("warning", "stray-cr")]),
]

# A CR inside a value is no line end: the line is read as written. Lines
# that bare CRs join are one line to the library, which still finds it by its
# first name, so the later lines for that name are never read.
CR_IN_VALUE = [
    (b"ExeName;A.exe;Note;a\rb;MaxVersion;0001000000000000\n", [("warning", "stray-cr")]),
    (b"ExeName;A.exe;MaxVersion;0009000000000000\n", [("error", "shadowed")]),
    (b"ExeName;W1.exe;MaxVersion;0001000000000000\rNote;x\rNote;y\n", [("error", "bare-cr-lines")]),
    (b"ExeName;W1.exe;MaxVersion;0009000000000000\n", [("error", "shadowed")]),
]

# A byte-order mark before a key that no answer reads changes no answer.
MARK_BEFORE_OTHER_KEY = [
    (b"\xef\xbb\xbfNote;x;ExeName;A.exe\n", [("warning", "byte-order-mark")]),
]

# Every byte value in one "ExeName" value (the line end, the separator and
# 0x1A apart), which the findings quote.
EVERY_BYTE = [
    (b"ExeName;" + bytes(b for b in range(1, 256) if b not in (0x0A, 0x0D, 0x3B, 0x1A)) + b"\n",
     [("error", "exename-encoding"), ("error", "exename-backslash"), ("error", "exename-slash"),
      ("error", "exename-character")]),
]

UTF16 = [
    ("ExeName;A.exe\r\n".encode("utf-16"), None),  # the findings are checked by rule only
]


def list_bytes(lines):
    return b"".join(line for line, _ in lines)


def expected_findings(lines):
    """[(line number, severity, rule)] in report order."""
    found = []
    for number, (_, findings) in enumerate(lines, start=1):
        found.extend((number, severity, rule) for severity, rule in findings or [])
    return found
