#!/usr/bin/python3
"""Draws the player's skin into src/skin/ (or the folder given as the only argument).

Ink-wash and jade on pale rice paper, with a brook along the foot of the window. Every picture
that lies over the background (transport buttons, tick boxes, link buttons, the arrow box) is
drawn on the very patch of background it covers, so its corners blend in although JPEG has no
transparency. The controls' places are read from src/window/controltable.cpp, so the labels on
the background stay lined up with the controls when the layout changes.

Needs Debian's python3-pil and fonts-noto-cjk. All randomness comes from fixed seeds and all
encoders run without time stamps, so re-running gives byte-identical files.
"""

import math
import random
import re
import struct
import sys
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

ROOT = Path(__file__).resolve().parent.parent
CONTROL_TABLE = ROOT / "src" / "window" / "controltable.cpp"
FONT_DIR = Path("/usr/share/fonts/opentype/noto")

SS = 4  # supersampling factor for shapes; text is drawn at 1x so the hinting keeps it crisp
TWIPS_PER_PIXEL = 15

BG_SIZE = (940, 506)
LEFT_PART = 288  # client width of the narrow window: the player part

# Collection names; the demo catalogue is laid out to match.
ALL_LABEL = "所有音樂"
FIRST_LABEL = "清泉琴曲"
SECOND_LABEL = "琴韻精選"
RIGHTS_NOTICE = "本程式所附音樂之版權屬澄岳影藝所有，僅供試聽之用，請支持正版。"

PAPER_LIGHT = (241, 240, 228)
PAPER_DARK = (222, 224, 206)
INK = (34, 48, 44)
JADE = (98, 150, 128)
JADE_DARK = (52, 92, 78)
CREAM = (248, 242, 224)


# --- layout ---------------------------------------------------------------------------------


def pixels(twips):
    """Twips to pixels, rounding halves away from zero as the window does."""
    return int(math.floor(twips / TWIPS_PER_PIXEL + 0.5))


def read_places():
    places = {}
    pattern = re.compile(r'\{"(\w+)",\s*(-?\d+),\s*(-?\d+),\s*(-?\d+),\s*(-?\d+)\}')
    for m in pattern.finditer(CONTROL_TABLE.read_text(encoding="utf-8")):
        name = m.group(1)
        left, top, width, height = (int(v) for v in m.groups()[1:])
        places[name] = (pixels(left), pixels(top), pixels(width), pixels(height))
    needed = ["musicselect1", "musicbutton1", "musicbutton2", "musicbutton3", "List1", "Option1",
              "Option3", "go", "nogo", "Image1", "Image2", "Image3", "Image4", "command1", "command2",
              "command3", "HScroll1", "WebBrowser1"]
    missing = [n for n in needed if n not in places]
    if missing:
        sys.exit(f"make_skin: {CONTROL_TABLE} lacks {', '.join(missing)}")
    return places


# --- small helpers --------------------------------------------------------------------------

_fonts = {}


def font(size, serif=True, bold=True):
    """The Traditional Chinese face of a Noto CJK collection."""
    key = (size, serif, bold)
    if key not in _fonts:
        path = FONT_DIR / f"Noto{'Serif' if serif else 'Sans'}CJK-{'Bold' if bold else 'Regular'}.ttc"
        for index in range(10):
            face = ImageFont.truetype(str(path), size, index=index, layout_engine=ImageFont.Layout.BASIC)
            if face.getname()[0].endswith(" TC"):
                _fonts[key] = face
                break
        else:
            sys.exit(f"make_skin: no Traditional Chinese face in {path}")
    return _fonts[key]


def solid(size, colour):
    return Image.new("RGB", size, colour)


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def cloud(size, cell, rng):
    """Smooth value noise: random cells blown up with bicubic filtering."""
    w, h = size
    small = Image.frombytes("L", (w // cell + 3, h // cell + 3), rng.randbytes((w // cell + 3) * (h // cell + 3)))
    big = small.resize(((w // cell + 3) * cell, (h // cell + 3) * cell), Image.Resampling.BICUBIC)
    return big.crop((cell, cell, cell + w, cell + h))


def grain(size, rng):
    w, h = size
    return Image.frombytes("L", size, rng.randbytes(w * h))


def scaled(mask, factor):
    return mask.point(lambda v: int(v * factor))


def wash(img, mask, colour, strength):
    """Lays a colour over img where mask is set, like a thin layer of ink."""
    return Image.composite(solid(img.size, colour), img, scaled(mask, strength))


def paste_rgba(img, layer, xy=(0, 0)):
    base = img.convert("RGBA")
    base.alpha_composite(layer, xy)
    return base.convert("RGB")


def down(layer, size):
    return layer.resize(size, Image.Resampling.LANCZOS)


def paper(size, seed):
    rng = random.Random(seed)
    w, h = size
    img = Image.composite(solid(size, PAPER_LIGHT), solid(size, PAPER_DARK), cloud(size, 48, rng))
    img = Image.composite(solid(size, (248, 248, 238)), img, scaled(cloud(size, 9, rng), 0.22))
    img = Image.composite(solid(size, (200, 204, 186)), img, scaled(grain(size, rng), 0.07))
    # Fibres of the rice paper: short, pale, crooked threads.
    fibres = Image.new("L", size, 0)
    d = ImageDraw.Draw(fibres)
    for _ in range(w * h // 900):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        angle = rng.uniform(0, math.pi)
        pts = [(x, y)]
        for _ in range(rng.randint(3, 7)):
            angle += rng.uniform(-0.5, 0.5)
            x += math.cos(angle) * 3
            y += math.sin(angle) * 3
            pts.append((x, y))
        d.line(pts, fill=rng.randint(90, 200), width=1)
    fibres = fibres.filter(ImageFilter.GaussianBlur(0.6))
    light = scaled(fibres, 0.35)
    img = Image.composite(solid(size, (252, 252, 246)), img, light)
    return img


# --- brush strokes --------------------------------------------------------------------------


def smooth_walk(n, rng, step, keep, span):
    """A gently wandering sequence, for uneven but continuous stroke edges."""
    v, raw = 0.0, []
    for _ in range(n + span):
        v = v * keep + rng.uniform(-step, step)
        raw.append(v)
    # A running mean irons out the pixel-to-pixel jitter that would read as a comb.
    out, acc = [], sum(raw[:span])
    for i in range(n):
        out.append(acc / span)
        acc += raw[i + span] - raw[i]
    return out


def brush_stroke(size, seed, colour, edge, dry_from=0.72, start_press=1.0, streaks=1.0):
    """A horizontal dry-brush stroke filling most of size, as an RGBA layer at 1x.

    The stroke starts with a pressed, rounded head, runs almost straight and frays into bristle
    streaks towards its tail. streaks scales how thin the paler bristle lines run; a strong colour
    such as cinnabar needs less of it than jade, or the stroke looks striped.
    """
    rng = random.Random(seed)
    w, h = size[0] * SS, size[1] * SS
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    px = layer.load()
    top_walk = smooth_walk(w, rng, 0.5, 0.985, 6 * SS)
    bottom_walk = smooth_walk(w, rng, 0.5, 0.985, 6 * SS)
    bristles = [(rng.random(), rng.uniform(0.75, 1.05), rng.uniform(-0.08, 0.08)) for _ in range(36)]
    cy = h / 2
    half = h * 0.42
    for x in range(w):
        t = x / (w - 1)
        head = clamp(t / 0.06) ** 0.5 * start_press + (1 - start_press)
        tail = 1.0 - clamp((t - 0.86) / 0.14) ** 1.6 * 0.55
        swell = 1.0 + 0.06 * math.sin(t * math.pi * 1.3)
        hh = half * head * tail * swell
        centre = cy + math.sin(t * 2.2 + 0.4) * h * 0.03
        top = centre - hh + top_walk[x] * SS
        bottom = centre + hh + bottom_walk[x] * SS
        dry = clamp((t - dry_from) / (1 - dry_from))
        for y in range(max(0, int(top)), min(h, int(bottom) + 1)):
            v = (y - top) / max(1.0, bottom - top)  # 0 at the top edge, 1 at the bottom
            k = min(int(v * len(bristles)), len(bristles) - 1)
            threshold, density, shade = bristles[k]
            if dry > 0 and threshold < dry * 0.85:
                continue  # a bristle that has run out of ink
            a = 1.0
            if y < top + SS:
                a = clamp(y - top + 1, 0, SS) / SS
            elif y > bottom - SS:
                a = clamp(bottom - y + 1, 0, SS) / SS
            a *= (1 - (1 - density) * streaks) * (1 - dry * 0.35)
            rim = abs(v - 0.5) * 2
            c = lerp(colour, edge, clamp(rim ** 2.2 + shade))
            px[x, y] = (*c, int(255 * clamp(a)))
    return down(layer, size)


def streak_noise(size, rng, angle, length, gap):
    """Noise drawn out into long thin streaks at angle degrees, like the hairs of a dry brush."""
    w, h = size
    big = 2 * max(w, h)
    cells = (big // length + 2, big // gap + 2)
    small = Image.frombytes("L", cells, rng.randbytes(cells[0] * cells[1]))
    streaks = small.resize((big, big), Image.Resampling.BICUBIC, box=(0, 0, cells[0] - 1, cells[1] - 1))
    streaks = streaks.rotate(angle, resample=Image.Resampling.BICUBIC)
    return streaks.crop(((big - w) // 2, (big - h) // 2, (big - w) // 2 + w, (big - h) // 2 + h))


def brush_letters(size, centre, text, px, seed, lean=-0.08, weight=1.0, rough=1.0, dry=1.0):
    """Characters as if written with a loaded brush, as an L mask of size.

    Noto has no brush face, so the serif face is leant a little like running script, its
    hairlines are thickened (a brush has none), its edges are frayed where the brush pressure
    wanders and dry streaks let the ground show through, the "flying white" of brush writing.
    px is the character size in pixels of the mask; weight scales the thickening, rough and dry
    the fraying and the streaks, so that small lettering can be kept bold and legible.
    """
    rng = random.Random(seed)
    face = ImageFont.truetype(font(10).path, px, index=font(10).index)
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).text(centre, text, font=face, fill=255, anchor="mm", stroke_width=round(px * 0.015 * weight),
                              stroke_fill=255)
    cy = centre[1]
    mask = mask.transform(size, Image.Transform.AFFINE, (1, lean, -lean * cy, 0, 1, 0),
                          resample=Image.Resampling.BICUBIC)
    mask = mask.filter(ImageFilter.GaussianBlur(px * 0.015))
    pressure = cloud(size, max(2, px // 22), rng).point(lambda v: int((v - 128) * 0.42 * rough) + 128)
    mask = ImageChops.add(mask, pressure, scale=1, offset=-128)
    if dry:
        streaks = streak_noise(size, rng, 28, max(4, px // 3), max(2, px // 40))
        mask = ImageChops.subtract(mask, streaks.point(lambda v: int(max(0, v - 150) * 1.2 * dry)))
    return mask.point(lambda v: max(0, min(255, (v - 128) * 4 + 128)))


# --- the background -------------------------------------------------------------------------


def ridge_layer(size, seed, base, amp, waves, colour, strength, depth, x_range=None):
    """An ink-wash mountain range: dark along the ridge, thinning into mist below it."""
    rng = random.Random(seed)
    w, h = size
    phases = [rng.uniform(0, 2 * math.pi) for _ in waves]
    x0, x1 = x_range if x_range else (0, w)
    pts = []
    for x in range(x0, x1 + 1, 2):
        s = sum(a * (0.5 + 0.5 * math.sin(x * f + p)) for (f, a), p in zip(waves, phases))
        edge_fade = 1.0
        if x_range:
            edge_fade = math.sin(math.pi * (x - x0) / (x1 - x0)) ** 0.7
        pts.append((x, base - amp * s * edge_fade))
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).polygon(pts + [(x1, h), (x0, h)], fill=255)
    inner = Image.new("L", size, 0)
    inner.paste(mask.crop((0, 0, w, h - depth)), (0, depth))
    inner = inner.filter(ImageFilter.GaussianBlur(depth / 2))
    ink = ImageChops.subtract(mask, scaled(inner, 0.85))
    texture = cloud(size, 14, rng).point(lambda v: 120 + v // 2)
    ink = ImageChops.multiply(ink, texture).filter(ImageFilter.GaussianBlur(1.2))
    return ink, colour, strength


def draw_brook(img, seed):
    """A brook winding along the foot of the window: a pale channel with ripple lines."""
    rng = random.Random(seed)
    w, h = img.size
    water = Image.new("L", img.size, 0)
    ripples = Image.new("L", img.size, 0)
    dw = ImageDraw.Draw(water)
    dr = ImageDraw.Draw(ripples)
    centre = [(x, 476 + 10 * math.sin(x / 70.0 + 0.8) + 5 * math.sin(x / 23.0)) for x in range(-10, w + 11, 3)]
    dw.line(centre, fill=255, width=24, joint="curve")
    water = water.filter(ImageFilter.GaussianBlur(7))
    for _ in range(34):
        x = rng.uniform(-20, w)
        length = rng.uniform(25, 80)
        off = rng.uniform(-8, 8)
        pts = []
        for i in range(12):
            xx = x + length * i / 11
            yy = 476 + 10 * math.sin(xx / 70.0 + 0.8) + 5 * math.sin(xx / 23.0) + off + 1.3 * math.sin(i * 1.1)
            pts.append((xx, yy))
        dr.line(pts, fill=rng.randint(120, 220), width=1)
    ripples = ripples.filter(ImageFilter.GaussianBlur(0.5))
    img = wash(img, water, (226, 238, 236), 0.75)
    img = wash(img, ripples, (112, 160, 162), 0.55)
    return img


def bevel_frame(img, box, width, light, dark, field):
    """A raised metal frame around a sunken field."""
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = box
    for i in range(width):
        t = i / max(1, width - 1)
        if i == 0:
            tl, br = INK, INK
        elif i < width - 2:
            tl, br = lerp(light, (236, 240, 234), 0.5 * (1 - t)), lerp(dark, INK, 0.3 * (1 - t))
        else:
            tl, br = dark, lerp(light, (230, 234, 228), 0.3)  # the sunken lip
        d.line([(x0 + i, y1 - i), (x0 + i, y0 + i), (x1 - i, y0 + i)], fill=tl)
        d.line([(x1 - i, y0 + i + 1), (x1 - i, y1 - i), (x0 + i + 1, y1 - i)], fill=br)
    d.rectangle((x0 + width, y0 + width, x1 - width, y1 - width), fill=field)


def seal(size, text, seed):
    """A small cinnabar seal, its characters cut out in white down one column, the edges worn."""
    rng = random.Random(seed)
    w, h = size[0] * SS, size[1] * SS
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=2 * SS, fill=255)
    chars = Image.new("L", (w, h), 0)
    dc = ImageDraw.Draw(chars)
    face = ImageFont.truetype(font(10).path, int(w * 0.78), index=font(10).index)
    step = h / len(text)
    for i, ch in enumerate(text):
        dc.text((w / 2, step * (i + 0.5)), ch, font=face, fill=255, anchor="mm")
    mask = ImageChops.subtract(mask, chars)
    wear = cloud((w, h), 3 * SS, rng).point(lambda v: 0 if v > 215 else 255)
    mask = ImageChops.multiply(mask, wear)
    layer.paste((178, 42, 36, 235), (0, 0), mask)
    return down(layer, size)


def make_background(places):
    w, h = BG_SIZE
    img = paper(BG_SIZE, 11)

    # Far range across the whole window, nearer hills at the foot of the player part.
    for ink, colour, strength in (
        ridge_layer(BG_SIZE, 21, 470, 95, [(0.011, 0.6), (0.029, 0.3), (0.071, 0.12)], (128, 158, 152), 0.36, 26),
        ridge_layer(BG_SIZE, 22, 500, 70, [(0.017, 0.55), (0.043, 0.3), (0.11, 0.1)], (74, 106, 96), 0.55, 18,
                    x_range=(-40, 330)),
        ridge_layer(BG_SIZE, 23, 506, 60, [(0.013, 0.6), (0.05, 0.25)], (98, 128, 120), 0.30, 20,
                    x_range=(600, 980)),
    ):
        img = wash(img, ink, colour, strength)
    # Mist lying over the valley, so the notice at the foot reads on a light ground.
    mist = Image.new("L", BG_SIZE, 0)
    ImageDraw.Draw(mist).rectangle((0, 482, w, h), fill=255)
    img = wash(img, mist.filter(ImageFilter.GaussianBlur(9)), (240, 242, 232), 0.55)
    img = draw_brook(img, 31)

    # A thin ink rule where the player part ends, so the narrow window has an edge of its own.
    rule = Image.new("L", BG_SIZE, 0)
    rr = random.Random(41)
    dr = ImageDraw.Draw(rule)
    for y in range(4, h - 4):
        dr.point((LEFT_PART - 3, y), fill=int(150 + 60 * math.sin(y / 37.0) + rr.uniform(-25, 25)))
    img = wash(img, rule, JADE_DARK, 0.55)

    # Collection labels: white, outlined in ink, on a band of jade brush wash.
    sel1 = places["musicselect1"]
    lab1, lab2, lab3 = places["musicbutton1"], places["musicbutton2"], places["musicbutton3"]
    band_box = (sel1[0] - 9, sel1[1] - 6, LEFT_PART - 8, sel1[1] + sel1[3] + 6)
    band = brush_stroke((band_box[2] - band_box[0], band_box[3] - band_box[1]), 51, JADE, JADE_DARK, dry_from=0.8)
    img = paste_rgba(img, band, band_box[:2])
    d = ImageDraw.Draw(img)
    label_font = font(12)
    for (x, y, bw, bh), text in ((lab1, ALL_LABEL), (lab2, FIRST_LABEL), (lab3, SECOND_LABEL)):
        d.text((x + 1, y + bh / 2 + 1), text, font=label_font, fill=(255, 255, 250), anchor="lm",
               stroke_width=1, stroke_fill=INK)

    # The frame behind the title list.
    lx, ly, lw, lh = places["List1"]
    shadow = Image.new("L", BG_SIZE, 0)
    ImageDraw.Draw(shadow).rectangle((lx - 5, ly - 4, lx + lw + 7, ly + lh + 8), fill=255)
    img = wash(img, shadow.filter(ImageFilter.GaussianBlur(3)), INK, 0.35)
    bevel_frame(img, (lx - 6, ly - 6, lx + lw + 5, ly + lh + 5), 6, (200, 204, 206), (94, 98, 102), (104, 94, 84))

    # The settings panel, its three options on the left, the repeat box on the right.
    o1, o3 = places["Option1"], places["Option3"]
    go, nogo = places["go"], places["nogo"]
    panel = (lx - 8, ly + lh + 9, LEFT_PART - 22, o3[1] + o3[3] + 11)
    veil = Image.new("L", BG_SIZE, 0)
    ImageDraw.Draw(veil).rounded_rectangle(panel, radius=7, fill=255)
    img = wash(img, veil, (236, 242, 234), 0.72)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(panel, radius=7, outline=JADE_DARK, width=1)
    d.rounded_rectangle((panel[0] + 2, panel[1] + 2, panel[2] - 2, panel[3] - 2), radius=5,
                        outline=(176, 196, 186), width=1)
    d.text((panel[0] + 8, (panel[1] + o1[1]) / 2), "設定：", font=font(12), fill=INK, anchor="lm")

    small_font = font(13, serif=True, bold=False)
    box_right = panel[2] - 8
    inner = (go[0] - 9, go[1] - 7, box_right, nogo[1] + nogo[3] + 7)
    d.rounded_rectangle(inner, radius=4, fill=(246, 248, 240), outline=(110, 140, 128), width=1)
    d.line([(inner[0] + 1, inner[3] - 1), (inner[2] - 1, inner[3] - 1), (inner[2] - 1, inner[1] + 1)],
           fill=(200, 212, 204))
    text_x = go[0] + go[2] + 6
    d.text((text_x, go[1] + go[3] / 2), "重複", font=small_font, fill=INK, anchor="lm")
    d.text((text_x, nogo[1] + nogo[3] / 2), "不重複", font=small_font, fill=INK, anchor="lm")
    stamp = seal((15, 28), "清泉", 61)
    img = paste_rgba(img, stamp, (box_right - 17, o1[1] + 1))

    # The right part: the volume label above the slider and the rights notice below the panel.
    d = ImageDraw.Draw(img)
    sx, sy, sw, sh = places["HScroll1"]
    d.text((sx, sy - 1), "音量：", font=font(13), fill=INK, anchor="ld")
    wx, wy, ww, wh = places["WebBrowser1"]
    client_bottom = pixels(7560)
    d.text((wx + ww / 2, (wy + wh + client_bottom) / 2), RIGHTS_NOTICE, font=font(12, serif=False, bold=False),
           fill=(58, 82, 76), anchor="mm")
    return img


# --- buttons --------------------------------------------------------------------------------


def round_buttons(backdrop, symbol):
    """A cream button in a dark ring with a grey symbol, and its chosen look: the symbol dark red.

    The button is drawn once and the symbol's shape once; the two looks only fill that shape with
    different inks, so switching between them changes nothing else and nothing jumps.
    """
    size = backdrop.size[0]
    s = size * SS
    c = s / 2
    r_out = c - 1.2 * SS
    r_in = r_out - 3.6 * SS
    layer = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    px = layer.load()
    for y in range(s):
        for x in range(s):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            r = math.hypot(dx, dy)
            if r > r_out + SS * 1.5:
                # Soft shadow of the raised button, cast to the bottom right.
                sdx, sdy = dx - 1.2 * SS, dy - 1.6 * SS
                sr = math.hypot(sdx, sdy)
                a = clamp((r_out + 2.5 * SS - sr) / (2.5 * SS)) * 0.35
                if a > 0:
                    px[x, y] = (20, 30, 28, int(255 * a))
                continue
            edge_a = clamp(r_out + 0.5 * SS - r, 0, SS) / SS
            lit = clamp(0.5 - (dx + dy) / (2.8 * r_out))  # light from the top left
            if r > r_in:
                col = lerp((36, 44, 42), (128, 138, 134), lit)
                if r_out - r < 0.9 * SS:
                    col = lerp(col, (20, 24, 22), 0.5)
            else:
                t = r / r_in
                hi = clamp(1 - math.hypot(dx + r_in * 0.35, dy + r_in * 0.4) / (r_in * 1.2))
                col = lerp(lerp((232, 224, 200), CREAM, lit), (255, 253, 244), hi * 0.8)
                col = lerp(col, (200, 190, 166), clamp((t - 0.82) / 0.18) * (1 - lit) * 0.8)
                if r_in - r < 0.8 * SS:
                    col = lerp(col, (60, 66, 62), 0.35)
            px[x, y] = (*col, int(255 * edge_a))
    face = paste_rgba(backdrop, down(layer, backdrop.size))
    shape = Image.new("L", (s, s), 0)
    d = ImageDraw.Draw(shape)
    k = s / 42.0

    def pt(x, y):
        return (x * k, y * k)

    if symbol == "play":
        d.polygon([pt(16.5, 12.5), pt(16.5, 29.5), pt(30.5, 21)], fill=255)
    elif symbol == "pause":
        d.rounded_rectangle((*pt(14.5, 13), *pt(19, 29)), radius=k, fill=255)
        d.rounded_rectangle((*pt(23, 13), *pt(27.5, 29)), radius=k, fill=255)
    else:
        d.rounded_rectangle((*pt(14, 14), *pt(28, 28)), radius=1.5 * k, fill=255)
    shape = down(shape, backdrop.size)
    return tuple(Image.composite(solid(face.size, ink), face, shape) for ink in ((112, 114, 110), (150, 28, 34)))


def wood_plaque(text, glow):
    """A dark wooden plaque in a light frame with white characters; chosen, they glow."""
    w, h = 90, 28
    rng = random.Random(71)
    img = Image.new("RGB", (w, h))
    px = img.load()
    phases = [rng.uniform(0, 6.3) for _ in range(3)]
    for y in range(h):
        for x in range(w):
            g = math.sin((y + 2.2 * math.sin(x * 0.045 + phases[0]) + 0.8 * math.sin(x * 0.13 + phases[1])) * 1.45)
            g = 0.5 + 0.5 * g
            knot = math.exp(-((x - 68) ** 2 / 60.0 + (y - 9) ** 2 / 14.0))
            v = clamp(0.35 + 0.35 * g ** 3 - 0.25 * knot + rng.uniform(-0.05, 0.05))
            px[x, y] = lerp((52, 32, 22), (104, 68, 44), v)
    d = ImageDraw.Draw(img)
    # Light frame, lit from the top left, with a dark groove inside it.
    d.rectangle((0, 0, w - 1, h - 1), outline=(150, 132, 100))
    d.line([(1, h - 2), (1, 1), (w - 2, 1)], fill=(246, 236, 210))
    d.line([(2, h - 2), (w - 2, h - 2), (w - 2, 2)], fill=(196, 178, 142))
    d.line([(2, h - 3), (2, 2), (w - 3, 2)], fill=(226, 212, 180))
    d.rectangle((3, 3, w - 4, h - 4), outline=(30, 18, 12))
    face = font(15)
    centre = (w / 2, h / 2)
    if glow:
        # A soft warm light that follows each character, behind the same white characters; the
        # light stays dimmer than white so the characters still read on it.
        mask = Image.new("L", (w, h), 0)
        ImageDraw.Draw(mask).text(centre, text, font=face, fill=255, anchor="mm", stroke_width=1, stroke_fill=255)
        mask = mask.filter(ImageFilter.GaussianBlur(2.0)).point(lambda v: min(255, v * 2))
        img = wash(img, mask, (246, 210, 140), 0.7)
        d = ImageDraw.Draw(img)
    d.text((centre[0] + 1, centre[1] + 1), text, font=face, fill=(22, 12, 8), anchor="mm")
    d.text(centre, text, font=face, fill=(255, 255, 255), anchor="mm")
    return img


def tick_box(kind, ink=(255, 255, 255)):
    """A dark box in a light bevelled frame: empty, ticked, or with the narrow/wide arrow.

    The box is always raised the same way; a pressed arrow box differs only in the arrow's ink,
    so the arrow does not jump when it is pressed.
    """
    n = 19
    img = Image.new("RGB", (n, n))
    d = ImageDraw.Draw(img)
    light, light2 = (244, 246, 238), (206, 214, 206)
    dark, dark2 = (96, 108, 102), (146, 156, 150)
    d.rectangle((0, 0, n - 1, n - 1), fill=light)
    d.polygon([(n - 1, 0), (n - 1, n - 1), (0, n - 1)], fill=dark)
    d.rectangle((1, 1, n - 2, n - 2), fill=light2)
    d.polygon([(n - 2, 1), (n - 2, n - 2), (1, n - 2)], fill=dark2)
    for y in range(3, n - 3):
        d.line([(3, y), (n - 4, y)], fill=lerp((52, 72, 66), (26, 38, 34), (y - 3) / (n - 7)))
    d.line([(3, 3), (n - 4, 3)], fill=(14, 20, 18))
    d.line([(3, 3), (3, n - 4)], fill=(14, 20, 18))
    s = n * SS
    layer = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    dl = ImageDraw.Draw(layer)

    def pts(*xy):
        return [(x * SS, y * SS) for x, y in xy]

    ink = (*ink, 255)
    if kind == "tick":
        dl.line(pts((5.2, 9.6), (8.2, 12.8), (14.0, 5.6)), fill=ink, width=int(2.3 * SS), joint="curve")
    elif kind == "arrow":
        # Dark rows above and below the bar keep it apart from the arrow and from the frame.
        wid = int(1.5 * SS)
        dl.line(pts((13.0, 4.2), (6.2, 11.0)), fill=ink, width=wid)
        dl.line(pts((5.6, 6.6), (5.6, 10.6), (9.6, 10.6)), fill=ink, width=wid, joint="curve")
        dl.line(pts((5.0, 13.5), (12.4, 13.5)), fill=ink, width=int(1.25 * SS))
    if kind != "empty":
        img = paste_rgba(img, down(layer, (n, n)))
    return img


def link_buttons(backdrop, text):
    """A red brush stroke drawn out of a dark sword hilt, on the paper it lies on, with black
    characters; and its pressed look, the same picture with the characters outlined in white.

    Both looks come from one drawing of the button, so pressing changes only the outline.
    """
    w, h = backdrop.size
    stroke = brush_stroke((w - 24, h - 6), 81, (184, 44, 36), (122, 24, 20), dry_from=0.74,
                          streaks=0.45)
    img = paste_rgba(backdrop, stroke, (20, 3))

    # The hilt: pommel, cord-wrapped grip and guard in dark lacquer and iron, the stroke its blade.
    s = SS
    layer = Image.new("RGBA", (w * s, h * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    cy = h / 2 * s

    def box(x0, y0, x1, y1):
        return (x0 * s, cy + y0 * s, x1 * s, cy + y1 * s)

    lacquer, iron, sheen = (30, 20, 18, 255), (24, 22, 22, 255), (92, 78, 70, 255)
    d.ellipse(box(0.8, -3.0, 5.4, 3.0), fill=iron)
    d.ellipse(box(1.6, -2.2, 3.4, -0.6), fill=sheen)
    d.rounded_rectangle(box(4.2, -2.6, 15.6, 2.6), radius=1.2 * s, fill=lacquer)
    for i in range(5):
        x = 5.2 + 2.1 * i
        d.line([(x * s, cy + 2.4 * s), ((x + 1.4) * s, cy - 2.4 * s)], fill=(74, 54, 46, 255), width=int(0.6 * s))
    d.rounded_rectangle(box(15.0, -8.2, 18.6, 8.2), radius=1.4 * s, fill=iron)
    d.line([(15.7 * s, cy - 7.0 * s), (15.7 * s, cy + 7.0 * s)], fill=sheen, width=int(0.6 * s))
    d.rounded_rectangle(box(18.2, -4.2, 22.0, 4.2), radius=1.0 * s, fill=lacquer)
    img = paste_rgba(img, down(layer, (w, h)))

    face = font(18)
    centre = ((24 + w) / 2, h / 2)
    released, pressed = img, img.copy()
    ImageDraw.Draw(released).text(centre, text, font=face, fill=(14, 14, 14), anchor="mm")
    ImageDraw.Draw(pressed).text(centre, text, font=face, fill=(14, 14, 14), anchor="mm", stroke_width=2,
                                 stroke_fill=(255, 255, 255))
    return released, pressed


# --- banner and icon ------------------------------------------------------------------------


def make_banner():
    """The external site's banner, 26 frames; after the first only one small spot twinkles."""
    w, h = 88, 31
    rng = random.Random(91)
    base = solid((w, h), (246, 240, 222))
    band = 9
    px = base.load()
    for y in range(h):
        for x in list(range(band)) + list(range(w - band, w)):
            g = 0.5 + 0.5 * math.sin(y * 0.9 + math.sin(x * 1.7) * 1.5)
            v = clamp(0.3 + 0.4 * g + rng.uniform(-0.18, 0.18))
            px[x, y] = lerp((84, 50, 28), (150, 104, 64), v)
    d = ImageDraw.Draw(base)
    d.line([(band, 0), (band, h - 1)], fill=(60, 36, 20))
    d.line([(w - band - 1, 0), (w - band - 1, h - 1)], fill=(60, 36, 20))
    d.rectangle((0, 0, w - 1, h - 1), outline=(50, 30, 18))
    # The red sun, then the lettering over it.
    layer = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    ImageDraw.Draw(layer).ellipse(((44 - 10) * SS, (15.5 - 10) * SS, (44 + 10) * SS, (15.5 + 10) * SS),
                                  fill=(200, 40, 34, 255))
    base = paste_rgba(base, down(layer, (w, h)))
    letters = down(brush_letters((w * SS, h * SS), (44 * SS, 15.5 * SS), "寓言", 23 * SS, 92, weight=1.0,
                                 rough=0.3, dry=0), (w, h))
    base.paste((12, 10, 10), (0, 0), letters)

    # The spot in the top right of the pale ground: a glint that swells and fades again. Its
    # colours get palette entries of their own, so no two frames in a row come out alike.
    base_q = base.quantize(colors=96, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    palette = base_q.getpalette()[:96 * 3]
    levels = 13
    first_glint = len(palette) // 3
    for level in range(1, levels + 1):
        b = level / levels
        palette += list(lerp((246, 240, 222), (226, 170, 40), b)) + list(lerp((246, 240, 222), (255, 252, 230), b))
    palette += [0] * (768 - len(palette))
    base_q.putpalette(palette)
    sx, sy = w - band - 9, 3
    arms = [(sx + 2, sy + j) for j in range(7) if j != 3] + [(sx + i, sy + 3) for i in range(6) if i != 2]
    frames = []
    for i in range(26):
        f = base_q.copy()
        level = levels - abs(levels - i)  # 0, 1 ... 13 ... 1
        if level:
            glint = first_glint + 2 * (level - 1)
            for p in arms:
                f.putpixel(p, glint)
            f.putpixel((sx + 2, sy + 3), glint + 1)
        frames.append(f)
    return frames


def make_icon():
    """A large calligraphic 泉 shading from red to black, outlined in white, on blue with a blade."""
    n = 64
    s = n * SS
    img = Image.new("RGB", (s, s))
    px = img.load()
    for y in range(s):
        for x in range(s):
            t = clamp((x + y) / (2 * s))
            r = math.hypot(x - s * 0.3, y - s * 0.25) / s
            px[x, y] = lerp(lerp((46, 104, 184), (12, 34, 92), t), (70, 140, 214), clamp(0.5 - r) * 0.8)
    d = ImageDraw.Draw(img, "RGBA")
    # The blade, from the bottom left to the top right, behind the character.
    a, b = (2 * SS, 62 * SS), (62 * SS, 2 * SS)
    ux, uy = (b[0] - a[0]), (b[1] - a[1])
    length = math.hypot(ux, uy)
    ux, uy = ux / length, uy / length
    nx, ny = -uy, ux
    half = 2.6 * SS
    tip = (b[0], b[1])
    root = (a[0] + ux * 10 * SS, a[1] + uy * 10 * SS)
    shoulder = (b[0] - ux * 7 * SS, b[1] - uy * 7 * SS)
    d.polygon([(root[0] + nx * half, root[1] + ny * half), (shoulder[0] + nx * half, shoulder[1] + ny * half), tip,
               (shoulder[0] - nx * half, shoulder[1] - ny * half), (root[0] - nx * half, root[1] - ny * half)],
              fill=(212, 222, 232, 255))
    d.line([root, tip], fill=(255, 255, 255, 255), width=int(0.9 * SS))
    d.line([(root[0] - nx * half, root[1] - ny * half), (shoulder[0] - nx * half, shoulder[1] - ny * half)],
           fill=(120, 134, 150, 255), width=int(0.8 * SS))
    gx, gy = root
    d.line([(gx + nx * 6 * SS, gy + ny * 6 * SS), (gx - nx * 6 * SS, gy - ny * 6 * SS)], fill=(196, 160, 60, 255),
           width=int(2.2 * SS))
    d.line([a, root], fill=(70, 40, 26, 255), width=int(2.8 * SS))

    glyph = brush_letters((s, s), (s / 2, s / 2), "泉", 50 * SS, 93, weight=0.6, rough=0.8, dry=0.8)
    # The white outline: the character grown by one and a half pixels all round.
    outline = glyph.filter(ImageFilter.MaxFilter(3 * SS + 1)).filter(ImageFilter.GaussianBlur(0.5 * SS))
    img.paste((255, 255, 255), (0, 0), outline)
    shade = Image.new("RGB", (s, s))
    sd = ImageDraw.Draw(shade)
    for y in range(s):
        sd.line([(0, y), (s, y)], fill=lerp((226, 30, 28), (16, 8, 8), clamp((y / s - 0.12) / 0.8)))
    img.paste(shade, (0, 0), glyph)
    img = down(img, (n, n))
    return img.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)


def ico_bytes(icon):
    """A one-entry 64 x 64 icon with a 256-colour bitmap and an all-opaque mask."""
    w, h = icon.size
    pal = icon.getpalette()[:768]
    pal += [0] * (768 - len(pal))
    palette = b"".join(bytes((pal[i + 2], pal[i + 1], pal[i], 0)) for i in range(0, 768, 3))
    data = icon.tobytes()
    xor = b"".join(data[y * w:(y + 1) * w] for y in range(h - 1, -1, -1))
    and_row = ((w + 31) // 32) * 4
    mask = bytes(and_row * h)
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 8, 0, len(xor) + len(mask), 0, 0, 256, 0)
    body = header + palette + xor + mask
    entry = struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 8, len(body), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + body


# --- output ---------------------------------------------------------------------------------


def save_jpeg(img, path):
    img.save(path, "JPEG", quality=94, subsampling=0, optimize=True)


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "src" / "skin"
    out.mkdir(parents=True, exist_ok=True)
    places = read_places()
    background = make_background(places)
    save_jpeg(background, out / "background.jpg")

    def backdrop(control, size):
        x, y = places[control][:2]
        return background.crop((x, y, x + size[0], y + size[1]))

    for number, control, symbol in ((1, "Image1", "play"), (2, "Image2", "pause"), (3, "Image3", "stop")):
        released, chosen = round_buttons(backdrop(control, (42, 42)), symbol)
        save_jpeg(released, out / f"lastbutton{number}.jpg")
        save_jpeg(chosen, out / f"lastbutton{number}s.jpg")
    for number, text in ((4, "單曲播放"), (5, "清單播放"), (6, "亂數播放")):
        save_jpeg(wood_plaque(text, False), out / f"lastbutton{number}.jpg")
        save_jpeg(wood_plaque(text, True), out / f"lastbutton{number}s.jpg")
    empty, ticked = tick_box("empty"), tick_box("tick")
    save_jpeg(empty, out / "lastbutton7.jpg")
    save_jpeg(ticked, out / "lastbutton7s.jpg")
    save_jpeg(empty, out / "nogo.jpg")  # the repeat switch starts with the holders' own images
    save_jpeg(ticked, out / "go.jpg")
    for number, control, text in ((8, "command1", "公告"), (9, "command2", "討論區"), (10, "command3", "免責聲明")):
        released, pressed = link_buttons(backdrop(control, (130, 36)), text)
        save_jpeg(released, out / f"lastbutton{number}.jpg")
        save_jpeg(pressed, out / f"lastbutton{number}s.jpg")
    save_jpeg(tick_box("arrow"), out / "open1.jpg")
    save_jpeg(tick_box("arrow", ink=(150, 154, 150)), out / "opens.jpg")

    frames = make_banner()
    frames[0].save(out / "banner.gif", save_all=True, append_images=frames[1:], duration=90, loop=0,
                   optimize=False, disposal=1)
    icon = make_icon()
    icon.save(out / "tunebrook.png", optimize=True)
    (out / "tunebrook.ico").write_bytes(ico_bytes(icon))


if __name__ == "__main__":
    main()
