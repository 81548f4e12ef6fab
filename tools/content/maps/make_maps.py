#!/usr/bin/env python3
"""Writes the platform quiz game's levels content/maps/game655_gate1.tmx ... gate15.tmx from the
compact descriptions in levels.txt (next to this script).

    make_maps.py [OUT_DIR]        (default: content/maps of the repository)

The output depends only on levels.txt: running it twice gives the same bytes. The description
format is documented at the top of levels.txt. Every map is 80 x 40 tiles of 40 x 40 pixels with
the shared 32-tile set "game655_tiles" and the layers "scenery", "roads", "eats" and "objs".
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", "..", ".."))

COLUMNS, ROWS, TILE = 80, 40, 40
BOX_COUNT = 20

# Tile ids of "game655_tiles.png" (8 columns x 4 rows, firstgid 1).
GRASS, GRASS_LEFT, GRASS_RIGHT, EARTH, STONE, BRICK, PLANK, EARTH_STONES = 1, 2, 3, 4, 5, 6, 7, 8
QUESTION, DOOR_TL, DOOR_TR, DOOR_BL, DOOR_BR, BUSH, FLOWERS, SIGN = 9, 10, 11, 12, 13, 14, 15, 16
CLOUD_L, CLOUD_M, CLOUD_R, TREE_CROWN, TREE_TRUNK, ROCK, TUFT, FENCE = 17, 18, 19, 20, 21, 22, 23, 24
WATER_TOP, WATER, LAVA_TOP, LAVA, MUSHROOM, CRYSTAL, ICE, SAND = 25, 26, 27, 28, 29, 30, 31, 32

SOLID_NAMES = {"plank": PLANK, "stone": STONE, "brick": BRICK, "ice": ICE, "sand": SAND,
               "earth": EARTH, "stones": EARTH_STONES}
DECOR_NAMES = {"bush": BUSH, "flowers": FLOWERS, "sign": SIGN, "rock": ROCK, "tuft": TUFT,
               "fence": FENCE, "mushroom": MUSHROOM, "crystal": CRYSTAL}
LIQUIDS = {"water": (WATER_TOP, WATER), "lava": (LAVA_TOP, LAVA)}

TILESET = ('  <tileset firstgid="1" name="game655_tiles" tilewidth="40" tileheight="40" '
           'tilecount="32" columns="8">\n'
           '    <image source="game655_tiles.png" width="320" height="160"/>\n'
           '  </tileset>\n')


class LevelError(Exception):
    pass


class Level:
    """One level as described: ground heights per column and the things placed on it.
    Heights count tiles from the bottom of the map: ground of height h fills the rows 0 .. h-1
    from the bottom, so its top edge is at 40 * h map pixels."""

    def __init__(self, number):
        self.number = number
        self.liquid = "water"
        self.fill = EARTH
        self.ground = [0] * COLUMNS           # top height of the ground per column, 0 = pit
        self.solids = {}                      # (column, bottom height) -> tile id
        self.boxes = []                       # (column, bottom height), in description order
        self.floating = {}                    # (column, bottom height) -> scenery tile id
        self.trees = []                       # (column, trunk height), standing on the ground
        self.standing = []                    # (column, bottom height or "", tile id)
        self.door = None                      # left column of the 2 x 2 door
        self.walls = True


def _span(text):
    """"a-b" or "a" -> (a, b) as a column range, inclusive."""
    a, _, b = text.partition("-")
    return int(a), int(b or a)


def _check_column(level, c):
    if not 0 <= c < COLUMNS:
        raise LevelError("level %d: column %d outside the map" % (level.number, c))


def parse_levels(text):
    """Parses levels.txt text into {number: Level}. Raises LevelError on a malformed line."""
    levels = {}
    level = None
    for line_no, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].split()
        if not line:
            continue
        word, args = line[0], line[1:]
        try:
            if word == "level":
                level = Level(int(args[0]))
                levels[level.number] = level
                continue
            if level is None:
                raise LevelError("a line before the first 'level'")
            _apply(level, word, args)
        except (ValueError, IndexError, KeyError) as e:
            raise LevelError("levels line %d: %s (%s)" % (line_no, raw.strip(), e))
        except LevelError as e:
            raise LevelError("levels line %d: %s" % (line_no, e))
    return levels


def _apply(level, word, args):
    if word == "liquid":
        level.liquid = args[0]
        LIQUIDS[level.liquid]
    elif word == "fill":
        level.fill = SOLID_NAMES[args[0]]
    elif word == "walls":
        level.walls = args[0] == "on"
    elif word == "ground":            # ground a-b:h ...
        for item in args:
            cols, h = item.split(":")
            a, b = _span(cols)
            for c in range(a, b + 1):
                _check_column(level, c)
                level.ground[c] = int(h)
    elif word in SOLID_NAMES:         # plank a-b:top ...   (a row of solid tiles, top at 'top')
        for item in args:
            cols, top = item.split(":")
            a, b = _span(cols)
            for c in range(a, b + 1):
                _check_column(level, c)
                level.solids[(c, int(top) - 1)] = SOLID_NAMES[word]
    elif word == "box":               # box a-b:bottom[/step] ...
        for item in args:
            cols, bottom = item.split(":")
            step = 1
            if "/" in bottom:
                bottom, step = bottom.split("/")
            a, b = _span(cols)
            for c in range(a, b + 1, int(step)):
                _check_column(level, c)
                level.boxes.append((c, int(bottom)))
    elif word == "door":
        level.door = int(args[0])
        _check_column(level, level.door + 1)
    elif word == "cloud":             # cloud column:bottom:length ...
        for item in args:
            c, bottom, length = (int(v) for v in item.split(":"))
            for k in range(length):
                _check_column(level, c + k)
                tile = CLOUD_L if k == 0 else CLOUD_R if k == length - 1 else CLOUD_M
                level.floating[(c + k, bottom)] = tile
    elif word == "tree":              # tree column[:trunk height] ... (stands on the ground)
        for item in args:
            c, _, trunk = item.partition(":")
            _check_column(level, int(c))
            level.trees.append((int(c), int(trunk or 1)))
    elif word in DECOR_NAMES:         # bush column ... (stands on the ground)
        for item in args:
            c, _, bottom = item.partition(":")
            _check_column(level, int(c))
            level.standing.append((int(c), bottom, DECOR_NAMES[word]))
    else:
        raise LevelError("unknown word '%s'" % word)


class Layers:
    """The three tile layers as [row][column] lists, row 0 = top row of the map."""

    def __init__(self):
        self.scenery = [[0] * COLUMNS for _ in range(ROWS)]
        self.roads = [[0] * COLUMNS for _ in range(ROWS)]
        self.eats = [[0] * COLUMNS for _ in range(ROWS)]
        self.door_rect = None   # (x, y from the top, width, height) in map pixels


def _row(bottom):
    """Tile row (0 = top) of the tile whose bottom edge is at 40 * bottom."""
    return ROWS - 1 - bottom


def _vary(level, c, b):
    """A small deterministic hash that spreads stones through the earth fill."""
    return (c * 7 + b * 13 + level.number * 5) % 11


def build_layers(level):
    """Turns a Level into tile layers and the door rectangle. Raises LevelError when the
    description contradicts itself (door over a pit, box inside ground, wrong box count)."""
    out = Layers()
    ground = level.ground
    # Ground: grass on top, earth below; the grass ends get their rounded tiles.
    for c in range(COLUMNS):
        h = ground[c]
        for b in range(h):
            if b == h - 1:
                left = ground[c - 1] if c > 0 else h
                right = ground[c + 1] if c + 1 < COLUMNS else h
                tile = GRASS_LEFT if left < h <= right else GRASS_RIGHT if right < h <= left else GRASS
            else:
                tile = EARTH_STONES if _vary(level, c, b) == 0 else level.fill
            out.roads[_row(b)][c] = tile
    if level.walls:
        for c in (0, COLUMNS - 1):
            for b in range(ground[c], ROWS):
                out.roads[_row(b)][c] = STONE
    for (c, b), tile in level.solids.items():
        out.roads[_row(b)][c] = tile
    # Liquid fills a pit up to the top tile row of the lower ground beside it, so that it shows
    # above the screen's bottom bar, which covers the two lowest rows of the level.
    top, deep = LIQUIDS[level.liquid]
    for c in range(COLUMNS):
        if ground[c]:
            continue
        sides = [h for h in (_nearest_ground(ground, c, -1), _nearest_ground(ground, c, 1)) if h]
        surface = max(0, min(sides) - 1) if sides else 0
        for b in range(surface + 1):
            if not out.roads[_row(b)][c]:
                out.scenery[_row(b)][c] = top if b == surface else deep
    # Scenery standing on the ground or floating.
    for (c, b), tile in level.floating.items():
        out.scenery[_row(b)][c] = tile
    for c, trunk in level.trees:
        if not ground[c]:
            raise LevelError("level %d: a tree at column %d stands in a pit" % (level.number, c))
        for k in range(trunk):
            _put_scenery(level, out, c, ground[c] + k, TREE_TRUNK)
        _put_scenery(level, out, c, ground[c] + trunk, TREE_CROWN)
    for c, bottom, tile in level.standing:
        if not bottom and not ground[c]:
            raise LevelError("level %d: scenery at column %d stands in a pit" % (level.number, c))
        _put_scenery(level, out, c, int(bottom) if bottom else ground[c], tile)
    # Question boxes.
    if len(level.boxes) != BOX_COUNT:
        raise LevelError("level %d has %d question boxes, not %d"
                         % (level.number, len(level.boxes), BOX_COUNT))
    for c, b in level.boxes:
        if out.roads[_row(b)][c] or out.eats[_row(b)][c]:
            raise LevelError("level %d: box at column %d height %d overlaps ground or a box"
                             % (level.number, c, b))
        out.eats[_row(b)][c] = QUESTION
    # The door: 2 x 2 tiles on flat ground, the object over it.
    d = level.door
    if d is None or not ground[d] or ground[d] != ground[d + 1]:
        raise LevelError("level %d: the door needs flat ground under two columns" % level.number)
    b = ground[d]
    for (dc, db), tile in {(0, 0): DOOR_BL, (1, 0): DOOR_BR, (0, 1): DOOR_TL, (1, 1): DOOR_TR}.items():
        out.scenery[_row(b + db)][d + dc] = tile
    out.door_rect = (d * TILE, (ROWS - b - 2) * TILE, 2 * TILE, 2 * TILE)
    return out


def _nearest_ground(ground, c, step):
    while 0 <= c < COLUMNS:
        if ground[c]:
            return ground[c]
        c += step
    return 0


def _put_scenery(level, out, c, b, tile):
    """Scenery on the ground stays visible: the solid layer is drawn over it."""
    if out.roads[_row(b)][c]:
        raise LevelError("level %d: scenery at column %d height %d is hidden by ground"
                         % (level.number, c, b))
    out.scenery[_row(b)][c] = tile


def _csv(grid):
    return ",\n".join(",".join(str(v) for v in row) for row in grid)


def tmx_text(layers):
    """The map as TMX text, as the Tiled editor writes it (CSV tile data)."""
    parts = ['<?xml version="1.0" encoding="UTF-8"?>\n',
             '<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" '
             'renderorder="right-down" width="%d" height="%d" tilewidth="%d" tileheight="%d" '
             'infinite="0" nextlayerid="5" nextobjectid="2">\n' % (COLUMNS, ROWS, TILE, TILE),
             TILESET]
    for layer_id, name in enumerate(("scenery", "roads", "eats"), 1):
        parts.append(' <layer id="%d" name="%s" width="%d" height="%d">\n'
                     % (layer_id, name, COLUMNS, ROWS))
        parts.append('  <data encoding="csv">\n%s\n</data>\n' % _csv(getattr(layers, name)))
        parts.append(' </layer>\n')
    x, y, w, h = layers.door_rect
    parts.append(' <objectgroup id="4" name="objs">\n')
    parts.append('  <object id="1" name="door" x="%d" y="%d" width="%d" height="%d"/>\n'
                 % (x, y, w, h))
    parts.append(' </objectgroup>\n</map>\n')
    return "".join(parts)


def map_file_name(number):
    return "game655_gate%d.tmx" % number


def write_maps(out_dir, levels_text):
    levels = parse_levels(levels_text)
    missing = [n for n in range(1, 16) if n not in levels]
    if missing:
        raise LevelError("levels missing: %s" % missing)
    os.makedirs(out_dir, exist_ok=True)
    for number in range(1, 16):
        text = tmx_text(build_layers(levels[number]))
        with open(os.path.join(out_dir, map_file_name(number)), "w", encoding="utf-8",
                  newline="\n") as f:
            f.write(text)


def main(argv):
    out_dir = argv[1] if len(argv) > 1 else os.path.join(REPO, "content", "maps")
    with open(os.path.join(HERE, "levels.txt"), encoding="utf-8") as f:
        text = f.read()
    try:
        write_maps(out_dir, text)
    except LevelError as e:
        print("make_maps: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
