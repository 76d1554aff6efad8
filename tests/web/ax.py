"""The page's accessibility tree as Chromium gives it to a screen reader (TalkBack, VoiceOver,
NVDA), read through the DevTools protocol's Accessibility domain: what the web tests find the
program's windows and widgets by, as the desktop tests find them over AT-SPI. A node's place on
the screen is that of its element in the page, which lies over the widget it stands for."""


class Node:
    def __init__(self, raw):
        self.id = raw["nodeId"]
        self.ignored = raw.get("ignored", False)
        self.role = raw.get("role", {}).get("value", "")
        self.name = str(raw.get("name", {}).get("value", "")).strip()
        self.value = str(raw.get("value", {}).get("value", ""))
        self.dom = raw.get("backendDOMNodeId")
        self.child_ids = raw.get("childIds", [])
        self.properties = {p["name"]: p["value"].get("value") for p in raw.get("properties", [])}
        self.children = []
        self.parent = None


class Tree:
    """One reading of the tree, as a screen reader gets it: ignored nodes are left out and their
    children taken up by the nearest node that is read."""

    def __init__(self, raw_nodes):
        nodes = {raw["nodeId"]: Node(raw) for raw in raw_nodes}
        for node in nodes.values():
            node.children = [nodes[i] for i in node.child_ids if i in nodes]
            for child in node.children:
                child.parent = node
        self.root = next(n for n in nodes.values() if n.role == "RootWebArea")

    def walk(self, node=None):
        node = node or self.root
        for child in node.children:
            if not child.ignored:
                yield child
            yield from self.walk(child)

    def find_all(self, test, within=None):
        return [n for n in self.walk(within) if test(n)]

    def find(self, test, within=None):
        found = self.find_all(test, within)
        return found[0] if found else None

    def text(self, node):
        return " ".join(n.name for n in self.walk(node) if n.role == "StaticText" and n.name)

    @staticmethod
    def ancestors(node):
        while node.parent is not None:
            node = node.parent
            yield node


def role(*roles, name=None, starts=None):
    return lambda n: (n.role in roles and (name is None or n.name == name)
                      and (starts is None or n.name.startswith(starts)))


def read_tree(page):
    return Tree(page.call("Accessibility.getFullAXTree")["nodes"])


def box(page, node):
    """The node's element's border box in the page's CSS pixels: x, y, width, height."""
    quad = page.call("DOM.getBoxModel", backendNodeId=node.dom)["model"]["border"]
    left, top = min(quad[0::2]), min(quad[1::2])
    return (round(left), round(top), round(max(quad[0::2]) - left),
            round(max(quad[1::2]) - top))
