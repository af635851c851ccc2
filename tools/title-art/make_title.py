#!/usr/bin/python3
"""Draws the title picture, data/title.png: sunrise over the road from Egypt to Canaan.

One-off art generator, run by hand (needs python3-pil); the build only converts the PNG it
writes. Everything is drawn in the 16 start colours, shaded by ordered dithering, on the
640x350 grid, with ellipses squashed to 0.73 so they look round on a 4:3 monitor.

    /usr/bin/python3 tools/title-art/make_title.py data/title.png
"""

import bisect
import math
import sys

from PIL import Image, ImageDraw

W, H = 640, 350
SQUASH = 0.73  # vertical radius of a round thing, per unit of horizontal radius

BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GREY = range(8)
DGREY, LBLUE, LGREEN, LCYAN, LRED, LMAGENTA, YELLOW, WHITE = range(8, 16)

RGB = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]

# "Press any key to continue." is printed on text row 23 from column 30: kept black with a margin.
PROMPT = (232, 308, 447, 321)
PROMPT_MARGIN = (16, 8)

HORIZON = 200

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def threshold(x, y):
    return (BAYER[y & 3][x & 3] + 0.5) / 16


def dither(t, ramp, x, y):
    """Colour at level t (0 .. len(ramp)-1) of a ramp, ordered-dithered between neighbours."""
    t = min(max(t, 0.0), len(ramp) - 1.0)
    i = int(t)
    if i == len(ramp) - 1:
        return ramp[i]
    return ramp[i + 1] if t - i > threshold(x, y) else ramp[i]


class Canvas:
    def __init__(self):
        self.px = bytearray(W * H)

    def get(self, x, y):
        return self.px[y * W + x]

    def set(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y * W + x] = c

    def shade(self, mask, colour_at):
        """Paints every pixel of a mask with colour_at(x, y)."""
        for (x, y) in mask:
            self.px[y * W + x] = colour_at(x, y)

    def fill(self, mask, c):
        for (x, y) in mask:
            self.px[y * W + x] = c

    def image(self):
        img = Image.new("P", (W, H))
        img.putpalette([v for rgb in RGB for v in rgb])
        img.putdata(self.px)
        return img.convert("RGB")


def mask_of(draw_fn):
    """The set of pixels a PIL drawing function covers, as a list of (x, y)."""
    m = Image.new("1", (W, H), 0)
    draw_fn(ImageDraw.Draw(m))
    data = m.getdata()
    return [(i % W, i // W) for i, v in enumerate(data) if v]


def polygon(points):
    return mask_of(lambda d: d.polygon(points, fill=1))


def ellipse(cx, cy, rx, ry):
    return mask_of(lambda d: d.ellipse((cx - rx, cy - ry, cx + rx, cy + ry), fill=1))


# ---------------------------------------------------------------------------------------------
# Lettering: chamfered block capitals, built from polygons on a 76-pixel cap height. Stems are
# 18 pixels wide and bars 14 high, which look equally heavy once the screen is stretched to 4:3.

CAP = 76
STEM = 18
BAR = 14


def chamfer_box(x0, y0, x1, y1, cx, cy, corners="tl tr br bl"):
    c = corners.split()
    pts = []
    pts += [(x0, y0 + cy), (x0 + cx, y0)] if "tl" in c else [(x0, y0)]
    pts += [(x1 - cx, y0), (x1, y0 + cy)] if "tr" in c else [(x1, y0)]
    pts += [(x1, y1 - cy), (x1 - cx, y1)] if "br" in c else [(x1, y1)]
    pts += [(x0 + cx, y1), (x0, y1 - cy)] if "bl" in c else [(x0, y1)]
    return pts


# Each letter: (width, solid polygons, hole polygons), in letter coordinates.
def letter_b():
    solid = [
        chamfer_box(0, 0, 52, 40, 12, 9, "tr br"),
        chamfer_box(0, 33, 56, CAP, 12, 9, "tr br"),
    ]
    holes = [
        chamfer_box(STEM, BAR, 52 - STEM, 40 - BAR, 4, 3, "tr br"),
        chamfer_box(STEM, 40, 56 - STEM, CAP - BAR, 4, 3, "tr br"),
    ]
    return 56, solid, holes


def letter_i():
    return 34, [
        [(0, 0), (34, 0), (34, 12), (8 + STEM, 12), (8 + STEM, CAP - 12), (34, CAP - 12),
         (34, CAP), (0, CAP), (0, CAP - 12), (8, CAP - 12), (8, 12), (0, 12)],
    ], []


def letter_l():
    return 46, [[(0, 0), (STEM, 0), (STEM, CAP - BAR), (46, CAP - BAR), (46, CAP), (0, CAP)]], []


def letter_e():
    mid = (CAP - BAR) // 2
    return 48, [[
        (0, 0), (46, 0), (46, BAR), (STEM, BAR), (STEM, mid), (40, mid), (40, mid + BAR),
        (STEM, mid + BAR), (STEM, CAP - BAR), (48, CAP - BAR), (48, CAP), (0, CAP),
    ]], []


def letter_q():
    solid = [
        chamfer_box(0, 0, 60, CAP, 17, 13),
        [(28, 48), (46, 48), (72, CAP + 10), (54, CAP + 10)],
    ]
    holes = [chamfer_box(STEM, BAR, 60 - STEM, CAP - BAR, 6, 5)]
    return 60, solid, holes


def letter_u():
    solid = [chamfer_box(0, 0, 58, CAP, 15, 11, "br bl")]
    holes = [chamfer_box(STEM, -1, 58 - STEM, CAP - BAR, 5, 4, "br bl")]
    return 58, solid, holes


def letter_z():
    return 54, [
        [(0, 0), (52, 0), (52, BAR), (24, CAP - BAR), (54, CAP - BAR), (54, CAP), (0, CAP),
         (0, CAP - BAR), (28, BAR), (0, BAR)],
    ], []


LETTERS = {"B": letter_b, "I": letter_i, "L": letter_l, "E": letter_e, "Q": letter_q,
           "U": letter_u, "Z": letter_z}
GAP = 10
SPACE = 30


def title_mask(text, x0, y0):
    """Pixels of the lettering, its left edge at x0 and its cap top at y0."""
    m = Image.new("1", (W, H), 0)
    d = ImageDraw.Draw(m)
    x = x0
    for ch in text:
        if ch == " ":
            x += SPACE - GAP
            continue
        width, solid, holes = LETTERS[ch]()
        for poly in solid:
            d.polygon([(x + px, y0 + py) for px, py in poly], fill=1)
        for poly in holes:
            d.polygon([(x + px, y0 + py) for px, py in poly], fill=0)
        x += width + GAP
    return m


def title_width(text):
    return sum(SPACE - GAP if ch == " " else LETTERS[ch]()[0] + GAP for ch in text) - GAP


def draw_title(cv, text):
    # Gold faces lit from the top left, standing out of the sky on red blocks.
    width = title_width(text)
    x0 = (W - width) // 2
    y0 = 20
    face = title_mask(text, x0, y0)
    depth = 6

    def covered(m, x, y):
        return 0 <= x < W and 0 <= y < H and m.getpixel((x, y))

    pts = [(i % W, i // W) for i, v in enumerate(face.getdata()) if v]
    solid = set()
    for (x, y) in pts:
        for k in range(depth + 1):
            solid.add((x + k, y + (k * 3) // 4))
    # A black outline keeps the letters clear of the sky and the stars.
    for (x, y) in solid:
        for ex, ey in ((-1, 0), (1, 0), (0, -1), (0, 1), (2, 0), (0, 2), (2, 1), (1, 2)):
            if (x + ex, y + ey) not in solid:
                cv.set(x + ex, y + ey, BLACK)
    for (x, y) in solid:
        cv.set(x, y, dither(0.8 + 0.8 * (y - y0) / CAP, [LRED, RED, RED], x, y))
    for (x, y) in pts:
        t = (y - y0) / CAP
        level = 2.4 - 1.6 * t
        if not covered(face, x - 1, y) or not covered(face, x, y - 1):
            level = 3
        elif not covered(face, x + 1, y) or not covered(face, x, y + 1):
            level = 0.4
        cv.set(x, y, dither(level, [BROWN, YELLOW, YELLOW, WHITE], x, y))


# ---------------------------------------------------------------------------------------------
# The sky, and the hills of Canaan where the sun comes up.

SUN_X, SUN_Y, SUN_R = 470, 186, 38
SKY = [BLACK, BLUE, MAGENTA, RED, LRED, YELLOW, WHITE]


def sky_level(x, y):
    # Night still overhead, dawn along the horizon, the sun's glow and rays around it.
    base = 0.9 + 3.1 * max(0.0, (y - 40) / (HORIZON - 40)) ** 1.6
    dx = x - SUN_X
    dy = (y - SUN_Y) / SQUASH
    dist = math.hypot(dx, dy)
    glow = 2.6 * math.exp(-dist / 95.0)
    angle = math.atan2(-dy, dx)
    ray = 0.0
    if dist > SUN_R:
        ray = 0.55 * max(0.0, math.cos(angle * 11)) ** 2 * math.exp(-dist / 260.0)
    return base + glow + ray


def draw_sky(cv):
    for y in range(HORIZON + 12):
        for x in range(W):
            cv.set(x, y, dither(sky_level(x, y), SKY, x, y))


def draw_stars(cv):
    seed = 12345
    for i in range(90):
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        x, y = (seed >> 8) % W, (seed >> 4) % 130
        if cv.get(x, y) in (BLACK, BLUE) and y < 40 + (seed % 90):
            cv.set(x, y, WHITE if i % 4 == 0 else (GREY if i % 4 == 1 else LBLUE))
    # The morning star, over the land the road leads to.
    x, y = 560, 58
    for d in (1, 2):
        for (ex, ey) in ((d, 0), (-d, 0), (0, d), (0, -d)):
            cv.set(x + ex, y + ey, LCYAN if d == 1 else LBLUE)
    cv.set(x, y, WHITE)


def draw_sun(cv):
    for (x, y) in ellipse(SUN_X, SUN_Y, SUN_R, SUN_R * SQUASH):
        d = math.hypot(x - SUN_X, (y - SUN_Y) / SQUASH) / SUN_R
        cv.set(x, y, dither(2.0 - 1.6 * d, [YELLOW, WHITE, WHITE], x, y))


def ridge(x, peaks):
    """Height of a range of hills above its foot, as a sum of rounded humps."""
    h = 0.0
    for (px, width, height) in peaks:
        u = (x - px) / width
        if abs(u) < 1:
            h = max(h, height * (math.cos(u * math.pi) + 1) / 2)
    return h


FAR_HILLS = [(360, 70, 10), (420, 60, 16), (510, 80, 20), (600, 70, 14), (650, 60, 18)]
NEAR_HILLS = [(330, 60, 6), (400, 70, 11), (470, 50, 7), (560, 90, 15), (640, 70, 12)]


def draw_hills(cv):
    # Canaan: far blue-green hills behind which the sun comes up, then green ones in front.
    for x in range(300, W):
        top = HORIZON - 2 - ridge(x, FAR_HILLS)
        for y in range(int(top), HORIZON + 4):
            t = 0.6 + 1.2 * (y - top) / 8 if y > top else 0
            cv.set(x, y, dither(t, [LCYAN, CYAN, BLUE], x, y))
    for x in range(300, W):
        top = HORIZON + 6 - ridge(x, NEAR_HILLS)
        for y in range(int(top), HORIZON + 10):
            t = 0.3 + 1.2 * (y - top) / 10
            cv.set(x, y, dither(t, [LGREEN, GREEN, GREEN], x, y))


# ---------------------------------------------------------------------------------------------
# The land. The ground is seen in perspective: a point X across and Z ahead lands at
# (320 + LENS * X / Z, HORIZON + EYE / Z).

EYE = 110
LENS = 150
GROUND = [BLACK, BROWN, BROWN, YELLOW, YELLOW]
DARK_FROM = 298  # the foreground is in darkness from here down, where the prompt goes


def ground_level(x, y, ripples=True):
    # Sand lit along the horizon, sinking into the dark of the foreground.
    if y >= DARK_FROM:
        return 0.0
    depth = (y - HORIZON) / (DARK_FROM - HORIZON)
    level = 2.5 - 1.3 * depth - 1.2 * max(0.0, (depth - 0.55) / 0.45) ** 1.5
    if ripples:
        # Wind ripples in the sand, closer together towards the horizon.
        z = EYE / max(1, y - HORIZON)
        if math.sin(z * 9 + math.sin(x / 29.0) * 1.3 + x / 140.0) > 0.82:
            level -= 0.45
    return level


def draw_ground(cv):
    for y in range(HORIZON, H):
        for x in range(W):
            cv.set(x, y, dither(ground_level(x, y), GROUND, x, y))


def draw_pyramid(cv, apex, left, front, right):
    ax, ay = apex
    lit = polygon([apex, front, right])
    shade = polygon([apex, left, front])

    def lit_colour(x, y):
        course = (y - ay) % 7 == 6
        return dither(0.5 if course else 1.6, [BROWN, YELLOW, WHITE], x, y)

    def shade_colour(x, y):
        course = (y - ay) % 7 == 6
        return dither(0.3 if course else 1.0, [BLACK, BROWN, BROWN], x, y)

    cv.shade(lit, lit_colour)
    cv.shade(shade, shade_colour)
    # A bright edge where the sun catches the ridge.
    n = max(1, front[1] - ay)
    for i in range(n):
        x = round(ax + (front[0] - ax) * i / n)
        cv.set(x, ay + i, WHITE if i < n // 3 else YELLOW)


PYRAMIDS = [  # apex, then the base's left, front and right corners
    ((58, 168), (18, 203), (66, 207), (104, 201)),
    ((262, 158), (212, 205), (270, 212), (318, 204)),
    ((150, 118), (36, 214), (168, 228), (266, 212)),
]


def draw_pyramids(cv):
    # Long morning shadows first, thrown away from the sun across the sand.
    for apex, left, front, right in PYRAMIDS:
        reach = (apex[0] - 2.2 * (front[1] - apex[1]), front[1] + 0.2 * (front[1] - apex[1]))
        shadow = polygon([left, front, reach])
        cv.shade(shadow, lambda x, y: dither(ground_level(x, y) - 0.9, GROUND, x, y))
    for p in PYRAMIDS:
        draw_pyramid(cv, *p)


ROAD_PATH = [(-2.4, 0.5), (-1.6, 0.8), (-0.6, 1.6), (0.8, 3.0), (1.8, 6.0), (4.0, 12.0),
             (14.0, 28.0), (50.0, 56.0), (70.0, 70.0)]
ROAD_WIDTH = 0.95
TILE = 0.5
KERB = 0.06
JOINT = 0.05
ROAD = [BLACK, BROWN, YELLOW, WHITE]


def project(gx, gz):
    return (320 + LENS * gx / gz, HORIZON + EYE / gz)


def catmull_rom(points, steps):
    out = []
    for i in range(1, len(points) - 2):
        p0, p1, p2, p3 = points[i - 1:i + 3]
        for k in range(steps):
            t = k / steps
            out.append(tuple(
                0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t * t
                       + (-a + 3 * b - 3 * c + d) * t * t * t)
                for a, b, c, d in zip(p0, p1, p2, p3)))
    out.append(points[-2])
    return out


def draw_road(cv):
    # Paved in squares like the game's board, from the dark below the pyramids to the sunrise.
    # Widths are on the ground, so kerbs and joints shrink with distance like the road.
    dense = catmull_rom(ROAD_PATH, 400)
    lengths = [0.0]
    for a, b in zip(dense, dense[1:]):
        lengths.append(lengths[-1] + math.dist(a, b))
    total = lengths[-1]

    def at(dist):
        i = min(max(1, bisect.bisect_left(lengths, dist)), len(dense) - 1)
        (x0, z0), (x1, z1) = dense[i - 1], dense[i]
        f = (dist - lengths[i - 1]) / max(1e-9, lengths[i] - lengths[i - 1])
        n = math.hypot(x1 - x0, z1 - z0)
        return x0 + (x1 - x0) * f, z0 + (z1 - z0) * f, (z0 - z1) / n, (x1 - x0) / n

    def strip(d0, d1, width):
        steps = max(2, int((d1 - d0) / 0.02))
        left, right = [], []
        for k in range(steps + 1):
            x, z, ox, oz = at(d0 + (d1 - d0) * k / steps)
            left.append(project(x + ox * width / 2, z + oz * width / 2))
            right.append(project(x - ox * width / 2, z - oz * width / 2))
        return polygon(left + right[::-1])

    def paint(mask, lift):
        def colour(x, y):
            g = ground_level(x, y, ripples=False)
            return dither(g + lift * min(1.0, g), ROAD, x, y)
        cv.shade(mask, colour)

    paint(strip(0, total, ROAD_WIDTH + 2 * KERB), -0.9)
    n = int(total / TILE)
    for k in reversed(range(n + 1)):
        d0, d1 = k * TILE, min(total, (k + 1) * TILE)
        _, z, _, _ = at(d0)
        tall = EYE / z - EYE / (z + TILE) > 2.5
        gap = JOINT / 2 if tall else 0
        if d1 - d0 > 2 * gap:
            paint(strip(d0 + gap, d1 - gap, ROAD_WIDTH), 0.9 if k % 2 or not tall else 0.55)


def draw_palm(cv, base, crown, size):
    bx, by = base
    cx, cy = crown
    # A dark trunk against the sand, its sunward edge lit, ringed with old leaf stalks.
    steps = int(by - cy)
    for i in range(steps + 1):
        t = i / steps
        x = bx + (cx - bx) * t + size * 0.2 * math.sin(t * math.pi)
        y = int(by - (by - cy) * t)
        half = size * (0.08 - 0.035 * t)
        for dx in range(round(-half), round(half) + 1):
            px = int(x + dx)
            if dx >= half - 1:
                c = YELLOW if y % 4 else BROWN
            else:
                c = dither(0.1 if y % 4 == 0 else 0.4, [BLACK, BROWN], px, y)
            cv.set(px, y, c)
    # Fronds: tapering leaves that arch out and droop, serrated underneath.
    for k, angle in enumerate((-0.3, 0.25, 0.8, 1.35, 1.85, 2.4, 2.95, 3.45)):
        length = size * (0.62 + 0.1 * (k % 3 == 1))
        droop = 0.55 if k in (0, 7) else 0.38
        sunny = math.cos(angle) > 0
        spine = []
        for i in range(21):
            t = i / 20
            spine.append((cx + math.cos(angle) * length * t,
                          cy - math.sin(angle) * length * t * SQUASH + droop * length * t * t))
        upper, lower = [], []
        for i, (x, y) in enumerate(spine):
            (x0, y0), (x1, y1) = spine[max(0, i - 1)], spine[min(20, i + 1)]
            n = math.hypot(x1 - x0, y1 - y0)
            nx, ny = (y0 - y1) / n, (x1 - x0) / n
            if ny < 0:
                nx, ny = -nx, -ny  # (nx, ny) points down the screen
            w = size * 0.07 * math.sin(math.pi * (i / 20) ** 0.8)
            teeth = 1.8 if i % 2 else 0.9
            upper.append((x - nx * w * 0.6, y - ny * w * 0.6))
            lower.append((x + nx * w * teeth, y + ny * w * teeth))
        cv.fill(polygon(upper + lower[::-1]), GREEN)
        if sunny:
            cv.fill(mask_of(lambda d: d.line(upper, fill=1)), LGREEN)
    for dx, dy in ((-1, 1), (1, 2), (2, 0), (0, 0)):
        cv.set(cx + dx, cy + dy, BROWN)


def draw_palms(cv):
    draw_palm(cv, (30, 296), (46, 210), 80)
    draw_palm(cv, (92, 286), (100, 232), 56)
    draw_palm(cv, (318, 228), (323, 198), 30)


# ---------------------------------------------------------------------------------------------
# The open Bible in the foreground.

BIBLE_SPINE = 551
BIBLE_TOP, BIBLE_BOTTOM = 262, 321


def page_point(side, u, v):
    """A point on an open page: u from the spine (0) to the outer edge (1), v top (0) to bottom (1).

    The pages rise from the gutter and flatten out; the near edge is a little wider than the far
    one, as the book lies open below the eye."""
    top = (BIBLE_SPINE + side * 72 * u, BIBLE_TOP - 17 * math.sqrt(u) * (1 - 0.5 * u))
    bottom = (BIBLE_SPINE + side * 77 * u, BIBLE_BOTTOM - 11 * math.sqrt(u) * (1 - 0.5 * u))
    return (top[0] + (bottom[0] - top[0]) * v, top[1] + (bottom[1] - top[1]) * v)


def page_outline(side, grow_u=0.0, drop=0.0):
    us = [k / 40 * (1 + grow_u) for k in range(41)]
    pts = [page_point(side, u, 0) for u in us]
    pts += [(x, y + drop) for (x, y) in (page_point(side, u, 1) for u in reversed(us))]
    return pts


def draw_bible(cv):
    # The cover, its edge catching the light, then the gilt edges of the leaves under the pages.
    for side in (-1, 1):
        cover = polygon(page_outline(side, 0.07, 10) + [(BIBLE_SPINE, BIBLE_TOP - 3)])
        cv.shade(cover, lambda x, y: dither(1.0 + 1.0 * (y - BIBLE_BOTTOM) / 10,
                                            [BLACK, RED, RED], x, y))
    for side in (-1, 1):
        outline = page_outline(side, 0.07, 10)
        edge = outline[len(outline) // 2:]
        cv.fill(mask_of(lambda d: d.line(edge, fill=1)), LRED)
    for side in (-1, 1):
        for k, drop in enumerate((4.5, 3.0, 1.5)):
            leaves = polygon(page_outline(side, 0.02 * (3 - k), drop))
            cv.fill(leaves, YELLOW if k % 2 else BROWN)

    for side in (-1, 1):
        def paper(x, y, side=side):
            u = abs(x - BIBLE_SPINE) / 74
            # The gutter falls into shadow.
            return dither(1.2 + 2.0 * min(1.0, u / 0.15), [DGREY, GREY, WHITE, WHITE], x, y)

        cv.shade(polygon(page_outline(side)), paper)
        # Two columns of text; the words are only a suggestion at this size.
        seed = 7 if side < 0 else 3
        for line in range(11):
            v = 0.1 + line * 0.079
            for (u0, u1) in ((0.14, 0.53), (0.58, 0.93)):
                u = u0
                while u < u1:
                    seed = (seed * 1103515245 + 12345) % 2 ** 31
                    word = 0.05 + (seed >> 16) % 7 * 0.012
                    end = min(u + word, u1)
                    a, b = page_point(side, u, v), page_point(side, end, v)
                    cv.fill(mask_of(lambda d: d.line([a, b], fill=1)), DGREY)
                    u = end + 0.03
    # A red initial to open the left page, and the ribbon hanging out of the book.
    ix, iy = page_point(-1, 0.87, 0.1)
    for (x, y) in polygon([(ix, iy - 1), (ix + 6, iy - 1), (ix + 6, iy + 7), (ix, iy + 7)]):
        cv.set(x, y, RED if (x + y) % 3 else LRED)
    for y in range(BIBLE_BOTTOM - 2, BIBLE_BOTTOM + 20):
        x = BIBLE_SPINE + 2 + (y - BIBLE_BOTTOM) // 6
        for dx in range(3):
            if y < BIBLE_BOTTOM + 17 or dx != 1:
                cv.set(x + dx, y, LRED if dx == 0 else RED)


def clear_prompt(cv):
    x0, y0, x1, y1 = PROMPT
    mx, my = PROMPT_MARGIN
    for y in range(y0 - my, y1 + my + 1):
        for x in range(x0 - mx, x1 + mx + 1):
            cv.set(x, y, BLACK)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "data/title.png"
    cv = Canvas()
    draw_sky(cv)
    draw_stars(cv)
    draw_sun(cv)
    draw_ground(cv)
    draw_hills(cv)
    draw_road(cv)
    draw_pyramids(cv)
    draw_palms(cv)
    draw_bible(cv)
    draw_title(cv, "BIBLE QUIZ")
    clear_prompt(cv)
    cv.image().save(out, optimize=True)


if __name__ == "__main__":
    main()
