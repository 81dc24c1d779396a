"""Full-colour reward and currency pictures: coin, stamina, lock, stars, lucky bag and its variants, gifts, the
turntable wheel, nine-grid covers, shop items and the colourful hub feature icons."""

import math

from canvas import (Canvas, circle, rect, segment, polyline, polygon, union, intersect, subtract, ring, ellipse, pie,
                    arc, linear, vgrad, radial, angular, rgb, mix, lighten, darken, shade, with_alpha, WHITE, BLACK,
                    star_points, regular_points, Shape)
from registry import pic
from style import PAL, toy, gloss_on, glyph_icon, drop_shadow, draw_text, text_shapes, text_width, spark
import glyphs as G

GOLD = rgb('#ffc21a')
GOLD_DARK = rgb('#b8660a')
WOOD = rgb('#b86a32')

# ----------------------------------------------------------------------------------------------------------------------
# Drawing helpers (centre + size so the hub icons and the wheel can reuse them)


def draw_coin(cv, cx, cy, r, shadow=True, sparkle=True):
    ow = max(1.5, r * 0.08)
    edge = circle(cx, cy + r * 0.1, r)
    if shadow:
        drop_shadow(cv, edge.grow(ow), dy=max(1.5, r * 0.08), blur=max(1.5, r * 0.1), alpha=0.3)
    cv.fill(edge.grow(ow), rgb('#7a3e06'))
    cv.fill(edge, rgb('#d9860f'))                                   # the coin's rim seen from the side
    face = circle(cx, cy, r)
    cv.fill(face.grow(ow * 0.6), rgb('#7a3e06'))
    cv.fill(face, radial(cx - r * 0.3, cy - r * 0.35, r * 1.6, [(0.0, rgb('#fff3a0')), (0.45, GOLD), (1.0, rgb('#f09a0c'))]))
    cv.fill(ring(cx, cy, r * 0.74, r * 0.1), with_alpha(rgb('#d98a0c'), 0.9))
    cv.fill(ring(cx, cy + r * 0.04, r * 0.74, r * 0.05), with_alpha(rgb('#fff2a0'), 0.5))
    st = polygon(star_points(cx, cy + r * 0.02, r * 0.46, r * 0.2), r=r * 0.04)
    cv.fill(st.move(0, r * 0.05), with_alpha(rgb('#c77008'), 0.9))
    cv.fill(st, vgrad(cy - r * 0.45, cy + r * 0.45, [rgb('#fffbd0'), rgb('#ffd23a')]))
    gloss_on(cv, face, alpha=0.45, height=0.4)
    if sparkle:
        spark(cv, cx + r * 0.52, cy - r * 0.55, r * 0.28)


def draw_bolt(cv, cx, cy, s, base=None):
    base = base if base is not None else PAL['green']
    toy(cv, G.g_bolt(cx, cy, s), base, ow=max(2.0, s * 0.045), outline=shade(base, 0.65), gloss_alpha=0.6)


def draw_star(cv, cx, cy, r, full=True):
    shp = polygon(star_points(cx, cy + r * 0.06, r, r * 0.5), r=r * 0.1)
    if full:
        base = rgb('#ffcf24')
        toy(cv, shp, base, ow=max(2.0, r * 0.08), outline=rgb('#a0520a'), gloss_alpha=0.65,
            paint=radial(cx - r * 0.2, cy - r * 0.3, r * 1.4, [(0.0, rgb('#fff7a8')), (0.5, base), (1.0, rgb('#ff9d0a'))]))
        inner = polygon(star_points(cx, cy + r * 0.06, r * 0.55, r * 0.27), r=r * 0.05)
        cv.fill(inner, with_alpha(rgb('#fff4a0'), 0.35))
        spark(cv, cx + r * 0.45, cy - r * 0.35, r * 0.22)
    else:
        cv.fill(shp.grow(r * 0.08).move(0, r * 0.04), (0.1, 0.1, 0.3, 0.25), soft=r * 0.05)
        cv.fill(shp.grow(r * 0.08), rgb('#7d88a8'))
        cv.fill(shp, vgrad(cy - r, cy + r, [rgb('#aeb8d0'), rgb('#c9d1e3')]))
        cv.fill(subtract(shp, shp.move(0, r * 0.12)), with_alpha(rgb('#6e7a99'), 0.6), soft=r * 0.04, clip=shp)


def draw_lock(cv, cx, cy, s):
    h = s * 0.5
    steel = rgb('#c5ced9')
    shackle = intersect(ring(cx, cy - h * 0.25, h * 0.44, s * 0.13), rect(cx - h, cy - h * 1.2, cx + h, cy + h * 0.05))
    legs = union(rect(cx - h * 0.5, cy - h * 0.3, cx - h * 0.37, cy + h * 0.1),
                 rect(cx + h * 0.37, cy - h * 0.3, cx + h * 0.5, cy + h * 0.1))
    toy(cv, union(shackle, legs), steel, ow=max(2.0, s * 0.035), outline=rgb('#4a5266'), rim=False,
        paint=linear(cx - h, 0, cx + h, 0, [rgb('#8d98aa'), rgb('#f4f7fb'), rgb('#9aa4b6')]))
    body = rect(cx - h * 0.75, cy - h * 0.1, cx + h * 0.75, cy + h * 0.88, s * 0.12)
    toy(cv, body, GOLD, ow=max(2.0, s * 0.04), outline=rgb('#8a4a08'))
    hole = union(circle(cx, cy + h * 0.3, h * 0.14), polygon([(cx - h * 0.07, cy + h * 0.32), (cx + h * 0.07, cy + h * 0.32),
                                                              (cx + h * 0.12, cy + h * 0.62), (cx - h * 0.12, cy + h * 0.62)]))
    cv.fill(hole.grow(s * 0.015).move(0, s * 0.012), with_alpha(rgb('#fff3a0'), 0.8))
    cv.fill(hole, rgb('#5a2e06'))


def draw_gift(cv, cx, cy, s, base, ribbon):
    h = s * 0.5
    box = rect(cx - h * 0.74, cy - h * 0.12, cx + h * 0.74, cy + h * 0.86, s * 0.06)
    lid = rect(cx - h * 0.86, cy - h * 0.4, cx + h * 0.86, cy - h * 0.02, s * 0.07)
    oc = shade(base, 0.6)
    bow_parts = []
    for side in (-1, 1):
        lx = cx + side * h * 0.3
        loop = ellipse(lx, cy - h * 0.62, h * 0.32, h * 0.2).rotate(side * 25, lx, cy - h * 0.62)
        bow_parts.append(loop)
    bow = union(*bow_parts)
    tails = union(polygon([(cx - h * 0.06, cy - h * 0.5), (cx - h * 0.38, cy - h * 0.2), (cx - h * 0.22, cy - h * 0.14),
                           (cx, cy - h * 0.4)]),
                  polygon([(cx + h * 0.06, cy - h * 0.5), (cx + h * 0.38, cy - h * 0.2), (cx + h * 0.22, cy - h * 0.14),
                           (cx, cy - h * 0.4)]))
    whole = union(box, lid, bow)
    drop_shadow(cv, whole.grow(s * 0.03), dy=s * 0.04, blur=s * 0.04, alpha=0.3)
    cv.fill(union(whole, tails).grow(s * 0.03), oc)
    for part in (box, lid):
        cv.fill(part, vgrad(part.bb[1], part.bb[3], [lighten(base, 0.25), base, darken(base, 0.15)]))
    cv.fill(subtract(box, box.move(0, -s * 0.05)), with_alpha(darken(base, 0.3), 0.5), soft=s * 0.01, clip=box)
    cv.fill(intersect(box, rect(cx - h * 0.74, cy - h * 0.12, cx + h * 0.74, cy - h * 0.02)), with_alpha(darken(base, 0.4), 0.5))
    band_v = union(rect(cx - h * 0.14, cy - h * 0.4, cx + h * 0.14, cy + h * 0.86))
    cv.fill(intersect(band_v, union(box, lid)), linear(cx - h * 0.14, 0, cx + h * 0.14, 0,
                                                       [lighten(ribbon, 0.35), ribbon, darken(ribbon, 0.15)]))
    cv.fill(tails, ribbon)
    cv.fill(bow, radial(cx, cy - h * 0.7, h * 0.5, [lighten(ribbon, 0.4), ribbon, darken(ribbon, 0.2)]))
    for side in (-1, 1):
        lx = cx + side * h * 0.3
        cv.fill(ellipse(lx + side * h * 0.02, cy - h * 0.62, h * 0.13, h * 0.07).rotate(side * 25, lx, cy - h * 0.62),
                darken(ribbon, 0.35))
    cv.fill(circle(cx, cy - h * 0.5, h * 0.13).grow(s * 0.02), shade(ribbon, 0.5))
    cv.fill(circle(cx, cy - h * 0.5, h * 0.13), lighten(ribbon, 0.2))
    gloss_on(cv, lid, alpha=0.45)
    gloss_on(cv, box, alpha=0.25, height=0.3)


def draw_lucky_bag(cv, cx, cy, s):
    h = s * 0.5
    red = rgb('#e8322e')
    sack = union(ellipse(cx, cy + h * 0.3, h * 0.8, h * 0.6),
                 polygon([(cx - h * 0.26, cy - h * 0.38), (cx + h * 0.26, cy - h * 0.38), (cx + h * 0.66, cy + h * 0.05),
                          (cx - h * 0.66, cy + h * 0.05)], r=s * 0.03))
    frill = union(ellipse(cx - h * 0.3, cy - h * 0.66, h * 0.3, h * 0.2).rotate(-20, cx - h * 0.3, cy - h * 0.66),
                  ellipse(cx + h * 0.3, cy - h * 0.66, h * 0.3, h * 0.2).rotate(20, cx + h * 0.3, cy - h * 0.66),
                  ellipse(cx, cy - h * 0.74, h * 0.22, h * 0.22))
    body = union(sack, frill)
    drop_shadow(cv, body.grow(s * 0.03), dy=s * 0.04, blur=s * 0.05, alpha=0.3)
    cv.fill(body.grow(s * 0.03), rgb('#6e0f14'))
    cv.fill(frill, radial(cx, cy - h * 0.8, h * 0.6, [rgb('#ff7a66'), red, darken(red, 0.2)]))
    cv.fill(sack, radial(cx - h * 0.3, cy - h * 0.1, h * 1.3, [(0.0, rgb('#ff6f5c')), (0.5, red), (1.0, darken(red, 0.3))]))
    # gold rope around the neck
    rope = rect(cx - h * 0.38, cy - h * 0.5, cx + h * 0.38, cy - h * 0.32, s * 0.045)
    cv.fill(rope.grow(s * 0.015), rgb('#7a3e06'))
    cv.fill(rope, vgrad(cy - h * 0.5, cy - h * 0.32, [rgb('#fff1a0'), GOLD, rgb('#d98a0c')]))
    knot_tails = union(polyline([(cx + h * 0.1, cy - h * 0.38), (cx + h * 0.22, cy - h * 0.12), (cx + h * 0.16, cy + h * 0.05)],
                                s * 0.025),
                       polyline([(cx + h * 0.15, cy - h * 0.38), (cx + h * 0.38, cy - h * 0.16), (cx + h * 0.4, cy)], s * 0.025))
    cv.fill(knot_tails.grow(s * 0.012), rgb('#7a3e06'))
    cv.fill(knot_tails, GOLD)
    cv.fill(circle(cx + h * 0.16, cy + h * 0.06, s * 0.035), GOLD)
    cv.fill(circle(cx + h * 0.4, cy + h * 0.01, s * 0.035), GOLD)
    # gold emblem: a diamond with a coin
    dia = polygon([(cx, cy - h * 0.12), (cx + h * 0.42, cy + h * 0.3), (cx, cy + h * 0.72), (cx - h * 0.42, cy + h * 0.3)],
                  r=s * 0.02)
    cv.fill(dia.grow(s * 0.015), rgb('#7a3e06'))
    cv.fill(dia, vgrad(cy - h * 0.12, cy + h * 0.72, [rgb('#fff1a0'), GOLD, rgb('#e0900c')]))
    cv.fill(dia.grow(-s * 0.04).shell(s * 0.012), with_alpha(rgb('#c8640a'), 0.8))
    draw_coin(cv, cx, cy + h * 0.3, h * 0.2, shadow=False, sparkle=False)
    gloss_on(cv, sack, alpha=0.35, height=0.35)
    spark(cv, cx - h * 0.45, cy - h * 0.05, s * 0.06)


def draw_chest(cv, cx, cy, s, open_=False):
    h = s * 0.5
    wood = WOOD
    band = GOLD
    body = rect(cx - h * 0.85, cy - h * 0.1, cx + h * 0.85, cy + h * 0.75, s * 0.05)
    oc = rgb('#4a2208')
    if open_:
        lid = polygon([(cx - h * 0.85, cy - h * 0.12), (cx + h * 0.85, cy - h * 0.12), (cx + h * 0.72, cy - h * 0.78),
                       (cx - h * 0.72, cy - h * 0.78)], r=s * 0.03)
    else:
        lid = union(intersect(ellipse(cx, cy - h * 0.1, h * 0.85, h * 0.55), rect(cx - h, cy - h, cx + h, cy - h * 0.1)),
                    rect(cx - h * 0.85, cy - h * 0.2, cx + h * 0.85, cy - h * 0.05))
    drop_shadow(cv, union(body, lid).grow(s * 0.03), dy=s * 0.04, blur=s * 0.05, alpha=0.3)
    if open_:
        # glow of treasure behind and above the opening
        cv.fill(circle(cx, cy - h * 0.2, h * 0.95), radial(cx, cy - h * 0.2, h * 0.95, [rgb('#fff8c0', 0.9), rgb('#ffd84a', 0.4),
                                                                                     rgb('#ffd84a', 0.0)]))
        cv.fill(lid.grow(s * 0.03), oc)
        cv.fill(lid, vgrad(cy - h * 0.78, cy - h * 0.12, [darken(wood, 0.35), darken(wood, 0.15)]))
        inner = polygon([(cx - h * 0.7, cy - h * 0.2), (cx + h * 0.7, cy - h * 0.2), (cx + h * 0.6, cy - h * 0.7),
                         (cx - h * 0.6, cy - h * 0.7)], r=s * 0.02)
        cv.fill(inner, darken(wood, 0.5))
        for bx in (-0.62, 0.62):
            cv.fill(polygon([(cx + bx * h - h * 0.09, cy - h * 0.12), (cx + bx * h + h * 0.09, cy - h * 0.12),
                             (cx + bx * h * 0.85 + h * 0.08, cy - h * 0.78), (cx + bx * h * 0.85 - h * 0.08, cy - h * 0.78)]),
                    band)
        # coins heaped in the chest
        for i, (dx, dy, r) in enumerate(((-0.45, -0.12, 0.2), (0.42, -0.1, 0.2), (-0.12, -0.22, 0.22), (0.18, -0.3, 0.2),
                                         (-0.3, -0.35, 0.18), (0.02, -0.45, 0.2), (0.45, -0.32, 0.16))):
            draw_coin(cv, cx + dx * h, cy + dy * h, r * h, shadow=False, sparkle=False)
    cv.fill(body.grow(s * 0.03), oc)
    cv.fill(body, vgrad(cy - h * 0.1, cy + h * 0.75, [lighten(wood, 0.15), wood, darken(wood, 0.2)]))
    for k in range(1, 3):
        yy = cy - h * 0.1 + k * h * 0.28
        cv.fill(rect(cx - h * 0.85, yy - s * 0.006, cx + h * 0.85, yy + s * 0.006), with_alpha(darken(wood, 0.45), 0.6))
    if not open_:
        cv.fill(lid.grow(s * 0.03), oc)
        cv.fill(lid, vgrad(cy - h * 0.65, cy - h * 0.05, [lighten(wood, 0.25), wood]))
        cv.fill(rect(cx - h * 0.85, cy - h * 0.2, cx + h * 0.85, cy - h * 0.05), darken(wood, 0.15))
    # gold bands and corners
    for bx in (-0.62, 0.62):
        strap = rect(cx + bx * h - h * 0.09, cy - (h * 0.1 if open_ else h * 0.65), cx + bx * h + h * 0.09, cy + h * 0.75)
        if not open_:
            strap = intersect(strap, union(lid, body))
        cv.fill(strap.grow(s * 0.01), rgb('#7a3e06'))
        cv.fill(strap, linear(strap.bb[0], 0, strap.bb[2], 0, [rgb('#fff1a0'), band, rgb('#d98a0c')]))
    rim = rect(cx - h * 0.88, cy - h * 0.16, cx + h * 0.88, cy - h * 0.02, s * 0.02)
    cv.fill(rim.grow(s * 0.01), rgb('#7a3e06'))
    cv.fill(rim, vgrad(cy - h * 0.16, cy - h * 0.02, [rgb('#fff1a0'), band]))
    plate = rect(cx - h * 0.17, cy - h * 0.16, cx + h * 0.17, cy + h * 0.22, s * 0.03)
    cv.fill(plate.grow(s * 0.012), rgb('#7a3e06'))
    cv.fill(plate, vgrad(cy - h * 0.16, cy + h * 0.22, [rgb('#fff1a0'), band, rgb('#d98a0c')]))
    cv.fill(union(circle(cx, cy + h * 0.0, h * 0.055), rect(cx - h * 0.025, cy, cx + h * 0.025, cy + h * 0.12)), rgb('#5a2e06'))
    gloss_on(cv, lid if not open_ else body, alpha=0.3, height=0.35)
    if open_:
        for (x, y, r) in ((-0.5, -0.75, 0.12), (0.55, -0.62, 0.09), (0.1, -0.9, 0.1)):
            spark(cv, cx + x * h, cy + y * h, r * h)


def draw_balloon(cv, cx, cy, s, base=None):
    h = s * 0.5
    base = base if base is not None else rgb('#ff4f7b')
    string = polyline([(cx + h * 0.1 * math.sin(t * 0.45), cy + h * 0.6 + t * h * 0.028) for t in range(0, 15)],
                      s * 0.007)
    cv.fill(string, rgb('#6a5a7a'))
    ball = union(ellipse(cx, cy - h * 0.15, h * 0.62, h * 0.72), polygon([(cx - h * 0.1, cy + h * 0.5), (cx + h * 0.1, cy + h * 0.5),
                                                                         (cx, cy + h * 0.4)]))
    knot = polygon([(cx - h * 0.09, cy + h * 0.62), (cx + h * 0.09, cy + h * 0.62), (cx, cy + h * 0.52)], r=s * 0.01)
    toy(cv, union(ball, knot), base, ow=s * 0.022, outline=shade(base, 0.6), gloss=False,
        paint=radial(cx - h * 0.25, cy - h * 0.45, h * 1.2, [(0.0, lighten(base, 0.45)), (0.45, base), (1.0, darken(base, 0.3))]))
    cv.fill(ellipse(cx - h * 0.28, cy - h * 0.45, h * 0.13, h * 0.24).rotate(25, cx - h * 0.28, cy - h * 0.45),
            with_alpha(WHITE, 0.75), soft=s * 0.01)
    cv.fill(circle(cx - h * 0.12, cy - h * 0.7, h * 0.05), with_alpha(WHITE, 0.8))


def draw_shaker(cv, cx, cy, s):
    """A fortune-stick cup: shake it and a stick with a prize jumps out."""
    h = s * 0.5
    red = rgb('#e8322e')
    sticks = []
    for i, (dx, top, ang) in enumerate(((-0.32, -0.6, -12), (-0.12, -0.78, -4), (0.1, -0.7, 5), (0.3, -0.58, 13),
                                        (0.0, -0.98, 0))):
        st = rect(cx + dx * h - h * 0.07, cy + top * h, cx + dx * h + h * 0.07, cy + h * 0.1, h * 0.06)
        st = st.rotate(ang, cx + dx * h, cy + h * 0.1)
        sticks.append((st, i == 4))
    for st, special in sticks:
        cv.fill(st.grow(s * 0.015), rgb('#6e3c10'))
        cv.fill(st, linear(st.bb[0], 0, st.bb[2], 0, [rgb('#ffe2a8'), rgb('#e8b060')]))
        tip = intersect(st, rect(0, st.bb[1] - 2, 1e5, st.bb[1] + h * 0.16))
        cv.fill(tip, PAL['red'] if not special else PAL['gold'])
    cup = polygon([(cx - h * 0.56, cy - h * 0.2), (cx + h * 0.56, cy - h * 0.2), (cx + h * 0.46, cy + h * 0.9),
                   (cx - h * 0.46, cy + h * 0.9)], r=s * 0.04)
    toy(cv, cup, red, ow=s * 0.025, outline=rgb('#6e0f14'), gloss=False,
        paint=linear(cx - h * 0.6, 0, cx + h * 0.6, 0, [darken(red, 0.2), lighten(red, 0.25), red, darken(red, 0.3)]))
    for yy in (-0.12, 0.78):
        b = rect(cx - h * 0.6, cy + yy * h - h * 0.07, cx + h * 0.6, cy + yy * h + h * 0.07, s * 0.02)
        b = intersect(b, cup.grow(s * 0.02))
        cv.fill(b, vgrad(b.bb[1], b.bb[3], [rgb('#fff1a0'), GOLD, rgb('#d98a0c')]))
    emb = circle(cx, cy + h * 0.35, h * 0.24)
    cv.fill(emb.grow(s * 0.014), rgb('#7a3e06'))
    cv.fill(emb, GOLD)
    cv.fill(polygon(star_points(cx, cy + h * 0.36, h * 0.16, h * 0.07), r=1), rgb('#e8322e'))
    gloss_on(cv, cup, alpha=0.3)
    # motion marks: it is being shaken
    for side in (-1, 1):
        for k, (ln, dy) in enumerate(((0.22, -0.1), (0.3, 0.15), (0.2, 0.4))):
            x0 = cx + side * h * (0.72 + k * 0.02)
            cv.fill(segment(x0, cy + dy * h, x0 + side * ln * h, cy + dy * h - h * 0.08, s * 0.018), with_alpha(WHITE, 0.95))
            cv.fill(segment(x0, cy + dy * h, x0 + side * ln * h, cy + dy * h - h * 0.08, s * 0.018).grow(s * 0.008),
                    with_alpha(rgb('#3a2a5a'), 0.35))


def draw_cash(cv, cx, cy, s):
    h = s * 0.5
    green = rgb('#46c266')
    for k in (2, 1, 0):
        note = rect(cx - h * 0.85, cy - h * 0.42, cx + h * 0.85, cy + h * 0.42, s * 0.05).rotate(-8 + k * 6, cx, cy)
        note = note.move(k * h * 0.06, -k * h * 0.12 + h * 0.12)
        toy(cv, note, green if k == 0 else darken(green, 0.08 * k), ow=s * 0.025, outline=rgb('#1d5a2e'), gloss=k == 0,
            shadow=k == 2, rim=False)
        if k == 0:
            cv.fill(note.grow(-s * 0.05).shell(s * 0.015), with_alpha(rgb('#d9ffd9'), 0.8))
            b = note.bb
            mx = (b[0] + b[2]) / 2
            my = (b[1] + b[3]) / 2
            cv.fill(ellipse(mx, my, h * 0.22, h * 0.26), rgb('#2e9a4e'))
            draw_text(cv, '+', mx, my, h * 0.28, s * 0.03, fill=rgb('#d9ffd9'), ow=0.01, shadow=False, spacing=0)


def draw_gold_bars(cv, cx, cy, s):
    h = s * 0.5
    def bar(x, y):
        top = polygon([(x - h * 0.34, y - h * 0.2), (x + h * 0.34, y - h * 0.2), (x + h * 0.46, y + h * 0.2),
                       (x - h * 0.46, y + h * 0.2)], r=s * 0.01)
        toy(cv, top, GOLD, ow=s * 0.022, outline=rgb('#7a3e06'), shadow=False, rim=True,
            paint=vgrad(y - h * 0.2, y + h * 0.2, [rgb('#fff4a8'), GOLD, rgb('#e08a0a')]))
        cv.fill(polygon([(x - h * 0.26, y - h * 0.12), (x + h * 0.26, y - h * 0.12), (x + h * 0.3, y + h * 0.02),
                         (x - h * 0.3, y + h * 0.02)]), with_alpha(WHITE, 0.35))
    drop_shadow(cv, rect(cx - h * 0.95, cy - h * 0.1, cx + h * 0.95, cy + h * 0.62, 8), dy=s * 0.04, blur=s * 0.05, alpha=0.3)
    bar(cx - h * 0.47, cy + h * 0.4)
    bar(cx + h * 0.47, cy + h * 0.4)
    bar(cx, cy)
    spark(cv, cx + h * 0.3, cy - h * 0.2, s * 0.07)


def draw_rank(cv, cx, cy, s):
    h = s * 0.5
    pts = [(cx, cy - h * 0.92), (cx + h * 0.78, cy - h * 0.58), (cx + h * 0.68, cy + h * 0.25), (cx, cy + h * 0.92),
           (cx - h * 0.68, cy + h * 0.25), (cx - h * 0.78, cy - h * 0.58)]
    sh = polygon(pts, r=s * 0.04)
    toy(cv, sh, PAL['blue'], ow=s * 0.035, outline=rgb('#14306e'))
    cv.fill(sh.grow(-s * 0.06).shell(s * 0.02), with_alpha(WHITE, 0.6))
    draw_star(cv, cx, cy - h * 0.02, h * 0.45)


def draw_heart_kit(cv, cx, cy, s):
    h = s * 0.5
    box = rect(cx - h * 0.8, cy - h * 0.55, cx + h * 0.8, cy + h * 0.8, s * 0.1)
    handle = subtract(rect(cx - h * 0.35, cy - h * 0.85, cx + h * 0.35, cy - h * 0.4, s * 0.07),
                      rect(cx - h * 0.2, cy - h * 0.7, cx + h * 0.2, cy - h * 0.45, s * 0.02))
    toy(cv, handle, rgb('#c7d0df'), ow=s * 0.03, outline=rgb('#4a5266'), rim=False, gloss=False)
    toy(cv, box, rgb('#ffffff'), ow=s * 0.035, outline=rgb('#8a1f2a'))
    cross = union(rect(cx - h * 0.16, cy - h * 0.3, cx + h * 0.16, cy + h * 0.56, s * 0.03),
                  rect(cx - h * 0.43, cy - h * 0.03, cx + h * 0.43, cy + h * 0.29, s * 0.03))
    cv.fill(cross.grow(s * 0.015), rgb('#8a1f2a'))
    cv.fill(cross, vgrad(cy - h * 0.3, cy + h * 0.56, [rgb('#ff6b6b'), rgb('#e0262e')]))


def draw_cover(cv, cx, cy, s):
    """Nine-grid box cover: a purple tile with a big question mark."""
    h = s * 0.5
    tile = rect(cx - h * 0.88, cy - h * 0.9, cx + h * 0.88, cy + h * 0.8, s * 0.14)
    base = PAL['purple']
    cv.fill(tile.move(0, s * 0.06).grow(s * 0.02), shade(base, 0.6))
    cv.fill(tile.move(0, s * 0.06), darken(base, 0.35))
    toy(cv, tile, base, ow=s * 0.02, outline=shade(base, 0.6), shadow=False,
        paint=radial(cx - h * 0.3, cy - h * 0.4, s, [lighten(base, 0.35), base, darken(base, 0.1)]))
    cv.fill(tile.grow(-s * 0.05).shell(s * 0.015), with_alpha(WHITE, 0.35))
    for (x, y) in ((-0.65, -0.67), (0.65, -0.67), (-0.65, 0.57), (0.65, 0.57)):
        cv.fill(circle(cx + x * h, cy + y * h, s * 0.03), with_alpha(WHITE, 0.55))
    draw_text(cv, '?', cx, cy - h * 0.05, h * 0.95, s * 0.07, fill=rgb('#ffe14a'), outline=rgb('#5a2a9a'))

# ----------------------------------------------------------------------------------------------------------------------
# Registered pictures


def _canvas(w, h, fn, *args):
    def draw():
        cv = Canvas(w, h)
        fn(cv, *args)
        return cv
    return draw


pic('items/coin.png', 128, 128, 'Coin (balance counters, prices, rewards; TipsPanel and nine-grid reward kind 1)')(
    _canvas(128, 128, draw_coin, 64, 58, 48))
pic('items/coin_small.png', 48, 48, 'Coin, small (inline next to prices)')(_canvas(48, 48, draw_coin, 24, 22, 17))
pic('items/stamina.png', 128, 128, 'Stamina: green energy bolt (brawn counters; reward kind 2)')(
    _canvas(128, 128, draw_bolt, 64, 62, 108))
pic('items/stamina_small.png', 48, 48, 'Stamina bolt, small (inline next to costs)')(
    _canvas(48, 48, draw_bolt, 24, 23, 40))
pic('items/lock.png', 128, 128, 'Lock overlay (locked levels, cars, environments)')(_canvas(128, 128, draw_lock, 64, 66, 100))
pic('items/star_full.png', 128, 128, 'Earned star (result panels, level buttons)')(_canvas(128, 128, draw_star, 64, 62, 54, True))
pic('items/star_empty.png', 128, 128, 'Empty star slot')(_canvas(128, 128, draw_star, 64, 62, 54, False))
pic('items/star_full_small.png', 40, 40, 'Earned star, small (under level numbers)')(
    _canvas(40, 40, draw_star, 20, 19, 16, True))
pic('items/star_empty_small.png', 40, 40, 'Empty star slot, small')(_canvas(40, 40, draw_star, 20, 19, 16, False))
pic('items/lucky_bag.png', 256, 256, 'Lucky bag (tap-to-open offer, variant 0)')(_canvas(256, 256, draw_lucky_bag, 128, 128, 220))
pic('items/chest_closed.png', 256, 256, 'Treasure chest, closed (tap-to-open offer, variant 1)')(
    _canvas(256, 256, draw_chest, 128, 136, 230, False))
pic('items/chest_open.png', 256, 256, 'Treasure chest, open with coins')(_canvas(256, 256, draw_chest, 128, 136, 230, True))
pic('items/balloon.png', 256, 256, 'Balloon (tap-to-inflate offer, variant 2)')(_canvas(256, 256, draw_balloon, 128, 120, 220))
pic('items/shaker.png', 256, 256, 'Shaker: fortune-stick cup (tap-to-shake offer, variant 3)')(
    _canvas(256, 256, draw_shaker, 128, 118, 210))
pic('items/rain_bag.png', 128, 128, 'Falling lucky bag of the lucky-bag rain (the bag button)')(
    _canvas(128, 128, draw_lucky_bag, 64, 64, 112))
pic('items/cash.png', 128, 128, 'Cash (classic menus currency for upgrades)')(_canvas(128, 128, draw_cash, 64, 64, 104))
pic('items/gold.png', 128, 128, 'Gold bars (classic menus currency for cars and environments)')(
    _canvas(128, 128, draw_gold_bars, 64, 56, 110))
pic('items/rank.png', 128, 128, 'Rank badge (classic menus rank counter)')(_canvas(128, 128, draw_rank, 64, 62, 108))
pic('items/health_kit.png', 128, 128, 'Health kit pick-up')(_canvas(128, 128, draw_heart_kit, 64, 66, 104))
pic('items/grid_cover.png', 160, 160, 'Nine-grid lottery box cover (question mark)')(_canvas(160, 160, draw_cover, 80, 76, 140))


@pic('items/grid_cell.png', 160, 160, 'Nine-grid lottery opened cell background (reward picture on top)')
def grid_cell():
    cv = Canvas(160, 160)
    tile = rect(10, 8, 150, 142, 20)
    cv.fill(tile.grow(3), rgb('#c6b5ea'))
    cv.fill(tile, vgrad(8, 142, [rgb('#fbf8ff'), rgb('#ebe3fb')]))
    cv.fill(subtract(tile, tile.move(0, 5)), with_alpha(rgb('#a796d4'), 0.6), soft=2, clip=tile)
    return cv


_GIFTS = [('red', rgb('#f2403c'), rgb('#ffd23a')), ('blue', rgb('#2f9bff'), rgb('#ff5fa8')),
          ('green', rgb('#3ccf4e'), rgb('#ffd23a')), ('purple', rgb('#9b5cff'), rgb('#5af0d8')),
          ('gold', rgb('#ffc21a'), rgb('#f2403c'))]
for _n, _b, _r in _GIFTS:
    pic('items/gift_%s.png' % _n, 256, 256, 'Gift box, %s' % _n)(_canvas(256, 256, draw_gift, 128, 132, 220, _b, _r))


@pic('items/coin_pile.png', 256, 256, 'Heap of coins (coin offer: 2500 coins)')
def coin_pile():
    cv = Canvas(256, 256)
    drop_shadow(cv, ellipse(128, 200, 110, 28), dy=4, blur=8, alpha=0.3)
    spots = [(-78, 40), (-40, 46), (0, 48), (40, 46), (78, 40), (-58, 10), (-18, 14), (22, 14), (60, 10),
             (-36, -22), (4, -20), (42, -22), (-14, -54), (24, -52), (4, -84)]
    for dx, dy in spots:
        draw_coin(cv, 128 + dx, 150 + dy, 30, shadow=False, sparkle=False)
    spark(cv, 180, 60, 16)
    spark(cv, 70, 90, 10)
    return cv


@pic('items/stamina_pack.png', 256, 256, 'Stamina offer picture: bolt with a glow')
def stamina_pack():
    cv = Canvas(256, 256)
    cv.fill(circle(128, 128, 120), radial(128, 128, 120, [rgb('#c8ffb0', 0.9), rgb('#6ee85a', 0.35), rgb('#6ee85a', 0.0)]))
    draw_bolt(cv, 128, 128, 190)
    draw_bolt(cv, 58, 70, 60)
    draw_bolt(cv, 200, 190, 52)
    spark(cv, 190, 60, 14)
    return cv


@pic('items/unlock_level.png', 256, 256, 'Level-unlock offer picture: an opened padlock')
def unlock_level():
    cv = Canvas(256, 256)
    cv.fill(circle(128, 128, 120), radial(128, 128, 120, [rgb('#fff6b0', 0.9), rgb('#ffd860', 0.3), rgb('#ffd860', 0.0)]))
    h = 100
    cx, cy, s = 128, 140, 200
    steel = rgb('#c5ced9')
    shackle = intersect(ring(cx + h * 0.25, cy - h * 0.55, h * 0.44, s * 0.13), rect(0, 0, 256, cy - h * 0.5))
    legs = rect(cx + h * 0.63, cy - h * 0.6, cx + h * 0.76, cy - h * 0.2)
    toy(cv, union(shackle, legs), steel, ow=6, outline=rgb('#4a5266'), rim=False,
        paint=linear(cx - h * 0.3, 0, cx + h, 0, [rgb('#8d98aa'), rgb('#f4f7fb'), rgb('#9aa4b6')]))
    body = rect(cx - h * 0.75, cy - h * 0.25, cx + h * 0.75, cy + h * 0.75, 22)
    toy(cv, body, GOLD, ow=7, outline=rgb('#8a4a08'))
    glyph_icon(cv, G.g_arrow_right(cx, cy + h * 0.25, 70).rotate(-90, cx, cy + h * 0.25))
    return cv


@pic('items/car_gift.png', 256, 256, 'Gift collection picture: a gift box with a car key tag')
def car_gift():
    cv = Canvas(256, 256)
    cv.fill(circle(128, 128, 124), radial(128, 128, 124, [rgb('#fff6b0', 0.9), rgb('#ffd860', 0.3), rgb('#ffd860', 0.0)]))
    draw_gift(cv, 118, 138, 200, rgb('#f2403c'), rgb('#ffd23a'))
    # key tag hanging from the bow
    cv.fill(segment(128, 90, 196, 150, 3), rgb('#6a5a7a'))
    tag = rect(176, 140, 240, 204, 14).rotate(20, 208, 172)
    toy(cv, tag, PAL['blue'], ow=4, outline=rgb('#14306e'))
    glyph_icon(cv, G.g_car(208, 172, 48), ow=2, shadow=False)
    return cv


@pic('items/wheel_pointer.png', 96, 128, 'Turntable pointer (sits above the wheel, tip pointing down at the wheel)')
def wheel_pointer():
    cv = Canvas(96, 128)
    body = union(circle(48, 40, 30), polygon([(22, 52), (74, 52), (48, 118)], r=3))
    toy(cv, body, PAL['red'], ow=4, outline=rgb('#6e0f14'))
    gem = circle(48, 40, 13)
    cv.fill(gem.grow(3), rgb('#7a3e06'))
    cv.fill(gem, radial(44, 35, 16, [rgb('#fff3a0'), GOLD, rgb('#e08a0a')]))
    spark(cv, 43, 35, 6)
    return cv


@pic('items/wheel_center.png', 160, 160, 'Turntable centre cap (spin button face)')
def wheel_center():
    cv = Canvas(160, 160)
    c = circle(80, 76, 58)
    toy(cv, c, PAL['orange'], ow=6, outline=rgb('#7a2c06'))
    cv.fill(ring(80, 76, 50, 4), with_alpha(rgb('#ffe2a0'), 0.8))
    draw_text(cv, 'GO', 80, 76, 42, 7, fill=WHITE, outline=rgb('#7a2c06'))
    return cv


# Prizes painted on the wheel, segment k at 45 * (k - 1) degrees clockwise from the top (under the pointer when the
# wheel has turned by that angle). Segment 8 is never drawn by a spin; it shows a gift as a teaser.
WHEEL_PRIZES = [('coin', '100'), ('bolt', 'x1'), ('coin', '200'), ('bolt', 'x2'), ('coin', '300'), ('bolt', 'x3'),
                ('coin', '400'), ('gift', '')]
WHEEL_COLOURS = [rgb('#ffcf33'), rgb('#4fd16a'), rgb('#ff8a3d'), rgb('#46b5ff'), rgb('#ff5f8f'), rgb('#8b6cff'),
                 rgb('#ffdf5e'), rgb('#2fd1c6')]


@pic('items/wheel.png', 512, 512, 'Turntable wheel: 8 coloured segments with prizes (1: 100 coins, 2: 1 stamina, '
                                  '3: 200 coins, 4: 2 stamina, 5: 300 coins, 6: 3 stamina, 7: 400 coins, 8: gift); '
                                  'segment k centred 45*(k-1) degrees clockwise from the top')
def wheel():
    cv = Canvas(512, 512)
    cx = cy = 256
    R = 236
    r_seg = 206
    drop_shadow(cv, circle(cx, cy, R), dy=8, blur=10, alpha=0.35)
    cv.fill(circle(cx, cy, R + 2), rgb('#5a0e1a'))
    cv.fill(circle(cx, cy, R), radial(cx - 60, cy - 80, R * 1.6, [rgb('#ff5a4e'), rgb('#d01f2e'), rgb('#8a0f1e')]))
    cv.fill(circle(cx, cy, r_seg + 6), rgb('#5a0e1a'))
    for k in range(8):
        centre_deg = -90.0 + 45.0 * k           # screen angle (clockwise from +x); -90 is the top
        a0 = centre_deg - 22.5
        a1 = centre_deg + 22.5
        col = WHEEL_COLOURS[k]
        wedge = pie(cx, cy, r_seg, a0, a1)
        cv.fill(wedge, radial(cx, cy, r_seg, [(0.0, lighten(col, 0.55)), (0.55, lighten(col, 0.15)), (1.0, col)]))
    # segment dividers
    for k in range(8):
        a = math.radians(-90.0 + 45.0 * k - 22.5)
        cv.fill(segment(cx, cy, cx + r_seg * math.cos(a), cy + r_seg * math.sin(a), 3.5), WHITE)
    cv.fill(ring(cx, cy, r_seg, 5), WHITE)
    # prizes
    for k, (kind, label) in enumerate(WHEEL_PRIZES):
        ang = 45.0 * k                            # rotation of the upright layout about the centre
        _wheel_prize(cv, cx, cy, ang, kind, label)
    # bulbs on the rim
    for i in range(16):
        a = math.radians(-90 + i * 22.5 + 11.25)
        bx = cx + (R - 15) * math.cos(a)
        by = cy + (R - 15) * math.sin(a)
        on = i % 2 == 0
        if on:
            cv.fill(circle(bx, by, 14), rgb('#fff2a0', 0.5), soft=5)
        cv.fill(circle(bx, by, 8), radial(bx - 2, by - 2, 10, [WHITE, rgb('#ffe14a') if on else rgb('#ffb0a0')]))
    gloss = intersect(circle(cx, cy, R - 4), circle(cx - 40, cy - 120, 300))
    cv.fill(gloss, vgrad(cy - R, cy + 40, [rgb('#ffffff', 0.22), rgb('#ffffff', 0.0)]))
    # hub
    toy(cv, circle(cx, cy, 34), GOLD, ow=5, outline=rgb('#7a3e06'), shadow_dy=3, shadow_blur=4)
    return cv


def _rot_shapes(shapes, ang, cx, cy):
    return [s.rotate(ang, cx, cy) for s in shapes]


def _wheel_prize(cv, cx, cy, ang, kind, label):
    """Draw one prize upright at the top of the wheel, rotated by `ang` about the wheel's centre."""
    ix, iy = cx, cy - 108
    if kind == 'coin':
        edge = circle(ix, iy + 3, 24)
        face = circle(ix, iy, 24)
        for s, col in ((edge.grow(3), rgb('#7a3e06')), (edge, rgb('#d9860f')), (face.grow(2), rgb('#7a3e06'))):
            cv.fill(s.rotate(ang, cx, cy), col)
        cv.fill(face.rotate(ang, cx, cy), vgrad(0, 512, [rgb('#ffe56a'), GOLD]))
        st = polygon(star_points(ix, iy, 12, 5.5), r=1).rotate(ang, cx, cy)
        cv.fill(st, rgb('#fff6c0'))
    elif kind == 'bolt':
        b = G.g_bolt(ix, iy, 60)
        cv.fill(b.grow(4).rotate(ang, cx, cy), rgb('#14501e'))
        cv.fill(b.rotate(ang, cx, cy), vgrad(0, 512, [rgb('#b8ff9a'), rgb('#3ccf4e')]))
    else:
        box = union(rect(ix - 22, iy - 6, ix + 22, iy + 24, 4), rect(ix - 26, iy - 16, ix + 26, iy - 4, 4))
        band = rect(ix - 5, iy - 16, ix + 5, iy + 24)
        bow = union(ellipse(ix - 10, iy - 24, 10, 7), ellipse(ix + 10, iy - 24, 10, 7))
        cv.fill(union(box, bow).grow(3.5).rotate(ang, cx, cy), rgb('#3a1a5a'))
        cv.fill(box.rotate(ang, cx, cy), rgb('#f2403c'))
        cv.fill(intersect(band, box).rotate(ang, cx, cy), rgb('#ffd23a'))
        cv.fill(bow.rotate(ang, cx, cy), rgb('#ffd23a'))
    if label:
        hgt = 26
        stroke = 4.6
        tw = text_width(label, hgt, stroke, 0.12)
        shapes, _ = text_shapes(label, ix - tw / 2 + stroke, cy - 176, hgt, stroke, 0.12)
        shapes = _rot_shapes(shapes, ang, cx, cy)
        u = union(*shapes) if len(shapes) > 1 else shapes[0]
        cv.fill(u.grow(3.5), rgb('#3a1a3a'))
        cv.fill(u, WHITE)

# ----------------------------------------------------------------------------------------------------------------------
# Hub feature icons: full-colour pictures for the big hub buttons (160 x 160)


def _hub(fn):
    def draw():
        cv = Canvas(160, 160)
        fn(cv)
        return cv
    return draw


def _hub_checkin(cv):
    cal = rect(22, 30, 138, 140, 18)
    toy(cv, cal, rgb('#ffffff'), ow=5, outline=rgb('#8a1f2a'))
    head = intersect(cal, rect(0, 0, 160, 66))
    cv.fill(head, vgrad(30, 66, [rgb('#ff6b5e'), rgb('#e0262e')]))
    for x in (52, 108):
        toy(cv, rect(x - 7, 16, x + 7, 46, 7), rgb('#c5ced9'), ow=3, outline=rgb('#4a5266'), shadow=False, gloss=False)
    for j in range(2):
        for i in range(4):
            cv.fill(rect(34 + i * 25, 76 + j * 26, 52 + i * 25, 94 + j * 26, 4), rgb('#e3e8f2'))
    c = circle(110, 112, 24)
    toy(cv, c, PAL['green'], ow=4, outline=WHITE, shadow_dy=2)
    cv.fill(G.g_check(110, 112, 30), WHITE)


def _hub_lottery(cv):
    board = rect(14, 14, 146, 146, 22)
    toy(cv, board, PAL['purple'], ow=5, outline=rgb('#3a1f7a'))
    for j in range(3):
        for i in range(3):
            x = 28 + i * 36
            y = 27 + j * 36
            cell = rect(x, y, x + 32, y + 32, 7)
            if (i, j) == (1, 1):
                cv.fill(cell, vgrad(y, y + 32, [rgb('#fff4a0'), GOLD]))
                cv.fill(polygon(star_points(x + 16, y + 17, 12, 5.5), r=1), rgb('#ff7a1a'))
            else:
                cv.fill(cell, vgrad(y, y + 32, [rgb('#c9b2ff'), rgb('#a080ff')]))
                draw_text(cv, '?', x + 16, y + 16, 18, 2.6, fill=WHITE, outline=rgb('#3a1f7a'), ow=1.5, shadow=False)


def _hub_turntable(cv):
    cx, cy, R = 80, 84, 62
    drop_shadow(cv, circle(cx, cy, R + 4), dy=4, blur=4)
    cv.fill(circle(cx, cy, R + 5), rgb('#5a0e1a'))
    cv.fill(circle(cx, cy, R + 2), rgb('#d01f2e'))
    for k in range(8):
        c = WHEEL_COLOURS[k]
        cv.fill(pie(cx, cy, R - 6, -90 + 45 * k - 22.5, -90 + 45 * k + 22.5), radial(cx, cy, R, [lighten(c, 0.5), c]))
    for k in range(8):
        a = math.radians(-90 + 45 * k - 22.5)
        cv.fill(segment(cx, cy, cx + (R - 6) * math.cos(a), cy + (R - 6) * math.sin(a), 1.6), WHITE)
    for i in range(8):
        a = math.radians(-90 + i * 45 + 22.5)
        cv.fill(circle(cx + (R - 1) * math.cos(a), cy + (R - 1) * math.sin(a), 3), rgb('#ffe14a'))
    toy(cv, circle(cx, cy, 12), GOLD, ow=3, outline=rgb('#7a3e06'), shadow=False)
    ptr = polygon([(cx - 13, 8), (cx + 13, 8), (cx, 36)], r=3)
    toy(cv, ptr, PAL['red'], ow=3, outline=rgb('#6e0f14'), shadow_dy=2)


def _hub_car_shop(cv):
    import pics_cars
    pics_cars.draw_car(cv, 1, 8, 38, 144)
    tag = rect(96, 12, 150, 50, 10).rotate(12, 123, 31)
    toy(cv, tag, GOLD, ow=3, outline=rgb('#8a4a08'), shadow_dy=2)
    draw_coin(cv, 112, 31, 9, shadow=False, sparkle=False)
    cv.fill(rect(125, 27, 142, 35, 3).rotate(12, 123, 31), rgb('#8a4a08'))


def _hub_skin_shop(cv):
    cx, cy = 76, 86
    board = subtract(ellipse(cx, cy, 64, 52), union(circle(cx + 36, cy + 42, 20), ellipse(cx + 16, cy + 20, 9, 7)))
    toy(cv, board, rgb('#e8b96a'), ow=4, outline=rgb('#6e3c10'))
    for (x, y, c) in ((-32, -4, PAL['red']), (-10, -28, PAL['gold']), (20, -24, PAL['blue']), (-24, 24, PAL['green']),
                      (34, 0, PAL['purple'])):
        toy(cv, circle(cx + x, cy + y, 10), c, ow=2, outline=shade(c, 0.5), shadow=False)
    brush = segment(146, 14, 100, 70, 6)
    toy(cv, brush, rgb('#c2763a'), ow=3, outline=rgb('#4a2208'), shadow=False, gloss=False)
    tip = polygon([(104, 62), (96, 74), (84, 90), (92, 80), (98, 68)], r=4)
    cv.fill(tip.grow(3), rgb('#4a2208'))
    cv.fill(tip, PAL['pink'])


def _hub_wear_shop(cv):
    draw_helmet(cv, 80, 84, 130, PAL['blue'], PAL['gold'])


def _hub_gun_shop(cv):
    draw_gun(cv, 0, 80, 86, 150)


def _hub_level_select(cv):
    for j in range(2):
        for i in range(2):
            x = 22 + i * 60
            y = 18 + j * 62
            col = [PAL['blue'], PAL['orange'], PAL['green'], PAL['grey']][j * 2 + i]
            t = rect(x, y, x + 54, y + 54, 12)
            toy(cv, t, col, ow=3.5, outline=shade(col, 0.6), shadow_dy=3)
            if j * 2 + i < 3:
                draw_text(cv, str(j * 2 + i + 1), x + 27, y + 26, 24, 4.2, fill=WHITE, outline=shade(col, 0.7), ow=2,
                          shadow=False)
            else:
                draw_lock(cv, x + 27, y + 28, 36)
    draw_star(cv, 132, 130, 20)


def _hub_gift(cv):
    draw_gift(cv, 80, 86, 140, rgb('#f2403c'), rgb('#ffd23a'))


def _hub_lucky_bag(cv):
    draw_lucky_bag(cv, 80, 82, 140)


def _hub_coins(cv):
    cv.fill(circle(80, 80, 72), radial(80, 80, 72, [rgb('#fff6b0', 0.8), rgb('#ffd860', 0.0)]))
    for dx, dy in ((-30, 30), (0, 34), (30, 30), (-15, 6), (15, 6), (0, -20)):
        draw_coin(cv, 80 + dx, 80 + dy, 24, shadow=False, sparkle=False)
    spark(cv, 120, 40, 10)


def _hub_stamina(cv):
    cv.fill(circle(80, 80, 72), radial(80, 80, 72, [rgb('#c8ffb0', 0.8), rgb('#6ee85a', 0.0)]))
    draw_bolt(cv, 80, 80, 130)


for _name, _fn, _desc in (('checkin', _hub_checkin, 'daily check-in calendar'),
                          ('lottery', _hub_lottery, 'nine-grid lottery'),
                          ('turntable', _hub_turntable, 'turntable'),
                          ('car_shop', _hub_car_shop, 'car shop'),
                          ('skin_shop', _hub_skin_shop, 'skin shop'),
                          ('wear_shop', _hub_wear_shop, 'wear shop'),
                          ('gun_shop', _hub_gun_shop, 'gun shop'),
                          ('level_select', _hub_level_select, 'level selection'),
                          ('gift', _hub_gift, 'gift collection'),
                          ('lucky_bag', _hub_lucky_bag, 'lucky bag'),
                          ('coins', _hub_coins, 'coin offer'),
                          ('stamina', _hub_stamina, 'stamina offer')):
    pic('hub/%s.png' % _name, 160, 160, 'Full-colour hub button picture: %s' % _desc)(_hub(_fn))

# ----------------------------------------------------------------------------------------------------------------------
# Shop items: guns, skins (paint jobs), wear


def draw_gun(cv, kind, cx, cy, s):
    h = s * 0.5
    styles = [
        (PAL['orange'], rgb('#2f9bff')),   # blaster pistol
        (PAL['green'], rgb('#ffd23a')),    # splash rifle
        (PAL['purple'], rgb('#5af0d8')),   # ray gun
        (PAL['red'], rgb('#ffffff')),      # foam shotgun
        (PAL['blue'], rgb('#ff6fb0')),     # bubble bazooka
    ]
    body_c, acc = styles[kind]
    oc = shade(body_c, 0.65)
    if kind == 0:
        parts = [rect(cx - h * 0.7, cy - h * 0.4, cx + h * 0.45, cy - h * 0.02, s * 0.06),
                 polygon([(cx - h * 0.6, cy - h * 0.1), (cx - h * 0.2, cy - h * 0.1), (cx - h * 0.3, cy + h * 0.62),
                          (cx - h * 0.72, cy + h * 0.62)], r=s * 0.04)]
        barrel = rect(cx + h * 0.3, cy - h * 0.33, cx + h * 0.85, cy - h * 0.1, s * 0.04)
        extra = [circle(cx - h * 0.1, cy - h * 0.21, h * 0.1)]
    elif kind == 1:
        parts = [rect(cx - h * 0.9, cy - h * 0.3, cx + h * 0.5, cy + h * 0.05, s * 0.06),
                 polygon([(cx - h * 0.95, cy - h * 0.25), (cx - h * 0.6, cy - h * 0.25), (cx - h * 0.62, cy + h * 0.35),
                          (cx - h * 0.98, cy + h * 0.3)], r=s * 0.03),
                 polygon([(cx - h * 0.2, cy), (cx + h * 0.05, cy), (cx, cy + h * 0.5), (cx - h * 0.25, cy + h * 0.5)],
                         r=s * 0.03)]
        barrel = rect(cx + h * 0.4, cy - h * 0.22, cx + h * 0.95, cy - h * 0.04, s * 0.04)
        extra = [rect(cx - h * 0.35, cy - h * 0.55, cx + h * 0.2, cy - h * 0.3, s * 0.05)]
    elif kind == 2:
        parts = [ellipse(cx - h * 0.15, cy - h * 0.2, h * 0.55, h * 0.3),
                 polygon([(cx - h * 0.45, cy - h * 0.05), (cx - h * 0.1, cy - h * 0.05), (cx - h * 0.2, cy + h * 0.62),
                          (cx - h * 0.58, cy + h * 0.62)], r=s * 0.04)]
        barrel = union(rect(cx + h * 0.3, cy - h * 0.28, cx + h * 0.7, cy - h * 0.12, s * 0.03),
                       circle(cx + h * 0.78, cy - h * 0.2, h * 0.14))
        extra = [ring(cx - h * 0.15, cy - h * 0.2, h * 0.18, s * 0.03)]
    elif kind == 4:
        parts = [rect(cx - h * 0.95, cy - h * 0.36, cx + h * 0.45, cy + h * 0.02, s * 0.09),
                 polygon([(cx - h * 0.3, cy - h * 0.02), (cx - h * 0.02, cy - h * 0.02), (cx - h * 0.1, cy + h * 0.5),
                          (cx - h * 0.4, cy + h * 0.5)], r=s * 0.04)]
        barrel = union(rect(cx + h * 0.35, cy - h * 0.46, cx + h * 0.62, cy + h * 0.12, s * 0.05),
                       circle(cx + h * 0.82, cy - h * 0.5, h * 0.12), circle(cx + h * 0.95, cy - h * 0.26, h * 0.08))
        extra = [rect(cx - h * 0.55, cy - h * 0.58, cx - h * 0.1, cy - h * 0.36, s * 0.04)]
    else:
        parts = [rect(cx - h * 0.95, cy - h * 0.28, cx + h * 0.2, cy + h * 0.06, s * 0.06),
                 polygon([(cx - h * 0.95, cy - h * 0.2), (cx - h * 0.55, cy - h * 0.2), (cx - h * 0.6, cy + h * 0.4),
                          (cx - h * 0.95, cy + h * 0.4)], r=s * 0.03)]
        barrel = union(rect(cx + h * 0.1, cy - h * 0.3, cx + h * 0.95, cy - h * 0.14, s * 0.04),
                       rect(cx + h * 0.1, cy - h * 0.1, cx + h * 0.9, cy + h * 0.04, s * 0.04))
        extra = [rect(cx - h * 0.1, cy + h * 0.06, cx + h * 0.5, cy + h * 0.22, s * 0.04)]
    body = union(*parts)
    drop_shadow(cv, union(body, barrel).grow(s * 0.025), dy=s * 0.04, blur=s * 0.04, alpha=0.3)
    cv.fill(union(body, barrel, *extra).grow(s * 0.025), oc)
    cv.fill(barrel, vgrad(barrel.bb[1], barrel.bb[3], [lighten(acc, 0.3), acc, darken(acc, 0.2)]))
    cv.fill(body, vgrad(body.bb[1], body.bb[3], [lighten(body_c, 0.3), body_c, darken(body_c, 0.2)]))
    for e in extra:
        cv.fill(e, vgrad(e.bb[1], e.bb[3], [lighten(acc, 0.3), acc]))
    gloss_on(cv, body, alpha=0.4, height=0.35)


_GUN_NAMES = ['blaster pistol (orange/blue)', 'splash rifle (green/yellow)', 'ray gun (purple/teal)',
              'foam shotgun (red/white)', 'bubble bazooka (blue/pink)']
for _k in range(5):
    pic('shop/gun_%d.png' % _k, 256, 160, 'Gun shop item %d: toy %s' % (_k, _GUN_NAMES[_k]))(
        _canvas(256, 160, draw_gun, _k, 128, 82, 220))


def draw_helmet(cv, cx, cy, s, base, stripe):
    h = s * 0.5
    dome = union(intersect(circle(cx, cy, h * 0.85), rect(cx - h, cy - h, cx + h, cy + h * 0.45)),
                 rect(cx - h * 0.85, cy + h * 0.2, cx + h * 0.55, cy + h * 0.62, s * 0.06))
    toy(cv, dome, base, ow=s * 0.03, outline=shade(base, 0.65))
    st = intersect(dome, rect(cx - h * 0.12, cy - h, cx + h * 0.12, cy + h))
    cv.fill(st, stripe)
    visor = rect(cx - h * 0.05, cy - h * 0.2, cx + h * 0.92, cy + h * 0.2, s * 0.07)
    cv.fill(visor.grow(s * 0.025), shade(base, 0.7))
    cv.fill(visor, linear(cx, cy - h * 0.2, cx + h * 0.5, cy + h * 0.3, [rgb('#5ad0ff'), rgb('#1a3a8a')]))
    cv.fill(rect(cx + h * 0.1, cy - h * 0.12, cx + h * 0.6, cy - h * 0.04, s * 0.02), with_alpha(WHITE, 0.7))


def _wear(kind):
    """The accessories a car wears, seen from the front-left: roof box, spoiler, bull bar, light bar."""
    def draw():
        cv = Canvas(160, 160)
        dark, edge = rgb('#2b2f36'), rgb('#14161a')
        if kind == 0:
            box = rect(22, 58, 138, 100, 18)
            toy(cv, box, rgb('#3a4a66'), ow=4, outline=edge)
            cv.fill(rect(32, 64, 128, 74, 5), with_alpha(WHITE, 0.25))
            for x in (30, 130):
                cv.fill(rect(x - 5, 100, x + 5, 118, 3), dark)
            cv.fill(rect(16, 114, 144, 124, 4), dark)
        elif kind == 1:
            wing = polygon([(14, 56), (146, 50), (150, 66), (18, 74)], r=4)
            toy(cv, wing, dark, ow=4, outline=edge)
            for x in (14, 146):
                toy(cv, rect(x - 6, 44, x + 6, 84, 3), PAL['red'], ow=3, outline=shade(PAL['red'], 0.5), shadow=False)
            for x in (50, 110):
                cv.fill(polygon([(x - 6, 70), (x + 6, 70), (x + 10, 124), (x - 10, 124)], r=2).grow(3), edge)
                cv.fill(polygon([(x - 6, 70), (x + 6, 70), (x + 10, 124), (x - 10, 124)], r=2), dark)
        elif kind == 2:
            chrome = rgb('#c9ced6')
            bars = union(rect(34, 40, 126, 52, 6), rect(18, 112, 142, 124, 6), rect(50, 44, 62, 120, 5),
                         rect(98, 44, 110, 120, 5), segment(40, 46, 24, 116, 6), segment(120, 46, 136, 116, 6))
            drop_shadow(cv, bars, dy=4, blur=4)
            cv.fill(bars.grow(3), rgb('#4a505c'))
            cv.fill(bars, vgrad(40, 124, [WHITE, chrome, rgb('#8a919e')]))
            for x in (30, 130):
                lamp = circle(x, 40, 12)
                cv.fill(lamp.grow(3), edge)
                cv.fill(lamp, radial(x - 3, 36, 14, [WHITE, rgb('#ffe680')]))
        else:
            bar = rect(14, 62, 146, 92, 12)
            toy(cv, bar, dark, ow=4, outline=edge)
            for i in range(4):
                x = 32 + i * 32
                lamp = rect(x - 12, 67, x + 12, 87, 6)
                cv.fill(lamp, radial(x - 3, 72, 18, [WHITE, rgb('#fff4c8'), rgb('#ffc83a')]))
            cv.fill(circle(80, 77, 60), radial(80, 77, 60, [rgb('#fff6c8', 0.0), rgb('#fff6c8', 0.0)]))
            for x in (34, 126):
                cv.fill(rect(x - 5, 92, x + 5, 114, 3), dark)
        return cv
    return draw


for _k, _d in enumerate(('roof box', 'rear spoiler', 'bull bar', 'roof light bar')):
    pic('shop/wear_%d.png' % _k, 160, 160, 'Wear shop item %d: %s for the car' % (_k, _d))(_wear(_k))


@pic('shop/paint_drop.png', 160, 160, 'A drop of paint in white and greys: tinted with a skin colour in the shops')
def paint_drop():
    cv = Canvas(160, 160)
    drop = union(circle(80, 98, 44), polygon([(80, 16), (118, 80), (42, 80)], r=6))
    drop_shadow(cv, drop, dy=5, blur=6, alpha=0.35)
    cv.fill(drop.grow(4), rgb('#5a5a5a'))
    cv.fill(drop, radial(66, 80, 70, [WHITE, rgb('#e4e4e4'), rgb('#9a9a9a')]))
    cv.fill(ellipse(62, 86, 10, 18).rotate(20, 62, 86), with_alpha(WHITE, 0.9))
    cv.fill(circle(100, 120, 6), with_alpha(WHITE, 0.5))
    return cv


def _skin(kind):
    def draw():
        import pics_cars
        cv = Canvas(256, 160)
        pics_cars.draw_car(cv, 1, 16, 10, 224, livery=kind)
        return cv
    return draw


for _k, _d in enumerate(('flames', 'racing stripes', 'polka dots', 'lightning')):
    pic('shop/skin_%d.png' % _k, 256, 160, 'Skin shop item %d: hatchback with a %s paint job' % (_k, _d))(_skin(_k))


@pic('items/lock_video.png', 128, 128, 'Lock with a video badge: the next level, unlockable by watching a video')
def lock_video():
    cv = Canvas(128, 128)
    draw_lock(cv, 56, 60, 96)
    from pics_ui import _video_badge
    _video_badge(cv, 92, 96, 52)
    return cv


@pic('items/trophy.png', 256, 256, 'Gold trophy (win panel)')
def trophy():
    cv = Canvas(256, 256)
    cv.fill(circle(128, 120, 124), radial(128, 120, 124, [rgb('#fff6b0', 0.9), rgb('#ffd860', 0.3), rgb('#ffd860', 0.0)]))
    cup = union(intersect(circle(128, 70, 74), rect(0, 60, 256, 150)), rect(54, 40, 202, 72, 6))
    handles = union(ring(58, 92, 30, 12), ring(198, 92, 30, 12))
    stem = polygon([(114, 140), (142, 140), (150, 186), (106, 186)], r=3)
    base = union(rect(78, 184, 178, 204, 6), rect(66, 200, 190, 226, 8))
    metal = [rgb('#fff4a8'), GOLD, rgb('#e08a0a')]
    whole = union(cup, handles, stem, base)
    drop_shadow(cv, whole.grow(6), dy=6, blur=7, alpha=0.3)
    cv.fill(whole.grow(6), rgb('#7a3e06'))
    for part in (handles, stem, base, cup):
        cv.fill(part, linear(part.bb[0], 0, part.bb[2], 0, [metal[2], metal[0], metal[1], metal[2]]))
    cv.fill(rect(90, 196, 166, 212, 4), rgb('#c26a0a'))
    draw_star(cv, 128, 96, 34)
    gloss_on(cv, cup, alpha=0.35, height=0.4)
    spark(cv, 186, 50, 14)
    spark(cv, 70, 150, 9)
    return cv


@pic('items/stopwatch.png', 128, 128, 'Stopwatch (timed levels; time-out on the lose panel)')
def stopwatch():
    cv = Canvas(128, 128)
    toy(cv, rect(56, 6, 72, 22, 4), rgb('#c5ced9'), ow=3, outline=rgb('#4a5266'), gloss=False, rim=False)
    toy(cv, rect(88, 20, 102, 32, 3).rotate(40, 95, 26), rgb('#c5ced9'), ow=3, outline=rgb('#4a5266'), gloss=False,
        rim=False, shadow=False)
    face = circle(64, 70, 46)
    toy(cv, face, PAL['orange'], ow=4, outline=rgb('#7a2c06'))
    cv.fill(circle(64, 70, 36), vgrad(34, 106, [WHITE, rgb('#e8eef8')]))
    cv.fill(pie(64, 70, 34, -90, 0), with_alpha(PAL['red'], 0.35))
    for i in range(12):
        a = math.radians(i * 30)
        cv.fill(segment(64 + 29 * math.cos(a), 70 + 29 * math.sin(a), 64 + 33 * math.cos(a), 70 + 33 * math.sin(a), 1.6),
                rgb('#4a5266'))
    cv.fill(segment(64, 70, 64, 42, 3.2), rgb('#2a2440'))
    cv.fill(circle(64, 70, 5), PAL['red'])
    return cv


@pic('items/xp.png', 128, 128, 'Experience points badge (classic menus)')
def xp():
    cv = Canvas(128, 128)
    gem = polygon(regular_points(64, 64, 54, 6, rot=-90), r=6)
    toy(cv, gem, PAL['purple'], ow=4, outline=rgb('#3a1f7a'))
    cv.fill(polygon(regular_points(64, 64, 40, 6, rot=-90), r=4).shell(2.5), with_alpha(WHITE, 0.45))
    draw_text(cv, 'XP', 64, 64, 34, 5.5, fill=WHITE, outline=rgb('#3a1f7a'), ow=3, spacing=0.12)
    return cv
