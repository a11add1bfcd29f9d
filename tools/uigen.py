"""Building blocks for the scripts that write interface templates (make_gui_canvas.py,
make_services_ui.py, ...): `from uigen import rect, obj, text, ...`.

Each helper returns the plain JSON value the asset loader reads (a component is
{"type", "fields"}, an object {"name", "components", "children"}), so a script is a tree of
calls. Positions are 1080x1920 reference units, y down from the top. Keep the key order
of what these return: the written templates are compared byte for byte after a change.
"""
import json
import os

BOLD_FONT = "@fonts/DejaVuSans-Bold"


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def stretch(inset=0):
    """Fills the parent, `inset` units in from every edge."""
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-2 * inset, -2 * inset))


def top(x, y, w, h, pivot=(0.5, 0.0)):
    """An element placed from the top centre of its parent."""
    return rect((0.5, 0), (0.5, 0), pivot, (x, y), (w, h))


def image(sprite=None, color="#FFFFFF", sliced=False, raycast=False, **extra):
    fields = {"color": color, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = "@sprites/" + sprite
    if sliced:
        fields["type"] = "Sliced"
    fields.update(extra)
    return {"type": "Image", "fields": fields}


def text(value, size, color="#FFFFFF", align="MiddleCenter", bold=False, **extra):
    fields = {"text": value, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False,
              "wrap": True}
    if bold:
        fields["font"] = BOLD_FONT
    fields.update(extra)
    return {"type": "Text", "fields": fields}


def obj(name, components, children=None, id=None, active=True):
    o = {"name": name, "components": components}
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def call(target, component, method, argument=None):
    """A persistent listener: `method` of the `component` on the object `target` ("#id")."""
    c = {"target": target, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


class Keys:
    """Collects (localization key, text object) pairs for a LocalizationController, so a
    fixed text and its key are written in one place: k.text("key", "textId", "English", ...)
    gives the Text component for the object whose id is textId."""

    def __init__(self):
        self.entries = []

    def add(self, key, tid):
        self.entries.append({"LocalizationKey": key, "TextBox": "#" + tid})

    def text(self, key, tid, value, size=44, color="#FFFFFF", align="MiddleCenter", **extra):
        self.add(key, tid)
        return text(value, size, color, align, **extra)

    def controller(self):
        return {"type": "LocalizationController", "fields": {"LocalizationUiEntities": self.entries}}


def dumps_compact(o, ascii_only=False, ind=0):
    """JSON with whatever fits in 110 columns on one line (lists of numbers, small records)."""
    one = json.dumps(o, ensure_ascii=ascii_only)
    if len(one) + ind <= 110 or not isinstance(o, (dict, list)):
        return one
    pad = " " * (ind + 1)
    if isinstance(o, dict):
        items = [pad + json.dumps(k, ensure_ascii=ascii_only) + ": " + dumps_compact(v, ascii_only, ind + 1)
                 for k, v in o.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * ind + "}"
    items = [pad + dumps_compact(v, ascii_only, ind + 1) for v in o]
    return "[\n" + ",\n".join(items) + "\n" + " " * ind + "]"


def write_template(path, root, comments, ascii_only=False, compact=False):
    """Writes {"root": root} with one "// " line per comment above it. `compact` puts what
    fits on one line there: a third of the text, which the game reads at every start."""
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        for line in comments:
            f.write("// " + line + "\n")
        body = dumps_compact({"root": root}, ascii_only) if compact else json.dumps(
            {"root": root}, ensure_ascii=ascii_only, indent=1)
        f.write(body + "\n")
