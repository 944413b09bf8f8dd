#!/usr/bin/env python3
"""Draws Drevalon's application icon: a wooden box pushed onto a target on a slate tile.

The icon is a short list of flat figures on a 256 x 256 canvas. Each figure is written both as an
SVG element (the scalable icon) and as a distance field (make_skins' shapes) from which the PNG
sizes are rasterised with anti-aliased edges and a transparent background, so every size shows
the same picture.

Usage:
    make_icon.py        writes packaging/icons/hicolor/scalable/apps/ICON.svg and
                        packaging/icons/hicolor/NxN/apps/ICON.png for every size

Only the Python standard library is used.
"""

from __future__ import annotations

import argparse
from dataclasses import dataclass
from pathlib import Path

from make_skins import Shape, capsule, circle, clamp01, hex_color, png_bytes, ring, round_box, to_byte

ROOT = Path(__file__).resolve().parent.parent
ICON_NAME = "org.qxz.Drevalon"
ICON_FOLDER = ROOT / "packaging" / "icons" / "hicolor"
CANVAS = 256
PNG_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


@dataclass(frozen=True)
class Figure:
    """One flat-coloured figure: its distance field (canvas units) and its SVG element."""

    shape: Shape
    color: str
    svg: str


def square(cx: float, cy: float, half: float, radius: float, color: str) -> Figure:
    element = (f'<rect x="{cx - half:g}" y="{cy - half:g}" width="{2 * half:g}" '
               f'height="{2 * half:g}" rx="{radius:g}" fill="{color}"/>')
    return Figure(round_box(cx, cy, half, half, radius), color, element)


def disc(cx: float, cy: float, radius: float, color: str) -> Figure:
    return Figure(circle(cx, cy, radius), color,
                  f'<circle cx="{cx:g}" cy="{cy:g}" r="{radius:g}" fill="{color}"/>')


def hoop(cx: float, cy: float, radius: float, width: float, color: str) -> Figure:
    element = (f'<circle cx="{cx:g}" cy="{cy:g}" r="{radius:g}" fill="none" stroke="{color}" '
               f'stroke-width="{width:g}"/>')
    return Figure(ring(circle(cx, cy, radius), width), color, element)


def plank(ax: float, ay: float, bx: float, by: float, width: float, color: str) -> Figure:
    element = (f'<line x1="{ax:g}" y1="{ay:g}" x2="{bx:g}" y2="{by:g}" stroke="{color}" '
               f'stroke-width="{width:g}" stroke-linecap="round"/>')
    return Figure(capsule(ax, ay, bx, by, width / 2), color, element)


SLATE, FLOOR = "#26324a", "#33425e"
TARGET = "#7bd88f"
DARK_WOOD, LIGHT_WOOD = "#7a4519", "#e0963f"

# Back to front: the tile, its floor, the target, and the box that covers part of the target.
FIGURES = (
    square(128, 128, 112, 40, SLATE),
    square(128, 128, 98, 30, FLOOR),
    hoop(172, 172, 44, 14, TARGET),
    disc(172, 172, 12, TARGET),
    square(108, 108, 64, 14, DARK_WOOD),
    square(108, 108, 50, 6, LIGHT_WOOD),
    plank(70, 70, 146, 146, 12, DARK_WOOD),
    plank(146, 70, 70, 146, 12, DARK_WOOD),
)


def svg_text() -> str:
    body = "\n".join(f"  {figure.svg}" for figure in FIGURES)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{CANVAS}" height="{CANVAS}" '
            f'viewBox="0 0 {CANVAS} {CANVAS}">\n{body}\n</svg>\n')


def rgba_rows(size: int) -> list[bytes]:
    """The figures painted over a transparent square of the given size, one RGBA row each."""
    unit = CANVAS / size  # canvas units per pixel
    colors = [hex_color(figure.color) for figure in FIGURES]
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            cx, cy = (x + 0.5) * unit, (y + 0.5) * unit
            red = green = blue = alpha = 0.0  # premultiplied
            for figure, color in zip(FIGURES, colors):
                cover = clamp01(0.5 - figure.shape.distance(cx, cy) / unit)
                if cover > 0.0:
                    red = color[0] * cover + red * (1.0 - cover)
                    green = color[1] * cover + green * (1.0 - cover)
                    blue = color[2] * cover + blue * (1.0 - cover)
                    alpha = cover + alpha * (1.0 - cover)
            if alpha > 0.0:
                row.extend((to_byte(red / alpha), to_byte(green / alpha), to_byte(blue / alpha),
                            to_byte(alpha)))
            else:
                row.extend((0, 0, 0, 0))
        rows.append(bytes(row))
    return rows


def write(path: Path, data: bytes | str) -> None:
    path.parent.mkdir(parents=True, exist_ok=True)
    if isinstance(data, str):
        path.write_text(data)
    else:
        path.write_bytes(data)
    print(f"wrote {path.relative_to(ROOT)}")


def main() -> None:
    argparse.ArgumentParser(description=__doc__.split("\n")[0]).parse_args()
    write(ICON_FOLDER / "scalable" / "apps" / f"{ICON_NAME}.svg", svg_text())
    for size in PNG_SIZES:
        write(ICON_FOLDER / f"{size}x{size}" / "apps" / f"{ICON_NAME}.png",
              png_bytes(size, size, rgba_rows(size), channels=4))


if __name__ == "__main__":
    main()
