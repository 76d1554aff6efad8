"""What a module is made of: its sections, and its largest functions with their code bytes,
grouped by the class or namespace their names begin with. The functions are named from the
symbol map that the link writes beside the module (velbomat.js.symbols), or from the module's
own names where it is linked with --profiling-funcs; otherwise they are numbered.

Run from the checkout's root:
    python3 -m bench.web.sizes build/web/program/app/velbomat.wasm [how many functions]
"""
import collections
import pathlib
import re
import shutil
import subprocess
import sys

SECTION_NAMES = {0: "custom", 1: "type", 2: "import", 3: "function", 4: "table", 5: "memory",
                 6: "global", 7: "export", 8: "start", 9: "element", 10: "code", 11: "data",
                 12: "data count"}


def leb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def sections(data):
    at = 8
    while at < len(data):
        kind = data[at]
        size, at = leb(data, at + 1)
        yield kind, data[at:at + size]
        at += size


def imported_functions(body):
    count, at = leb(body, 0)
    functions = 0
    for _ in range(count):
        for _ in range(2):  # module and field names
            length, at = leb(body, at)
            at += length
        kind = body[at]
        at += 1
        if kind == 0:
            _, at = leb(body, at)
            functions += 1
        elif kind == 1:
            at += 1
            flags, at = leb(body, at)
            _, at = leb(body, at)
            if flags & 1:
                _, at = leb(body, at)
        elif kind == 2:
            flags, at = leb(body, at)
            _, at = leb(body, at)
            if flags & 1:
                _, at = leb(body, at)
        else:
            at += 2
    return functions


def code_sizes(body):
    count, at = leb(body, 0)
    sizes = []
    for _ in range(count):
        size, at = leb(body, at)
        sizes.append(size)
        at += size
    return sizes


def function_names(body):
    names = {}
    length, at = leb(body, 0)
    if body[at:at + length] != b"name":
        return names
    at += length
    while at < len(body):
        kind = body[at]
        size, at = leb(body, at + 1)
        end = at + size
        if kind == 1:
            count, at = leb(body, at)
            for _ in range(count):
                index, at = leb(body, at)
                length, at = leb(body, at)
                names[index] = body[at:at + length].decode("utf-8", "replace")
                at += length
        at = end
    return names


def read_symbol_map(path):
    """The function names by their index, as emcc --emit-symbol-map writes them, demangled."""
    indices, mangled = [], []
    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        index, _, name = line.partition(":")
        indices.append(int(index))
        mangled.append(name)
    if shutil.which("c++filt"):
        result = subprocess.run(["c++filt"], input="\n".join(mangled), capture_output=True,
                                text=True, check=True)
        mangled = result.stdout.splitlines()
    return dict(zip(indices, mangled))


def group(name):
    """The class or namespace a function belongs to, from its demangled or mangled name."""
    match = re.match(r"(?:[\w:<>, ]*?)(Q\w+|qt_\w+?_|hb_\w+?_|FT_|png_|pcre2_\w+?_|\w+)::", name)
    if match:
        return match.group(1)
    match = re.match(r"(hb_|FT_|png_|pcre2_|qt_|emscripten_|__)", name)
    return match.group(1) if match else name.split("(")[0][:40]


def main():
    data = pathlib.Path(sys.argv[1]).read_bytes()
    shown = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    imports, sizes, names = 0, [], {}
    print("sections:")
    for kind, body in sections(data):
        label = SECTION_NAMES.get(kind, str(kind))
        if kind == 0:
            length, at = leb(body, 0)
            label += " " + body[at:at + length].decode("utf-8", "replace")
            if label == "custom name":
                names = function_names(body)
        print(f"  {label:24} {len(body):>10,} bytes")
        if kind == 2:
            imports = imported_functions(body)
        if kind == 10:
            sizes = code_sizes(body)
    symbols = pathlib.Path(sys.argv[1]).with_suffix(".js.symbols")
    if symbols.exists():
        names = read_symbol_map(symbols)
    named = [(size, names.get(imports + i, f"function {imports + i}"))
             for i, size in enumerate(sizes)]
    groups = collections.Counter()
    for size, name in named:
        groups[group(name)] += size
    print(f"\nthe {shown} largest groups of functions (code bytes):")
    for name, size in groups.most_common(shown):
        print(f"  {size:>10,}  {name[:100]}")
    print(f"\nthe {shown} largest functions:")
    for size, name in sorted(named, reverse=True)[:shown]:
        print(f"  {size:>10,}  {name[:110]}")


if __name__ == "__main__":
    main()
