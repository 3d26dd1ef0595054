#!/usr/bin/env python3
"""Builds a level map in code and writes it as Tiled 1.8 writes it (see tools/tmj.py), so a map drawn here
opens in Tiled and a map saved by Tiled diffs cleanly against it.

Positions are map pixels: the map is 1080 x 1920, y runs down, pieces stay between y = 200 (the top bar)
and y = 1750 (the banner strip). Rectangles are given by their top-left corner and size; a point object
(a pipe, an exit) by its position. Objects are named after their type and a running number unless a name
is given; every method returns the name, so pieces can refer to each other.

    from mapkit import Map
    m = Map("one straight cut from the pipe to the house", par=6)
    m.dirt_rect(0, 420, 1080, 880)
    m.rock_rect(0, 1500, 1080, 120, name="Floor")
    pipe = m.pipe(540, 330, count=60)
    m.house(450, 1300, need=25)
    m.hint([(540, 440), (540, 1290)])
    m.save("Resources/Level/Maps/level_1.tmj")

Run a file of such code with `python3 tools/mapkit.py FILE.py ...` or import it (sys.path gets tools/).
"""
import os
import runpy
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmj import dump  # noqa: E402


def _prop(name, value):
    if isinstance(value, bool):
        kind = "bool"
    elif isinstance(value, int):
        kind = "int"
    elif isinstance(value, float):
        kind = "float"
    else:
        kind = "string"
        value = str(value)
    return {"name": name, "type": kind, "value": value}


def _float(v):
    return float(v)


class Map:
    def __init__(self, note, par=None, gentle=False, solution=None, **properties):
        self._props = [("note", note)]
        if par is not None:
            self._props.append(("par", _float(par)))
        if gentle:
            self._props.append(("gentle", True))
        if solution is not None:
            self._props.append(("solution", solution.strip("\n")))
        self._props += list(properties.items())
        self._layers = {"ground": [], "pieces": [], "hints": []}
        self._next = 1
        self._counts = {}
        self._names = set()

    # -- pieces ------------------------------------------------------------------------------------------
    def _name(self, kind, name):
        if name is None:
            self._counts[kind] = self._counts.get(kind, 0) + 1
            name = f"{kind}_{self._counts[kind]}"
        if name in self._names:
            raise ValueError(f"two objects named {name}")
        self._names.add(name)
        return name

    def _add(self, layer, kind, name, x, y, w=0, h=0, props=(), rotation=0, **extra):
        o = {"height": h, "id": self._next, "name": self._name(kind, name), "rotation": rotation, "type": kind,
             "visible": True, "width": w, "x": x, "y": y}
        props = [_prop(k, v) for k, v in props if v is not None]
        if props:
            o["properties"] = sorted(props, key=lambda p: p["name"])
        o.update(extra)
        self._next += 1
        self._layers[layer].append(o)
        return o["name"]

    def _polygon(self, kind, points, name):
        x0, y0 = points[0]
        poly = [{"x": px - x0, "y": py - y0} for px, py in points]
        return self._add("ground", kind, name, x0, y0, polygon=poly)

    def dirt(self, points, name=None):
        """A dirt polygon through absolute map points."""
        return self._polygon("Dirt", points, name)

    def rock(self, points, name=None):
        """A rock polygon through absolute map points."""
        return self._polygon("Rock", points, name)

    def dirt_rect(self, x, y, w, h, name=None):
        return self.dirt([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], name)

    def rock_rect(self, x, y, w, h, name=None):
        return self.rock([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], name)

    def house(self, x, y, w=180, h=180, need=20, floating=False, name=None):
        return self._add("pieces", "House", name, x, y, w, h,
                         [("isFloatingHouse", bool(floating)), ("waterToPutOutFire", int(need))])

    def pipe(self, x, y, count=100, life=5, speed=3, spawn="Tap", interval=None, rotation=0, name=None):
        """A pipe pouring along its local down (rotation in degrees clockwise)."""
        return self._add("pieces", "WaterPipe", name or None, x, y,
                         props=[("Count", int(count)), ("LifeTime", _float(life)), ("initSpeed", _float(speed)),
                                ("inputSpawnType", spawn),
                                ("EmitInterval", None if interval is None else _float(interval))],
                         rotation=rotation, point=True)

    def entrance(self, x, y, w, h, exits, name=None):
        exits = [exits] if isinstance(exits, str) else list(exits)
        return self._add("pieces", "PipeEntrance", name, x, y, w, h, [("exitPipes", ", ".join(exits))])

    def exit(self, x, y, velocity=4, rotation=0, name=None):
        return self._add("pieces", "PipeExit", name, x, y, props=[("exitVelocity", _float(velocity))],
                         rotation=rotation, point=True)

    def button(self, x, y, w=140, h=30, target=None, name=None):
        return self._add("pieces", "LevelButton", name, x, y, w, h, [("interactableObj", target)])

    def path(self, points, name=None):
        x0, y0 = points[0]
        line = [{"x": px - x0, "y": py - y0} for px, py in points]
        return self._add("pieces", "Path", name, x0, y0, polyline=line)

    def platform(self, x, y, w, h, path, anim_time=1, name=None):
        return self._add("pieces", "Platform", name, x, y, w, h, [("animTime", _float(anim_time)), ("path", path)])

    def anim_platform(self, x, y, w, h, move_x=None, move_y=None, turn=None, anim_time=1, clip=None, name=None):
        f = lambda v: None if v is None else _float(v)  # noqa: E731
        return self._add("pieces", "AnimPlatform", name, x, y, w, h,
                         [("animTime", _float(anim_time)), ("clip", clip), ("moveX", f(move_x)),
                          ("moveY", f(move_y)), ("turn", f(turn))])

    def tower(self, x, y, w, h, pipe, name=None):
        return self._add("pieces", "WaterTower", name, x, y, w, h, [("pipe", pipe)])

    def gem(self, x, y, w=60, h=60, coins=10, name=None):
        return self._add("pieces", "Gem", name, x, y, w, h, [("Coins", int(coins))])

    def decoration(self, x, y, w, h, sprite, sorting_order=None, name=None, **properties):
        props = [("sprite", sprite), ("sortingOrder", sorting_order)] + list(properties.items())
        return self._add("pieces", "Decoration", name, x, y, w, h, props)

    def obj(self, kind, x, y, w=0, h=0, layer="pieces", name=None, polyline=None, **properties):
        """Any other object type, with its properties as keyword arguments (polyline in absolute points)."""
        extra = {}
        if polyline is not None:
            x, y = polyline[0]
            extra["polyline"] = [{"x": px - x, "y": py - y} for px, py in polyline]
        return self._add(layer, kind, name, x, y, w, h, list(properties.items()), **extra)

    def hint(self, points, num=None, speed=None):
        """A hint stroke through absolute map points; strokes are numbered in the order they are added."""
        num = num if num is not None else sum(1 for o in self._layers["hints"] if o["type"] == "Hint") + 1
        x0, y0 = points[0]
        line = [{"x": px - x0, "y": py - y0} for px, py in points]
        return self._add("hints", "Hint", f"Hint_{num}", x0, y0, props=[("Num", int(num)), ("speed", speed)],
                         polyline=line)

    def dig_guide(self, points, speed=None, name=None):
        """The level's onboarding: a dotted line through absolute map points with a finger sliding along it,
        shown until the player first digs. Draw it along the first stroke of the solution."""
        x0, y0 = points[0]
        line = [{"x": px - x0, "y": py - y0} for px, py in points]
        return self._add("pieces", "DigGuide", name, x0, y0, props=[("speed", speed)], polyline=line)

    # -- output ------------------------------------------------------------------------------------------
    def document(self):
        layers = []
        for i, (name, objects) in enumerate(self._layers.items(), start=1):
            if not objects:
                continue
            layers.append({"draworder": "topdown", "id": i, "name": name, "objects": objects, "opacity": 1,
                           "type": "objectgroup", "visible": True, "x": 0, "y": 0})
        return {"compressionlevel": -1, "height": 48, "infinite": False, "layers": layers,
                "nextlayerid": len(self._layers) + 1, "nextobjectid": self._next, "orientation": "orthogonal",
                "properties": sorted((_prop(k, v) for k, v in self._props), key=lambda p: p["name"]),
                "renderorder": "right-down", "tiledversion": "1.8.2", "tileheight": 40, "tilesets": [],
                "tilewidth": 40, "type": "map", "version": "1.8", "width": 27}

    def save(self, path):
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(dump(self.document()))
        return path


if __name__ == "__main__":
    for f in sys.argv[1:]:
        runpy.run_path(f, run_name="__main__")
