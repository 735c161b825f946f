#!/usr/bin/python3
"""Draws Varnok's skin pictures, window icons and button cursor.

Every file under pictures/, icons/ and cursors/ is drawn here from code, so
the artwork can be changed and regenerated at any time:

    /usr/bin/python3 resources/draw_skin.py           draw every file
    /usr/bin/python3 resources/draw_skin.py --check   only verify the files

Needs Debian's python3-pil and fontconfig's fc-match with the WenQuanYi Zen
Hei fonts (fonts-wqy-zenhei) for the Chinese captions.

The ICO and CUR containers are written here byte by byte, because Pillow's
ICO writer can neither store 8-bit palette entries nor a cursor's hot spot.
"""

import argparse
import functools
import random
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFont

RESOURCES = Path(__file__).resolve().parent
BUNDLE_XML = RESOURCES / "varnok.gresource.xml"
BUNDLE_PREFIX = "/varnok"

# Shapes are drawn this many times larger and scaled down, for smooth edges.
SUPERSAMPLE = 8

SKIN = (66, 68, 73)
GLYPH = (232, 234, 238)
GLYPH_SHADOW = (38, 40, 44)
CAPTION_LIGHT = (246, 246, 246)
GOLD_LIGHT = (255, 222, 128)
GOLD_DARK = (206, 148, 44)
GOLD_RIM_TOP = (250, 212, 118)
GOLD_RIM_BOTTOM = (170, 118, 34)
EMBLEM_OUTLINE = (22, 23, 26)
EMBLEM_FIELD_TOP = (76, 80, 90)
EMBLEM_FIELD_BOTTOM = (36, 38, 44)

WINDOW_BUTTON_FACE = ((88, 91, 98), (70, 72, 78))
WINDOW_BUTTON_BORDER = (46, 48, 52)
WINDOW_BUTTON_HIGHLIGHT = (108, 111, 119)
CLOSE_BUTTON_FACE = ((204, 74, 64), (158, 42, 38))
CLOSE_BUTTON_BORDER = (104, 28, 26)
CLOSE_BUTTON_HIGHLIGHT = (228, 118, 106)

PANEL_SIZE = (780, 450)
PANEL_STRIP_HEIGHT = 28
PANEL_BODY_TOP = (240, 241, 244)
PANEL_BODY_BOTTOM = (212, 216, 222)
PANEL_STRIP_TOP = (82, 85, 92)
PANEL_STRIP_BOTTOM = (56, 58, 63)
PANEL_BORDER = (44, 46, 51)
PANEL_ACCENT = (196, 150, 62)
PANEL_SEPARATOR_DARK = (190, 194, 201)
PANEL_SEPARATOR_LIGHT = (251, 252, 253)
PANEL_FOOTER_TOP = 384

PANEL_BUTTON_FACE = ((98, 102, 110), (64, 67, 73))
PANEL_BUTTON_BORDER = (46, 48, 53)
PANEL_BUTTON_HIGHLIGHT = (132, 136, 145)

# Where the panel shows its close button and its image buttons, in panel
# pixels: each button picture blends its rounded corners into the panel
# surface beneath it.
PANEL_CLOSE_PLACE = (752, 5)
PANEL_BUTTONS = {
    "pictures/check-all.jpg": ("全选", (24, 359), (37, 18)),
    "pictures/invert.jpg": ("反选", (64, 359), (36, 18)),
    "pictures/move-up.jpg": ("上移", (104, 359), (37, 18)),
    "pictures/move-down.jpg": ("下移", (144, 359), (36, 18)),
    "pictures/save-settings.jpg": ("保存设置", (272, 392), (94, 27)),
    "pictures/import-settings.jpg": ("导入设置", (416, 392), (94, 27)),
}

ICON_SIZES = (48, 32, 16)
INSTALLER_ICON_SIZE = 256
SITE_ICON_SIZE = 20

CURSOR_SIZE = 32
CURSOR_HOT_SPOT = (6, 0)
# The pointing hand: "X" black outline, "o" white fill, "." transparent.
# The outline pixel at the top of the index finger is the hot spot.
CURSOR_HAND = [
    ".....XXX",
    "....XoooX",
    "....XoooX",
    "....XoooX",
    "....XoooX",
    "....XoooXXXX",
    "....XoooXoooXXXX",
    "....XoooXoooXoooX",
    "....XoooXoooXoooXXX",
    "....XoooXoooXoooXooX",
    ".XXXXoooXoooXoooXooX",
    "XoooX" + "o" * 14 + "X",
    "X" + "o" * 18 + "X",
    "X" + "o" * 18 + "X",
    ".X" + "o" * 17 + "X",
    "..X" + "o" * 16 + "X",
    "...X" + "o" * 15 + "X",
    "....X" + "o" * 14 + "X",
    "....X" + "o" * 14 + "X",
    ".....X" + "o" * 12 + "X",
    ".....X" + "o" * 12 + "X",
    ".....X" + "o" * 12 + "X",
    ".....XXXXXXXXXXXXXX",
]


# ---------------------------------------------------------------- drawing --

def mix(first, second, amount):
    return tuple(round(a + (b - a) * amount) for a, b in zip(first, second))


def vertical_gradient(size, top_colour, bottom_colour):
    width, height = size
    image = Image.new("RGB", size)
    draw = ImageDraw.Draw(image)
    for y in range(height):
        draw.line([(0, y), (width - 1, y)], fill=mix(top_colour, bottom_colour, y / max(height - 1, 1)))
    return image


def shape_mask(size, *shapes):
    """Coverage mask of the shapes, which are given in pixel units."""
    big = Image.new("L", (size[0] * SUPERSAMPLE, size[1] * SUPERSAMPLE), 0)
    draw = ImageDraw.Draw(big)
    for shape in shapes:
        shape(draw, SUPERSAMPLE)
    return big.resize(size, Image.Resampling.BOX)


def rounded_box(box, radius, fill=255):
    left, top, right, bottom = box

    def draw(canvas, scale):
        canvas.rounded_rectangle((left * scale, top * scale, right * scale - 1, bottom * scale - 1),
                                 radius=radius * scale, fill=fill)
    return draw


def box(area, fill=255):
    return rounded_box(area, 0, fill)


def frame(area, width, top_width=None):
    """A rectangle's outline, pixel-aligned; the top edge may be thicker."""
    left, top, right, bottom = area
    top_width = width if top_width is None else top_width
    return [box(area), box((left + width, top + top_width, right - width, bottom - width), fill=0)]


def polygon(points, fill=255):
    # Pillow fills the pixels on both boundaries; moving by half a pixel keeps
    # the shape's right and bottom edges where they are meant to be.
    def draw(canvas, scale):
        canvas.polygon([(x * scale - 0.5, y * scale - 0.5) for x, y in points], fill=fill)
    return draw


def stroke(start, end, width):
    (x0, y0), (x1, y1) = start, end
    length = ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5
    nx, ny = -(y1 - y0) / length * width / 2, (x1 - x0) / length * width / 2
    return polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])


def ellipse(area, fill=255):
    left, top, right, bottom = area

    def draw(canvas, scale):
        canvas.ellipse((left * scale, top * scale, right * scale - 1, bottom * scale - 1), fill=fill)
    return draw


def ellipse_outline(area, width):
    left, top, right, bottom = area
    return [ellipse(area), ellipse((left + width, top + width, right - width, bottom - width), fill=0)]


def ring(centre, radius, width):
    cx, cy = centre
    return ellipse_outline((cx - radius, cy - radius, cx + radius, cy + radius), width)


def disc(centre, radius):
    cx, cy = centre
    return ellipse((cx - radius, cy - radius, cx + radius, cy + radius))


def paint(image, fill, mask):
    """Lays a colour or an RGB picture over an RGBA image through a mask."""
    layer = Image.new("RGBA", image.size, fill) if isinstance(fill, tuple) else fill.convert("RGBA")
    layer.putalpha(mask)
    image.alpha_composite(layer)


@functools.lru_cache(maxsize=None)
def cjk_font(family, size):
    found = subprocess.run(["fc-match", "-f", "%{file}\n%{index}\n%{family}", f"{family}:lang=zh-cn"],
                           capture_output=True, text=True, check=True).stdout.split("\n")
    path, index, families = found[0], int(found[1]), found[2]
    if family.lower() not in families.lower():
        sys.exit(f"draw_skin: font '{family}' not found (fc-match gave '{families}'); install fonts-wqy-zenhei")
    return ImageFont.truetype(path, size, index=index)


def caption_font(size):
    # The "Sharp" face carries hand-tuned bitmaps for small sizes, which stay
    # crisp on tiny buttons; larger captions use the smooth outline face.
    if size <= 14:
        return cjk_font("WenQuanYi Zen Hei Sharp", size)
    return cjk_font("WenQuanYi Zen Hei", size)


def caption_mask(size, text, font, centre):
    left, top, right, bottom = font.getbbox(text)
    origin = (round(centre[0] - (left + right) / 2), round(centre[1] - (top + bottom) / 2))
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).text(origin, text, font=font, fill=255)
    return mask


def shifted(mask, dx, dy):
    moved = Image.new("L", mask.size, 0)
    moved.paste(mask, (dx, dy))
    return moved


def draw_caption(image, text, font, colour, centre, shadow_colour=None):
    mask = caption_mask(image.size, text, font, centre)
    if shadow_colour is not None:
        paint(image, shadow_colour, shifted(mask, 0, 1))
    paint(image, colour, mask)


def bevelled_face(image, area, radius, face, border, highlight):
    """A rounded button face: border, vertical gradient and a top highlight."""
    left, top, right, bottom = area
    size = image.size
    inner = shape_mask(size, rounded_box((left + 1, top + 1, right - 1, bottom - 1), radius - 1))
    below_top = shape_mask(size, rounded_box((left + 1, top + 2, right - 1, bottom - 1), radius - 1))
    paint(image, border, shape_mask(size, rounded_box(area, radius)))
    paint(image, vertical_gradient(size, *face), inner)
    paint(image, highlight, ImageChops.subtract(inner, below_top))


# ----------------------------------------------------------------- emblem --

def shield_outline(size, inset):
    """The shield moved inwards by inset pixels, clockwise in screen coordinates.

    The right half is offset along the curve's normal and cut at the centre
    line, then mirrored, so the outline never crosses itself at the tip.
    """
    centre = size / 2
    top = round(size * 0.09)
    side = size - round(size * 0.13)
    shoulder, control, tip = (side, size * 0.48), (size * 0.85, size * 0.78), (centre, size * 0.95)
    half = [(centre, top + inset), (side - inset, top + inset), (side - inset, shoulder[1])]
    steps = 32
    for step in range(1, steps + 1):
        t = step / steps
        point = [(1 - t) ** 2 * s + 2 * (1 - t) * t * c + t ** 2 * e for s, c, e in zip(shoulder, control, tip)]
        tangent = [2 * (1 - t) * (c - s) + 2 * t * (e - c) for s, c, e in zip(shoulder, control, tip)]
        length = (tangent[0] ** 2 + tangent[1] ** 2) ** 0.5
        moved = (point[0] - tangent[1] / length * inset, point[1] + tangent[0] / length * inset)
        if moved[0] <= centre:
            (last_x, last_y) = half[-1]
            share = (last_x - centre) / (last_x - moved[0])
            half.append((centre, last_y + (moved[1] - last_y) * share))
            break
        half.append(moved)
    mirrored = [(size - x, y) for x, y in reversed(half[1:-1])]
    return half + mirrored


def draw_emblem(size):
    """Varnok's emblem: a gold-rimmed dark shield bearing a faceted gold V."""
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    canvas = (size, size)
    # Whole-pixel widths keep the straight edges crisp at 16 and 32 pixels.
    outline_width = max(1, round(size * 0.035))
    rim_width = max(1, round(size * 0.07))
    paint(image, EMBLEM_OUTLINE, shape_mask(canvas, polygon(shield_outline(size, 0))))
    paint(image, vertical_gradient(canvas, GOLD_RIM_TOP, GOLD_RIM_BOTTOM),
          shape_mask(canvas, polygon(shield_outline(size, outline_width))))
    field = shield_outline(size, outline_width + rim_width)
    paint(image, vertical_gradient(canvas, EMBLEM_FIELD_TOP, EMBLEM_FIELD_BOTTOM), shape_mask(canvas, polygon(field)))

    # The V keeps a dark margin inside the field at every size.
    margin = max(1.0, size * 0.03)
    left = min(x for x, _ in field) + margin
    right = size - left
    top = min(y for _, y in field) + margin
    tip = max(y for _, y in field) - 2 * margin
    arm = (right - left) * 0.3
    notch = top + (tip - top) * 0.58
    centre = size / 2
    left_arm = [(left, top), (left + arm, top), (centre, notch), (centre, tip)]
    right_arm = [(centre, notch), (right - arm, top), (right, top), (centre, tip)]
    paint(image, vertical_gradient(canvas, GOLD_LIGHT, mix(GOLD_LIGHT, GOLD_DARK, 0.45)),
          shape_mask(canvas, polygon(left_arm)))
    paint(image, vertical_gradient(canvas, mix(GOLD_LIGHT, GOLD_DARK, 0.55), GOLD_DARK),
          shape_mask(canvas, polygon(right_arm)))
    return image


# --------------------------------------------------------- window buttons --

def draw_glyph(image, glyph):
    paint(image, GLYPH_SHADOW, shifted(glyph, 0, 1))
    paint(image, GLYPH, glyph)


def window_button(size, glyph, face=WINDOW_BUTTON_FACE, border=WINDOW_BUTTON_BORDER,
                  highlight=WINDOW_BUTTON_HIGHLIGHT):
    width, height = size
    image = Image.new("RGBA", size, SKIN + (255,))
    bevelled_face(image, (0, 0, width, height), 4, face, border, highlight)
    draw_glyph(image, glyph)
    return image


def minimize_button():
    size = (37, 21)
    return window_button(size, shape_mask(size, box((14, 13, 23, 15))))


def maximize_button():
    size = (37, 21)
    return window_button(size, shape_mask(size, *frame((14, 6, 23, 15), 1, top_width=2)))


def restore_button():
    size = (37, 21)
    back = shape_mask(size, *frame((16, 5, 23, 12), 1, top_width=2))
    front_area = (14, 8, 21, 15)
    front = shape_mask(size, *frame(front_area, 1, top_width=2))
    hidden_by_front = shape_mask(size, box(front_area))
    return window_button(size, ImageChops.lighter(ImageChops.subtract(back, hidden_by_front), front))


def close_cross(centre, half, width):
    cx, cy = centre
    return [stroke((cx - half, cy - half), (cx + half, cy + half), width),
            stroke((cx - half, cy + half), (cx + half, cy - half), width)]


def close_window_button():
    size = (38, 21)
    return window_button(size, shape_mask(size, *close_cross((19, 10.5), 4.5, 1.6)),
                         CLOSE_BUTTON_FACE, CLOSE_BUTTON_BORDER, CLOSE_BUTTON_HIGHLIGHT)


# ---------------------------------------------------------- settings panel --

def brushed_texture(size, seed, strength):
    """Fine horizontal streaks, the same on every run."""
    width, height = size
    noise = Image.frombytes("L", size, random.Random(seed).randbytes(width * height))
    streaks = noise.resize((max(width // 24, 1), height), Image.Resampling.BOX)
    streaks = streaks.resize(size, Image.Resampling.BILINEAR)
    return streaks.point(lambda value: max(0, min(255, round((value - 128) * strength + 16))))


def settings_panel():
    width, height = PANEL_SIZE
    image = vertical_gradient(PANEL_SIZE, PANEL_BODY_TOP, PANEL_BODY_BOTTOM)
    texture = brushed_texture(PANEL_SIZE, seed=1287, strength=0.16)
    image = ImageChops.add(image, Image.merge("RGB", [texture] * 3), 1.0, -16).convert("RGBA")

    image.paste(vertical_gradient((width, PANEL_STRIP_HEIGHT), PANEL_STRIP_TOP, PANEL_STRIP_BOTTOM), (0, 0))
    paint(image, PANEL_ACCENT, shape_mask(PANEL_SIZE, box((0, PANEL_STRIP_HEIGHT, width, PANEL_STRIP_HEIGHT + 1))))
    paint(image, PANEL_SEPARATOR_LIGHT,
          shape_mask(PANEL_SIZE, box((1, PANEL_STRIP_HEIGHT + 1, width - 1, PANEL_STRIP_HEIGHT + 2))))
    image.alpha_composite(draw_emblem(20), (6, 4))
    draw_caption(image, "设置", caption_font(14), CAPTION_LIGHT, (48, 14), shadow_colour=GLYPH_SHADOW)

    paint(image, PANEL_SEPARATOR_DARK,
          shape_mask(PANEL_SIZE, box((12, PANEL_FOOTER_TOP, width - 12, PANEL_FOOTER_TOP + 1))))
    paint(image, PANEL_SEPARATOR_LIGHT,
          shape_mask(PANEL_SIZE, box((12, PANEL_FOOTER_TOP + 1, width - 12, PANEL_FOOTER_TOP + 2))))
    paint(image, PANEL_BORDER, shape_mask(PANEL_SIZE, *frame((0, 0, width, height), 1)))
    return image


def panel_patch(panel, place, size):
    left, top = place
    return panel.crop((left, top, left + size[0], top + size[1]))


def panel_close_button(panel):
    size = (19, 19)
    image = panel_patch(panel, PANEL_CLOSE_PLACE, size)
    bevelled_face(image, (0, 0, 19, 19), 3, CLOSE_BUTTON_FACE, CLOSE_BUTTON_BORDER, CLOSE_BUTTON_HIGHLIGHT)
    draw_glyph(image, shape_mask(size, *close_cross((9.5, 9.5), 3.5, 1.6)))
    return image


def panel_button(panel, caption, place, size):
    width, height = size
    image = panel_patch(panel, place, size)
    radius = 3 if height < 20 else 4
    bevelled_face(image, (0, 0, width, height), radius, PANEL_BUTTON_FACE, PANEL_BUTTON_BORDER,
                  PANEL_BUTTON_HIGHLIGHT)
    font = caption_font(12 if height < 20 else 14)
    draw_caption(image, caption, font, CAPTION_LIGHT, (width / 2, height / 2), shadow_colour=GLYPH_SHADOW)
    return image


# ---------------------------------------------------- title-bar link buttons --

def globe_icon(size, centre, radius):
    cx, cy = centre
    return shape_mask(size, *ring(centre, radius, 1.6),
                      *ellipse_outline((cx - radius * 0.45, cy - radius, cx + radius * 0.45, cy + radius), 1.4),
                      box((cx - radius, cy - 0.7, cx + radius, cy + 0.7)),
                      box((cx - 0.7, cy - radius, cx + 0.7, cy + radius)))


def coin_icon(size, centre, radius):
    cx, cy = centre
    return shape_mask(size, *ring(centre, radius, 1.6),
                      stroke((cx - 4.5, cy - 6.5), (cx, cy - 0.5), 1.8),
                      stroke((cx + 4.5, cy - 6.5), (cx, cy - 0.5), 1.8),
                      box((cx - 0.9, cy - 1, cx + 0.9, cy + 7)),
                      box((cx - 4.5, cy + 0.2, cx + 4.5, cy + 1.8)), box((cx - 4.5, cy + 3.2, cx + 4.5, cy + 4.8)))


def chat_icon(size, centre, radius):
    cx, cy = centre
    bubble = shape_mask(size, rounded_box((cx - radius, cy - radius * 0.75, cx + radius, cy + radius * 0.55), 4),
                        polygon([(cx - radius * 0.5, cy + radius * 0.5), (cx - radius * 0.55, cy + radius),
                                 (cx - radius * 0.05, cy + radius * 0.5)]))
    dots = shape_mask(size, *(disc((cx + dx, cy - 1.5), 1.5) for dx in (-4.5, 0, 4.5)))
    return ImageChops.subtract(bubble, dots)


LINK_BUTTON_SIZE = (163, 44)


def link_button(caption, draw_icon):
    size = LINK_BUTTON_SIZE
    image = Image.new("RGBA", size, SKIN + (255,))
    bevelled_face(image, (1, 1, 162, 43), 6, ((90, 94, 102), (58, 60, 66)), (36, 38, 42), (118, 122, 130))
    paint(image, GOLD_LIGHT, draw_icon(size, (56, 22), 11))
    draw_caption(image, caption, caption_font(20), GOLD_LIGHT, (98, 22), shadow_colour=GLYPH_SHADOW)
    return image


# ------------------------------------------------------ icon and cursor files --

def bitmap_info_header(width, height, bit_count, image_bytes, colours_used):
    # Icon and cursor bitmaps store the colour picture and the mask one above
    # the other, so the header gives twice the picture's height.
    return struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bit_count, 0, image_bytes, 0, 0,
                       colours_used, 0)


def padded_row(row_bytes):
    return row_bytes + b"\0" * (-len(row_bytes) % 4)


def one_bit_rows(bits, width, height):
    """Packs rows of 0/1 values bottom-up, each row padded to 4 bytes."""
    data = bytearray()
    for y in reversed(range(height)):
        row = bytearray((width + 7) // 8)
        for x in range(width):
            if bits[y * width + x]:
                row[x // 8] |= 0x80 >> (x % 8)
        data += padded_row(bytes(row))
    return bytes(data)


def icon_image_32(rgba):
    width, height = rgba.size
    pixels = list(rgba.getdata())
    colour = bytearray()
    for y in reversed(range(height)):
        for red, green, blue, alpha in pixels[y * width:(y + 1) * width]:
            colour += bytes((blue, green, red, alpha))
    mask = one_bit_rows([alpha == 0 for *_, alpha in pixels], width, height)
    return bitmap_info_header(width, height, 32, len(colour) + len(mask), 0) + bytes(colour) + mask


def icon_image_8(rgba):
    """256-colour entry: palette picture plus the mask that makes it transparent."""
    width, height = rgba.size
    transparent_index = 255
    transparent = [alpha < 128 for alpha in rgba.getchannel("A").getdata()]
    # Half-covered edge pixels take the emblem's dark outline as their backdrop.
    flattened = Image.alpha_composite(Image.new("RGBA", rgba.size, EMBLEM_OUTLINE + (255,)), rgba).convert("RGB")
    quantized = flattened.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    palette = (quantized.getpalette()[:255 * 3] + [0] * 765)[:765] + [0, 0, 0]
    indices = [transparent_index if clear else index for index, clear in zip(quantized.getdata(), transparent)]
    palette_bytes = b"".join(bytes((palette[i + 2], palette[i + 1], palette[i], 0)) for i in range(0, 768, 3))
    colour = b"".join(padded_row(bytes(indices[y * width:(y + 1) * width])) for y in reversed(range(height)))
    mask = one_bit_rows(transparent, width, height)
    return bitmap_info_header(width, height, 8, len(colour) + len(mask), 256) + palette_bytes + colour + mask


def cursor_image_1(rows, size):
    """Monochrome cursor bitmap: palette black and white, colour bits and mask."""
    grid = [row.ljust(size, ".") for row in rows] + ["." * size] * (size - len(rows))
    cells = "".join(grid)
    white = [cell == "o" for cell in cells]
    transparent = [cell == "." for cell in cells]
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    colour = one_bit_rows(white, size, size)
    mask = one_bit_rows(transparent, size, size)
    return bitmap_info_header(size, size, 1, len(colour) + len(mask), 2) + palette + colour + mask


def icon_container(resource_type, entries):
    """ICONDIR and its entries; resource_type 1 is an icon, 2 a cursor.

    Each entry is (width, height, colour_count, field_a, field_b, data): for
    an icon the two fields are planes and bit count, for a cursor the hot spot.
    """
    directory = struct.pack("<HHH", 0, resource_type, len(entries))
    offset = len(directory) + 16 * len(entries)
    images = b""
    for width, height, colour_count, field_a, field_b, data in entries:
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, colour_count, 0, field_a, field_b,
                                 len(data), offset)
        offset += len(data)
        images += data
    return directory + images


def window_icon_file(emblems):
    entries = [(size, size, 0, 1, 8, icon_image_8(emblems[size])) for size in ICON_SIZES]
    entries += [(size, size, 0, 1, 32, icon_image_32(emblems[size])) for size in ICON_SIZES]
    return icon_container(1, entries)


def site_icon_file():
    return icon_container(1, [(SITE_ICON_SIZE, SITE_ICON_SIZE, 0, 1, 8, icon_image_8(draw_emblem(SITE_ICON_SIZE)))])


def button_cursor_file():
    hot_x, hot_y = CURSOR_HOT_SPOT
    return icon_container(2, [(CURSOR_SIZE, CURSOR_SIZE, 2, hot_x, hot_y, cursor_image_1(CURSOR_HAND, CURSOR_SIZE))])


# ------------------------------------------------------------------ files --

RASTER_FILES = {
    "pictures/settings-panel.jpg": ("JPEG", PANEL_SIZE),
    "pictures/panel-close.bmp": ("BMP", (19, 19)),
    **{path: ("JPEG", size) for path, (_, _, size) in PANEL_BUTTONS.items()},
    "pictures/minimize.jpg": ("JPEG", (37, 21)),
    "pictures/maximize.jpg": ("JPEG", (37, 21)),
    "pictures/restore.jpg": ("JPEG", (37, 21)),
    "pictures/close-window.jpg": ("JPEG", (38, 21)),
    "pictures/official-site.jpg": ("JPEG", LINK_BUTTON_SIZE),
    "pictures/top-up.jpg": ("JPEG", LINK_BUTTON_SIZE),
    "pictures/customer-service.jpg": ("JPEG", LINK_BUTTON_SIZE),
    **{f"icons/varnok-{size}.png": ("PNG", (size, size)) for size in ICON_SIZES + (INSTALLER_ICON_SIZE,)},
}
WINDOW_ICON = "icons/varnok.ico"
SITE_ICON = "pictures/site-icon.ico"
BUTTON_CURSOR = "cursors/button.cur"


def draw_rasters():
    panel = settings_panel()
    pictures = {
        "pictures/settings-panel.jpg": panel,
        "pictures/panel-close.bmp": panel_close_button(panel),
        "pictures/minimize.jpg": minimize_button(),
        "pictures/maximize.jpg": maximize_button(),
        "pictures/restore.jpg": restore_button(),
        "pictures/close-window.jpg": close_window_button(),
        "pictures/official-site.jpg": link_button("官网", globe_icon),
        "pictures/top-up.jpg": link_button("充值", coin_icon),
        "pictures/customer-service.jpg": link_button("客服", chat_icon),
    }
    for path, (caption, place, size) in PANEL_BUTTONS.items():
        pictures[path] = panel_button(panel, caption, place, size)
    for size in ICON_SIZES + (INSTALLER_ICON_SIZE,):
        pictures[f"icons/varnok-{size}.png"] = draw_emblem(size)
    return pictures


def save_raster(image, path, kind):
    path.parent.mkdir(parents=True, exist_ok=True)
    if kind == "JPEG":
        image.convert("RGB").save(path, "JPEG", quality=95, subsampling=0)
    elif kind == "BMP":
        image.convert("RGB").save(path, "BMP")
    else:
        image.convert("RGBA").save(path, "PNG")


def draw_all():
    pictures = draw_rasters()
    for relative, (kind, size) in RASTER_FILES.items():
        image = pictures[relative]
        if image.size != size:
            sys.exit(f"draw_skin: {relative} came out {image.size}, wanted {size}")
        save_raster(image, RESOURCES / relative, kind)
    emblems = {size: pictures[f"icons/varnok-{size}.png"] for size in ICON_SIZES}
    for relative, data in ((WINDOW_ICON, window_icon_file(emblems)), (SITE_ICON, site_icon_file()),
                           (BUTTON_CURSOR, button_cursor_file())):
        (RESOURCES / relative).parent.mkdir(parents=True, exist_ok=True)
        (RESOURCES / relative).write_bytes(data)


# ------------------------------------------------------------------ check --

def read_icon_directory(data):
    reserved, resource_type, count = struct.unpack_from("<HHH", data, 0)
    assert reserved == 0, "directory reserved field"
    entries = []
    for index in range(count):
        width, height, colour_count, zero, field_a, field_b, length, offset = struct.unpack_from(
            "<BBBBHHII", data, 6 + 16 * index)
        assert zero == 0 and offset + length <= len(data), f"entry {index} bounds"
        entries.append((width or 256, height or 256, colour_count, field_a, field_b, data[offset:offset + length]))
    return resource_type, entries


def check_bitmap(image_data, size, bit_count):
    """Checks one icon or cursor bitmap: header, palette, colour rows and mask."""
    (header_size, width, double_height, planes, bits, compression, _, _, _, colours_used, _) = struct.unpack_from(
        "<IiiHHIIiiII", image_data, 0)
    assert header_size == 40 and (width, double_height) == (size, size * 2), "header size"
    assert planes == 1 and bits == bit_count and compression == 0, "header depth"
    palette_entries = (colours_used or 1 << bits) if bits <= 8 else 0
    colour_row = (size * bits + 31) // 32 * 4
    mask_row = (size + 31) // 32 * 4
    expected = 40 + 4 * palette_entries + (colour_row + mask_row) * size
    assert len(image_data) == expected, f"bitmap length {len(image_data)} != {expected}"


def decode_icon_32(image_data, size):
    rows = image_data[40:40 + size * size * 4]
    pixels = []
    for y in reversed(range(size)):
        row = rows[y * size * 4:(y + 1) * size * 4]
        pixels += [(row[i + 2], row[i + 1], row[i], row[i + 3]) for i in range(0, len(row), 4)]
    return pixels


def check_window_icon():
    resource_type, entries = read_icon_directory((RESOURCES / WINDOW_ICON).read_bytes())
    assert resource_type == 1, "icon type"
    found = sorted((width, field_b) for width, *_, field_b, _ in entries)
    assert found == sorted((size, bits) for size in ICON_SIZES for bits in (8, 32)), f"entries {found}"
    for width, height, colour_count, planes, bits, image_data in entries:
        assert width == height and colour_count == 0 and planes == 1, "entry fields"
        check_bitmap(image_data, width, bits)
        if bits == 32:
            png = Image.open(RESOURCES / f"icons/varnok-{width}.png")
            assert decode_icon_32(image_data, width) == list(png.getdata()), f"{width}px art differs from PNG"


def check_site_icon():
    resource_type, entries = read_icon_directory((RESOURCES / SITE_ICON).read_bytes())
    assert resource_type == 1 and len(entries) == 1, "site icon directory"
    width, height, _, planes, bits, image_data = entries[0]
    assert (width, height, planes, bits) == (SITE_ICON_SIZE, SITE_ICON_SIZE, 1, 8), "site icon entry"
    check_bitmap(image_data, SITE_ICON_SIZE, 8)


def check_button_cursor():
    resource_type, entries = read_icon_directory((RESOURCES / BUTTON_CURSOR).read_bytes())
    assert resource_type == 2 and len(entries) == 1, "cursor directory"
    width, height, _, hot_x, hot_y, image_data = entries[0]
    assert (width, height) == (CURSOR_SIZE, CURSOR_SIZE) and (hot_x, hot_y) == CURSOR_HOT_SPOT, "cursor entry"
    check_bitmap(image_data, CURSOR_SIZE, 1)
    # The hot spot must be an opaque black pixel: the fingertip's outline.
    row_bytes = CURSOR_SIZE // 8
    colour_start = 40 + 8
    mask_start = colour_start + row_bytes * CURSOR_SIZE
    row_offset = (CURSOR_SIZE - 1 - hot_y) * row_bytes + hot_x // 8
    bit = 0x80 >> (hot_x % 8)
    assert not image_data[mask_start + row_offset] & bit, "the hot spot is transparent"
    assert not image_data[colour_start + row_offset] & bit, "the hot spot is not on the outline"


def check_rasters():
    for relative, (kind, size) in RASTER_FILES.items():
        with Image.open(RESOURCES / relative) as image:
            assert (image.format, image.size) == (kind, size), f"{relative}: {image.format} {image.size}"
            if kind == "PNG":
                assert image.mode == "RGBA", f"{relative}: mode {image.mode}"
            else:
                assert image.mode == "RGB", f"{relative}: mode {image.mode}"
    bit_count = struct.unpack_from("<H", (RESOURCES / "pictures/panel-close.bmp").read_bytes(), 28)[0]
    assert bit_count == 24, f"panel-close.bmp has {bit_count} bits per pixel"


def check_bundle():
    root = ElementTree.parse(BUNDLE_XML).getroot()
    (resource,) = root.findall("gresource")
    assert resource.get("prefix") == BUNDLE_PREFIX, "bundle prefix"
    listed = {(element.get("alias") or element.text) for element in resource.findall("file")}
    wanted = set(RASTER_FILES) | {WINDOW_ICON, SITE_ICON, BUTTON_CURSOR}
    assert listed == wanted, f"bundle lists {sorted(listed ^ wanted)} differently"
    for element in resource.findall("file"):
        assert (RESOURCES / element.text).is_file(), f"{element.text} missing"


def check_all():
    for check in (check_rasters, check_window_icon, check_site_icon, check_button_cursor, check_bundle):
        try:
            check()
        except (AssertionError, OSError) as error:
            sys.exit(f"draw_skin --check: {check.__name__}: {error}")
    print("draw_skin: all skin files have their kind and size")


def main():
    parser = argparse.ArgumentParser(description="Draw Varnok's skin pictures, icons and cursor.")
    parser.add_argument("--check", action="store_true", help="only verify the generated files")
    if parser.parse_args().check:
        check_all()
    else:
        draw_all()
        check_all()


if __name__ == "__main__":
    main()
