#!/usr/bin/python3
"""Writes the workbook fixtures of the workbook reader tests (run with /usr/bin/python3).

openpyxl writes every string inline and leaves formula results empty, so after saving, the main
fixture is touched up the way Excel itself would have written it: strings of the sheet "Data" move
into a shared-strings part (one of them as rich-text runs), one string stays inline, and the formula
cell gets its cached result.

The .xls fixtures are converted by LibreOffice (installed by hand, not by the set-up script) when
the script is run with --xls: types.xls from the workbook without its chart sheet, and
types_chart.xls from the whole workbook (freexl cannot read a workbook with a chart sheet).
"""
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile
from xml.sax.saxutils import escape

import openpyxl
from openpyxl.chart import BarChart, Reference
from openpyxl.workbook.defined_name import DefinedName

HERE = os.path.dirname(os.path.abspath(__file__))


def types_workbook(path):
    wb = openpyxl.Workbook()
    data = wb.active
    data.title = "Data"
    data.append(["Name", "Amount", "Date", "Flag", "Share", "Code", "Double"])
    data.append(["Alpha", 1234.5, datetime.datetime(2005, 3, 14), True, 0.256, 42, None])
    data.append(["Beta", -7.25, datetime.datetime(2006, 12, 1, 13, 45, 30), False, 1, 7, None])
    data.append(["Rich", 0, None, None, None, None, None])
    data.append(["Line one\nLine two", 1e-3, None, "#N/A", None, None, None])
    data["G2"] = "=B2*2"
    for row in range(2, 6):
        data.cell(row, 2).number_format = "#,##0.00"
        data.cell(row, 5).number_format = "0%"
        data.cell(row, 6).number_format = '"No. "000'
    data["C2"].number_format = "d-mmm-yy"
    data["C3"].number_format = "yyyy-mm-dd hh:mm:ss"
    data["A7"] = "Inline"

    chart = wb.create_chartsheet("Chart")
    bars = BarChart()
    bars.add_data(Reference(data, min_col=2, min_row=1, max_row=3), titles_from_data=True)
    chart.add_chart(bars)

    dates = wb.create_sheet("Dates")
    moment = datetime.datetime(2005, 3, 4, 15, 7, 9)
    formats = ["yyyy-mm-dd", "d mmmm yyyy", "dddd", "h:mm AM/PM", "mm/dd/yyyy hh:mm:ss", "[h]:mm"]
    for row, fmt in enumerate(formats, start=1):
        dates.cell(row, 1, fmt)
        dates.cell(row, 2, moment).number_format = fmt
    dates.cell(len(formats) + 1, 1, "builtin 14")
    dates.cell(len(formats) + 1, 2, moment).number_format = "mm-dd-yy"  # stored as id 14

    hidden = wb.create_sheet("Hidden")
    hidden["A1"] = "secret"
    hidden.sheet_state = "hidden"

    wb.defined_names.append(DefinedName("Prices", attr_text="Data!$A$1:$B$3"))
    wb.defined_names.append(DefinedName("Elsewhere", attr_text="Dates!$A$1:$B$2"))
    wb.defined_names.append(DefinedName("Corner", localSheetId=0, attr_text="Data!$A$1"))
    wb.save(path)


def touch_up(path):
    """Moves the strings of the first sheet into sharedStrings.xml and fills the formula result."""
    sheet_name = "xl/worksheets/sheet1.xml"
    tmp = tempfile.mktemp(suffix=".xlsx")
    shutil.move(path, tmp)
    with zipfile.ZipFile(tmp) as src, zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as dst:
        strings = []

        def shared(match):
            ref, style, text = match.group(1), match.group(2) or "", match.group(3)
            if ref == "A7":  # stays inline
                return match.group(0)
            strings.append(text)
            return '<c r="%s"%s t="s"><v>%d</v></c>' % (ref, style, len(strings) - 1)

        for item in src.infolist():
            data = src.read(item.filename)
            if item.filename == sheet_name:
                xml = data.decode("utf-8")
                xml = re.sub(r'<c r="([A-Z]+[0-9]+)"( s="[0-9]+")? t="inlineStr"><is><t>(.*?)</t></is></c>',
                             shared, xml, flags=re.S)
                xml = xml.replace("<f>B2*2</f><v></v>", "<f>B2*2</f><v>2469</v>")
                data = xml.encode("utf-8")
            elif item.filename == "[Content_Types].xml":
                data = data.replace(b"</Types>", b'<Override PartName="/xl/sharedStrings.xml" ContentType='
                                    b'"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
            elif item.filename == "xl/_rels/workbook.xml.rels":
                data = data.replace(b"</Relationships>", b'<Relationship Type="http://schemas.openxmlformats.org/'
                                    b'officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml" '
                                    b'Id="rIdStrings"/></Relationships>')
            dst.writestr(item, data)
        items = []
        for text in strings:
            if text == "Rich":  # the same text as bold and plain runs
                items.append('<si><r><rPr><b/></rPr><t>Ri</t></r><r><t xml:space="preserve">ch</t></r></si>')
            else:
                items.append("<si><t>%s</t></si>" % text)
        dst.writestr("xl/sharedStrings.xml",
                     '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                     '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" '
                     'uniqueCount="%d">%s</sst>' % (len(items), len(items), "".join(items)))
    os.remove(tmp)


def date1904_workbook(path):
    wb = openpyxl.Workbook()
    wb.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
    ws = wb.active
    ws.title = "Mac"
    ws["A1"] = datetime.datetime(2005, 3, 14, 6, 0)
    ws["A1"].number_format = "yyyy-mm-dd hh:mm"
    ws["A2"] = 1.5
    wb.save(path)


def xls_workbooks():
    work = tempfile.mkdtemp()
    try:
        whole = os.path.join(work, "types_chart.xlsx")
        types_workbook(whole)
        plain = openpyxl.load_workbook(whole)
        del plain["Chart"]
        plain.save(os.path.join(work, "types.xlsx"))
        for name in ("types.xlsx", "types_chart.xlsx"):
            subprocess.run(["soffice", "--headless", "--convert-to", "xls", "--outdir", HERE,
                            os.path.join(work, name)], check=True)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    types_workbook(os.path.join(HERE, "types.xlsx"))
    touch_up(os.path.join(HERE, "types.xlsx"))
    date1904_workbook(os.path.join(HERE, "date1904.xlsx"))
    if "--xls" in sys.argv:
        xls_workbooks()
