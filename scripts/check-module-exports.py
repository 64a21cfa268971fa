#!/usr/bin/env python3
"""Checks that every symbol a module (quilldex_*.so) takes from the program is one the program exports.

A module is loaded on first use and resolves the program's functions it calls through the program's export
list (app/ModuleExports.list). A call to a function the list misses builds and links, and fails only when the
module is loaded: "undefined symbol". Usage: check-module-exports.py BUILD_DIR
"""
import pathlib
import subprocess
import sys


def symbols(path, *options):
    out = subprocess.run(["nm", *options, str(path)], check=True, capture_output=True, text=True).stdout
    return {line.split()[-1] for line in out.splitlines() if line.strip() and not line.endswith(":")}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = pathlib.Path(sys.argv[1])
    program = build / "quilldex"
    library = build / "libquilldex_lib.a"
    if not program.is_file() or not library.is_file():
        sys.exit(f"{build}: no quilldex program or libquilldex_lib.a to check")
    exported = symbols(program, "-D", "--defined-only")
    own = symbols(library, "--defined-only", "--extern-only")
    missing = []
    for module in sorted(build.glob("quilldex_*.so")):
        for symbol in sorted(symbols(module, "-D", "--undefined-only")):
            if symbol in own and symbol not in exported:
                missing.append((module.name, symbol))
    if missing:
        names = subprocess.run(["c++filt"], input="\n".join(s for _, s in missing), capture_output=True,
                               text=True).stdout.splitlines()
        for (module, _), name in zip(missing, names):
            print(f"{module}: calls {name}, which app/ModuleExports.list does not export", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
