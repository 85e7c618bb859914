#!/usr/bin/python3
"""Writes the workbooks of the connection dialog tests (run with /usr/bin/python3).

sheets.xlsx     worksheets "Alpha" and "Beta" with a chart sheet "Chart" between them
reordered.xlsx  worksheets "Gamma", "Beta", "Alpha" (the same names in another order)
chartonly.xlsx  a chart sheet and no worksheet
"""
import os

import openpyxl
from openpyxl.chart import BarChart, Reference

HERE = os.path.dirname(os.path.abspath(__file__))


def chart_sheet(wb, data, title):
    sheet = wb.create_chartsheet(title)
    bars = BarChart()
    bars.add_data(Reference(data, min_col=2, min_row=1, max_row=3), titles_from_data=True)
    sheet.add_chart(bars)
    return sheet


def sheets(path):
    wb = openpyxl.Workbook()
    alpha = wb.active
    alpha.title = "Alpha"
    for row in (["Name", "Value"], ["a", 1], ["b", 2]):
        alpha.append(row)
    chart_sheet(wb, alpha, "Chart")
    wb.create_sheet("Beta")["A1"] = "beta"
    wb.save(path)


def reordered(path):
    wb = openpyxl.Workbook()
    wb.active.title = "Gamma"
    wb.create_sheet("Beta")
    wb.create_sheet("Alpha")
    wb.save(path)


def chart_only(path):
    wb = openpyxl.Workbook()
    data = wb.active
    for row in (["Name", "Value"], ["a", 1], ["b", 2]):
        data.append(row)
    chart_sheet(wb, data, "Chart")
    wb.remove(data)
    wb.save(path)


if __name__ == "__main__":
    sheets(os.path.join(HERE, "sheets.xlsx"))
    reordered(os.path.join(HERE, "reordered.xlsx"))
    chart_only(os.path.join(HERE, "chartonly.xlsx"))
