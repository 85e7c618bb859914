#!/usr/bin/env python3
"""Compares how the host draws slides with how LibreOffice draws them.

Every slide of the given decks (files, or folders of .pptx/.pptm/.potx) is drawn twice at the same
size: by `grenlow render`, and by LibreOffice (to PDF, then to PNG with pdftoppm). compare_slides
scores each pair; one line per slide and a summary per deck are printed:

  similarity  mean structural similarity of the two pictures in grey (1 = the same picture)
  outline     share of either picture's ink lying more than 3 pixels from the other's (0 = every
              line within 3 pixels)

--presets adds a generated deck with one preset shape per slide (every preset the host's table
knows, filled and outlined alike); with --check the run fails when any preset's outline differs by
more than --tolerance.

  scripts/compare-drawing.py --grenlow build/bin/grenlow --compare build/tests/drawing/compare_slides \\
      --out /tmp/drawing --presets ../shared/corpus/decks
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "src", "platform", "window", "PresetShapes.cpp")

NS = ('xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
      'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"')
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
EMU = 12700


def preset_names():
    with open(TABLE, encoding="utf-8") as f:
        return [n for n in re.findall(r"^shape (\w+)$", f.read(), re.M) if not n.startswith("_")]


THEME = f"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<a:theme {NS} name="Plain"><a:themeElements>
<a:clrScheme name="Plain"><a:dk1><a:srgbClr val="000000"/></a:dk1><a:lt1><a:srgbClr val="FFFFFF"/></a:lt1>
<a:dk2><a:srgbClr val="44546A"/></a:dk2><a:lt2><a:srgbClr val="E7E6E6"/></a:lt2><a:accent1><a:srgbClr val="4472C4"/></a:accent1>
<a:accent2><a:srgbClr val="ED7D31"/></a:accent2><a:accent3><a:srgbClr val="A5A5A5"/></a:accent3><a:accent4><a:srgbClr val="FFC000"/></a:accent4>
<a:accent5><a:srgbClr val="5B9BD5"/></a:accent5><a:accent6><a:srgbClr val="70AD47"/></a:accent6><a:hlink><a:srgbClr val="0563C1"/></a:hlink>
<a:folHlink><a:srgbClr val="954F72"/></a:folHlink></a:clrScheme>
<a:fontScheme name="Plain"><a:majorFont><a:latin typeface="DejaVu Sans"/><a:ea typeface=""/><a:cs typeface=""/></a:majorFont>
<a:minorFont><a:latin typeface="DejaVu Sans"/><a:ea typeface=""/><a:cs typeface=""/></a:minorFont></a:fontScheme>
<a:fmtScheme name="Plain"><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>
<a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:fillStyleLst>
<a:lnStyleLst><a:ln w="6350"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln><a:ln w="12700"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>
<a:ln w="19050"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln></a:lnStyleLst>
<a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst>
<a:bgFillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>
<a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>"""

TREE_START = ('<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>'
              '<p:grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="0" cy="0"/><a:chOff x="0" y="0"/><a:chExt cx="0" cy="0"/></a:xfrm></p:grpSpPr>')
CLR_MAP = ('bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3" accent4="accent4" '
           'accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"')


def preset_shape(name):
    x, y, w, h = 120 * EMU, 110 * EMU, 480 * EMU, 320 * EMU
    return (f'<p:sp><p:nvSpPr><p:cNvPr id="2" name="{name}"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
            f'<a:xfrm><a:off x="{x}" y="{y}"/><a:ext cx="{w}" cy="{h}"/></a:xfrm><a:prstGeom prst="{name}"><a:avLst/></a:prstGeom>'
            '<a:solidFill><a:srgbClr val="4472C4"/></a:solidFill><a:ln w="38100"><a:solidFill><a:srgbClr val="1F3864"/></a:solidFill></a:ln>'
            '</p:spPr></p:sp>')


def write_deck(path, slides):
    """A deck of blank slides (one master, one layout, a plain theme) holding the given shapes."""
    n = len(slides)
    types = ['<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>',
             '<Default Extension="xml" ContentType="application/xml"/>',
             '<Override PartName="/ppt/presentation.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"/>',
             '<Override PartName="/ppt/slideMasters/slideMaster1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml"/>',
             '<Override PartName="/ppt/slideLayouts/slideLayout1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml"/>',
             '<Override PartName="/ppt/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/>']
    types += [f'<Override PartName="/ppt/slides/slide{i}.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slide+xml"/>'
              for i in range(1, n + 1)]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">' + "".join(types) + "</Types>")
        z.writestr("_rels/.rels", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="ppt/presentation.xml"/></Relationships>')
        rels = [f'<Relationship Id="rId1" Type="{REL}/slideMaster" Target="slideMasters/slideMaster1.xml"/>',
                f'<Relationship Id="rId2" Type="{REL}/theme" Target="theme/theme1.xml"/>']
        rels += [f'<Relationship Id="rId{i + 2}" Type="{REL}/slide" Target="slides/slide{i}.xml"/>' for i in range(1, n + 1)]
        z.writestr("ppt/_rels/presentation.xml.rels", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' + "".join(rels) + "</Relationships>")
        ids = "".join(f'<p:sldId id="{255 + i}" r:id="rId{i + 2}"/>' for i in range(1, n + 1))
        z.writestr("ppt/presentation.xml", f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><p:presentation {NS}>'
                   '<p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>'
                   f'<p:sldIdLst>{ids}</p:sldIdLst><p:sldSz cx="9144000" cy="6858000"/><p:notesSz cx="6858000" cy="9144000"/>'
                   '</p:presentation>')
        z.writestr("ppt/theme/theme1.xml", THEME)
        z.writestr("ppt/slideMasters/slideMaster1.xml", f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><p:sldMaster {NS}>'
                   f'<p:cSld><p:bg><p:bgPr><a:solidFill><a:srgbClr val="FFFFFF"/></a:solidFill><a:effectLst/></p:bgPr></p:bg>'
                   f'{TREE_START[len("<p:cSld>"):]}</p:spTree></p:cSld><p:clrMap {CLR_MAP}/>'
                   '<p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/></p:sldLayoutIdLst></p:sldMaster>')
        z.writestr("ppt/slideMasters/_rels/slideMaster1.xml.rels", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   f'<Relationship Id="rId1" Type="{REL}/slideLayout" Target="../slideLayouts/slideLayout1.xml"/>'
                   f'<Relationship Id="rId2" Type="{REL}/theme" Target="../theme/theme1.xml"/></Relationships>')
        z.writestr("ppt/slideLayouts/slideLayout1.xml", f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                   f'<p:sldLayout {NS} type="blank">{TREE_START}</p:spTree></p:cSld>'
                   '<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>')
        z.writestr("ppt/slideLayouts/_rels/slideLayout1.xml.rels", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   f'<Relationship Id="rId1" Type="{REL}/slideMaster" Target="../slideMasters/slideMaster1.xml"/></Relationships>')
        for i, shapes in enumerate(slides, 1):
            z.writestr(f"ppt/slides/slide{i}.xml", f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><p:sld {NS}>'
                       f'{TREE_START}{shapes}</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>')
            z.writestr(f"ppt/slides/_rels/slide{i}.xml.rels", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                       '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                       f'<Relationship Id="rId1" Type="{REL}/slideLayout" Target="../slideLayouts/slideLayout1.xml"/></Relationships>')


def run(command, **kw):
    return subprocess.run(command, check=False, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kw)


def libreoffice_pngs(decks, out, width):
    """Each deck drawn by LibreOffice: {deck: [png of slide 1, ...]}."""
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    pdftoppm = shutil.which("pdftoppm")
    if not soffice or not pdftoppm:
        sys.exit("compare-drawing: LibreOffice (soffice) and pdftoppm are needed (scripts/setup.sh installs them)")
    pdfs = os.path.join(out, "pdf")
    os.makedirs(pdfs, exist_ok=True)
    profile = tempfile.mkdtemp(prefix="lo-profile-")
    try:
        # Hidden slides too: the host draws every slide.
        fmt = 'pdf:impress_pdf_Export:{"ExportHiddenSlides":{"type":"boolean","value":"true"}}'
        result = run([soffice, f"-env:UserInstallation=file://{profile}", "--headless", "--convert-to", fmt, "--outdir", pdfs] + decks,
                     timeout=1200)
        if result.returncode != 0:
            sys.exit(f"compare-drawing: LibreOffice failed: {result.stderr.strip()}")
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    pages = {}
    for deck in decks:
        stem = os.path.splitext(os.path.basename(deck))[0]
        pdf = os.path.join(pdfs, stem + ".pdf")
        folder = os.path.join(out, stem, "libreoffice")
        os.makedirs(folder, exist_ok=True)
        if not os.path.exists(pdf):
            print(f"{stem}: LibreOffice wrote no PDF", file=sys.stderr)
            pages[deck] = []
            continue
        run([pdftoppm, "-png", "-scale-to-x", str(width), "-scale-to-y", "-1", pdf, os.path.join(folder, "page")])
        files = [f for f in os.listdir(folder) if f.startswith("page-") and f.endswith(".png")]
        files.sort(key=lambda f: int(re.search(r"(\d+)\.png$", f).group(1)))
        pages[deck] = [os.path.join(folder, f) for f in files]
    return pages


def our_pngs(grenlow, deck, out, width):
    stem = os.path.splitext(os.path.basename(deck))[0]
    folder = os.path.join(out, stem, "grenlow")
    result = run([grenlow, "render", deck, "--out", folder, "--width", str(width)], timeout=600,
                 env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    if result.returncode != 0:
        print(f"{stem}: grenlow render failed: {result.stderr.strip()}", file=sys.stderr)
        return []
    return [line.strip() for line in result.stdout.splitlines() if line.strip()]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("decks", nargs="*", help="decks, or folders of decks")
    parser.add_argument("--presets", action="store_true", help="add the generated deck of every preset shape")
    parser.add_argument("--grenlow", default=os.path.join(ROOT, "build", "bin", "grenlow"))
    parser.add_argument("--compare", default=os.path.join(ROOT, "build", "tests", "drawing", "compare_slides"))
    parser.add_argument("--out", default=os.path.join(tempfile.gettempdir(), "grenlow-drawing"))
    parser.add_argument("--width", type=int, default=960)
    parser.add_argument("--tolerance", type=float, default=0.05, help="largest outline difference of a preset (default 0.05)")
    parser.add_argument("--check", action="store_true", help="fail when a preset's outline differs beyond the tolerance")
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    decks = []
    for d in args.decks:
        if os.path.isdir(d):
            decks += sorted(os.path.join(d, f) for f in os.listdir(d) if f.lower().endswith((".pptx", ".pptm", ".potx", ".ppsx")))
        else:
            decks.append(d)
    names = []
    preset_deck = None
    if args.presets:
        names = preset_names()
        preset_deck = os.path.join(args.out, "presets.pptx")
        write_deck(preset_deck, [preset_shape(n) for n in names])
        decks.append(preset_deck)
    if not decks:
        parser.error("no decks")
    decks = [os.path.abspath(d) for d in decks]

    theirs = libreoffice_pngs(decks, args.out, args.width)
    all_scores = []
    failures = []
    for deck in decks:
        stem = os.path.splitext(os.path.basename(deck))[0]
        ours = our_pngs(args.grenlow, deck, args.out, args.width)
        pairs = list(zip(ours, theirs.get(deck, [])))
        if len(ours) != len(theirs.get(deck, [])):
            print(f"{stem}: {len(ours)} slides drawn here, {len(theirs.get(deck, []))} by LibreOffice", file=sys.stderr)
        if not pairs:
            continue
        result = run([args.compare] + [p for pair in pairs for p in pair], timeout=600)
        if result.returncode != 0 or not result.stdout.strip():
            sys.exit(f"compare-drawing: compare_slides failed on {stem}: {result.stderr.strip()}")
        scores = []
        for n, line in enumerate(result.stdout.splitlines(), 1):
            s = float(re.search(r"similarity=([\d.]+)", line).group(1))
            o = float(re.search(r"outline=([\d.]+)", line).group(1))
            label = f"{stem} slide {n}"
            if deck == preset_deck:
                label = f"preset {names[n - 1]}"
                if o > args.tolerance:
                    failures.append((names[n - 1], o))
            print(f"{label:<45} similarity {s:.3f}  outline {o:.3f}")
            scores.append((s, o))
        if scores:
            mean_s = sum(s for s, _ in scores) / len(scores)
            mean_o = sum(o for _, o in scores) / len(scores)
            print(f"== {stem}: {len(scores)} slides, mean similarity {mean_s:.3f}, mean outline difference {mean_o:.3f}")
            if deck != preset_deck:
                all_scores += scores
    if all_scores:
        print(f"== decks: {len(all_scores)} slides, mean similarity {sum(s for s, _ in all_scores) / len(all_scores):.3f}, "
              f"lowest {min(s for s, _ in all_scores):.3f}, {sum(1 for s, _ in all_scores if s >= 0.9)} at 0.9 or more")
    if args.presets:
        print(f"== presets: {len(names) - len(failures)} of {len(names)} within the outline tolerance {args.tolerance}")
        for name, o in sorted(failures, key=lambda f: -f[1]):
            print(f"   {name}: outline difference {o:.3f}")
    return 1 if args.check and failures else 0


if __name__ == "__main__":
    sys.exit(main())
