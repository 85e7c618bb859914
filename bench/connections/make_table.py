#!/usr/bin/python3
"""Writes the benchmark table as a workbook: make_table.py OUT.xlsx ROWS COLUMNS."""
import sys
from openpyxl import Workbook

out, rows, columns = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
wb = Workbook(write_only=True)
ws = wb.create_sheet("Data")
ws.append(["c%d" % (c + 1) for c in range(columns)])
for r in range(rows):
    ws.append([r * columns + c if c % 2 else "r%dc%d" % (r, c) for c in range(columns)])
wb.save(out)
