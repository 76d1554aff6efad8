#!/usr/bin/env python3
"""Writes the folder that a static web server serves: the page, which loads the program itself,
the program's runtime and module, the web app manifest with the program's icons, and the
service worker that keeps every file for use without a network.

make-site.py <folder of velbomat.js and velbomat.wasm> <resources/> <site folder> [page]

A page other than resources/web/index.html (bench/web's yardstick) may load the program with
Qt's loader, qtloader.js, which then comes from the module's folder too.
"""
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

BACKGROUND = "#1f2428"


def render_icon(svg: pathlib.Path, size: int, out: pathlib.Path, maskable: bool = False) -> None:
    source = svg
    with tempfile.TemporaryDirectory() as scratch:
        if maskable:
            # A phone crops a maskable icon to its own shape: the art keeps to the safe circle
            # in the middle, on the window's colour.
            text = re.sub(r"<\?xml[^>]*\?>", "", svg.read_text(encoding="utf-8"))
            text = re.sub(r"(<svg\b[^>]*?)\s(width|height)=\"[^\"]*\"", r"\1", text, count=1)
            text = re.sub(r"(<svg\b[^>]*?)\s(width|height)=\"[^\"]*\"", r"\1", text, count=1)
            text = text.replace("<svg", '<svg x="64" y="64" width="384" height="384"', 1)
            source = pathlib.Path(scratch) / "maskable.svg"
            source.write_text(
                '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512">'
                f'<rect width="512" height="512" fill="{BACKGROUND}"/>{text}</svg>',
                encoding="utf-8")
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(out),
                        str(source)], check=True)


def main() -> None:
    module, resources, site = (pathlib.Path(a) for a in sys.argv[1:4])
    web = resources / "web"
    page = pathlib.Path(sys.argv[4]) if len(sys.argv) > 4 else web / "index.html"
    if site.exists():
        shutil.rmtree(site)
    (site / "icons").mkdir(parents=True)
    for name in ("velbomat.js", "velbomat.wasm"):
        shutil.copy2(module / name, site / name)
    if "qtloader.js" in page.read_text(encoding="utf-8"):
        shutil.copy2(module / "qtloader.js", site / "qtloader.js")
    shutil.copy2(page, site / "index.html")
    shutil.copy2(web / "manifest.webmanifest", site / "manifest.webmanifest")
    json.loads((site / "manifest.webmanifest").read_text(encoding="utf-8"))
    svg = resources / "velbomat.svg"
    for size in (32, 180, 192, 512):
        render_icon(svg, size, site / "icons" / f"velbomat-{size}.png")
    render_icon(svg, 512, site / "icons" / "velbomat-maskable-512.png", maskable=True)

    files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file())
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode())
        digest.update((site / name).read_bytes())
    listed = ", ".join(json.dumps(name) for name in ["./"] + files)
    worker = (web / "sw.js.in").read_text(encoding="utf-8")
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", listed)
    (site / "sw.js").write_text(worker, encoding="utf-8")


main()
