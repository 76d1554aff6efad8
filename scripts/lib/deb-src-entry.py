"""Prints a deb822 deb-src entry for every binary entry of this machine's apt sources."""
import glob
import re


def stanzas_of_deb822(path):
    text = open(path, encoding="utf-8").read()
    for block in re.split(r"\n\s*\n", text):
        fields = {}
        for line in block.splitlines():
            if line.startswith("#") or ":" not in line or line[0].isspace():
                continue
            key, value = line.split(":", 1)
            fields[key.strip()] = value.strip()
        if "deb" in fields.get("Types", "").split() and fields.get("Enabled", "yes") != "no":
            yield fields


def stanzas_of_one_line(path):
    for line in open(path, encoding="utf-8"):
        match = re.match(r"\s*deb\s+(?:\[([^\]]*)\]\s+)?(\S+)\s+(\S+)\s*([^#]*)", line)
        if not match:
            continue
        options = dict(o.split("=", 1) for o in (match.group(1) or "").split() if "=" in o)
        fields = {"URIs": match.group(2), "Suites": match.group(3),
                  "Components": match.group(4).strip()}
        if "signed-by" in options:
            fields["Signed-By"] = options["signed-by"]
        yield fields


def main():
    stanzas = []
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        stanzas += stanzas_of_deb822(path)
    for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        try:
            stanzas += stanzas_of_one_line(path)
        except FileNotFoundError:
            pass
    for fields in stanzas:
        print("Types: deb-src")
        for key in ("URIs", "Suites", "Components", "Signed-By"):
            if key in fields:
                print(f"{key}: {fields[key]}")
        print()


main()
