"""Writes Tiled JSON maps (.tmj) from level descriptions given in game units.

Game units have y pointing up and the origin at the map's bottom-left corner; one tile is
one unit. Tiled stores pixels with y pointing down, so every shape is converted here. The
output opens in Tiled 1.8 (Debian 12) and follows docs/levels.md: element kinds in `type`,
marker values as custom properties, teleport exits and sling/swing anchors as object
references.
"""

import json

TILE = 32  # pixels per unit


def _px(value):
    # Whole pixels where the value allows, so the files stay tidy for hand editing.
    v = round(value * TILE, 3)
    return int(v) if v == int(v) else v


def _prop(name, value):
    if isinstance(value, bool):
        kind = "bool"
    elif isinstance(value, int):
        kind = "int"
    elif isinstance(value, float):
        kind = "float"
    elif isinstance(value, Ref):
        return {"name": name, "type": "object", "value": value.id}
    else:
        kind = "string"
    return {"name": name, "type": kind, "value": value}


class Ref:
    """An object that another object's property points at (teleport exit, anchor)."""

    def __init__(self, obj_id):
        self.id = obj_id


class Level:
    def __init__(self, title, width, height, laps=3, max_laps_player=2,
                 index_complexity=1.0, time_scale=1.0, theme="", background=None):
        self.title = title
        self.width = width
        self.height = height
        self.settings = {
            "laps": laps,
            "maxLapsPlayer": max_laps_player,
            "indexComplexity": float(index_complexity),
            "timeScale": float(time_scale),
            "title": title,
        }
        if theme:
            self.settings["theme"] = theme
        self.background = background
        self.layers = {}  # name -> list of objects, in insertion order
        self.next_id = 1

    # ---- raw objects ----

    def _add(self, layer, kind, name, fields, props=None):
        obj = {"id": self.next_id, "name": name, "type": kind, "rotation": 0, "visible": True}
        obj.update(fields)
        if props:
            obj["properties"] = [_prop(k, v) for k, v in sorted(props.items())]
        self.layers.setdefault(layer, []).append(obj)
        self.next_id += 1
        return Ref(obj["id"])

    def _y(self, y):
        return self.height - y

    def rect(self, layer, kind, name, x0, y0, x1, y1, props=None):
        """An axis-aligned rectangle from its bottom-left (x0, y0) to its top-right (x1, y1)."""
        assert x1 > x0 and y1 > y0, (name, x0, y0, x1, y1)
        return self._add(layer, kind, name, {
            "x": _px(x0), "y": _px(self._y(y1)),
            "width": _px(x1 - x0), "height": _px(y1 - y0)}, props)

    def circle(self, layer, kind, name, cx, cy, r, props=None):
        return self._add(layer, kind, name, {
            "ellipse": True, "x": _px(cx - r), "y": _px(self._y(cy + r)),
            "width": _px(2 * r), "height": _px(2 * r)}, props)

    def point(self, layer, kind, name, x, y, props=None):
        return self._add(layer, kind, name, {
            "point": True, "x": _px(x), "y": _px(self._y(y)), "width": 0, "height": 0}, props)

    def _points(self, layer, kind, name, key, points, props):
        ox, oy = points[0]
        rel = [{"x": _px(x - ox), "y": _px(oy - y)} for x, y in points]
        return self._add(layer, kind, name, {
            "x": _px(ox), "y": _px(self._y(oy)), "width": 0, "height": 0, key: rel}, props)

    def polygon(self, layer, kind, name, points, props=None):
        return self._points(layer, kind, name, "polygon", points, props)

    def polyline(self, layer, kind, name, points, props=None):
        return self._points(layer, kind, name, "polyline", points, props)

    # ---- track elements ----

    def ground(self, x0, y0, x1, y1, name="ground"):
        return self.rect("Track", "ground", name, x0, y0, x1, y1)

    def wall(self, x0, y0, x1, y1, name="wall"):
        return self.rect("Track", "wall", name, x0, y0, x1, y1)

    def water(self, x0, y0, x1, y1, name="water"):
        return self.rect("Track", "water", name, x0, y0, x1, y1)

    def hill(self, points, right, name="hill"):
        return self.polygon("Track", "hill", name, points, {"right": right})

    def spring(self, x0, y0, x1, y1, name="spring"):
        return self.rect("Track", "spring", name, x0, y0, x1, y1)

    def rope(self, x, y0, y1, up, name="rope", half_width=0.1):
        return self.rect("Track", "rope", name, x - half_width, y0, x + half_width, y1, {"up": up})

    def stair(self, x0, y0, x1, y1, name="stair"):
        return self.rect("Track", "stair", name, x0, y0, x1, y1)

    def sling(self, a, b, right, name="sling"):
        """A line from a to b that runners ride; its two anchors sit at the ends."""
        pa = self.point("Markers", "anchor", name + " start", *a)
        pb = self.point("Markers", "anchor", name + " end", *b)
        return self.polyline("Track", "sling", name, [a, b],
                             {"slingPont": pa, "slingPont2": pb, "right": right})

    def swing(self, pivot, hang, amplitude=30.0, period=2.0, phase=0.0, radius=0.3, name="swing"):
        """A seat at `hang` that swings about `pivot` (an anchor)."""
        p = self.point("Markers", "anchor", name + " pivot", *pivot)
        return self.circle("Track", "swing", name, hang[0], hang[1], radius, {
            "pivot": p, "amplitude": float(amplitude), "period": float(period),
            "phase": float(phase)})

    def teleport_pair(self, entry, exit_, exit_right, entry_right=False, size=(1.0, 3.0), name="teleport"):
        """A one-way portal: runners entering at `entry` (bottom centre) come out at `exit_`
        (centre) running right when `exit_right`. The exit names the entry as its own exit, as
        every teleport must have one, but a runner arriving there has teleports disarmed for a
        second and runs away from it; `entry_right` is where one would run, should it ever come
        out at the entry."""
        w, h = size
        ex, ey = exit_
        exit_ref = self.rect("Markers", "teleport", name + " exit",
                             ex - w / 2, ey - h / 2, ex + w / 2, ey + h / 2,
                             {"right": exit_right})
        x, y = entry
        entry_ref = self.rect("Markers", "teleport", name, x - w / 2, y, x + w / 2, y + h,
                              {"exit": exit_ref, "right": entry_right})
        # The exit names the entry so that the pair is complete in the editor too.
        self._set_prop(exit_ref, "exit", entry_ref)
        return entry_ref, exit_ref

    def _set_prop(self, ref, name, value):
        for objects in self.layers.values():
            for obj in objects:
                if obj["id"] == ref.id:
                    props = [p for p in obj.get("properties", []) if p["name"] != name]
                    props.append(_prop(name, value))
                    obj["properties"] = sorted(props, key=lambda p: p["name"])
                    return
        raise KeyError(ref.id)

    def direction(self, x0, y0, x1, y1, right, name=None):
        return self.rect("Markers", "direction", name or ("turn right" if right else "turn left"),
                         x0, y0, x1, y1, {"right": right})

    def botjump(self, x0, y0, x1, y1, right, chance=50.0, first=False, two=False, wall=False,
                name="bot jump"):
        props = {"right": right, "chance": float(chance)}
        if first:
            props["firstJump"] = True
        if two:
            props["twoJump"] = True
        if wall:
            props["jumpwall"] = True
        return self.rect("Markers", "botjump", name, x0, y0, x1, y1, props)

    def finish(self, x, y0, y1, name="finish"):
        return self.rect("Markers", "finish", name, x - 0.5, y0, x + 0.5, y1)

    def start(self, x, y, name="start"):
        return self.point("Markers", "start", name, x, y)

    def training(self, x0, y0, x1, y1, text=""):
        return self.rect("Markers", "training", "training", x0, y0, x1, y1,
                         {"text": text} if text else None)

    def decoration(self, x0, y0, x1, y1, style="", color=None, front=False, name="decoration"):
        props = {}
        if style:
            props["style"] = style
        if front:
            props["front"] = True
        obj = self.rect("Decoration", "decoration", name, x0, y0, x1, y1, props)
        if color:
            self._set_color(obj, color)
        return obj

    def _set_color(self, ref, color):
        for obj in self.layers["Decoration"]:
            if obj["id"] == ref.id:
                props = obj.setdefault("properties", [])
                props.append({"name": "color", "type": "color", "value": color})
                props.sort(key=lambda p: p["name"])

    # ---- output ----

    def to_json(self):
        layers = []
        for i, (name, objects) in enumerate(self.layers.items(), start=1):
            layers.append({
                "draworder": "topdown", "id": i, "name": name, "objects": objects,
                "opacity": 1, "type": "objectgroup", "visible": True, "x": 0, "y": 0})
        doc = {
            "compressionlevel": -1,
            "height": self.height,
            "infinite": False,
            "layers": layers,
            "nextlayerid": len(layers) + 1,
            "nextobjectid": self.next_id,
            "orientation": "orthogonal",
            "properties": [_prop(k, v) for k, v in sorted(self.settings.items())],
            "renderorder": "right-down",
            "tiledversion": "1.8.2",
            "tileheight": TILE,
            "tilesets": [],
            "tilewidth": TILE,
            "type": "map",
            "version": "1.8",
            "width": self.width,
        }
        if self.background:
            doc["backgroundcolor"] = self.background
        return json.dumps(doc, indent=1, sort_keys=True) + "\n"
