#!/usr/bin/env python3
"""Draws Drevalon's bundled skins and the built-in skin.

A skin is one image of 4 x 8 square tiles (tile size = image width / 4):

    row 0  floor, man, box, marked box
    row 1  target, man on target, box on target, marked box on target
    row 2  corner joint, horizontal piece, solid wall, outside square
    row 3  vertical piece, single block, plain fill, inner-corner fill
    rows 4..7  four finish-animation frames of the man, the man on a target,
               a box and a box on a target

Walls are assembled from quarters: each quarter of a wall cell is copied from the same quarter of
the wall tile that matches its neighbours, so every wall tile here is drawn from one distance
field that is continuous across the quarter seams. The top-left quarter of the inner-corner fill
is one flat colour exactly half a tile wide and high, because the game measures the quarter split
from it.

Usage:
    make_skins.py                      writes data/*.png, data/skins/*.png and the built-in skin
                                       header src/ui/builtin_skin_data.h
    make_skins.py --preview OUT.png    assembles a demo board with one skin (--skin NAME) and
                                       shows the skin's sheet beside it; --zoom N enlarges it

Only the Python standard library is used: the PNG files are written with zlib and struct.
"""

from __future__ import annotations

import argparse
import math
import struct
import sys
import zlib
from dataclasses import dataclass, replace
from pathlib import Path
from typing import Callable, Optional

ROOT = Path(__file__).resolve().parent.parent
COLUMNS, ROWS = 4, 8
INFINITY = float("inf")

Color = tuple[float, float, float]
Paint = Callable[[float, float], Color]

# ---------------------------------------------------------------------------------------------
# Colours


def hex_color(text: str) -> Color:
    value = int(text.lstrip("#"), 16)
    return ((value >> 16) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0)


def clamp01(value: float) -> float:
    return 0.0 if value < 0.0 else 1.0 if value > 1.0 else value


def mix(a: Color, b: Color, t: float) -> Color:
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


WHITE: Color = (1.0, 1.0, 1.0)
BLACK: Color = (0.0, 0.0, 0.0)


def shade(color: Color, amount: float) -> Color:
    """Lightens towards white for a positive amount, darkens towards black for a negative one."""
    if amount >= 0.0:
        return mix(color, WHITE, min(amount, 1.0))
    return mix(color, BLACK, min(-amount, 1.0))


def to_byte(value: float) -> int:
    return int(round(clamp01(value) * 255.0))


def to_bytes(color: Color) -> tuple[int, int, int]:
    return (to_byte(color[0]), to_byte(color[1]), to_byte(color[2]))


def hash_noise(x: int, y: int, seed: int) -> float:
    """Deterministic pixel noise in [-1, 1]; the same pixel always gets the same value."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    n ^= n >> 16
    return (n & 0xFFFF) / 32767.5 - 1.0


# ---------------------------------------------------------------------------------------------
# Images and PNG output


class Image:
    """An RGB image with colour channels in 0..1, blended pixel by pixel."""

    def __init__(self, width: int, height: int, color: Color = BLACK) -> None:
        self.width = width
        self.height = height
        self.pixels: list[Color] = [color] * (width * height)

    def get(self, x: int, y: int) -> Color:
        return self.pixels[y * self.width + x]

    def put(self, x: int, y: int, color: Color, alpha: float = 1.0) -> None:
        if alpha <= 0.0:
            return
        index = y * self.width + x
        self.pixels[index] = color if alpha >= 1.0 else mix(self.pixels[index], color, alpha)

    def copy_rect(self, source: Image, sx: int, sy: int, w: int, h: int, dx: int, dy: int) -> None:
        for row in range(h):
            start = (sy + row) * source.width + sx
            target = (dy + row) * self.width + dx
            self.pixels[target:target + w] = source.pixels[start:start + w]

    def scaled(self, factor: int) -> Image:
        result = Image(self.width * factor, self.height * factor)
        for y in range(result.height):
            for x in range(result.width):
                result.pixels[y * result.width + x] = self.get(x // factor, y // factor)
        return result

    def rgb_rows(self) -> list[bytes]:
        rows = []
        for y in range(self.height):
            row = bytearray()
            for x in range(self.width):
                row.extend(to_bytes(self.get(x, y)))
            rows.append(bytes(row))
        return rows


def _paeth(a: int, b: int, c: int) -> int:
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filtered_row(row: bytes, previous: bytes, bpp: int) -> bytes:
    """Chooses the PNG row filter with the smallest sum of residuals, which compresses best."""
    candidates = []
    for kind in range(5):
        out = bytearray([kind])
        for i, value in enumerate(row):
            left = row[i - bpp] if i >= bpp else 0
            up = previous[i]
            upper_left = previous[i - bpp] if i >= bpp else 0
            predictor = (0, left, up, (left + up) >> 1, _paeth(left, up, upper_left))[kind]
            out.append((value - predictor) & 0xFF)
        cost = sum(v if v < 128 else 256 - v for v in out[1:])
        candidates.append((cost, kind, bytes(out)))
    return min(candidates)[2]


def png_bytes(width: int, height: int, rows: list[bytes], channels: int = 3) -> bytes:
    """Encodes 8-bit RGB rows (or RGBA rows with channels=4) as a PNG file."""

    def chunk(tag: bytes, data: bytes) -> bytes:
        crc = zlib.crc32(tag + data) & 0xFFFFFFFF
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", crc)

    color_type = {3: 2, 4: 6}[channels]
    header = struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)
    previous = bytes(width * channels)
    raw = bytearray()
    for row in rows:
        raw.extend(_filtered_row(row, previous, channels))
        previous = row
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def write_png(path: Path, image: Image) -> None:
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png_bytes(image.width, image.height, image.rgb_rows()))


# ---------------------------------------------------------------------------------------------
# Shapes as signed distance fields (pixels; negative inside), each with a bounding box


@dataclass(frozen=True)
class Shape:
    distance: Callable[[float, float], float]
    box: tuple[float, float, float, float]

    def grown(self, amount: float) -> Shape:
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: self.distance(x, y) - amount,
                     (x0 - amount, y0 - amount, x1 + amount, y1 + amount))

    def moved(self, dx: float, dy: float) -> Shape:
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: self.distance(x - dx, y - dy),
                     (x0 + dx, y0 + dy, x1 + dx, y1 + dy))

    def outward_normal(self, x: float, y: float) -> tuple[float, float]:
        gx = self.distance(x + 0.25, y) - self.distance(x - 0.25, y)
        gy = self.distance(x, y + 0.25) - self.distance(x, y - 0.25)
        length = math.hypot(gx, gy)
        return (gx / length, gy / length) if length > 1e-9 else (0.0, 0.0)


def circle(cx: float, cy: float, r: float) -> Shape:
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx: float, cy: float, rx: float, ry: float) -> Shape:
    scale = min(rx, ry)
    return Shape(lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * scale,
                 (cx - rx, cy - ry, cx + rx, cy + ry))


def round_box(cx: float, cy: float, hw: float, hh: float, r: float) -> Shape:
    def distance(x: float, y: float) -> float:
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r

    return Shape(distance, (cx - hw, cy - hh, cx + hw, cy + hh))


def capsule(ax: float, ay: float, bx: float, by: float, r: float) -> Shape:
    abx, aby = bx - ax, by - ay
    length2 = abx * abx + aby * aby

    def distance(x: float, y: float) -> float:
        t = clamp01(((x - ax) * abx + (y - ay) * aby) / length2) if length2 > 0 else 0.0
        return math.hypot(x - ax - abx * t, y - ay - aby * t) - r

    return Shape(distance, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def polygon(points: list[tuple[float, float]]) -> Shape:
    def distance(x: float, y: float) -> float:
        best = INFINITY
        inside = False
        count = len(points)
        for i in range(count):
            ax, ay = points[i]
            bx, by = points[i - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best

    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return Shape(distance, (min(xs), min(ys), max(xs), max(ys)))


def star(cx: float, cy: float, outer: float, inner: float, points: int, turn: float = 0.0) -> Shape:
    corners = []
    for i in range(points * 2):
        angle = turn - math.pi / 2 + i * math.pi / points
        radius = outer if i % 2 == 0 else inner
        corners.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return polygon(corners)


def union(*shapes: Shape) -> Shape:
    boxes = [s.box for s in shapes]
    return Shape(lambda x, y: min(s.distance(x, y) for s in shapes),
                 (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes),
                  max(b[3] for b in boxes)))


def intersection(a: Shape, b: Shape) -> Shape:
    box = (max(a.box[0], b.box[0]), max(a.box[1], b.box[1]), min(a.box[2], b.box[2]),
           min(a.box[3], b.box[3]))
    return Shape(lambda x, y: max(a.distance(x, y), b.distance(x, y)), box)


def ring(shape: Shape, width: float) -> Shape:
    """The band of the given width centred on a shape's outline."""
    half = width / 2.0
    x0, y0, x1, y1 = shape.box
    return Shape(lambda x, y: abs(shape.distance(x, y)) - half,
                 (x0 - half, y0 - half, x1 + half, y1 + half))


# ---------------------------------------------------------------------------------------------
# Drawing into one tile of a sheet

LIGHT_X, LIGHT_Y = -math.sqrt(0.5), -math.sqrt(0.5)  # light falls from the top left


class Tile:
    """One square tile of a sheet; coordinates are pixels from the tile's top-left corner."""

    def __init__(self, image: Image, column: int, row: int, size: int) -> None:
        self.image = image
        self.size = size
        self.ox = column * size
        self.oy = row * size

    def paint(self, paint: Paint) -> None:
        for y in range(self.size):
            for x in range(self.size):
                self.image.put(self.ox + x, self.oy + y, paint(x + 0.5, y + 0.5))

    def draw(self, shape: Shape, paint: Color | Paint, alpha: float = 1.0,
             softness: float = 1.0) -> None:
        """Fills a shape with anti-aliased edges; softness widens the edge into a soft fade."""
        x0, y0, x1, y1 = shape.box
        pad = softness + 1.0
        left = max(0, int(math.floor(x0 - pad)))
        top = max(0, int(math.floor(y0 - pad)))
        right = min(self.size, int(math.ceil(x1 + pad)))
        bottom = min(self.size, int(math.ceil(y1 + pad)))
        constant = paint if isinstance(paint, tuple) else None
        for y in range(top, bottom):
            for x in range(left, right):
                px, py = x + 0.5, y + 0.5
                cover = clamp01(0.5 - shape.distance(px, py) / softness)
                if cover > 0.0:
                    color = constant if constant is not None else paint(px, py)
                    self.image.put(self.ox + x, self.oy + y, color, cover * alpha)

    def glow(self, shape: Shape, color: Color, reach: float, strength: float) -> None:
        """A soft halo around a shape that fades out over the given reach."""
        halo = shape.grown(reach)
        x0, y0, x1, y1 = halo.box
        for y in range(max(0, int(y0)), min(self.size, int(math.ceil(y1)) + 1)):
            for x in range(max(0, int(x0)), min(self.size, int(math.ceil(x1)) + 1)):
                d = shape.distance(x + 0.5, y + 0.5)
                if d < reach:
                    fade = 1.0 - max(d, 0.0) / reach
                    self.image.put(self.ox + x, self.oy + y, color, strength * fade * fade)


def bevelled(shape: Shape, base: Color | Paint, width: float, strength: float) -> Paint:
    """Paint of a raised surface: the rim facing the light is lighter, the far rim darker."""
    base_paint = (lambda x, y: base) if isinstance(base, tuple) else base

    def paint(x: float, y: float) -> Color:
        color = base_paint(x, y)
        depth = -shape.distance(x, y)
        if depth >= width:
            return color
        nx, ny = shape.outward_normal(x, y)
        facing = nx * LIGHT_X + ny * LIGHT_Y
        return shade(color, strength * facing * (1.0 - clamp01(depth / width)))

    return paint


def vertical_gradient(top: Color, bottom: Color, y0: float, y1: float) -> Paint:
    return lambda x, y: mix(top, bottom, clamp01((y - y0) / (y1 - y0)))


# ---------------------------------------------------------------------------------------------
# Skin styles


@dataclass(frozen=True)
class Style:
    size: int
    # floor
    floor: Color
    floor_grout: Color  # the seam between floor tiles
    floor_bevel: float
    floor_speckle: float
    floor_jewel: Optional[Color]  # small diamond where four floor tiles meet
    # outside the level
    outside: Color
    outside_pattern: Optional[Color]
    # walls
    wall: Color
    wall_alt: Color  # every other quarter of the inner-corner fill
    wall_plain: Color
    wall_gap: Color  # the seam between a wall and what lies beside it
    wall_bevel: float
    wall_inlay: float  # strength of the groove that follows a wall's outline; 0 for none
    wall_speckle: float
    # targets
    target: Color
    target_glow: float
    # boxes
    box_kind: str  # "crate", "block" or "jelly"
    box: Color
    box_on_target: Color
    box_outline: Color
    box_glow: float  # halo of the target colour round a box on a target
    mark: Color
    glint: Color
    # the man
    shirt: Color
    trousers: Color
    skin: Color
    hair: Color
    man_outline: Color


def style(size: int, **colors: object) -> Style:
    values = {k: hex_color(v) if isinstance(v, str) and v.startswith("#") else v
              for k, v in colors.items()}
    return Style(size=size, **values)  # type: ignore[arg-type]


DECOLIGHT = style(
    48,
    floor="#efe4cc", floor_grout="#cdb894", floor_bevel=0.22, floor_speckle=0.025,
    floor_jewel="#c98f5c",
    outside="#9db682", outside_pattern="#8aa56e",
    wall="#c7794e", wall_alt="#c3764c", wall_plain="#a9653f", wall_gap="#5a3526",
    wall_bevel=0.45, wall_inlay=0.22, wall_speckle=0.02,
    target="#1fa3a8", target_glow=0.45,
    box_kind="crate", box="#dca35e", box_on_target="#59bf9a", box_outline="#5a3526", box_glow=0.8,
    mark="#fff6dc", glint="#ffffff",
    shirt="#2f5fcf", trousers="#2b3550", skin="#f3c59e", hair="#6b3a1f", man_outline="#24160f",
)

DECORATED = style(
    64,
    floor="#434a5c", floor_grout="#262a36", floor_bevel=0.28, floor_speckle=0.05,
    floor_jewel="#b58b3c",
    outside="#171a26", outside_pattern="#232838",
    wall="#6a5a8e", wall_alt="#66578a", wall_plain="#52466f", wall_gap="#0e0d15",
    wall_bevel=0.5, wall_inlay=0.3, wall_speckle=0.035,
    target="#ffb52e", target_glow=0.6,
    box_kind="crate", box="#b8743e", box_on_target="#3fbf6f", box_outline="#1a0f08", box_glow=0.9,
    mark="#ffe9a8", glint="#fffbe8",
    shirt="#e4502f", trousers="#2c3346", skin="#f0bf94", hair="#2a1b14", man_outline="#0b0a10",
)

CLEAN = style(
    32,
    floor="#d9dde4", floor_grout="#ccd1d9", floor_bevel=0.0, floor_speckle=0.0, floor_jewel=None,
    outside="#2b3242", outside_pattern=None,
    wall="#56688c", wall_alt="#526387", wall_plain="#4a5877", wall_gap="#2b3242",
    wall_bevel=0.35, wall_inlay=0.0, wall_speckle=0.0,
    target="#e0445c", target_glow=0.0,
    box_kind="block", box="#ee9a35", box_on_target="#43b05c", box_outline="#2b3242", box_glow=0.6,
    mark="#ffffff", glint="#ffffff",
    shirt="#2f6fe0", trousers="#2b3242", skin="#f3c8a2", hair="#3b2a20", man_outline="#1b2030",
)

HIGH_CONTRAST = style(
    40,
    floor="#0c0c0c", floor_grout="#1c1c1c", floor_bevel=0.0, floor_speckle=0.0, floor_jewel=None,
    outside="#3a3a3a", outside_pattern="#4a4a4a",
    wall="#f2f2f2", wall_alt="#eaeaea", wall_plain="#bdbdbd", wall_gap="#000000",
    wall_bevel=0.35, wall_inlay=0.0, wall_speckle=0.0,
    target="#00e5ff", target_glow=0.0,
    box_kind="block", box="#ffd400", box_on_target="#00e050", box_outline="#000000", box_glow=0.8,
    mark="#000000", glint="#ffffff",
    shirt="#ff3de8", trousers="#a100b8", skin="#ffd7b0", hair="#3a2010", man_outline="#ffffff",
)

PASTEL = style(
    40,
    floor="#fbf4ea", floor_grout="#efe3d3", floor_bevel=0.12, floor_speckle=0.0,
    floor_jewel="#f3cfe0",
    outside="#cfe9da", outside_pattern="#c1e0ce",
    wall="#b8a6e2", wall_alt="#b2a0dc", wall_plain="#a594cf", wall_gap="#8c7ab8",
    wall_bevel=0.3, wall_inlay=0.14, wall_speckle=0.0,
    target="#f184b4", target_glow=0.35,
    box_kind="jelly", box="#ffbf94", box_on_target="#8fdcb2", box_outline="#9b6f8f", box_glow=0.7,
    mark="#ffffff", glint="#ffffff",
    shirt="#6aa9f0", trousers="#7c74b8", skin="#ffdcc4", hair="#a0705a", man_outline="#6a5a8a",
)

# Soft halos would fall between the few colours of the built-in skin, so it has none.
BUILTIN = replace(CLEAN, size=20, wall_bevel=0.5, wall_alt=hex_color("#506184"), box_glow=0.0)

# The built-in skin keeps 16 colours; every drawn pixel takes the nearest of them.
BUILTIN_PALETTE = [hex_color(c) for c in (
    "#2b3242", "#d9dde4", "#b9c0cc", "#56688c", "#8393b5", "#3c4864", "#506184", "#e0445c",
    "#ee9a35", "#f8c77c", "#a8601c", "#43b05c", "#9fe0a8", "#2f6fe0", "#f3c8a2", "#ffffff",
)]

SKIN_FILES = {
    "decolight.png": DECOLIGHT,
    "decorated.png": DECORATED,
    "skin.png": CLEAN,
    "highcontrast.png": HIGH_CONTRAST,
    "pastel.png": PASTEL,
}
TOP_LEVEL_SKINS = ("decolight.png", "decorated.png", "skin.png")

# ---------------------------------------------------------------------------------------------
# Walls

# Quarter code bits: the diagonal, vertical and horizontal neighbour on the quarter's side.
DIAGONAL, VERTICAL, HORIZONTAL = 1, 2, 4
SINGLE_BLOCK, VERTICAL_PIECE, HORIZONTAL_PIECE, CORNER_JOINT, SOLID = 0, 2, 4, 6, 7


@dataclass(frozen=True)
class WallGeometry:
    gap: float  # seam between the wall body and the cell edge it does not share with a wall
    rounding: float  # radius of outer corners
    bevel: float
    inlay: float  # distance of the outline groove from the body's edge


def wall_geometry(size: int) -> WallGeometry:
    return WallGeometry(gap=max(1.0, round(size * 0.06)), rounding=size * 0.2,
                        bevel=max(2.0, size * 0.1), inlay=max(3.0, size * 0.17))


def quarter_field(u: float, v: float, code: int, g: WallGeometry) -> tuple[float, float, float]:
    """Distance into the wall body and the body's outward normal, in quarter coordinates.

    u and v run from the cell's corner of this quarter towards the cell's centre; the vertical
    and horizontal neighbours lie at negative v and u.
    """
    if code & VERTICAL and code & HORIZONTAL:
        if code & DIAGONAL:
            return INFINITY, 0.0, 0.0
        distance = math.hypot(u, v)
        return distance - g.gap, -u / distance, -v / distance
    if code & VERTICAL:
        return u - g.gap, -1.0, 0.0
    if code & HORIZONTAL:
        return v - g.gap, 0.0, -1.0
    du, dv = u - g.gap, v - g.gap
    if du < g.rounding and dv < g.rounding:
        cu, cv = du - g.rounding, dv - g.rounding
        distance = math.hypot(cu, cv)
        return g.rounding - distance, cu / distance, cv / distance
    if du < dv:
        return du, -1.0, 0.0
    return dv, 0.0, -1.0


def wall_surface(st: Style, g: WallGeometry, x: int, y: int, depth: float, nx: float, ny: float,
                 base: Color, textured: bool) -> Color:
    color = base
    if textured and st.wall_speckle:
        color = shade(color, st.wall_speckle * hash_noise(x, y, 7))
    if depth < g.bevel:
        facing = nx * LIGHT_X + ny * LIGHT_Y
        color = shade(color, st.wall_bevel * facing * (1.0 - depth / g.bevel))
    if st.wall_inlay and depth < INFINITY:
        groove = clamp01(1.0 - abs(depth - g.inlay) / 0.9)
        ridge = clamp01(1.0 - abs(depth - g.inlay - 1.1) / 0.9)
        color = shade(color, -st.wall_inlay * groove + 0.6 * st.wall_inlay * ridge)
    return color


def draw_wall(tile: Tile, st: Style, code: int, inner_fill: bool = False) -> None:
    """Draws a wall tile whose four quarters all have the given quarter code.

    The inner-corner fill alternates two body colours by quarter, so that its top-left quarter
    is one flat colour whose extent measures as the quarter split.
    """
    s = tile.size
    half = s // 2
    g = wall_geometry(s)
    for y in range(s):
        for x in range(s):
            left, top = x < half, y < half
            u = x + 0.5 if left else s - x - 0.5
            v = y + 0.5 if top else s - y - 0.5
            depth, nu, nv = quarter_field(u, v, code, g)
            nx = nu if left else -nu
            ny = nv if top else -nv
            base = st.wall_alt if inner_fill and left != top else st.wall
            body = wall_surface(st, g, x, y, max(depth, 0.0), nx, ny, base, not inner_fill)
            tile.image.put(tile.ox + x, tile.oy + y, mix(st.wall_gap, body, clamp01(depth + 0.5)))


# ---------------------------------------------------------------------------------------------
# Floor, targets and the outside


def draw_floor(tile: Tile, st: Style) -> None:
    s = tile.size
    half = s / 2.0
    inset = max(1.0, s * 0.03)
    slab = round_box(half, half, half - inset, half - inset, s * 0.08)

    def floor_at(x: float, y: float) -> Color:
        color = shade(st.floor, st.floor_speckle * hash_noise(int(x), int(y), 3))
        # Mottling with the tile as its period, so that it runs on unbroken from cell to cell.
        wave = math.sin(2 * math.pi * (x + 2 * y) / s) * math.sin(2 * math.pi * (2 * x - y) / s)
        return shade(color, st.floor_speckle * 0.6 * wave)

    tile.paint(lambda x, y: st.floor_grout)
    tile.draw(slab, bevelled(slab, floor_at, max(1.5, s * 0.06), st.floor_bevel))
    if st.floor_jewel is not None:
        r = s * 0.1
        for cx, cy in ((0, 0), (s, 0), (0, s), (s, s)):
            jewel = polygon([(cx - r, cy), (cx, cy - r), (cx + r, cy), (cx, cy + r)])
            tile.draw(jewel, bevelled(jewel, st.floor_jewel, r * 0.5, 0.3))


def draw_target(tile: Tile, st: Style, intensity: float = 1.0, sign: bool = True) -> None:
    """The target's glow and, unless something standing on it shows its own sign, the sign."""
    s = tile.size
    c = s / 2.0
    if st.target_glow:
        tile.glow(circle(c, c, s * 0.14), st.target, s * 0.3, st.target_glow * intensity)
    if not sign:
        return
    width = max(1.6, s * 0.075)
    tile.draw(ring(circle(c, c, s * 0.25), width + max(1.0, s * 0.03)), shade(st.target, -0.45),
              0.6)
    tile.draw(ring(circle(c, c, s * 0.25), width), st.target)
    if st.target_glow:
        r = s * 0.1
        diamond = polygon([(c - r, c), (c, c - r), (c + r, c), (c, c + r)])
        tile.draw(diamond, bevelled(diamond, st.target, r * 0.6, 0.5))
    else:
        tile.draw(circle(c, c, max(1.2, s * 0.075)), st.target)


def draw_outside(tile: Tile, st: Style) -> None:
    s = tile.size
    tile.paint(lambda x, y: st.outside)
    if st.outside_pattern is None:
        return
    step = s / 4.0
    width = max(1.0, s * 0.035)

    def stripe(x: float, y: float) -> float:
        # Diagonal stripes whose period divides the tile, so neighbouring squares continue them.
        phase = (x + y - step / 2.0) % step
        return min(phase, step - phase) - width / 2.0

    tile.draw(Shape(stripe, (0, 0, s, s)), st.outside_pattern)


# ---------------------------------------------------------------------------------------------
# Boxes


def box_body(s: int, lift: float) -> Shape:
    c = s / 2.0
    return round_box(c, c - lift, s * 0.39, s * 0.39, s * 0.09)


def draw_box(tile: Tile, st: Style, on_target: bool, marked: bool = False, glint: int = -1,
             glow: float = 1.0) -> None:
    s = tile.size
    c = s / 2.0
    base = st.box_on_target if on_target else st.box
    body = box_body(s, 0.0)
    if on_target and st.box_glow:
        tile.glow(body, st.target, s * 0.12, st.box_glow * (0.55 + 0.45 * glow))
    tile.draw(body.moved(s * 0.03, s * 0.04), BLACK, 0.25, max(1.0, s * 0.05))
    outline = max(1.0, s / 28.0)
    tile.draw(body.grown(outline * 0.5), st.box_outline)
    inner = body.grown(-outline * 0.5)
    if st.box_kind == "crate":
        draw_crate(tile, st, inner, base)
    elif st.box_kind == "jelly":
        draw_jelly(tile, inner, base)
    else:
        draw_block(tile, st, inner, base)
    if on_target:
        draw_target_badge(tile, st)
    if marked:
        badge = star(c, c + s * 0.01, s * 0.2, s * 0.085, 5)
        tile.draw(badge.grown(max(1.0, s / 30.0)), st.box_outline)
        tile.draw(badge, bevelled(badge, st.mark, max(1.0, s * 0.04), 0.25))
    if glint >= 0:
        draw_glint(tile, st, glint)


def draw_crate(tile: Tile, st: Style, body: Shape, base: Color) -> None:
    s = tile.size
    c = s / 2.0
    top, bottom = shade(base, 0.12), shade(base, -0.12)
    tile.draw(body, bevelled(body, vertical_gradient(top, bottom, s * 0.1, s * 0.9), s * 0.06, 0.5))
    panel = round_box(c, c, s * 0.255, s * 0.255, s * 0.03)
    recess = shade(base, -0.2)
    tile.draw(panel, bevelled(panel, recess, max(1.0, s * 0.04), -0.45))
    seam = max(1.0, s * 0.025)
    for offset in (-s * 0.085, s * 0.085):
        plank_line = intersection(round_box(c, c + offset, s * 0.26, seam / 2, 0.0), panel)
        tile.draw(plank_line, shade(base, -0.38))
    brace = intersection(capsule(c - s * 0.24, c + s * 0.24, c + s * 0.24, c - s * 0.24, s * 0.055),
                         panel.grown(1.0))
    tile.draw(brace.grown(seam * 0.6), shade(base, -0.4))
    tile.draw(brace, bevelled(brace, shade(base, 0.05), s * 0.04, 0.45))
    nail = max(0.8, s * 0.025)
    for dx in (-1, 1):
        for dy in (-1, 1):
            head = circle(c + dx * s * 0.32, c + dy * s * 0.32, nail)
            tile.draw(head, bevelled(head, mix(base, st.box_outline, 0.55), nail, 0.6))


def draw_block(tile: Tile, st: Style, body: Shape, base: Color) -> None:
    s = tile.size
    c = s / 2.0
    tile.draw(body, bevelled(body, base, max(1.5, s * 0.08), 0.55))
    groove = round_box(c, c, s * 0.24, s * 0.24, s * 0.06)
    width = max(1.0, s * 0.04)
    tile.draw(ring(groove, width), shade(base, -0.3))
    tile.draw(ring(groove.grown(width), width * 0.8), shade(base, 0.35), 0.7)


def draw_jelly(tile: Tile, body: Shape, base: Color) -> None:
    s = tile.size
    tile.draw(body, bevelled(body, vertical_gradient(shade(base, 0.18), shade(base, -0.08),
                                                       s * 0.1, s * 0.9), s * 0.12, 0.4))
    shine = ellipse(s * 0.36, s * 0.3, s * 0.15, s * 0.08)
    tile.draw(shine, WHITE, 0.55, max(1.0, s * 0.04))


def draw_target_badge(tile: Tile, st: Style) -> None:
    """A small copy of the target sign on a box that stands on a target."""
    s = tile.size
    c = s / 2.0
    badge = circle(c, c, s * 0.13)
    tile.draw(badge.grown(max(1.0, s * 0.03)), st.box_outline, 0.8)
    tile.draw(ring(circle(c, c, s * 0.09), max(1.2, s * 0.05)), st.target)
    tile.draw(circle(c, c, max(0.9, s * 0.035)), st.target)


def draw_glint(tile: Tile, st: Style, corner: int) -> None:
    """A four-pointed sparkle on one corner of a box, which travels round in the frames."""
    s = tile.size
    c = s / 2.0
    dx, dy = ((-1, -1), (1, -1), (1, 1), (-1, 1))[corner]
    sparkle = star(c + dx * s * 0.27, c + dy * s * 0.27, s * 0.15, s * 0.035, 4)
    tile.glow(sparkle, st.glint, s * 0.06, 0.5)
    tile.draw(sparkle, st.glint)


# ---------------------------------------------------------------------------------------------
# The man


def draw_man(tile: Tile, st: Style, on_target: bool, lift: float = 0.0,
             cheer: float = 0.0) -> None:
    """A small figure seen from the front; lift raises him, cheer raises his arms (0..1).

    On a target he stands in a ring of the target colour, because his body hides the sign."""
    s = tile.size

    def at(fx: float, fy: float) -> tuple[float, float]:
        return fx * s, (fy - lift) * s

    shadow_scale = 1.0 - lift * 2.5
    tile.draw(ellipse(0.5 * s, 0.88 * s, 0.2 * s * shadow_scale, 0.055 * s), BLACK, 0.3,
              max(1.0, s * 0.04))
    if on_target:
        pad = ring(ellipse(0.5 * s, 0.86 * s, 0.3 * s, 0.09 * s), max(1.5, s * 0.06))
        tile.draw(pad.grown(max(0.5, s * 0.015)), shade(st.target, -0.45), 0.6)
        tile.draw(pad, st.target)
    leg = 0.06 * s
    legs = [capsule(*at(0.42, 0.66), *at(0.41, 0.85), leg),
            capsule(*at(0.58, 0.66), *at(0.59, 0.85), leg)]
    torso = round_box(*at(0.5, 0.56), 0.15 * s, 0.15 * s, 0.07 * s)
    hand_y = 0.66 - cheer * 0.44
    hand_x = 0.3 - cheer * 0.04
    arm = 0.048 * s
    arms = [capsule(*at(0.37, 0.47), *at(hand_x, hand_y), arm),
            capsule(*at(0.63, 0.47), *at(1.0 - hand_x, hand_y), arm)]
    hands = [circle(*at(hand_x, hand_y), arm * 1.15), circle(*at(1.0 - hand_x, hand_y), arm * 1.15)]
    head = circle(*at(0.5, 0.27), 0.15 * s)
    figure = union(*legs, torso, *arms, *hands, head)
    tile.draw(figure.grown(max(1.0, s / 22.0)), st.man_outline)
    for part in legs:
        tile.draw(part, st.trousers)
    light = max(1.5, s * 0.06)
    for part in arms:
        tile.draw(part, bevelled(part, st.shirt, light, 0.35))
    tile.draw(torso, bevelled(torso, st.shirt, light, 0.35))
    for part in hands:
        tile.draw(part, st.skin)
    tile.draw(head, bevelled(head, st.skin, light, 0.25))
    hx, hy = at(0.5, 0.27)
    hair = intersection(circle(hx, hy - 0.015 * s, 0.155 * s),
                        Shape(lambda x, y: y - (hy - 0.045 * s), (0, 0, s, s)))
    tile.draw(hair, st.hair)
    if s >= 28:
        eye = max(1.0, s * 0.022)
        for fx in (0.45, 0.55):
            tile.draw(circle(*at(fx, 0.29), eye), st.hair)


# ---------------------------------------------------------------------------------------------
# The whole sheet

WALL_TILES = {  # (column, row) of each wall tile and the quarter code it is drawn for
    (0, 2): CORNER_JOINT,
    (1, 2): HORIZONTAL_PIECE,
    (2, 2): SOLID,
    (0, 3): VERTICAL_PIECE,
    (1, 3): SINGLE_BLOCK,
}
INNER_CORNER_FILL = (3, 3)
PLAIN_FILL = (2, 3)
OUTSIDE = (3, 2)

BOUNCE = (0.0, 0.05, 0.09, 0.05)  # lift of the man per finish frame, in tiles
CHEER = (0.0, 0.6, 1.0, 0.6)
PULSE = (0.3, 0.65, 1.0, 0.65)


def draw_sheet(st: Style) -> Image:
    s = st.size
    image = Image(COLUMNS * s, ROWS * s)

    def tile(column: int, row: int) -> Tile:
        return Tile(image, column, row, s)

    def ground(t: Tile, on_target: bool, intensity: float = 1.0, sign: bool = True) -> Tile:
        draw_floor(t, st)
        if on_target:
            draw_target(t, st, intensity, sign)
        return t

    for on_target in (False, True):
        row = 1 if on_target else 0
        ground(tile(0, row), on_target)
        draw_man(ground(tile(1, row), on_target, sign=False), st, on_target)
        draw_box(ground(tile(2, row), on_target), st, on_target)
        draw_box(ground(tile(3, row), on_target), st, on_target, marked=True)
    for (column, row), code in WALL_TILES.items():
        draw_wall(tile(column, row), st, code)
    draw_wall(tile(*INNER_CORNER_FILL), st, SOLID, inner_fill=True)
    tile(*PLAIN_FILL).paint(lambda x, y: st.wall_plain)
    draw_outside(tile(*OUTSIDE), st)
    for frame in range(4):
        draw_man(ground(tile(frame, 4), False), st, False, BOUNCE[frame], CHEER[frame])
        draw_man(ground(tile(frame, 5), True, PULSE[frame], False), st, True, BOUNCE[frame],
                 CHEER[frame])
        draw_box(ground(tile(frame, 6), False), st, False, glint=frame)
        draw_box(ground(tile(frame, 7), True, PULSE[frame]), st, True, glint=frame,
                 glow=PULSE[frame])
    return image


def quarter_split(image: Image, size: int) -> tuple[int, int]:
    """Measures the quarter split the way the game does: colour runs from the inner-corner
    fill's top-left pixel to the right and downwards."""
    ox, oy = INNER_CORNER_FILL[0] * size, INNER_CORNER_FILL[1] * size
    first = to_bytes(image.get(ox, oy))
    across = next((i for i in range(size) if to_bytes(image.get(ox + i, oy)) != first), size)
    down = next((i for i in range(size) if to_bytes(image.get(ox, oy + i)) != first), size)
    return across, down


def checked_sheet(st: Style) -> Image:
    image = draw_sheet(st)
    half = st.size // 2
    if quarter_split(image, st.size) != (half, half):
        sys.exit(f"the inner-corner fill of a {st.size}-pixel skin does not measure {half}")
    return image


# ---------------------------------------------------------------------------------------------
# The built-in skin as C++ data


def nearest_index(color: Color, palette: list[Color]) -> int:
    r, g, b = color
    weights = [(p[0] - r) ** 2 * 0.3 + (p[1] - g) ** 2 * 0.59 + (p[2] - b) ** 2 * 0.11
               for p in palette]
    return weights.index(min(weights))


def builtin_indices() -> list[int]:
    image = draw_sheet(BUILTIN)
    indices = [nearest_index(c, BUILTIN_PALETTE) for c in image.pixels]
    half = BUILTIN.size // 2
    ox, oy = INNER_CORNER_FILL[0] * BUILTIN.size, INNER_CORNER_FILL[1] * BUILTIN.size

    def index_at(x: int, y: int) -> int:
        return indices[(oy + y) * image.width + ox + x]

    flat = all(index_at(x, y) == index_at(0, 0) for y in range(half) for x in range(half))
    if not flat or index_at(half, 0) == index_at(0, 0) or index_at(0, half) == index_at(0, 0):
        sys.exit("the built-in inner-corner fill does not measure a half-tile split")
    return indices


def builtin_image() -> Image:
    image = Image(COLUMNS * BUILTIN.size, ROWS * BUILTIN.size)
    image.pixels = [BUILTIN_PALETTE[i] for i in builtin_indices()]
    return image


def builtin_header() -> str:
    width, height = COLUMNS * BUILTIN.size, ROWS * BUILTIN.size
    indices = builtin_indices()
    colors = ["0x%02X%02X%02X" % to_bytes(c) for c in BUILTIN_PALETTE]
    palette = [", ".join(colors[start:start + 8]) for start in range(0, len(colors), 8)]
    lines = [
        "// Generated by tools/make_skins.py; edit the generator, not this file.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <cstdint>",
        "",
        f"inline constexpr int32_t BUILTIN_SKIN_WIDTH = {width};",
        f"inline constexpr int32_t BUILTIN_SKIN_HEIGHT = {height};",
        f"inline constexpr int32_t BUILTIN_SKIN_COLORS = {len(BUILTIN_PALETTE)};",
        "",
        "// clang-format off",
        "inline constexpr std::array<uint32_t, BUILTIN_SKIN_COLORS> BUILTIN_SKIN_PALETTE = {",
        *(f"    {line}," for line in palette),
        "};",
        "",
        "// Palette index of every pixel, row by row.",
        "inline constexpr std::array<uint8_t, BUILTIN_SKIN_WIDTH * BUILTIN_SKIN_HEIGHT>",
        "    BUILTIN_SKIN_PIXELS = {",
    ]
    step = BUILTIN.size
    for start in range(0, len(indices), step):
        lines.append("    " + ", ".join(str(i) for i in indices[start:start + step]) + ",")
    lines += ["};", "// clang-format on", ""]
    return "\n".join(lines)


# ---------------------------------------------------------------------------------------------
# Preview: a demo board assembled from the quarter rules

DEMO_BOARD = """\
   #####
####   ######
#  $ . #    ####   #
#   *  $ .     #  ###
#  ###  ##  #  #   #
## ###  #  ### #
 #  $+  #   #  ####
 ####  ##.$*   ####
    ####  ######
"""

# Tile of each quarter code; a quarter walled on all three sides takes the inner-corner fill.
QUARTER_SOURCES = {0: (1, 3), 1: (1, 3), 2: (0, 3), 3: (0, 3), 4: (1, 2), 5: (1, 2), 6: (0, 2)}
CELL_TILES = {" ": (0, 0), ".": (0, 1), "$": (2, 0), "*": (2, 1), "@": (1, 0), "+": (1, 1)}


def board_grid(text: str) -> list[list[str]]:
    """The board with a one-cell frame; floor reachable from the frame becomes outside ('~')."""
    rows = text.rstrip("\n").split("\n")
    width = max(len(r) for r in rows) + 2
    grid = [["~"] * width] + [["~"] + list(r.ljust(width - 2)) + ["~"] for r in rows]
    grid.append(["~"] * width)
    stack = [(0, 0)]
    while stack:
        x, y = stack.pop()
        if 0 <= y < len(grid) and 0 <= x < width and grid[y][x] in (" ", "~"):
            grid[y][x] = "o"
            stack += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    return grid


def quarter_codes(grid: list[list[str]], x: int, y: int) -> list[int]:
    def wall(cx: int, cy: int) -> bool:
        return 0 <= cy < len(grid) and 0 <= cx < len(grid[0]) and grid[cy][cx] == "#"

    codes = []
    for dy in (-1, 1):
        for dx in (-1, 1):
            codes.append(DIAGONAL * wall(x + dx, y + dy) + VERTICAL * wall(x, y + dy) +
                         HORIZONTAL * wall(x + dx, y))
    return codes


def preview(sheet: Image, size: int, text: str) -> Image:
    grid = board_grid(text)
    height, width = len(grid), len(grid[0])
    half = size // 2
    frames_width = COLUMNS * size
    out = Image(width * size + frames_width + size, max(height, ROWS) * size, hex_color("#808080"))
    for y in range(height):
        for x in range(width):
            cell = grid[y][x]
            if cell == "#":
                for quarter, code in enumerate(quarter_codes(grid, x, y)):
                    column, row = INNER_CORNER_FILL if code == SOLID else QUARTER_SOURCES[code]
                    qx, qy = (quarter % 2) * half, (quarter // 2) * half
                    out.copy_rect(sheet, column * size + qx, row * size + qy, half, half,
                                  x * size + qx, y * size + qy)
            else:
                column, row = OUTSIDE if cell == "o" else CELL_TILES[cell]
                out.copy_rect(sheet, column * size, row * size, size, size, x * size, y * size)
    out.copy_rect(sheet, 0, 0, COLUMNS * size, ROWS * size, (width + 1) * size, 0)
    return out


# ---------------------------------------------------------------------------------------------


def generate() -> None:
    for name, st in SKIN_FILES.items():
        data = png_bytes(COLUMNS * st.size, ROWS * st.size, checked_sheet(st).rgb_rows())
        targets = [ROOT / "data" / "skins" / name]
        if name in TOP_LEVEL_SKINS:
            targets.append(ROOT / "data" / name)
        for path in targets:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
            print(f"wrote {path.relative_to(ROOT)}")
    header = ROOT / "src" / "ui" / "builtin_skin_data.h"
    header.write_text(builtin_header())
    print(f"wrote {header.relative_to(ROOT)}")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--preview", metavar="OUT.png", type=Path,
                        help="write a demo board drawn with one skin instead of the skins")
    parser.add_argument("--skin", default="skin.png",
                        help="skin for the preview: " + ", ".join([*SKIN_FILES, "builtin"]))
    parser.add_argument("--zoom", type=int, default=1, help="enlarge the preview by this factor")
    args = parser.parse_args()
    if args.preview is None:
        generate()
        return
    if args.skin == "builtin":
        sheet, size = builtin_image(), BUILTIN.size
    elif args.skin in SKIN_FILES:
        sheet, size = checked_sheet(SKIN_FILES[args.skin]), SKIN_FILES[args.skin].size
    else:
        parser.error(f"unknown skin {args.skin}")
    image = preview(sheet, size, DEMO_BOARD)
    write_png(args.preview, image.scaled(args.zoom) if args.zoom > 1 else image)


if __name__ == "__main__":
    main()
