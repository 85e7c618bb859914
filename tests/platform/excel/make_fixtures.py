#!/usr/bin/python3
"""Writes the workbook fixtures of the workbook reader tests (run with /usr/bin/python3).

openpyxl writes every string inline and leaves formula results empty, so after saving, the main
fixture is touched up the way Excel itself would have written it: strings of the sheet "Data" move
into a shared-strings part (one of them as rich-text runs), one string stays inline, and the formula
cell gets its cached result.

The .xls fixtures are written by LibreOffice (installed by hand, not by the set-up script) when the
script is run with --xls. Each is made from one workbook that is saved by LibreOffice both as .xlsx
and as .xls, so that the two readers can be compared cell by cell on what one program wrote:
- formats: numbers under percent, currency, fixed-decimal, date, time and text formats, booleans,
  errors, formula results, a chart sheet, a hidden sheet, defined names, and a sheet of many
  strings (Latin and Greek, one very long) so that the shared strings run over CONTINUE records;
- mac: a workbook in the 1904 date system.
LibreOffice no longer writes Excel 95 files: the tests build those, and damaged files, themselves.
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


def formats_workbook(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Formats"
    rows = [
        ("Label", "Value", "Format"),
        ("percent", 0.256, "0%"),
        ("percent 2", -0.12345, "0.00%"),
        ("dollars", 1234.5, '"$"#,##0.00'),
        ("dollars negative", -1234.5, '"$"#,##0.00_);[Red]\\("$"#,##0.00\\)'),
        ("euros", 99.999, '#,##0.00 [$\u20ac-407]'),
        ("fixed 3", 3.14159265, "0.000"),
        ("fixed 0", 2.5, "0"),
        ("thousands", 1234567.891, "#,##0"),
        ("scientific", 123456789.0, "0.00E+00"),
        ("date", datetime.datetime(2005, 3, 14), "d-mmm-yy"),
        ("iso date", datetime.datetime(2024, 2, 29), "yyyy-mm-dd"),
        ("date time", datetime.datetime(2006, 12, 1, 13, 45, 30), "yyyy-mm-dd hh:mm:ss"),
        ("time", datetime.time(15, 7, 9), "h:mm AM/PM"),
        ("long date", datetime.datetime(2005, 3, 4), "dddd, mmmm d, yyyy"),
        ("text format", "00123", "@"),
        ("number as text", 42, "@"),
        ("general", 0.1 + 0.2, "General"),
        ("integer", 65536, "General"),
        ("big", 12345678901234, "General"),
        ("fraction", 1.75, "# ?/?"),
        ("custom", 42, '"No. "000'),
        ("true", True, "General"),
        ("false", False, "General"),
        ("accents", "Caf\u00e9 na\u00efve \u00fc\u00df", "General"),
        ("greek", "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u20ac", "General"),
        ("line break", "one\ntwo", "General"),
    ]
    for r, (label, value, fmt) in enumerate(rows, start=1):
        ws.cell(r, 1, label)
        if r > 1:
            ws.cell(r, 2, value).number_format = fmt
            ws.cell(r, 3, fmt)
    n = len(rows)
    ws.cell(n + 1, 1, "formula number")
    ws.cell(n + 1, 2, "=B2*100").number_format = "0.0"
    ws.cell(n + 2, 1, "formula text")
    ws.cell(n + 2, 2, '=A2&" text"')
    ws.cell(n + 3, 1, "formula empty")
    ws.cell(n + 3, 2, '=""')
    ws.cell(n + 4, 1, "formula bool")
    ws.cell(n + 4, 2, "=B2>0")
    ws.cell(n + 5, 1, "formula error")
    ws.cell(n + 5, 2, "=1/0")
    ws.cell(n + 6, 1, "formula date")
    ws.cell(n + 6, 2, "=B11+1").number_format = "yyyy-mm-dd"
    ws.cell(n + 8, 5, "far")  # a gap row and a cell beyond the others

    chart = wb.create_chartsheet("Chart")
    bars = BarChart()
    bars.add_data(Reference(ws, min_col=2, min_row=2, max_row=9), titles_from_data=False)
    chart.add_chart(bars)

    strings = wb.create_sheet("Strings")
    for i in range(1, 601):
        strings.cell(i, 1, "String number %d" % i)
        strings.cell(i, 2, ("\u0394\u03ad\u03bb\u03c4\u03b1 %d" % i) if i % 3 == 0 else ("caf\u00e9 %d" % i))
    strings.cell(1, 3, "".join("Long text %05d; " % i for i in range(400)))
    strings.cell(2, 3, "".join("\u039c\u03b1\u03ba\u03c1\u03cd %05d; " % i for i in range(400)))

    hidden = wb.create_sheet("Hidden")
    hidden["A1"] = "secret"
    hidden.sheet_state = "hidden"

    wb.defined_names.append(DefinedName("Percents", attr_text="Formats!$A$2:$B$3"))
    wb.defined_names.append(DefinedName("FirstString", attr_text="Strings!$A$1"))
    wb.save(path)


def mac_workbook(path):
    wb = openpyxl.Workbook()
    wb.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
    ws = wb.active
    ws.title = "Mac"
    ws["A1"] = datetime.datetime(2005, 3, 14, 6, 0)
    ws["A1"].number_format = "yyyy-mm-dd hh:mm"
    ws["A2"] = 1.5
    ws["A3"] = datetime.datetime(1904, 1, 2)
    ws["A3"].number_format = "d mmmm yyyy"
    ws["A4"] = datetime.datetime(2100, 12, 31, 23, 59, 59)
    ws["A4"].number_format = "yyyy-mm-dd hh:mm:ss"
    wb.save(path)


def soffice(work, source, target_format, outdir):
    subprocess.run(["soffice", "-env:UserInstallation=file://" + os.path.join(work, "profile"), "--headless",
                    "--convert-to", target_format, "--outdir", outdir, source], check=True)


def xls_workbooks():
    work = tempfile.mkdtemp()
    try:
        for name, make in (("formats", formats_workbook), ("mac", mac_workbook)):
            source_dir = os.path.join(work, "source")
            os.makedirs(source_dir, exist_ok=True)
            source = os.path.join(source_dir, name + ".xlsx")
            make(source)
            soffice(work, source, "xlsx", HERE)
            soffice(work, source, "xls", HERE)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    types_workbook(os.path.join(HERE, "types.xlsx"))
    touch_up(os.path.join(HERE, "types.xlsx"))
    date1904_workbook(os.path.join(HERE, "date1904.xlsx"))
    if "--xls" in sys.argv:
        xls_workbooks()
