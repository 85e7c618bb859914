#!/usr/bin/env python3
"""Rebuilds the fuzz corpus: small valid inputs and one reproducer of every damaged or hostile input
the readers must refuse cleanly. Run from this folder; the files are committed."""
import shutil
import struct
import zipfile
import io
import os

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.abspath(os.path.join(here, '..', '..'))
corpus = os.path.join(here, 'corpus')
impress = os.path.join(root, 'tests', 'platform', 'pptx', 'fixtures', 'impress-two-slides.pptx')
os.makedirs(corpus, exist_ok=True)


def parts(path):
    with zipfile.ZipFile(path) as z:
        return [(i.filename, z.read(i.filename)) for i in z.infolist()]


def write_zip(name, entries):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, 'w', zipfile.ZIP_DEFLATED) as z:
        for n, data in entries:
            z.writestr(n, data)
    data = buf.getvalue()
    with open(os.path.join(corpus, name), 'wb') as f:
        f.write(data)
    return data


def replaced(entries, name, data):
    return [(n, data if n == name else d) for n, d in entries]


def set_field(data, name, offset, value):
    """Sets a 32-bit field of the named entry in the central directory and the local header."""
    data = bytearray(data)
    end = data.rfind(b'PK\x05\x06')
    count, = struct.unpack_from('<H', data, end + 10)
    at, = struct.unpack_from('<I', data, end + 16)
    for _ in range(count):
        nlen, xlen, clen = struct.unpack_from('<HHH', data, at + 28)
        local, = struct.unpack_from('<I', data, at + 42)
        if data[at + 46:at + 46 + nlen].decode() == name:
            struct.pack_into('<I', data, at + offset, value)
            struct.pack_into('<I', data, local + offset - 2, value)
        at += 46 + nlen + xlen + clen
    return bytes(data)


base = parts(impress)
# Valid decks.
shutil.copy(impress, os.path.join(corpus, 'deck-impress.pptx'))
shutil.copy(os.path.join(root, 'examples', 'grenlow-example.pptx'), os.path.join(corpus, 'deck-example.pptx'))
for n in ('sales.db', 'prices.txt'):
    shutil.copy(os.path.join(root, 'examples', n), os.path.join(corpus, n))

# A slide without a shape tree.
write_zip('repro-no-shape-tree.pptx', replaced(base, 'ppt/slides/slide2.xml',
          b'<p:sld xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"><p:cSld/></p:sld>'))
# Zip directories that lie about sizes, and a damaged CRC.
good = write_zip('deck-impress-python.pptx', base)
with open(os.path.join(corpus, 'repro-claims-4gb.pptx'), 'wb') as f:
    f.write(set_field(good, 'ppt/slides/slide1.xml', 24, 0xFFFFFFF0))
with open(os.path.join(corpus, 'repro-claims-50mb.pptx'), 'wb') as f:
    f.write(set_field(good, 'ppt/slides/slide2.xml', 24, 50 << 20))
with open(os.path.join(corpus, 'repro-bad-crc.pptx'), 'wb') as f:
    f.write(set_field(good, 'ppt/presProps.xml', 16, 0x12345678))
os.remove(os.path.join(corpus, 'deck-impress-python.pptx'))
# Parts of zeros inflating far beyond the package's size.
write_zip('repro-inflates-70mb.pptx', base + [('ppt/media/zeros%d.bin' % i, bytes(1 << 20)) for i in range(1, 71)])
# A relationship id used twice.
rels = dict(base)['ppt/slides/_rels/slide1.xml.rels']
start = rels.index(b'<Relationship ')
end = rels.index(b'/>', start) + 2
write_zip('repro-duplicate-rel-id.pptx', replaced(base, 'ppt/slides/_rels/slide1.xml.rels',
          rels[:end] + rels[start:end] + rels[end:]))
# Ten thousand tags on the presentation.
pres = dict(base)['ppt/presentation.xml']
ns_r = b'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
if b'xmlns:r=' not in pres[:pres.index(b'>', pres.index(b'<p:presentation'))]:
    pres = pres.replace(b'<p:presentation ', b'<p:presentation xmlns:r="' + ns_r + b'" ', 1)
pres = pres.replace(b'</p:presentation>', b'<p:custDataLst><p:tags r:id="rIdTags"/></p:custDataLst></p:presentation>')
prels = dict(base)['ppt/_rels/presentation.xml.rels'].replace(
    b'</Relationships>',
    b'<Relationship Id="rIdTags" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/tags" '
    b'Target="tags/tag1.xml"/></Relationships>')
types = dict(base)['[Content_Types].xml'].replace(
    b'</Types>',
    b'<Override PartName="/ppt/tags/tag1.xml" '
    b'ContentType="application/vnd.openxmlformats-officedocument.presentationml.tags+xml"/></Types>')
tags = (b'<p:tagLst xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main">' +
        b''.join(b'<p:tag name="T%d" val="v%d"/>' % (i, i) for i in range(1, 10001)) + b'</p:tagLst>')
entries = replaced(replaced(replaced(base, 'ppt/presentation.xml', pres), 'ppt/_rels/presentation.xml.rels', prels),
                   '[Content_Types].xml', types) + [('ppt/tags/tag1.xml', tags)]
write_zip('repro-10000-tags.pptx', entries)

# Workbooks.
for rel, name in (('tests/platform/excel/types.xlsx', 'book-types.xlsx'),
                  ('tests/platform/excel/date1904.xlsx', 'book-date1904.xlsx'),
                  ('tests/platform/excel/types.xls', 'book-types.xls'),
                  ('tests/connections/fixtures/ranges.xlsx', 'book-ranges.xlsx')):
    shutil.copy(os.path.join(root, rel), os.path.join(corpus, name))

# Text sources.
texts = {
    'text-plain.txt': b'Item\tPrice\r\nA17\t1,50\r\nB2\t\r\n',
    'text-nul.txt': b'Name\tCity\r\nab\x00cd\tWien\r\n',
    'text-cp1252-cr.txt': b'Name\tCity\rJ\xfcrgen\tK\xf6ln\rAnna\tWien',
    'text-bom-ragged.txt': b'\xef\xbb\xbfA\tB\tC\n1\n2\t3\t4\t5\n\n',
    'text-long-value.txt': b'V\n' + b'x' * 5000 + b'\n',
}
for name, data in texts.items():
    with open(os.path.join(corpus, name), 'wb') as f:
        f.write(data)

# Tag values of connections, one a line (TAB kept).
with open(os.path.join(corpus, 'tags-connections.txt'), 'wb') as f:
    f.write(b'\n'.join([
        b'0\tPrices\tprices.txt\t-1\t',
        b'1\tSales\tProvider=SQLite;Data Source=sales.db\tSELECT * FROM Sales\tMonth;Sales\t5000\t',
        b'1\tNaN\tProvider=SQLite;Data Source=sales.db\tSales\t\tnan\t',
        b'1\tInf\tProvider=SQLite;Data Source=sales.db\tSales\t\tinf\t',
        b'1\tHuge\tProvider=SQLite;Data Source=sales.db\tSales\t\t1e300\t',
        b'1\tSecret\tDriver=X;Server=db;Password\tSales\t\t1000\t',
        b'2\tBook\tbook-types.xlsx\tSheet1\t-1\tA1:C5\t',
        b'0\tPipe\t/dev/zero\t-1\t',
    ]) + b'\n')
