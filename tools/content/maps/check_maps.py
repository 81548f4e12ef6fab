#!/usr/bin/env python3
"""Proves that platform quiz levels can be played under the game's physics.

    check_maps.py MAP.tmx ...       prints one report per map; exit status 1 when any map fails
    check_maps.py --flights MAP.tmx prints the start's fall and the tour's flights, one a line:
                                    x y vx vy hold stop end_x end_top (points, points a second,
                                    physics steps; hold and stop -1 for none)

For each map it checks the file's structure (size, tile set, layers, the door object over the
drawn door), that the hero starts clear of the ground, that there are exactly 20 question tiles,
and then searches the ways the hero can move:

- standing places are the flat tops of "roads" tiles where the hero's circle fits;
- from samples along every standing place it tries jumps (left, right or straight up, the walk
  button held for a number of physics steps, then released) and walks off ledges, stepping the
  same integration as the physics world (velocity first, then position, 0.0333 s a step);
- a flight lands on a standing place, is blocked by any other contact with ground (the search
  never relies on sliding along a wall or bumping a ceiling), falls out of the level, or touches
  a question box: the hero stops there and falls straight down (a fall may slide down the side
  of a tile), and the box is gone.

Boxes are taken one at a time, cheapest first, preferring those after which the hero can walk
back to where it was, otherwise those after which the door can still be reached; a box touched
while walking is taken before any jump from that standing place. A box that is never taken is
reported as out of reach, or as one whose every touch loses the level (the fall kills the hero,
touches a second box, or leaves it where the door cannot be reached). The door must be reached
at the end, and some flight must fall out of the level (a pit).

The search is conservative: it jumps with 98 % of the jump speed and walks at 97 % of the
walking speed, counts a box or the door as touched only when the circle reaches 1 point into
it, and blocks a flight on any overlap with ground deeper than a quarter of a point. The report
gives the shortest route from the start to the door and the time of the tour that takes every
box and then the door, in seconds of play.
"""
import heapq
import math
import os
import sys
import xml.etree.ElementTree as ET

# The game's physics, in map points (40 points a metre) and seconds.
POINTS_PER_METRE = 40.0
GRAVITY = 10.0 * POINTS_PER_METRE
JUMP_SPEED = 9.0 * POINTS_PER_METRE
WALK_SPEED = 3.5 * POINTS_PER_METRE
WORLD_STEP = 0.0333          # world time per physics update
UPDATE_TIME = 0.033          # real time per physics update
JUMP_LOCK = 30               # updates after a jump before the next one is accepted
RADIUS = 29.25               # the hero's circle for a 50 x 67 sprite
HERO_W, HERO_H = 50, 67
BOX_W = BOX_H = 35           # question-box sensors, at their tile's lower-left corner

# Conservative margins of the search.
JUMP_FACTOR = 0.98
WALK_FACTOR = 0.97
BLOCK_DEPTH = 0.25           # overlap with ground that counts as a contact
TOUCH_DEPTH = 1.0            # overlap with a box or the door that counts as touching
EDGE_MARGIN = 2.0            # the circle's centre stays this far inside a ledge to stand on it
SAMPLE_SPACING = 40.0        # launch places along a standing place
EDGE_SPACING, EDGE_SPAN = 8.0, 120.0   # and closer together near its ends
HOLDS = (2, 5, 9, 14, 20, 27, 35, 45, None)   # steps the walk button is held; None = all
MAX_FLIGHT_STEPS = 600

EXPECTED = {"orientation": "orthogonal", "width": 80, "height": 40, "tilewidth": 40,
            "tileheight": 40}
TILESET = {"firstgid": "1", "name": "game655_tiles", "tilewidth": "40", "tileheight": "40",
           "tilecount": "32", "columns": "8"}
TILESET_IMAGE = {"source": "game655_tiles.png", "width": "320", "height": "160"}
LAYER_ORDER = ["scenery", "roads", "eats", "objs"]
QUESTION_TILE = 9
DOOR_TILES = ((0, 0, 10), (1, 0, 11), (0, 1, 12), (1, 1, 13))   # (dx, dy from top, gid)
BOX_COUNT = 20


class TileMap:
    """The parts of a TMX map the checker needs. Rows count from the top, as in the file."""

    def __init__(self):
        self.attrs = {}
        self.tileset = None
        self.order = []
        self.layers = {}       # name -> [[gid per column] per row]
        self.objects = []      # (name, x, y from top, width, height)


def parse_tmx(text, errors):
    """Parses TMX text; structural problems go to errors (a list of strings)."""
    m = TileMap()
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        errors.append("not valid XML: %s" % e)
        return None
    if root.tag != "map":
        errors.append("the root element is not <map>")
        return None
    m.attrs = dict(root.attrib)
    for child in root:
        if child.tag == "tileset":
            m.tileset = child
        elif child.tag == "layer":
            name = child.get("name", "")
            m.order.append(name)
            data = child.find("data")
            if data is None or data.get("encoding") != "csv":
                errors.append("layer '%s' is not CSV data" % name)
                continue
            try:
                values = [int(v) for v in data.text.replace("\n", "").split(",") if v.strip()]
            except ValueError:
                errors.append("layer '%s' holds a value that is not a tile id" % name)
                continue
            w, h = int(child.get("width", 0)), int(child.get("height", 0))
            if len(values) != w * h:
                errors.append("layer '%s' has %d tiles for %d x %d" % (name, len(values), w, h))
                continue
            m.layers[name] = [values[r * w:(r + 1) * w] for r in range(h)]
        elif child.tag == "objectgroup":
            m.order.append(child.get("name", ""))
            if child.get("name") == "objs":
                for obj in child.findall("object"):
                    try:
                        m.objects.append((obj.get("name", ""), float(obj.get("x", 0)),
                                          float(obj.get("y", 0)), float(obj.get("width", 0)),
                                          float(obj.get("height", 0))))
                    except ValueError:
                        errors.append("object with a non-numeric position")
    return m


def check_structure(m, errors):
    for key, want in EXPECTED.items():
        got = m.attrs.get(key)
        if str(got) != str(want):
            errors.append("map %s is %s, not %s" % (key, got, want))
    if m.tileset is None:
        errors.append("no embedded tileset")
    else:
        for key, want in TILESET.items():
            if m.tileset.get(key) != want:
                errors.append("tileset %s is %s, not %s" % (key, m.tileset.get(key), want))
        image = m.tileset.find("image")
        if image is None or any(image.get(k) != v for k, v in TILESET_IMAGE.items()):
            errors.append("tileset image is not game655_tiles.png 320 x 160")
    if m.order != LAYER_ORDER:
        errors.append("layers are %s, not %s" % (m.order, LAYER_ORDER))
    for name in ("scenery", "roads", "eats"):
        grid = m.layers.get(name)
        if grid is None:
            errors.append("no tile layer '%s'" % name)
        elif len(grid) != 40 or any(len(row) != 80 for row in grid):
            errors.append("layer '%s' is not 80 x 40" % name)
        elif any(v < 0 or v > 32 for row in grid for v in row):
            errors.append("layer '%s' uses a tile id outside the tile set" % name)
    doors = [o for o in m.objects if o[0] == "door"]
    if len(doors) != 1:
        errors.append("%d door objects in 'objs', not 1" % len(doors))
    return not errors


def check_door_drawn(m, door, errors):
    _, x, y, w, h = door
    if (x % 40, y % 40, w, h) != (0, 0, 80, 80):
        errors.append("door object %s is not an 80 x 80 rectangle on the tile grid" % (door[1:],))
        return
    col, row = int(x // 40), int(y // 40)
    scenery = m.layers["scenery"]
    for dx, dy, gid in DOOR_TILES:
        if not (0 <= row + dy < 40 and 0 <= col + dx < 80) or scenery[row + dy][col + dx] != gid:
            errors.append("door object at column %d row %d is not over the drawn door" % (col, row))
            return


class World:
    """Solid tiles and sensors in map points with y upwards (0 = bottom of the map)."""

    def __init__(self, m):
        roads = m.layers["roads"]
        self.rows, self.cols = len(roads), len(roads[0])
        self.width, self.height = self.cols * 40.0, self.rows * 40.0
        # solid[c][b]: tile of column c whose bottom is at 40 * b
        self.solid = [[roads[self.rows - 1 - b][c] != 0 for b in range(self.rows)]
                      for c in range(self.cols)]
        self.boxes = []        # (x, y, w, h) in loader order: column by column, top row first
        eats = m.layers["eats"]
        for c in range(self.cols):
            for r in range(self.rows):
                if eats[r][c]:
                    self.boxes.append((c * 40.0, (self.rows - 1 - r) * 40.0, BOX_W, BOX_H))
        self.box_cells = {}
        for i, (x, y, w, h) in enumerate(self.boxes):
            for c in range(int((x - RADIUS) // 40), int((x + w + RADIUS) // 40) + 1):
                for b in range(int((y - RADIUS) // 40), int((y + h + RADIUS) // 40) + 1):
                    self.box_cells.setdefault((c, b), []).append(i)
        door = next(o for o in m.objects if o[0] == "door")
        _, x, y, w, h = door
        self.door = (x, self.height - y - h, w, h)
        hero_y = self.rows * 40 - 1480
        self.start = (200 + HERO_W / 2, hero_y + HERO_H / 2)

    def is_solid(self, c, b):
        return 0 <= c < self.cols and 0 <= b < self.rows and self.solid[c][b]

    def ground_depth(self, cx, cy, radius=RADIUS):
        """Deepest overlap of the circle with a solid tile (0 when clear)."""
        deepest = 0.0
        for c in range(int((cx - radius) // 40), int((cx + radius) // 40) + 1):
            for b in range(int((cy - radius) // 40), int((cy + radius) // 40) + 1):
                if self.is_solid(c, b):
                    deepest = max(deepest, radius - rect_distance(cx, cy, c * 40.0, b * 40.0,
                                                                  40.0, 40.0))
        return deepest

    def slide_out(self, cx, cy):
        """The centre x that takes the circle sideways off every tile it overlaps, or None when
        a tile lies under the centre (no side to slide along)."""
        for c in range(int((cx - RADIUS) // 40), int((cx + RADIUS) // 40) + 1):
            for b in range(int((cy - RADIUS) // 40), int((cy + RADIUS) // 40) + 1):
                if not self.is_solid(c, b):
                    continue
                x0, x1 = c * 40.0, c * 40.0 + 40.0
                if x0 <= cx <= x1:
                    return None
                dy = max(b * 40.0 - cy, 0.0, cy - (b * 40.0 + 40.0))
                if dy >= RADIUS:
                    continue
                reach = math.sqrt(RADIUS * RADIUS - dy * dy) + BLOCK_DEPTH
                cx = min(cx, x0 - reach) if cx < x0 else max(cx, x1 + reach)
        return cx

    def touched_boxes(self, cx, cy):
        return [i for i in self.box_cells.get((int(cx // 40), int(cy // 40)), ())
                if RADIUS - rect_distance(cx, cy, *self.boxes[i]) >= TOUCH_DEPTH]


def rect_distance(px, py, x, y, w, h):
    dx = max(x - px, 0.0, px - (x + w))
    dy = max(y - py, 0.0, py - (y + h))
    return math.hypot(dx, dy)


class Surface:
    """A stretch where the hero can stand: centre x from x0 to x1 at height y (circle centre)."""

    def __init__(self, index, x0, x1, top, drop_left, drop_right):
        self.index, self.x0, self.x1, self.top = index, x0, x1, top
        self.y = top + RADIUS
        self.drop_left, self.drop_right = drop_left, drop_right


def find_surfaces(world):
    surfaces = []
    for b in range(world.rows):
        c = 0
        while c < world.cols:
            if not (world.is_solid(c, b) and not world.is_solid(c, b + 1)):
                c += 1
                continue
            c0 = c
            while c < world.cols and world.is_solid(c, b) and not world.is_solid(c, b + 1):
                c += 1
            top = (b + 1) * 40.0
            # Split the run where the standing circle would overlap walls or ceilings.
            lo, hi = c0 * 40.0 + EDGE_MARGIN, c * 40.0 - EDGE_MARGIN
            xs = [lo + k for k in range(int(hi - lo) + 1)] + [hi]
            start = prev = None
            for x in xs + [None]:
                fits = x is not None and world.ground_depth(x, top + RADIUS) <= BLOCK_DEPTH
                if fits and start is None:
                    start = x
                elif not fits and start is not None:
                    surfaces.append(Surface(len(surfaces), start, prev, top,
                                            start == lo and not world.is_solid(c0 - 1, b),
                                            prev == hi and not world.is_solid(c, b)))
                    start = None
                prev = x
    return surfaces


class Flight:
    """One simulated flight from a standing place: where it ends when no question box is in
    the way, and the boxes it would touch on the way there, in the order it meets them."""
    LANDED, BLOCKED, DIED, LEFT_MAP = range(4)

    def __init__(self, kind, steps, x, surface=None):
        self.kind, self.steps, self.x, self.surface = kind, steps, x, surface
        self.touches = []     # (box, step, x, y)
        self.target = None    # landing node
        self.launch = None    # (x, y, vx, vy, hold) of a simulated flight
        self.lock = 0         # updates before the next jump is accepted


def fly(world, surfaces_by_top, x, y, vx, vy, hold, slide=False):
    """Steps the hero's circle from (x, y) with velocity (vx, vy) in points per second; the
    horizontal speed is kept for `hold` steps (None = always), then set to 0 as the game does
    when the walk button is released. With `slide`, a fall that grazes the side of a tile
    slides down along it (the hero has no friction with the ground) instead of stopping."""
    touches, seen = [], set()
    launch = (x, y, vx, vy, hold)

    def touch(px, py, step):
        for box in world.touched_boxes(px, py):
            if box not in seen:
                seen.add(box)
                touches.append((box, step, px, py))

    flight = None
    for step in range(1, MAX_FLIGHT_STEPS + 1):
        if hold is not None and step > hold:
            vx = 0.0
        vy -= GRAVITY * WORLD_STEP
        px, py = x, y
        x += vx * WORLD_STEP
        y += vy * WORLD_STEP
        if y <= 0:
            flight = Flight(Flight.DIED, step, x)
        elif x < 0 or x > world.width:
            flight = Flight(Flight.LEFT_MAP, step, x)
        elif world.ground_depth(x, y) > BLOCK_DEPTH:
            landing = land(world, surfaces_by_top, x, px, py, y, vy)
            if landing is None and slide:
                beside = world.slide_out(x, y)
                if beside is not None and world.ground_depth(beside, y) <= BLOCK_DEPTH:
                    x = beside
                    touch(x, y, step)
                    continue
            if landing is None:
                flight = Flight(Flight.BLOCKED, step, x)
            else:
                touch(x, landing.y, step)
                flight = Flight(Flight.LANDED, step, x, landing)
        else:
            touch(x, y, step)
            continue
        break
    if flight is None:
        flight = Flight(Flight.BLOCKED, MAX_FLIGHT_STEPS, x)
    flight.touches = touches
    flight.launch = launch
    return flight


def land(world, surfaces_by_top, x, px, py, y, vy):
    """The surface the circle lands on in this step, or None when the contact is not a clean
    landing on a standing place."""
    if vy >= 0:
        return None
    col = int(x // 40)
    for b in range(world.rows - 1, -1, -1):
        top = (b + 1) * 40.0
        if world.is_solid(col, b) and not world.is_solid(col, b + 1) \
                and py - RADIUS >= top - BLOCK_DEPTH and y - RADIUS < top:
            for s in surfaces_by_top.get(top, ()):
                if s.x0 <= x <= s.x1:
                    return s
            return None
    return None


def first_touch(flight, taken):
    """The box this flight stops at when the boxes in `taken` are gone, or None."""
    for touch in flight.touches:
        if touch[0] not in taken:
            return touch
    return None


class Node:
    __slots__ = ("surface", "x")

    def __init__(self, surface, x):
        self.surface, self.x = surface, x


class Graph:
    """Standing places sampled along surfaces; walking links neighbours on a surface, flights
    link a launch place to the place they land on."""

    def __init__(self):
        self.nodes = []
        self.by_key = {}
        self.walks = {}          # node -> [(node, points)]
        self.flights = {}        # node -> [Flight]
        self.per_surface = {}    # surface index -> nodes
        self.walk_boxes = {}     # surface index -> boxes touched standing or walking there
        self.linked = False

    def node(self, surface, x):
        key = (surface.index, round(x * 2) / 2)
        n = self.by_key.get(key)
        if n is None:
            n = len(self.nodes)
            self.nodes.append(Node(surface, key[1]))
            self.by_key[key] = n
            self.walks[n] = []
            self.flights[n] = []
            self.per_surface.setdefault(surface.index, []).append(n)
            if self.linked:     # a landing found later: walk to its neighbours on the surface
                x = key[1]
                others = [m for m in self.per_surface[surface.index] if m != n]
                left = [m for m in others if self.nodes[m].x < x]
                right = [m for m in others if self.nodes[m].x > x]
                for m in (max(left, key=lambda m: self.nodes[m].x) if left else None,
                          min(right, key=lambda m: self.nodes[m].x) if right else None):
                    if m is not None:
                        self._walk(n, m)
        return n

    def _walk(self, a, b):
        d = abs(self.nodes[b].x - self.nodes[a].x)
        self.walks[a].append((b, d))
        self.walks[b].append((a, d))

    def link_walks(self):
        for ids in self.per_surface.values():
            ids.sort(key=lambda i: self.nodes[i].x)
            for a, b in zip(ids, ids[1:]):
                self._walk(a, b)
        self.linked = True

    def shortest(self, source, taken, through_boxes=None, prev=None):
        """Dijkstra over walks and flights that touch no box still present:
        {node: (seconds, points)}. With through_boxes(touch, taken) -> (node, steps) or None,
        flights that stop at a box count too, ending where the hero falls after the touch.
        `prev`, when given, receives node -> (previous node, flight or None, touch or None)."""
        best = {source: (0.0, 0.0)}
        queue = [(0.0, 0.0, source)]
        while queue:
            t, d, n = heapq.heappop(queue)
            if best[n][0] < t:
                continue
            here = self.nodes[n].x
            steps = [(m, dd / WALK_SPEED, dd, None, None) for m, dd in self.walks[n]]
            # Boxes touched by walking on this surface can always be taken first: the hero
            # stops where it stands.
            gone = taken | self.walk_boxes.get(self.nodes[n].surface.index, frozenset())
            for f in self.flights[n]:
                touch = first_touch(f, gone)
                if touch is None:
                    if f.kind == Flight.LANDED:
                        steps.append((f.target, max(f.steps, f.lock) * UPDATE_TIME,
                                      abs(f.x - here), f, None))
                elif through_boxes is not None:
                    fall = through_boxes(touch, taken)
                    if fall[0] is not None:
                        steps.append((fall[0], (touch[1] + fall[1]) * UPDATE_TIME,
                                      abs(touch[2] - here), f, touch))
            for m, dt, dd, f, touch in steps:
                if t + dt < best.get(m, (math.inf,))[0]:
                    best[m] = (t + dt, d + dd)
                    if prev is not None:
                        prev[m] = (n, f, touch)
                    heapq.heappush(queue, (t + dt, d + dd, m))
        return best


def touch_interval(surface, rect):
    """Centre x range on a surface where the standing circle touches rect, or None."""
    x, y, w, h = rect
    dy = max(y - surface.y, 0.0, surface.y - (y + h))
    reach = RADIUS - TOUCH_DEPTH
    if dy >= reach:
        return None
    half = math.sqrt(reach * reach - dy * dy)
    lo, hi = max(surface.x0, x - half + 0.01), min(surface.x1, x + w + half - 0.01)
    return (lo, hi) if lo <= hi else None


class Report:
    def __init__(self, name):
        self.name = name
        self.errors = []
        self.reachable_boxes = 0
        self.safe_boxes = 0
        self.door_reachable = False
        self.pit = False
        self.route_seconds = None
        self.route_points = None
        self.route_needs_boxes = False
        self.tour_seconds = None
        self.pit_widths = []          # tiles, left to right
        self.boxes_over_pits = 0
        self.highest = None           # points above the bottom of the highest place stood on
        self.replay = []              # the fall at the start and the flights of the tour:
                                      # ((x, y, vx, vy, hold), stop, x, top)

    @property
    def ok(self):
        return not self.errors

    def text(self):
        lines = ["%s: %s" % (self.name, "ok" if self.ok else "FAILED")]
        lines.append("  boxes reachable %d/20, taken safely %d/20, door reachable %s, pit %s"
                     % (self.reachable_boxes, self.safe_boxes,
                        "yes" if self.door_reachable else "no", "yes" if self.pit else "no"))
        if self.highest is not None:
            lines.append("  pits %d (%s tiles wide), boxes over pits %d, highest place stood on "
                         "%.0f points up" % (len(self.pit_widths),
                                             ", ".join(str(w) for w in self.pit_widths),
                                             self.boxes_over_pits, self.highest))
        if self.route_seconds is not None:
            lines.append("  shortest route to the door %.0f points, %.1f s%s; "
                         "tour of every box and the door %.1f s"
                         % (self.route_points, self.route_seconds,
                            " (after taking boxes in the way)" if self.route_needs_boxes else "",
                            self.tour_seconds))
        lines += ["  error: %s" % e for e in self.errors]
        return "\n".join(lines)


def check_text(text, name="map"):
    report = Report(name)
    m = parse_tmx(text, report.errors)
    if m is None or not check_structure(m, report.errors):
        return report
    check_door_drawn(m, next(o for o in m.objects if o[0] == "door"), report.errors)
    world = World(m)
    if len(world.boxes) != BOX_COUNT:
        report.errors.append("%d question tiles, not %d" % (len(world.boxes), BOX_COUNT))
    roads, eats = m.layers["roads"], m.layers["eats"]
    if any(v not in (0, QUESTION_TILE) for row in eats for v in row):
        report.errors.append("layer 'eats' holds tiles other than the question box")
    if any(roads[r][c] and eats[r][c] for r in range(40) for c in range(80)):
        report.errors.append("a question tile lies inside ground")
    describe_pits(world, report)
    search(world, report)
    return report


def describe_pits(world, report):
    """Pits are runs of columns with no ground in the bottom row (islands may float in them)."""
    open_columns = [not world.solid[c][0] for c in range(world.cols)]
    c = 0
    while c < world.cols:
        start = c
        while c < world.cols and open_columns[c]:
            c += 1
        if c > start:
            report.pit_widths.append(c - start)
        c += 1
    report.boxes_over_pits = sum(1 for x, _, _, _ in world.boxes if open_columns[int(x // 40)])


def build_graph(world):
    """Samples every standing place and simulates every flight from the samples."""
    surfaces = find_surfaces(world)
    by_top = {}
    for s in surfaces:
        by_top.setdefault(s.top, []).append(s)
    graph = Graph()
    door_nodes = set()
    walk_touches = []        # (node, box, x, y): touching a box while walking or standing
    for s in surfaces:
        count = max(1, int((s.x1 - s.x0) // SAMPLE_SPACING))
        for k in range(count + 1):
            graph.node(s, s.x0 + (s.x1 - s.x0) * k / count)
        for k in range(1, int(EDGE_SPAN // EDGE_SPACING)):   # run-ups before walls and edges
            for x in (s.x0 + k * EDGE_SPACING, s.x1 - k * EDGE_SPACING):
                if s.x0 <= x <= s.x1:
                    graph.node(s, x)
        for i, box in enumerate(world.boxes):
            span = touch_interval(s, box)
            if span:
                for x in span:
                    walk_touches.append((graph.node(s, x), i, x, s.y))
        span = touch_interval(s, world.door)
        if span:
            door_nodes.update(graph.node(s, x) for x in span)
    jump = JUMP_SPEED * JUMP_FACTOR
    walk = WALK_SPEED * WALK_FACTOR
    launches = []
    for n in range(len(graph.nodes)):
        node = graph.nodes[n]
        for direction in (-1.0, 1.0):
            for hold in HOLDS:
                launches.append((n, node.x, node.surface.y, direction * walk, jump, hold,
                                 JUMP_LOCK))
        launches.append((n, node.x, node.surface.y, 0.0, jump, None, JUMP_LOCK))
    # Walking off a ledge: the flight starts with the centre over the ground's corner.
    for s in surfaces:
        for direction, x, drops in ((-1.0, s.x0, s.drop_left), (1.0, s.x1, s.drop_right)):
            if drops:
                n = graph.node(s, x)
                for hold in HOLDS:
                    launches.append((n, x + direction * EDGE_MARGIN, s.y, direction * walk, 0.0,
                                     hold, 0))
    for n, x, y, vx, vy, hold, lock in launches:
        f = fly(world, by_top, x, y, vx, vy, hold)
        f.lock = lock
        if f.kind == Flight.LANDED:
            f.target = graph.node(f.surface, f.x)
        graph.flights[n].append(f)
    for n, box, x, y in walk_touches:
        graph.walk_boxes.setdefault(graph.nodes[n].surface.index, set()).add(box)
        f = Flight(Flight.LANDED, 0, x, graph.nodes[n].surface)
        f.touches, f.target = [(box, 0, x, y)], n
        graph.flights[n].append(f)
    graph.link_walks()
    return graph, by_top, door_nodes


def search(world, report):
    sx, sy = world.start
    if world.ground_depth(sx, sy) > 0:
        report.errors.append("the hero starts inside ground at (%.1f, %.1f)" % (sx, sy))
        return
    graph, by_top, door_nodes = build_graph(world)
    start = fly(world, by_top, sx, sy, 0.0, 0.0, None)
    if start.kind != Flight.LANDED or start.touches:
        report.errors.append("the hero does not land clear of boxes after the start")
        return
    start_node = graph.node(start.surface, start.x)
    report.replay.append((start.launch, -1, start.x, start.surface.top))
    drops = {}

    def fall_after(touch):
        box, step, x, y = touch
        key = (box, round(x, 1), round(y, 1))
        if key not in drops:
            drops[key] = fly(world, by_top, x, y, 0.0, 0.0, None, slide=True)
        return drops[key]

    def drop(touch, taken):
        """Touching a box stops the hero, which falls straight down; the box is gone. The
        landing node, or None when the fall kills or touches a second box."""
        f = fall_after(touch)
        if f.kind != Flight.LANDED or first_touch(f, taken | {touch[0]}) is not None:
            return None, 0
        return graph.node(f.surface, f.x), f.steps

    def record(f, touch):
        """Adds a flight of the tour to report.replay: where it starts, the step at which a
        box stops it (-1: none), and where it comes to stand."""
        if f.launch is None:
            return          # a box touched while walking
        end = f if touch is None else fall_after(touch)
        report.replay.append((f.launch, -1 if touch is None else touch[1], end.x, end.surface.top))

    def record_path(prev, node):
        legs = []
        while node in prev:
            node, f, touch = prev[node]
            if f is not None:
                legs.append((f, touch))
        for f, touch in reversed(legs):
            record(f, touch)

    # Take boxes one at a time, the cheapest first among those after which the hero can walk
    # back to where it was; when there is none, one after which the door can still be reached.
    taken, here, total = set(), start_node, 0.0
    touchable, died, left_map = set(), False, False
    while True:
        prev = {}
        dist = graph.shortest(here, taken, prev=prev)
        candidates = []
        for n in dist:
            for f in graph.flights[n]:
                t = first_touch(f, taken)
                if t is None:
                    died = died or f.kind == Flight.DIED
                    left_map = left_map or f.kind == Flight.LEFT_MAP
                    continue
                touchable.add(t[0])
                candidates.append((dist[n][0] + t[1] * UPDATE_TIME, t, n, f))
        candidates.sort(key=lambda c: c[0])
        chosen, fallback, tried = None, None, set()
        for cost, t, n, f in candidates:
            key = (t[0], round(t[2]), round(t[3]))
            if key in tried:
                continue
            tried.add(key)
            landing, steps = drop(t, taken)
            if landing is None:
                continue
            after = taken | {t[0]}
            choice = (cost + steps * UPDATE_TIME, t[0], landing, n, f, t)
            back = graph.shortest(landing, after)
            if here in back:
                chosen = choice
                break
            if fallback is None and (door_nodes & back.keys() or
                                     door_nodes & graph.shortest(landing, after, drop).keys()):
                fallback = choice
        chosen = chosen or fallback
        if chosen is None:
            break
        total += chosen[0]
        record_path(prev, chosen[3])
        record(chosen[4], chosen[5])
        taken.add(chosen[1])
        here = chosen[2]

    report.pit = died
    if not died:
        report.errors.append("no pit: the hero cannot fall out of the level anywhere")
    if left_map:
        report.errors.append("the hero can leave the map sideways")
    report.reachable_boxes, report.safe_boxes = len(touchable | taken), len(taken)
    for i, (x, y, _, _) in enumerate(world.boxes):
        where = "column %d row %d" % (int(x // 40), world.rows - 1 - int(y // 40))
        if i not in touchable and i not in taken:
            report.errors.append("question box at %s cannot be reached" % where)
        elif i not in taken:
            report.errors.append("question box at %s can only be taken by losing the level"
                                 % where)
    stood = graph.shortest(start_node, taken, drop)
    report.highest = max(graph.nodes[n].surface.top for n in stood)
    prev = {}
    final = graph.shortest(here, taken, drop, prev)
    ends = [final[n][0] for n in door_nodes if n in final]
    report.door_reachable = bool(ends)
    if not ends:
        reached = graph.shortest(start_node, set())
        farthest = max(graph.nodes[n].x for n in reached)
        report.errors.append("the door cannot be reached (the hero gets no further right than "
                             "column %d)" % int(farthest // 40))
        return
    report.tour_seconds = total + min(ends)
    record_path(prev, min((n for n in door_nodes if n in final), key=lambda n: final[n][0]))
    # The shortest route without touching a box; when boxes stand in every way, the shortest
    # with the boxes of the tour gone (touching those still there), else the tour itself.
    route = graph.shortest(start_node, set())
    if not door_nodes & route.keys():
        report.route_needs_boxes = True
        route = graph.shortest(start_node, taken, drop)
    ends = [route[n] for n in door_nodes if n in route]
    report.route_seconds, report.route_points = min(ends) if ends else (report.tour_seconds, 0.0)


def main(argv):
    flights = "--flights" in argv
    paths = [a for a in argv[1:] if a != "--flights"]
    if not paths:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    failed = False
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        except OSError as e:
            print("%s: FAILED\n  error: cannot read: %s" % (path, e.strerror))
            failed = True
            continue
        report = check_text(text, os.path.basename(path))
        if flights:
            for (x, y, vx, vy, hold), stop, end_x, end_top in report.replay:
                print("%.4f %.4f %.4f %.4f %d %d %.4f %.1f"
                      % (x, y, vx, vy, -1 if hold is None else hold, stop, end_x, end_top))
        else:
            print(report.text())
        failed = failed or not report.ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
