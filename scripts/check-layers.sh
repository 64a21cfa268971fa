#!/usr/bin/env bash
# Fails when a program source reaches a higher layer: an include of a higher layer's header, or a
# forward declaration of a class that a higher top folder defines. Layers, lowest first, are the top
# folders; inside core/ its folders are layers of their own for includes (core's service interfaces
# may name the document and view classes they serve). One pass over the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - "$@" <<'EOF'
import os, re, sys

LAYERS = ["platform", "core", "controls", "editing", "panels", "FtpExplorer", "scripting",
          "options", "frame", "app"]
CORE = ["types", "ids", "util", "xml", "encoding", "search", "language", "settings", "fileaccess",
        "services", "document", "textview", "shell", "startup"]

def rank(path):
    parts = path.split("/")
    top = parts[0]
    if top not in LAYERS:
        return None
    sub = 0
    if top == "core" and len(parts) > 2:
        if parts[1] not in CORE:
            return "unknown"
        sub = CORE.index(parts[1]) + 1
    return (LAYERS.index(top), sub)

def layer_name(path):
    parts = path.split("/")
    return "/".join(parts[:2]) if parts[0] == "core" else parts[0]

include_re = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
define_re = re.compile(r'^\s*(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\s*)?(?::[^:;]|\{)', re.M)
forward_re = re.compile(r'^\s*(?:class|struct)\s+(\w+)\s*;', re.M)

sources = {}
for top in LAYERS:
    for folder, _, files in os.walk(top):
        for name in files:
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    sources[path] = f.read()

defined_at = {}
for path, text in sources.items():
    if path.endswith(".h"):
        for cls in define_re.findall(text):
            r = rank(path)
            if r != "unknown" and (cls not in defined_at or r < defined_at[cls][0]):
                defined_at[cls] = (r, path)

def line_of(text, pos):
    return text.count("\n", 0, pos) + 1

failures = []
for path, text in sorted(sources.items()):
    own = rank(path)
    if own == "unknown":
        failures.append(f"{path}: core/{path.split('/')[1]} is not in the checker's order of core folders")
        continue
    for m in include_re.finditer(text):
        target = rank(m.group(1))
        if target is None or target == "unknown":
            continue
        if target > own:
            failures.append(f"{path}:{line_of(text, m.start())}: {layer_name(path)} must not include "
                            f"{m.group(1)}")
    for m in forward_re.finditer(text):
        cls = m.group(1)
        if cls in defined_at and defined_at[cls][0][0] > own[0]:
            failures.append(f"{path}:{line_of(text, m.start())}: {layer_name(path)} must not declare "
                            f"{cls}, a class of {defined_at[cls][1]}")

for failure in failures:
    print(failure, file=sys.stderr)
if failures:
    print("Layer order: " + " < ".join(LAYERS) + "; inside core: " + " < ".join(CORE), file=sys.stderr)
    sys.exit(1)
print("Layer check passed.")
EOF
