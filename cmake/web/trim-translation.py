#!/usr/bin/env python3
"""Writes a Qt translation (.qm) that holds only the given contexts of another.

    trim-translation.py LCONVERT IN.qm OUT.qm CONTEXT...

Qt's own Bulgarian texts weigh 165 kB, for every module, driver and dialog of Qt; a program in
a browser page carries in its module only the texts of the widgets it shows.
"""
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path


def main(lconvert, source, target, *contexts):
    keep = set(contexts)
    with tempfile.TemporaryDirectory() as folder:
        whole = Path(folder) / "whole.ts"
        part = Path(folder) / "part.ts"
        subprocess.run([lconvert, "-i", source, "-o", str(whole)], check=True)
        tree = ET.parse(whole)
        root = tree.getroot()
        found = set()
        for context in list(root.findall("context")):
            name = context.findtext("name")
            if name in keep:
                found.add(name)
            else:
                root.remove(context)
        missing = keep - found
        if missing:
            sys.exit(f"{source} has no context {', '.join(sorted(missing))}")
        tree.write(part, encoding="utf-8", xml_declaration=True)
        subprocess.run([lconvert, "-i", str(part), "-o", target], check=True)


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
