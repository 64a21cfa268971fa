#!/usr/bin/env python3
# Writes the menu and dialog pictures of resources/menus/ (one 16 x 16 SVG per icon resource number) and
# resources/menus.qrc, drawn with the toolbar pictures' shapes and colours. Edit here and run again.
import os
import runpy
import types

HERE = os.path.dirname(os.path.abspath(__file__))
t = types.SimpleNamespace(**runpy.run_path(os.path.join(HERE, "toolbar-icons.py")))
BODIES = dict(t.ICONS)


def star(x=11, y=5, r=4.5, fill=t.YELLOW, stroke=t.DYELLOW):
    import math
    pts = []
    for i in range(10):
        radius = r if i % 2 == 0 else r * 0.45
        angle = math.pi / 2 + i * math.pi / 5
        pts.append(f"{x + radius * math.cos(angle):.2f},{y - radius * math.sin(angle):.2f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="{stroke}" stroke-width=".7"/>'


def plus(x=12, y=12, s=3, color=t.GREEN):
    return (f'<path d="M{x-s} {y} H{x+s} M{x} {y-s} V{y+s}" stroke="{color}" stroke-width="2.2" '
            f'stroke-linecap="round"/>')


def tag(x=1, y=2):
    return (f'<path d="M{x+.5} {y+.5} H{x+6.5} L{x+12.5} {y+6.5} L{x+6.5} {y+12.5} L{x+.5} {y+6.5} Z" '
            f'fill="{t.ORANGE}" stroke="#8a4a12"/><circle cx="{x+3.5}" cy="{y+3.5}" r="1.2" fill="{t.PAPER}"/>')


def pencil(dx=0, dy=0):
    return (f'<path d="M{15+dx} {7+dy} L{9+dx} {13+dy} L{7+dx} {15+dy} L{8+dx} {12+dy} L{14+dx} {6+dy} Z" '
            f'fill="{t.YELLOW}" stroke="{t.DYELLOW}"/>')


def file_page():
    return t.page(x=2, y=1, w=12, h=14) + t.lines(4, 6, 7, 4)


def checkbox(x, y, checked):
    tick = (f'<path d="M{x+1.5} {y+3} L{x+3} {y+4.5} L{x+5.5} {y+1.5}" fill="none" stroke="{t.GREEN}" '
            f'stroke-width="1.4"/>') if checked else ""
    return f'<rect x="{x+.5}" y="{y+.5}" width="6" height="6" fill="{t.PAPER}" stroke="{t.EDGE}"/>' + tick


def checkboxes(checked):
    return "".join(checkbox(x, y, checked) for x, y in ((0, 1), (8, 1), (0, 9), (8, 9)))


def keyboard():
    keys = "".join(f'<rect x="{2 + 3 * i}" y="6" width="2" height="2" fill="{t.GREY}"/>' for i in range(4))
    return (f'<rect x=".5" y="3.5" width="15" height="10" rx="1" fill="{t.PAPER}" stroke="{t.EDGE}"/>' + keys
            + f'<rect x="4" y="10" width="8" height="1.5" fill="{t.GREY}"/>')


def file_summary():
    return file_page() + t.circle(t.BLUE, 11.5, 11.5, 3.5) + t.text("\u03a3", 11.5, 14, 6, t.PAPER)


ICONS = {
    101: ("attributes", file_page() + t.circle(t.BLUE, 11.5, 11.5, 3.5) + t.text("i", 11.5, 14, 6, t.PAPER)),
    106: ("terminal", BODIES["ShowOutput"]),
    112: ("copy", BODIES["Copy"]),
    114: ("cut", BODIES["Cut"]),
    115: ("deletefile", file_page() + t.cross(12, 12, 2.5)),
    116: ("deletefolder", t.folder() + t.cross(12, 12, 2.5)),
    117: ("deletetag", tag() + t.cross(12, 12, 2.5)),
    122: ("addfavorite", star(7, 7, 6.5) + plus(12.5, 12.5, 2.5)),
    152: ("gotofolder", t.folder() + t.arrow("right", 8, 9, t.GREEN, 3.5)),
    156: ("file", file_page()),
    157: ("newfolder", t.folder() + plus(12, 11, 2.5)),
    158: ("addtag", tag() + plus(12.5, 12.5, 2.5)),
    160: ("paste", BODIES["Paste"]),
    162: ("properties", file_page() + f'<g transform="translate(6.5 6.5) scale(.6)">{t.gear()}</g>'),
    166: ("renametag", tag() + pencil()),
    170: ("findinfolder", BODIES["FindInFolder"]),
    130: ("findresult", BODIES["ShowFindResult"]),
    167: ("replace", BODIES["Replace"]),
    169: ("find", BODIES["Find"]),
    186: ("charset", BODIES["ChangeCharset"]),
    272: ("removebutton", t.arrow("left", 8, 8, t.RED, 5)),
    273: ("addbutton", t.arrow("right", 8, 8, t.GREEN, 5)),
    275: ("defaultkey", keyboard() + t.arrow("down", 8, 4, t.GREEN, 3.5)),
    276: ("resetall", BODIES["Reload"]),
    277: ("separator", f'<rect x="7" y="1" width="2" height="14" fill="{t.DGREY}"/>'),
    279: ("savenone", t.disk() + t.cross(11, 11, 3)),
    280: ("selectall", checkboxes(True)),
    281: ("selectnone", checkboxes(False)),
    282: ("options", BODIES["Options"]),
    284: ("runmacro", BODIES["MacroPlayback"]),
    285: ("managemacros", BODIES["MacroManage"]),
    287: ("hexreplace", BODIES["Replace"]),
    288: ("hexfind", BODIES["Find"]),
    294: ("saveconfirm", BODIES["SaveAll"]),
    286: ("managefavorites", star(5.5, 5.5, 5) + t.lines(8, 9, 7, 3, 2, t.DGREY) + t.lines(1, 13, 6, 1, 2, t.DGREY)),
    296: ("clipeditor", BODIES["ShowTextClip"] + pencil(0, 1)),
    297: ("insertfield", f'<rect x=".5" y="3.5" width="15" height="9" rx="1" fill="#fff8c4" stroke="{t.DYELLOW}"/>'
                        + t.text("$0", 8, 11, 7.5, t.PURPLE)),
    1448: ("clearall", file_page() + t.cross(11, 11, 3)),
    1449: ("filesummary", file_summary()),
    298: ("insertselection", f'<rect x=".5" y="3.5" width="15" height="9" rx="1" fill="#cfe3ff" stroke="{t.DBLUE}"/>'
                            + t.text("SEL", 8, 10.8, 6, t.DBLUE)),
}


# Pictures drawn by hand in resources/menus/: listed in the resource file, never written here.
DRAWN_BY_HAND = {
    260: "favoritefile",
}


def svg(body, width=16, height=16):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n'
            f'{body}\n</svg>\n')


def main():
    folder = os.path.join(HERE, "..", "resources", "menus")
    os.makedirs(folder, exist_ok=True)
    entries = []
    for number, (name, body) in sorted(ICONS.items()):
        with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg(body))
    names = {number: name for number, (name, _) in ICONS.items()} | DRAWN_BY_HAND
    for number, name in sorted(names.items()):
        entries.append(f'    <file alias="icon/{number}.svg">menus/{name}.svg</file>')
    # The text clip list's row picture (bitmap 1476: 16 x 15, one image).
    with open(os.path.join(folder, "cliplist.svg"), "w", encoding="utf-8") as f:
        f.write(svg(BODIES["ShowTextClip"], 16, 15))
    entries.append('    <file alias="bitmap/1476.svg">menus/cliplist.svg</file>')
    with open(os.path.join(HERE, "..", "resources", "menus.qrc"), "w", encoding="utf-8") as f:
        f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/">\n' + "\n".join(entries)
                + '\n  </qresource>\n</RCC>\n')
    print(f"{len(ICONS) + 1} pictures")


if __name__ == "__main__":
    main()
