# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a CSV table with Python's csv module, where R is missing, and writes what readback.R
writes: one line a column, its name, the class R would give it and its values."""
import csv
import re
import sys

with open(sys.argv[1], newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f))
header, data = rows[0], rows[1:]


def is_number(text):
    try:
        float(text)  # reads Inf and -Inf too
        return True
    except ValueError:
        return False


def number_text(text):
    value = float(text)
    return "Inf" if value == float("inf") else "-Inf" if value == -float("inf") else repr(value)


for j, name in enumerate(header):
    cells = [row[j] for row in data]
    given = [c for c in cells if c != "NA"]
    if not given:
        kind = "logical"
    elif all(re.fullmatch(r"-?[0-9]+", c) for c in given):
        kind = "integer"
    elif all(is_number(c) for c in given):
        kind = "numeric"
    else:
        kind = "character"
    texts = [
        c if kind == "character" or c == "NA" else str(int(c)) if kind == "integer" else number_text(c)
        for c in cells
    ]
    print("\t".join([name, kind] + texts))
