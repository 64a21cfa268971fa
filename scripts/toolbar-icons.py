#!/usr/bin/env python3
# Writes resources/toolbar/commands.svg: one 16 x 16 picture per entry of the command-image table, in
# its order. Edit the pictures here and run the script again.
import os

# Colours.
PAPER, EDGE, FOLD = "#ffffff", "#5a6270", "#dfe4ea"
BLUE, DBLUE, GREEN, RED, YELLOW, DYELLOW = "#3d7fd9", "#1f4f99", "#2e9a48", "#d23b30", "#f2c94c", "#a07a16"
GREY, DGREY, PURPLE, ORANGE = "#9aa3ad", "#3b4048", "#7b4fbf", "#e07b2a"


def page(x=2, y=1, w=11, h=14, fill=PAPER):
    return (f'<path d="M{x+.5} {y+.5} H{x+w-3.5} L{x+w-.5} {y+3.5} V{y+h-.5} H{x+.5} Z" fill="{fill}" stroke="{EDGE}"/>'
            f'<path d="M{x+w-3.5} {y+.5} V{y+3.5} H{x+w-.5}" fill="{FOLD}" stroke="{EDGE}"/>')


def lines(x=4, y=5, w=7, n=4, step=2, color=GREY):
    return "".join(f'<rect x="{x}" y="{y+i*step}" width="{w}" height="1" fill="{color}"/>' for i in range(n))


def folder(x=0, y=3, w=15, h=11, fill=YELLOW):
    return (f'<path d="M{x+.5} {y+.5} H{x+5.5} L{x+7} {y+2} H{x+w-.5} V{y+h-.5} H{x+.5} Z" fill="{fill}" stroke="{DYELLOW}"/>')


def open_folder():
    return folder() + f'<path d="M.5 13.5 L3 7.5 H15.5 L13 13.5 Z" fill="#f8dd84" stroke="{DYELLOW}"/>'


def disk(x=1, y=1, s=14, fill=BLUE):
    return (f'<rect x="{x+.5}" y="{y+.5}" width="{s-1}" height="{s-1}" rx="1" fill="{fill}" stroke="{DBLUE}"/>'
            f'<rect x="{x+3}" y="{y+1}" width="{s-6}" height="{s//2-1}" fill="{PAPER}"/>'
            f'<rect x="{x+4}" y="{y+s-5}" width="{s-8}" height="4" fill="{DBLUE}"/>')


def arrow(direction, x=8, y=8, color=GREEN, size=4):
    # A filled arrow head with a short shaft, pointing left, right, up or down, centred at x, y.
    s = size
    pts = {"right": f"{x-s},{y-1} {x},{y-1} {x},{y-s} {x+s},{y} {x},{y+s} {x},{y+1} {x-s},{y+1}",
           "left": f"{x+s},{y-1} {x},{y-1} {x},{y-s} {x-s},{y} {x},{y+s} {x},{y+1} {x+s},{y+1}",
           "up": f"{x-1},{y+s} {x-1},{y} {x-s},{y} {x},{y-s} {x+s},{y} {x+1},{y} {x+1},{y+s}",
           "down": f"{x-1},{y-s} {x-1},{y} {x-s},{y} {x},{y+s} {x+s},{y} {x+1},{y} {x+1},{y-s}"}[direction]
    return f'<polygon points="{pts}" fill="{color}" stroke="{DGREY}" stroke-width=".5"/>'


def curved(direction, color=BLUE):
    if direction == "left":
        return (f'<path d="M4.5 6.5 H10 A4 4 0 0 1 10 14.5 H7" fill="none" stroke="{color}" stroke-width="2"/>'
                f'<polygon points="1,6.5 5.5,2.5 5.5,10.5" fill="{color}"/>')
    return (f'<path d="M11.5 6.5 H6 A4 4 0 0 0 6 14.5 H9" fill="none" stroke="{color}" stroke-width="2"/>'
            f'<polygon points="15,6.5 10.5,2.5 10.5,10.5" fill="{color}"/>')


def magnifier(x=6, y=6, r=4, color=DGREY):
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="#dff0ff" stroke="{color}" stroke-width="1.5"/>'
            f'<path d="M{x+r*.7} {y+r*.7} L{x+r*.7+4} {y+r*.7+4}" stroke="{color}" stroke-width="2.2" stroke-linecap="round"/>')


def text(t, x=8, y=12, size=9, color=DGREY, weight="bold"):
    t = t.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return (f'<text x="{x}" y="{y}" font-family="sans-serif" font-size="{size}" font-weight="{weight}" '
            f'fill="{color}" text-anchor="middle">{t}</text>')


def cross(x=11, y=11, s=3, color=RED):
    return (f'<path d="M{x-s} {y-s} L{x+s} {y+s} M{x+s} {y-s} L{x-s} {y+s}" stroke="{color}" stroke-width="2" '
            f'stroke-linecap="round"/>')


def flag(x=3, y=1, color=BLUE):
    return f'<path d="M{x+.5} {y+.5} H{x+8.5} V{y+12.5} L{x+4.5} {y+9} L{x+.5} {y+12.5} Z" fill="{color}" stroke="{DBLUE}"/>'


def window(split=None, x=0.5, y=1.5, w=15, h=13):
    out = (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{PAPER}" stroke="{EDGE}"/>'
           f'<rect x="{x}" y="{y}" width="{w}" height="3" fill="{BLUE}" stroke="{EDGE}"/>')
    if split == "h":
        out += f'<path d="M{x} {y+8.5} H{x+w}" stroke="{EDGE}"/>'
    elif split == "v":
        out += f'<path d="M{x+w/2} {y+3} V{y+h}" stroke="{EDGE}"/>'
    elif split == "side":
        out += f'<rect x="{x}" y="{y+3}" width="5" height="{h-3}" fill="{FOLD}" stroke="{EDGE}"/>'
    elif split == "bottom":
        out += f'<rect x="{x}" y="{y+h-4}" width="{w}" height="4" fill="{FOLD}" stroke="{EDGE}"/>'
    return out


def circle(fill, x=8, y=8, r=6, stroke=DGREY):
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="{fill}" stroke="{stroke}"/>'


def lock(open_=False):
    shackle = "M5 7.5 V5 A3 3 0 0 1 11 5 V7.5" if not open_ else "M5 7.5 V4 A3 3 0 0 1 11 4 V5"
    return (f'<path d="{shackle}" fill="none" stroke="{DGREY}" stroke-width="1.6"/>'
            f'<rect x="3.5" y="7.5" width="9" height="7" rx="1" fill="{YELLOW}" stroke="{DYELLOW}"/>')


def gear():
    teeth = "".join(f'<rect x="7" y="0.5" width="2" height="15" fill="{GREY}" transform="rotate({a} 8 8)"/>'
                    for a in (0, 45, 90, 135))
    return teeth + circle(GREY, r=5, stroke=DGREY) + circle(PAPER, r=2, stroke=DGREY)


ICONS = [
    ("placeholder", ""),
    ("New", page() + '<path d="M12 1 L13 4 L16 4 L13.5 6 L14.5 9 L12 7 L9.5 9 L10.5 6 L8 4 L11 4 Z" fill="#f5b800" stroke="#8a6a00" stroke-width=".5"/>'),
    ("Open", open_folder()),
    ("Close", page() + cross()),
    ("Save", disk()),
    ("SaveAll", disk(x=3, y=3, s=12) + disk(x=0, y=0, s=12)),
    ("Print", f'<rect x="4.5" y=".5" width="7" height="6" fill="{PAPER}" stroke="{EDGE}"/><rect x=".5" y="5.5" width="15" height="7" rx="1" fill="{GREY}" stroke="{DGREY}"/><rect x="3.5" y="10.5" width="9" height="5" fill="{PAPER}" stroke="{EDGE}"/>'),
    ("Cut", f'<circle cx="4" cy="12" r="2.5" fill="none" stroke="{RED}" stroke-width="1.5"/><circle cx="12" cy="12" r="2.5" fill="none" stroke="{RED}" stroke-width="1.5"/><path d="M5.5 10 L11 1 M10.5 10 L5 1" stroke="{DGREY}" stroke-width="1.3"/>'),
    ("Copy", page(x=1, y=1, w=9, h=11) + page(x=6, y=4, w=9, h=11)),
    ("Paste", f'<rect x="1.5" y="2.5" width="11" height="13" rx="1" fill="#c88a4a" stroke="#7a4f20"/><rect x="4.5" y="1.5" width="5" height="3" fill="{GREY}" stroke="{DGREY}"/>' + page(x=6, y=6, w=9, h=10)),
    ("Undo", curved("left")),
    ("Redo", curved("right")),
    ("PreviousEditPosition", f'<path d="M10 2 L14 6 L7 13 L4 13 L4 10 Z" fill="{YELLOW}" stroke="{DYELLOW}"/>' + arrow("left", 5, 5, size=4)),
    ("NextEditPosition", f'<path d="M6 2 L2 6 L9 13 L12 13 L12 10 Z" fill="{YELLOW}" stroke="{DYELLOW}"/>' + arrow("right", 11, 5, size=4)),
    ("Find", magnifier()),
    ("FindPrevious", magnifier(9, 6) + arrow("left", 4, 12, BLUE, 3.5)),
    ("FindNext", magnifier(6, 6) + arrow("right", 12, 12, BLUE, 3.5)),
    ("FindNextWordOnCursor", text("W", 5, 10, 9) + arrow("right", 11, 12, BLUE, 3.5)),
    ("FindPreviousWordOnCursor", text("W", 11, 10, 9) + arrow("left", 5, 12, BLUE, 3.5)),
    ("FindInFolder", folder() + magnifier(9, 8, 3.5)),
    ("Replace", text("a", 4, 8, 8, BLUE) + text("b", 12, 15, 8, RED) + '<path d="M6 11 Q6 14 10 13" fill="none" stroke="#3b4048"/>'),
    ("SearchAllInCurrentFile", page(x=0, y=0) + magnifier(10, 9, 3.5)),
    ("SearchAllInCurrentFolder", folder() + lines(3, 8, 6, 3, 2, DGREY) + magnifier(11, 10, 3)),
    ("SearchAllInCurrentProject", f'<rect x=".5" y="4.5" width="12" height="10" fill="#c88a4a" stroke="#7a4f20"/><path d="M.5 4.5 L3 1.5 H15 L12.5 4.5" fill="#e0a868" stroke="#7a4f20"/>' + magnifier(10, 9, 3)),
    ("SearchEverything", circle("#8fc3ff", 7, 7, 6) + '<path d="M1 7 H13 M7 1 Q3 7 7 13 Q11 7 7 1" fill="none" stroke="#1f4f99" stroke-width=".7"/>' + magnifier(11, 11, 2.5)),
    ("ToggleBookmark", flag()),
    ("PreviousBookmark", flag(1) + arrow("up", 12, 7, GREEN, 3.5)),
    ("NextBookmark", flag(1) + arrow("down", 12, 9, GREEN, 3.5)),
    ("ClearAllBookmarks", flag(1) + cross(12, 11)),
    ("ReverseBookmark", flag(1) + arrow("up", 12, 4, GREEN, 3) + arrow("down", 12, 12, ORANGE, 3)),
    ("GoToMatchingBrace", text("{}", 8, 12, 11, PURPLE)),
    ("DecreaseLineIndent", lines(7, 2, 8, 6, 2, DGREY) + arrow("left", 3, 8, BLUE, 3)),
    ("IncreaseLineIndent", lines(7, 2, 8, 6, 2, DGREY) + arrow("right", 3, 8, BLUE, 3)),
    ("ToggleBlockComment", text("//", 8, 12, 10, GREEN)),
    ("LineWrap", lines(1, 3, 13, 1, 2, DGREY) + f'<path d="M1 7.5 H12 A2.5 2.5 0 0 1 12 12.5 H7" fill="none" stroke="{BLUE}" stroke-width="1.3"/><polygon points="4,12.5 7.5,10 7.5,15" fill="{BLUE}"/>'),
    ("ShowTabsAndSpaces", arrow("right", 5, 5, BLUE, 3.5) + '<circle cx="4" cy="12" r="1.3" fill="#3d7fd9"/><circle cx="8" cy="12" r="1.3" fill="#3d7fd9"/><circle cx="12" cy="12" r="1.3" fill="#3d7fd9"/>'),
    ("ShowLineEndings", text("\u00b6", 8, 13, 13, BLUE)),
    ("ShowAllInvisibles", text("\u00b6", 6, 13, 13, BLUE) + '<circle cx="13" cy="12" r="1.5" fill="#e07b2a"/>'),
    ("ToggleCurrentFold", f'<rect x="1.5" y="1.5" width="7" height="7" fill="{PAPER}" stroke="{DGREY}"/><path d="M3 5 H7" stroke="{DGREY}"/><rect x="7.5" y="7.5" width="7" height="7" fill="{PAPER}" stroke="{DGREY}"/><path d="M9 11 H13 M11 9 V13" stroke="{DGREY}"/>'),
    ("LineMarker", lines(1, 2, 14, 2, 3, GREY) + f'<rect x=".5" y="7.5" width="15" height="3" fill="{YELLOW}" stroke="{DYELLOW}"/>' + lines(1, 13, 14, 1)),
    ("HighlightCurrentWord", f'<rect x="1" y="4" width="14" height="9" fill="#ffe066"/>' + text("ab", 8, 12, 9)),
    ("SpellCheck", text("abc", 8, 10, 8) + f'<path d="M1 13 l2 -2 l2 2 l2 -2 l2 2 l2 -2 l2 2 l2 -2" fill="none" stroke="{RED}"/>'),
    ("Options", gear()),
    ("ExternalTools", f'<path d="M2 14 L9 7" stroke="{DGREY}" stroke-width="3" stroke-linecap="round"/><path d="M9 7 A4 4 0 1 1 13 3 L11 5 L12 6 L14 4 A4 4 0 0 1 9 7" fill="{GREY}" stroke="{DGREY}"/>'),
    ("SplitHorizontally", window("h")),
    ("SplitVertically", window("v")),
    ("HexMode", text("0x", 8, 12, 10, PURPLE)),
    ("ShowFileList", window("side") + lines(7, 7, 7, 3, 2, DGREY)),
    ("ShowFunctionList", text("f()", 8, 12, 9, PURPLE, "normal")),
    ("ShowFileExplorer", folder(0, 1, 9, 6) + folder(6, 9, 9, 6) + f'<path d="M3 7 V12 H6" fill="none" stroke="{DGREY}"/>'),
    ("ShowFtpExplorer", circle("#8fc3ff", 6, 6, 5) + folder(6, 8, 9, 7)),
    ("ShowProject", f'<rect x="1.5" y="5.5" width="13" height="9" fill="#c88a4a" stroke="#7a4f20"/><path d="M1.5 5.5 L4 2.5 H12 L14.5 5.5" fill="#e0a868" stroke="#7a4f20"/>'),
    ("ShowTextClip", page(x=3) + f'<path d="M5 0.5 V7 A1.5 1.5 0 0 0 8 7 V2" fill="none" stroke="{DGREY}" stroke-width="1.2"/>'),
    ("ShowOutput", f'<rect x=".5" y="2.5" width="15" height="11" fill="{DGREY}" stroke="#1a1d22"/>' + text(">_", 7, 11, 8, "#7fe08f")),
    ("ShowFindResult", window("bottom") + magnifier(7, 8, 2.5)),
    ("ShowFtpTaskList", arrow("up", 5, 8, GREEN, 4) + arrow("down", 11, 8, BLUE, 4)),
    ("ShowBookmarkList", lines(7, 3, 8, 5, 2, DGREY) + flag(0, 2)),
    ("NewFindResultWindow", window("bottom") + '<path d="M12 6 L13 8 L15 8 L13.5 9.5 L14 11.5 L12 10.3 L10 11.5 L10.5 9.5 L9 8 L11 8 Z" fill="#f5b800"/>'),
    ("Reload", f'<path d="M13 8 A5 5 0 1 1 11 4" fill="none" stroke="{GREEN}" stroke-width="2"/><polygon points="9,1 14,3 10,7" fill="{GREEN}"/>'),
    ("SaveAs", disk(0, 0, 12) + f'<path d="M15 7 L9 13 L7 15 L8 12 L14 6 Z" fill="{YELLOW}" stroke="{DYELLOW}"/>'),
    ("RemoveReadOnly", lock(True)),
    ("OpenHeaderSourceFile", text("h", 4, 9, 9, PURPLE) + text("c", 12, 15, 9, BLUE) + '<path d="M3 13 L13 3" stroke="#3b4048"/>'),
    ("OpenContainingFolder", folder() + arrow("up", 8, 9, GREEN, 3.5)),
    ("InsertNumbers", text("123", 8, 12, 8)),
    ("LocateCursor", f'<circle cx="8" cy="8" r="5" fill="none" stroke="{RED}" stroke-width="1.5"/><path d="M8 0 V5 M8 11 V16 M0 8 H5 M11 8 H16" stroke="{RED}"/>'),
    ("GoToLine", text("Ln", 6, 11, 9) + arrow("right", 13, 8, GREEN, 3)),
    ("SortLines", text("A", 5, 7, 7, BLUE) + text("Z", 5, 15, 7, RED) + arrow("down", 12, 8, DGREY, 4)),
    ("AlwaysOnTop", f'<path d="M5 1.5 H11 L10 6 L13 9 H3 L6 6 Z" fill="{RED}" stroke="#7a1f18"/><path d="M8 9 V15" stroke="{DGREY}" stroke-width="1.5"/>'),
    ("Lowercase", text("ab", 8, 12, 10)),
    ("Uppercase", text("AB", 8, 12, 9)),
    ("CloseAll", page(x=0, y=0, w=9, h=11) + page(x=4, y=3, w=9, h=11) + cross(12, 12, 2.5)),
    ("DeleteAllBlankLines", lines(1, 2, 10, 1) + lines(1, 6, 10, 1) + lines(1, 10, 10, 1) + cross(13, 12, 2.5)),
    ("ChangeCharset", text("A\u00e4", 8, 12, 10, BLUE)),
    ("FullScreen", f'<rect x="2.5" y="2.5" width="11" height="11" fill="{PAPER}" stroke="{EDGE}"/><path d="M1 5 V1 H5 M11 1 H15 V5 M15 11 V15 H11 M5 15 H1 V11" fill="none" stroke="{BLUE}" stroke-width="1.6"/>'),
    ("ConvertTabsToSpaces", arrow("right", 5, 5, BLUE, 3.5) + '<path d="M8 11 H12" stroke="#3b4048"/><polygon points="12,9 15,11 12,13" fill="#3b4048"/><circle cx="3" cy="12" r="1.2" fill="#3d7fd9"/><circle cx="6" cy="12" r="1.2" fill="#3d7fd9"/>'),
    ("TrimTrailingSpaces", lines(1, 3, 8, 5, 2, DGREY) + '<rect x="10" y="3" width="5" height="9" fill="#f7c9c5"/>' + cross(12.5, 13, 2)),
    ("MacroStartRecording", circle(RED, r=5)),
    ("MacroStopRecording", f'<rect x="3.5" y="3.5" width="9" height="9" fill="{DGREY}" stroke="#1a1d22"/>'),
    ("MacroPlayback", f'<polygon points="4,2 14,8 4,14" fill="{GREEN}" stroke="#1d6a30"/>'),
    ("MacroRunMultiple", f'<polygon points="1,3 8,8 1,13" fill="{GREEN}" stroke="#1d6a30"/><polygon points="8,3 15,8 8,13" fill="{GREEN}" stroke="#1d6a30"/>'),
    ("MacroSave", disk(0, 0, 12) + circle(RED, 12, 12, 3.5)),
    ("MacroManage", lines(1, 3, 9, 5, 2, DGREY) + circle(RED, 12, 11, 3.5)),
    ("QuickSearchBox", f'<rect x=".5" y="3.5" width="15" height="9" fill="{PAPER}" stroke="{EDGE}"/>' + magnifier(11, 7, 2.3)),
    ("CheckForUpdates", circle("#8fc3ff", 7, 7, 6) + '<path d="M1 7 H13 M7 1 Q3 7 7 13 Q11 7 7 1" fill="none" stroke="#1f4f99" stroke-width=".7"/>' + arrow("down", 12, 11, GREEN, 3.5)),
    ("TagCompletion", text("<>", 8, 12, 10, ORANGE)),
    ("ShowCallTip", f'<path d="M1.5 1.5 H14.5 V10.5 H7 L4 14 V10.5 H1.5 Z" fill="#fff8c4" stroke="{DYELLOW}"/>' + lines(4, 4, 8, 2, 3, DGREY)),
    ("GoToDefinition", text("f", 5, 13, 12, PURPLE, "normal") + arrow("right", 12, 8, GREEN, 3.5)),
    ("MergeBlankLines", lines(1, 2, 14, 1, 1, DGREY) + lines(1, 13, 14, 1, 1, DGREY) + arrow("down", 8, 6, BLUE, 2.5) + arrow("up", 8, 10, BLUE, 2.5)),
    ("StreamComment", text("/*", 8, 12, 10, GREEN)),
    ("LanguageHelp", circle(BLUE) + text("?", 8, 12, 10, PAPER)),
    ("MoveToVerticalTabGroup", window("v") + arrow("right", 8, 10, GREEN, 3)),
    ("MoveToHorizontalTabGroup", window("h") + arrow("down", 8, 9, GREEN, 3)),
    ("RotateTabGroup", window() + f'<path d="M11 9 A3 3 0 1 1 8 6" fill="none" stroke="{GREEN}" stroke-width="1.5"/><polygon points="7,4 10,6 7,8" fill="{GREEN}"/>'),
    ("PreviousWindow", window() + arrow("left", 8, 9, BLUE, 3.5)),
    ("NextWindow", window() + arrow("right", 8, 9, BLUE, 3.5)),
    ("ResetPanelLayout", window("side") + f'<path d="M13 10 A3 3 0 1 1 10 7" fill="none" stroke="{GREEN}" stroke-width="1.5"/><polygon points="9,5 12,7 9,9" fill="{GREEN}"/>'),
    ("LockPanelLayout", lock()),
    ("About", circle(BLUE) + text("i", 8, 12, 10, PAPER)),
    ("HelpHome", f'<path d="M1 8 L8 1.5 L15 8" fill="none" stroke="{RED}" stroke-width="1.6"/><rect x="3.5" y="7.5" width="9" height="7" fill="{PAPER}" stroke="{EDGE}"/><rect x="7" y="10" width="3" height="4.5" fill="#c88a4a"/>'),
]


def main():
    width = 16 * len(ICONS)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="16" viewBox="0 0 {width} 16">']
    for i, (name, body) in enumerate(ICONS):
        out.append(f'<g id="{name}" transform="translate({16 * i} 0)">{body}</g>')
    out.append("</svg>\n")
    target = os.path.join(os.path.dirname(__file__), "..", "resources", "toolbar", "commands.svg")
    with open(target, "w", encoding="utf-8") as f:
        f.write("\n".join(out))
    print(f"{len(ICONS)} pictures")


if __name__ == "__main__":
    main()
