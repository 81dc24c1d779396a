"""Bold one-colour glyph shapes for buttons. Each function takes the centre and the glyph's box size s and returns a
Shape; the caller decides colour and styling (white on round buttons, dark on light cards)."""

import math

from canvas import (circle, rect, segment, polyline, polygon, union, intersect, subtract, ring, arc, ellipse, pie,
                    regular_points, star_points, Shape)


def g_play(cx, cy, s):
    h = s * 0.5
    return polygon([(cx - h * 0.62, cy - h * 0.82), (cx + h * 0.88, cy), (cx - h * 0.62, cy + h * 0.82)], r=s * 0.07)


def g_pause(cx, cy, s):
    h = s * 0.5
    w = s * 0.13
    return union(rect(cx - h * 0.62 - w, cy - h * 0.8, cx - h * 0.62 + w, cy + h * 0.8, w * 0.7),
                 rect(cx + h * 0.62 - w, cy - h * 0.8, cx + h * 0.62 + w, cy + h * 0.8, w * 0.7))


def g_resume(cx, cy, s):
    tri = g_play(cx + s * 0.04, cy, s * 0.56)
    return union(ring(cx, cy, s * 0.44, s * 0.1), tri)


def g_home(cx, cy, s):
    h = s * 0.5
    roof = polygon([(cx, cy - h * 0.92), (cx + h * 0.95, cy - h * 0.05), (cx - h * 0.95, cy - h * 0.05)], r=s * 0.05)
    body = rect(cx - h * 0.64, cy - h * 0.25, cx + h * 0.64, cy + h * 0.85, s * 0.06)
    chimney = rect(cx + h * 0.38, cy - h * 0.82, cx + h * 0.62, cy - h * 0.3, s * 0.03)
    door = rect(cx - h * 0.2, cy + h * 0.18, cx + h * 0.2, cy + h * 0.9, s * 0.06)
    return subtract(union(roof, body, chimney), door)


def g_retry(cx, cy, s):
    r = s * 0.36
    w = s * 0.15
    a = arc(cx, cy, r, w, -60, 215)
    # arrow head at the start of the arc (top right), pointing clockwise-back
    ang = math.radians(-60)
    hx = cx + r * math.cos(ang)
    hy = cy + r * math.sin(ang)
    t = (math.cos(ang - math.pi / 2), math.sin(ang - math.pi / 2))   # tangent direction (against the arc)
    n = (math.cos(ang), math.sin(ang))
    k = s * 0.23
    head = polygon([(hx + t[0] * k * 1.1, hy + t[1] * k * 1.1), (hx + n[0] * k, hy + n[1] * k),
                    (hx - n[0] * k, hy - n[1] * k)], r=s * 0.03)
    return union(a, head)


def g_next(cx, cy, s):
    h = s * 0.5
    t1 = polygon([(cx - h * 0.85, cy - h * 0.7), (cx - h * 0.05, cy), (cx - h * 0.85, cy + h * 0.7)], r=s * 0.05)
    t2 = polygon([(cx - h * 0.15, cy - h * 0.7), (cx + h * 0.62, cy), (cx - h * 0.15, cy + h * 0.7)], r=s * 0.05)
    bar = rect(cx + h * 0.62, cy - h * 0.72, cx + h * 0.86, cy + h * 0.72, s * 0.05)
    return union(t1, t2, bar)


def g_close(cx, cy, s):
    h = s * 0.34
    w = s * 0.1
    return union(segment(cx - h, cy - h, cx + h, cy + h, w), segment(cx + h, cy - h, cx - h, cy + h, w))


def g_back(cx, cy, s):
    h = s * 0.5
    w = s * 0.1
    return union(segment(cx - h * 0.55, cy, cx + h * 0.75, cy, w),
                 polyline([(cx - h * 0.05, cy - h * 0.62), (cx - h * 0.7, cy), (cx - h * 0.05, cy + h * 0.62)], w))


def g_arrow_left(cx, cy, s):
    h = s * 0.5
    return polyline([(cx + h * 0.28, cy - h * 0.7), (cx - h * 0.42, cy), (cx + h * 0.28, cy + h * 0.7)], s * 0.12)


def g_arrow_right(cx, cy, s):
    h = s * 0.5
    return polyline([(cx - h * 0.28, cy - h * 0.7), (cx + h * 0.42, cy), (cx - h * 0.28, cy + h * 0.7)], s * 0.12)


def g_check(cx, cy, s):
    h = s * 0.5
    return polyline([(cx - h * 0.72, cy + h * 0.02), (cx - h * 0.2, cy + h * 0.55), (cx + h * 0.78, cy - h * 0.55)],
                    s * 0.12)


def g_info(cx, cy, s):
    h = s * 0.5
    return union(circle(cx, cy - h * 0.62, s * 0.12), rect(cx - s * 0.1, cy - h * 0.25, cx + s * 0.1, cy + h * 0.85, s * 0.07))


def g_plus(cx, cy, s):
    h = s * 0.38
    w = s * 0.12
    return union(segment(cx - h, cy, cx + h, cy, w), segment(cx, cy - h, cx, cy + h, w))


def g_gear(cx, cy, s):
    r = s * 0.34
    teeth = []
    for i in range(8):
        a = i * 45.0
        t = rect(cx - s * 0.1, cy - s * 0.5, cx + s * 0.1, cy - s * 0.2, s * 0.04).rotate(a, cx, cy)
        teeth.append(t)
    return subtract(union(circle(cx, cy, r), *teeth), circle(cx, cy, s * 0.14))


def _speaker(cx, cy, s):
    h = s * 0.5
    box = rect(cx - h * 0.9, cy - h * 0.3, cx - h * 0.45, cy + h * 0.3, s * 0.04)
    cone = polygon([(cx - h * 0.55, cy - h * 0.3), (cx - h * 0.02, cy - h * 0.78), (cx - h * 0.02, cy + h * 0.78),
                    (cx - h * 0.55, cy + h * 0.3)], r=s * 0.04)
    return union(box, cone)


def g_sound_on(cx, cy, s):
    h = s * 0.5
    w = s * 0.085
    return union(_speaker(cx, cy, s), arc(cx + h * 0.05, cy, h * 0.38, w, -45, 45), arc(cx + h * 0.05, cy, h * 0.75, w, -50, 50))


def g_sound_off(cx, cy, s):
    h = s * 0.5
    w = s * 0.08
    x = union(segment(cx + h * 0.3, cy - h * 0.32, cx + h * 0.9, cy + h * 0.32, w),
              segment(cx + h * 0.9, cy - h * 0.32, cx + h * 0.3, cy + h * 0.32, w))
    return union(_speaker(cx, cy, s), x)


def g_music(cx, cy, s):
    h = s * 0.5
    w = s * 0.065
    head1 = ellipse(cx - h * 0.5, cy + h * 0.58, h * 0.3, h * 0.22).rotate(-20, cx - h * 0.5, cy + h * 0.58)
    head2 = ellipse(cx + h * 0.55, cy + h * 0.42, h * 0.3, h * 0.22).rotate(-20, cx + h * 0.55, cy + h * 0.42)
    stem1 = rect(cx - h * 0.3 - w, cy - h * 0.55, cx - h * 0.3 + w, cy + h * 0.55)
    stem2 = rect(cx + h * 0.75 - w, cy - h * 0.72, cx + h * 0.75 + w, cy + h * 0.4)
    beam = polygon([(cx - h * 0.3 - w, cy - h * 0.45), (cx + h * 0.75 + w, cy - h * 0.72), (cx + h * 0.75 + w, cy - h * 0.9),
                    (cx - h * 0.3 - w, cy - h * 0.63)], r=s * 0.02)
    return union(head1, head2, stem1, stem2, beam)


def g_slash(cx, cy, s):
    h = s * 0.5
    return segment(cx - h * 0.8, cy - h * 0.8, cx + h * 0.8, cy + h * 0.8, s * 0.075)


def g_grid(cx, cy, s, n=3):
    h = s * 0.45
    step = 2 * h / n
    gap = step * 0.16
    parts = []
    for j in range(n):
        for i in range(n):
            x0 = cx - h + i * step + gap * 0.5
            y0 = cy - h + j * step + gap * 0.5
            parts.append(rect(x0, y0, x0 + step - gap, y0 + step - gap, step * 0.18))
    return union(*parts)


def g_level_select(cx, cy, s):
    return g_grid(cx, cy, s, 2)


def g_car(cx, cy, s):
    h = s * 0.5
    body = rect(cx - h * 0.95, cy - h * 0.12, cx + h * 0.95, cy + h * 0.42, s * 0.09)
    cabin = polygon([(cx - h * 0.55, cy - h * 0.1), (cx - h * 0.3, cy - h * 0.58), (cx + h * 0.3, cy - h * 0.58),
                     (cx + h * 0.6, cy - h * 0.1)], r=s * 0.05)
    win = polygon([(cx - h * 0.36, cy - h * 0.16), (cx - h * 0.2, cy - h * 0.46), (cx + h * 0.22, cy - h * 0.46),
                   (cx + h * 0.42, cy - h * 0.16)])
    wheel_l = circle(cx - h * 0.52, cy + h * 0.45, h * 0.27)
    wheel_r = circle(cx + h * 0.52, cy + h * 0.45, h * 0.27)
    gap_l = circle(cx - h * 0.52, cy + h * 0.45, h * 0.37)
    gap_r = circle(cx + h * 0.52, cy + h * 0.45, h * 0.37)
    car = subtract(subtract(union(body, cabin), union(gap_l, gap_r)), win)
    return union(car, wheel_l, wheel_r)


def g_palette(cx, cy, s):
    """Paint palette with a thumb hole and paint dots cut out."""
    h = s * 0.5
    board = ellipse(cx, cy, h * 0.95, h * 0.78)
    bite = circle(cx + h * 0.55, cy + h * 0.62, h * 0.32)
    thumb = ellipse(cx + h * 0.25, cy + h * 0.3, h * 0.14, h * 0.11)
    dots = union(circle(cx - h * 0.45, cy - h * 0.05, h * 0.15), circle(cx - h * 0.12, cy - h * 0.42, h * 0.15),
                 circle(cx + h * 0.35, cy - h * 0.38, h * 0.15), circle(cx - h * 0.3, cy + h * 0.4, h * 0.14))
    return subtract(board, union(bite, thumb, dots))


def g_brush(cx, cy, s):
    h = s * 0.5
    handle = segment(cx + h * 0.7, cy - h * 0.7, cx + h * 0.05, cy - h * 0.05, s * 0.08)
    ferrule = segment(cx - h * 0.02, cy + h * 0.02, cx - h * 0.18, cy + h * 0.18, s * 0.12)
    tip = polygon([(cx - h * 0.32, cy + h * 0.05), (cx - h * 0.05, cy + h * 0.32), (cx - h * 0.4, cy + h * 0.62),
                   (cx - h * 0.85, cy + h * 0.85), (cx - h * 0.62, cy + h * 0.4)], r=s * 0.04)
    return union(handle, ferrule, tip)


def g_helmet(cx, cy, s):
    h = s * 0.5
    dome = intersect(circle(cx, cy + h * 0.1, h * 0.82), rect(cx - h, cy - h, cx + h, cy + h * 0.55))
    visor = rect(cx - h * 0.1, cy - h * 0.12, cx + h * 0.95, cy + h * 0.22, s * 0.06)
    return subtract(union(dome, rect(cx - h * 0.82, cy + h * 0.3, cx + h * 0.6, cy + h * 0.62, s * 0.05)),
                    visor)


def g_shirt(cx, cy, s):
    h = s * 0.5
    pts = [(cx - h * 0.35, cy - h * 0.8), (cx - h * 0.95, cy - h * 0.45), (cx - h * 0.72, cy - h * 0.05),
           (cx - h * 0.5, cy - h * 0.18), (cx - h * 0.5, cy + h * 0.85), (cx + h * 0.5, cy + h * 0.85),
           (cx + h * 0.5, cy - h * 0.18), (cx + h * 0.72, cy - h * 0.05), (cx + h * 0.95, cy - h * 0.45),
           (cx + h * 0.35, cy - h * 0.8)]
    neck = circle(cx, cy - h * 0.85, h * 0.25)
    return subtract(polygon(pts, r=s * 0.04), neck)


def g_blaster(cx, cy, s):
    h = s * 0.5
    body = rect(cx - h * 0.8, cy - h * 0.45, cx + h * 0.55, cy - h * 0.02, s * 0.07)
    barrel = rect(cx + h * 0.4, cy - h * 0.36, cx + h * 0.95, cy - h * 0.12, s * 0.05)
    grip = polygon([(cx - h * 0.62, cy - h * 0.1), (cx - h * 0.22, cy - h * 0.1), (cx - h * 0.32, cy + h * 0.78),
                    (cx - h * 0.78, cy + h * 0.78)], r=s * 0.05)
    guard = subtract(circle(cx - h * 0.08, cy + h * 0.05, h * 0.28), circle(cx - h * 0.08, cy + h * 0.05, h * 0.16))
    guard = intersect(guard, rect(cx - h * 0.4, cy - h * 0.02, cx + h * 0.3, cy + h * 0.5))
    return union(body, barrel, grip, guard)


def g_calendar(cx, cy, s):
    h = s * 0.5
    outer = rect(cx - h * 0.85, cy - h * 0.68, cx + h * 0.85, cy + h * 0.85, s * 0.1)
    inner = rect(cx - h * 0.66, cy - h * 0.22, cx + h * 0.66, cy + h * 0.66, s * 0.05)
    rings = union(rect(cx - h * 0.5, cy - h * 0.95, cx - h * 0.3, cy - h * 0.45, s * 0.05),
                  rect(cx + h * 0.3, cy - h * 0.95, cx + h * 0.5, cy - h * 0.45, s * 0.05))
    tick = polyline([(cx - h * 0.36, cy + h * 0.2), (cx - h * 0.08, cy + h * 0.46), (cx + h * 0.4, cy - h * 0.04)], s * 0.07)
    return union(subtract(outer, inner), rings, tick)


def g_bag(cx, cy, s):
    """A tied sack with a coin emblem cut out of it."""
    h = s * 0.5
    sack = union(ellipse(cx, cy + h * 0.32, h * 0.78, h * 0.6),
                 polygon([(cx - h * 0.28, cy - h * 0.4), (cx + h * 0.28, cy - h * 0.4), (cx + h * 0.62, cy),
                          (cx - h * 0.62, cy)], r=s * 0.03))
    top = union(ellipse(cx - h * 0.22, cy - h * 0.68, h * 0.3, h * 0.2), ellipse(cx + h * 0.22, cy - h * 0.68, h * 0.3, h * 0.2),
                ellipse(cx, cy - h * 0.74, h * 0.22, h * 0.2))
    tie = rect(cx - h * 0.36, cy - h * 0.52, cx + h * 0.36, cy - h * 0.36, s * 0.04)
    body = subtract(union(sack, top), rect(cx - h * 0.5, cy - h * 0.56, cx + h * 0.5, cy - h * 0.5))
    emblem = ring(cx, cy + h * 0.32, h * 0.3, s * 0.07)
    return union(subtract(body, emblem), tie)


def g_wheel(cx, cy, s):
    h = s * 0.5
    r = h * 0.8
    parts = [ring(cx, cy, r, s * 0.1), circle(cx, cy, s * 0.1)]
    for i in range(8):
        a = math.radians(i * 45)
        parts.append(segment(cx, cy, cx + r * math.cos(a), cy + r * math.sin(a), s * 0.035))
    pointer = polygon([(cx - h * 0.2, cy - h * 1.0), (cx + h * 0.2, cy - h * 1.0), (cx, cy - h * 0.62)], r=s * 0.02)
    return union(*parts, pointer)


def g_gift(cx, cy, s):
    h = s * 0.5
    box = rect(cx - h * 0.72, cy - h * 0.1, cx + h * 0.72, cy + h * 0.85, s * 0.06)
    lid = rect(cx - h * 0.86, cy - h * 0.38, cx + h * 0.86, cy - h * 0.04, s * 0.06)
    bow_l = subtract(ellipse(cx - h * 0.3, cy - h * 0.62, h * 0.3, h * 0.2).rotate(25, cx - h * 0.3, cy - h * 0.62),
                     ellipse(cx - h * 0.3, cy - h * 0.62, h * 0.12, h * 0.07).rotate(25, cx - h * 0.3, cy - h * 0.62))
    bow_r = subtract(ellipse(cx + h * 0.3, cy - h * 0.62, h * 0.3, h * 0.2).rotate(-25, cx + h * 0.3, cy - h * 0.62),
                     ellipse(cx + h * 0.3, cy - h * 0.62, h * 0.12, h * 0.07).rotate(-25, cx + h * 0.3, cy - h * 0.62))
    ribbon_gap = rect(cx - h * 0.1, cy - h * 0.4, cx + h * 0.1, cy + h * 0.9)
    return union(subtract(union(box, lid), ribbon_gap), bow_l, bow_r)


def g_shield(cx, cy, s):
    h = s * 0.5
    pts = [(cx, cy - h * 0.92), (cx + h * 0.8, cy - h * 0.6), (cx + h * 0.7, cy + h * 0.2), (cx, cy + h * 0.92),
           (cx - h * 0.7, cy + h * 0.2), (cx - h * 0.8, cy - h * 0.6)]
    tick = polyline([(cx - h * 0.36, cy), (cx - h * 0.06, cy + h * 0.3), (cx + h * 0.4, cy - h * 0.28)], s * 0.075)
    return subtract(polygon(pts, r=s * 0.04), tick.grow(0))


def g_gamepad(cx, cy, s):
    h = s * 0.5
    body = union(rect(cx - h * 0.75, cy - h * 0.42, cx + h * 0.75, cy + h * 0.22, s * 0.16),
                 circle(cx - h * 0.55, cy + h * 0.2, h * 0.38), circle(cx + h * 0.55, cy + h * 0.2, h * 0.38))
    dpad = union(rect(cx - h * 0.68, cy - h * 0.1, cx - h * 0.28, cy + h * 0.04, 1),
                 rect(cx - h * 0.55, cy - h * 0.24, cx - h * 0.41, cy + h * 0.18, 1))
    btns = union(circle(cx + h * 0.42, cy - h * 0.06, h * 0.1), circle(cx + h * 0.62, cy + h * 0.12, h * 0.1))
    return subtract(body, union(dpad, btns))


def g_exit(cx, cy, s):
    h = s * 0.5
    door = subtract(rect(cx - h * 0.85, cy - h * 0.85, cx + h * 0.15, cy + h * 0.85, s * 0.06),
                    rect(cx - h * 0.62, cy - h * 0.62, cx - h * 0.08, cy + h * 0.62, s * 0.03))
    arrow = union(segment(cx - h * 0.3, cy, cx + h * 0.65, cy, s * 0.08),
                  polyline([(cx + h * 0.4, cy - h * 0.34), (cx + h * 0.82, cy), (cx + h * 0.4, cy + h * 0.34)], s * 0.08))
    return union(door, arrow)


def g_power(cx, cy, s):
    h = s * 0.5
    return union(arc(cx, cy + h * 0.08, h * 0.7, s * 0.13, -55, 235), segment(cx, cy - h * 0.85, cx, cy - h * 0.05, s * 0.075))


def g_cart(cx, cy, s):
    h = s * 0.5
    basket = polygon([(cx - h * 0.65, cy - h * 0.5), (cx + h * 0.88, cy - h * 0.5), (cx + h * 0.66, cy + h * 0.25),
                      (cx - h * 0.46, cy + h * 0.25)], r=s * 0.04)
    handle = polyline([(cx - h * 0.95, cy - h * 0.8), (cx - h * 0.7, cy - h * 0.8), (cx - h * 0.45, cy + h * 0.45),
                       (cx + h * 0.7, cy + h * 0.45)], s * 0.06)
    return union(basket, handle, circle(cx - h * 0.3, cy + h * 0.78, h * 0.15), circle(cx + h * 0.55, cy + h * 0.78, h * 0.15))


def g_video(cx, cy, s):
    h = s * 0.5
    frame = subtract(rect(cx - h * 0.95, cy - h * 0.66, cx + h * 0.95, cy + h * 0.66, s * 0.1),
                     rect(cx - h * 0.66, cy - h * 0.48, cx + h * 0.66, cy + h * 0.48, s * 0.05))
    holes = []
    for j in (-1, 1):
        for k in range(-1, 2):
            holes.append(rect(cx + j * h * 0.84 - h * 0.06, cy + k * h * 0.34 - h * 0.07,
                              cx + j * h * 0.84 + h * 0.06, cy + k * h * 0.34 + h * 0.07, 1))
    tri = g_play(cx + h * 0.02, cy, s * 0.5)
    return union(subtract(frame, union(*holes)), tri)


def g_star(cx, cy, s):
    return polygon(star_points(cx, cy, s * 0.5, s * 0.22), r=s * 0.04)


def g_lock(cx, cy, s):
    h = s * 0.5
    shackle = intersect(ring(cx, cy - h * 0.25, h * 0.42, s * 0.12), rect(cx - h, cy - h, cx + h, cy - h * 0.1))
    legs = union(rect(cx - h * 0.48, cy - h * 0.3, cx - h * 0.36, cy, 1), rect(cx + h * 0.36, cy - h * 0.3, cx + h * 0.48, cy, 1))
    body = rect(cx - h * 0.7, cy - h * 0.12, cx + h * 0.7, cy + h * 0.85, s * 0.1)
    hole = union(circle(cx, cy + h * 0.3, h * 0.13), rect(cx - h * 0.05, cy + h * 0.3, cx + h * 0.05, cy + h * 0.6, 1))
    return union(shackle, legs, subtract(body, hole))


def g_bolt(cx, cy, s):
    h = s * 0.5
    return polygon([(cx + h * 0.15, cy - h * 0.95), (cx - h * 0.62, cy + h * 0.12), (cx - h * 0.04, cy + h * 0.12),
                    (cx - h * 0.2, cy + h * 0.95), (cx + h * 0.62, cy - h * 0.15), (cx + h * 0.04, cy - h * 0.15)],
                   r=s * 0.03)


def _pedal(cx, cy, s, wide):
    """A foot pedal seen from the driver's seat: a ribbed pad on a short lever coming down from the top."""
    h = s * 0.5
    pw = h * (0.72 if wide else 0.42)
    top = cy - h * (0.35 if wide else 0.62)
    bot = cy + h * 0.82
    pad = polygon([(cx - pw * 0.86, top), (cx + pw * 0.86, top), (cx + pw, bot), (cx - pw, bot)], r=s * 0.07)
    lever = rect(cx - h * 0.09, cy - h * 0.95, cx + h * 0.09, top + h * 0.1, s * 0.04)
    n = 3 if wide else 5
    step = (bot - top) / (n + 1)
    ribs = union(*[rect(cx - pw * 0.62, top + step * (k + 1) - h * 0.045, cx + pw * 0.62, top + step * (k + 1) + h * 0.045,
                        h * 0.04) for k in range(n)])
    return union(subtract(pad, ribs), subtract(lever, pad.grow(s * 0.04)))


def g_brake(cx, cy, s):
    """Brake pedal: wide and short."""
    return _pedal(cx, cy, s, True)


def g_gas(cx, cy, s):
    """Gas pedal: tall and narrow."""
    return _pedal(cx, cy, s, False)


def g_handbrake(cx, cy, s):
    """Handbrake: a circle with a 'P' and brackets, the usual dashboard sign."""
    h = s * 0.5
    c = ring(cx, cy, h * 0.5, s * 0.09)
    br_l = arc(cx, cy, h * 0.82, s * 0.08, 140, 220)
    br_r = arc(cx, cy, h * 0.82, s * 0.08, -40, 40)
    p_stem = segment(cx - h * 0.14, cy - h * 0.26, cx - h * 0.14, cy + h * 0.28, s * 0.05)
    p_bowl = polyline([(cx - h * 0.14, cy - h * 0.26), (cx + h * 0.04, cy - h * 0.26)] +
                      [(cx + h * 0.04 + h * 0.16 * math.cos(math.radians(a)), cy - h * 0.1 + h * 0.16 * math.sin(math.radians(a)))
                       for a in range(-90, 91, 20)] + [(cx - h * 0.14, cy + h * 0.06)], s * 0.05)
    return union(c, br_l, br_r, p_stem, p_bowl)


def g_steer_left(cx, cy, s):
    h = s * 0.5
    return polygon([(cx - h * 0.8, cy), (cx + h * 0.35, cy - h * 0.75), (cx + h * 0.35, cy + h * 0.75)], r=s * 0.08)


def g_steer_right(cx, cy, s):
    h = s * 0.5
    return polygon([(cx + h * 0.8, cy), (cx - h * 0.35, cy - h * 0.75), (cx - h * 0.35, cy + h * 0.75)], r=s * 0.08)


def g_phone_tilt(cx, cy, s):
    h = s * 0.5
    phone = subtract(rect(cx - h * 0.35, cy - h * 0.7, cx + h * 0.35, cy + h * 0.7, s * 0.08),
                     rect(cx - h * 0.24, cy - h * 0.55, cx + h * 0.24, cy + h * 0.45, s * 0.02)).rotate(-25, cx, cy)
    arrows = union(arc(cx, cy, h * 0.9, s * 0.07, 200, 250), arc(cx, cy, h * 0.9, s * 0.07, -70, -20))
    return union(phone, arrows)


def g_steering_wheel(cx, cy, s):
    h = s * 0.5
    rim = ring(cx, cy, h * 0.75, s * 0.13)
    hub = circle(cx, cy + h * 0.05, h * 0.22)
    sp = union(rect(cx - h * 0.75, cy - h * 0.02, cx + h * 0.75, cy + h * 0.14, 1),
               polygon([(cx - h * 0.1, cy + h * 0.1), (cx + h * 0.1, cy + h * 0.1), (cx + h * 0.08, cy + h * 0.75),
                        (cx - h * 0.08, cy + h * 0.75)]))
    return union(rim, hub, sp)


def g_buttons_ctrl(cx, cy, s):
    h = s * 0.5
    return union(g_steer_left(cx - h * 0.5, cy, s * 0.5), g_steer_right(cx + h * 0.5, cy, s * 0.5))


def g_flag(cx, cy, s):
    h = s * 0.5
    pole = rect(cx - h * 0.7, cy - h * 0.9, cx - h * 0.56, cy + h * 0.92, s * 0.03)
    cloth = polygon([(cx - h * 0.56, cy - h * 0.85), (cx + h * 0.2, cy - h * 0.95), (cx + h * 0.85, cy - h * 0.7),
                     (cx + h * 0.8, cy + h * 0.05), (cx + h * 0.1, cy - h * 0.15), (cx - h * 0.56, cy - h * 0.02)],
                    r=s * 0.02)
    return union(pole, cloth)


def g_trophy(cx, cy, s):
    h = s * 0.5
    cup = intersect(circle(cx, cy - h * 0.45, h * 0.62), rect(cx - h, cy - h * 0.85, cx + h, cy + h * 0.2))
    cup = union(cup, rect(cx - h * 0.62, cy - h * 0.85, cx + h * 0.62, cy - h * 0.45))
    handles = union(ring(cx - h * 0.62, cy - h * 0.45, h * 0.24, s * 0.07), ring(cx + h * 0.62, cy - h * 0.45, h * 0.24, s * 0.07))
    stem = rect(cx - h * 0.1, cy + h * 0.1, cx + h * 0.1, cy + h * 0.55)
    base = rect(cx - h * 0.45, cy + h * 0.5, cx + h * 0.45, cy + h * 0.85, s * 0.04)
    return union(cup, handles, stem, base)


def g_road(cx, cy, s):
    """Free-ride mode: a winding road."""
    h = s * 0.5
    road = polygon([(cx - h * 0.95, cy + h * 0.9), (cx - h * 0.2, cy - h * 0.9), (cx + h * 0.2, cy - h * 0.9),
                    (cx + h * 0.95, cy + h * 0.9)], r=s * 0.03)
    dashes = union(*[rect(cx - h * 0.06 * (1 + k * 0.3), cy - h * 0.7 + k * h * 0.55, cx + h * 0.06 * (1 + k * 0.3),
                          cy - h * 0.45 + k * h * 0.55 + k * h * 0.06, 1) for k in range(3)])
    return subtract(road, dashes)


def g_mail(cx, cy, s):
    h = s * 0.5
    env = rect(cx - h * 0.9, cy - h * 0.6, cx + h * 0.9, cy + h * 0.6, s * 0.08)
    flap = polyline([(cx - h * 0.62, cy - h * 0.32), (cx, cy + h * 0.1), (cx + h * 0.62, cy - h * 0.32)], s * 0.06)
    return subtract(env, flap)


def g_speed(cx, cy, s):
    """Speedometer: an arc dial with a needle."""
    h = s * 0.5
    dial = arc(cx, cy + h * 0.2, h * 0.75, s * 0.12, 160, 380)
    needle = polygon([(cx - h * 0.1, cy + h * 0.28), (cx + h * 0.1, cy + h * 0.12), (cx + h * 0.6, cy - h * 0.45)], r=s * 0.02)
    ticks = union(*[segment(cx + h * 0.42 * math.cos(math.radians(a)), cy + h * 0.2 + h * 0.42 * math.sin(math.radians(a)),
                            cx + h * 0.52 * math.cos(math.radians(a)), cy + h * 0.2 + h * 0.52 * math.sin(math.radians(a)),
                            s * 0.03) for a in (180, 225, 270, 315, 360)])
    return union(dial, needle, circle(cx, cy + h * 0.2, h * 0.16), ticks)


def g_accel(cx, cy, s):
    """Acceleration: three stacked chevrons pointing up."""
    h = s * 0.5
    return union(*[polyline([(cx - h * 0.6, cy + k * h * 0.5 + h * 0.3), (cx, cy + k * h * 0.5 - h * 0.25),
                             (cx + h * 0.6, cy + k * h * 0.5 + h * 0.3)], s * 0.09) for k in (-1, 0, 1)])


def g_nitro(cx, cy, s):
    """Nitro: a gas bottle with a flame."""
    h = s * 0.5
    bottle = union(rect(cx - h * 0.36, cy - h * 0.3, cx + h * 0.36, cy + h * 0.9, s * 0.14),
                   rect(cx - h * 0.14, cy - h * 0.52, cx + h * 0.14, cy - h * 0.2, s * 0.03),
                   rect(cx - h * 0.3, cy - h * 0.62, cx + h * 0.3, cy - h * 0.48, s * 0.03))
    band = rect(cx - h * 0.4, cy + h * 0.1, cx + h * 0.4, cy + h * 0.3)
    flame = polygon([(cx + h * 0.5, cy - h * 0.95), (cx + h * 0.85, cy - h * 0.45), (cx + h * 0.62, cy - h * 0.2),
                     (cx + h * 0.45, cy - h * 0.4)], r=s * 0.03)
    return union(subtract(bottle, band), flame)
