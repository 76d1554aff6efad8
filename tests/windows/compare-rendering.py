#!/usr/bin/python3
"""compare-rendering.py <windows.png> <linux.png>

Compares a window as the Windows build draws it with the same window as Linux draws it, for cut
or missing text: both must have the same size, and the same ink (light text on the dark theme,
dark text on the green buttons) in the same places. The two font engines place glyphs a fraction
of a pixel apart and shade their edges differently, so the pictures are compared in blocks of
12 x 12 pixels, by how much of each block is ink; text cut short, boxes in place of Cyrillic
letters or a missing line change that in whole blocks.
"""

import sys

from PIL import Image

BLOCK = 12
CONTRAST = 60           # how far from its background a pixel of text lies, in grey levels
INK_DIFFERENCE = 0.20   # a block differs when this much more of it is ink in one picture
MOST_DIFFERING = 0.08   # share of inked blocks that may differ: 3 % seen; other windows, 40 %


def ink_shares(image):
    """For each block, the share of its pixels that stand out from the block's own background
    (its median grey) as text does; flat areas and gentle gradients have none."""
    grey = image.convert("L")
    width, height = grey.size
    pixels = grey.load()
    shares = {}
    for by in range(0, height - BLOCK + 1, BLOCK):
        for bx in range(0, width - BLOCK + 1, BLOCK):
            values = [pixels[x, y] for y in range(by, by + BLOCK) for x in range(bx, bx + BLOCK)]
            background = sorted(values)[len(values) // 2]
            shares[(bx, by)] = sum(abs(v - background) > CONTRAST for v in values) / len(values)
    return shares


def main():
    windows = Image.open(sys.argv[1]).convert("RGB")
    linux = Image.open(sys.argv[2]).convert("RGB")
    if windows.size != linux.size:
        print(f"sizes differ: {windows.size} on Windows, {linux.size} on Linux")
        return 1
    a = ink_shares(windows)
    b = ink_shares(linux)
    inked = [key for key in a if a[key] > 0.02 or b[key] > 0.02]
    differing = [key for key in inked if abs(a[key] - b[key]) > INK_DIFFERENCE]
    share = len(differing) / max(1, len(inked))
    print(f"    {len(differing)} of {len(inked)} inked blocks differ ({share:.1%})")
    if share > MOST_DIFFERING:
        print("    differing blocks (x, y):", sorted(differing)[:40])
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
