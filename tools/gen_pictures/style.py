"""The house look built on the raster core: toy-like bodies with outline, gradient, rim shade, gloss and a soft shadow,
plus a small stroke font for the logo and for numbers painted into pictures (the wheel's prizes)."""

import math

from canvas import (Shape, circle, rect, polyline, segment, union, intersect, subtract, linear, vgrad, radial, mix,
                    lighten, darken, shade, with_alpha, rgb, WHITE, BLACK)

# The palette of the front end: warm accents on a bright sky.
PAL = {
    'orange': rgb('#ff8a1f'),
    'green': rgb('#3ccf4e'),
    'blue': rgb('#2f9bff'),
    'gold': rgb('#ffc21a'),
    'grey': rgb('#9aa4b5'),
    'red': rgb('#f2403c'),
    'purple': rgb('#9b5cff'),
    'pink': rgb('#ff5fa8'),
    'teal': rgb('#1fc8c0'),
    'yellow': rgb('#ffd93a'),
    'navy': rgb('#23305a'),
    'ink': rgb('#2a2440'),
    'cream': rgb('#fff6e0'),
    'brown': rgb('#9a5a2c'),
}

SHADOW = (0.05, 0.04, 0.15, 0.30)


def outline_of(c, t=0.55):
    return shade(c, t)


def drop_shadow(cv, shape, dy=4.0, blur=5.0, alpha=0.30, dx=0.0):
    cv.fill(shape.move(dx, dy), with_alpha(SHADOW, alpha), soft=blur)


def body_paint(shape, base, top=0.28, bottom=0.18):
    b = shape.bb
    return vgrad(b[1], b[3], [(0.0, lighten(base, top)), (0.55, base), (1.0, darken(base, bottom))])


def toy(cv, shape, base, ow=4.0, outline=None, shadow=True, gloss=True, rim=True, paint=None, shadow_dy=None,
        shadow_blur=None, shadow_alpha=0.30, gloss_alpha=0.55):
    """Draw one glossy toy-like body: shadow, outline, gradient body, darker rim at the bottom, gloss on top."""
    b = shape.bb
    size = max(b[2] - b[0], b[3] - b[1])
    oc = outline if outline is not None else outline_of(base)
    outer = shape.grow(ow) if ow > 0 else shape
    if shadow:
        drop_shadow(cv, outer, dy=shadow_dy if shadow_dy is not None else max(2.0, size * 0.045),
                    blur=shadow_blur if shadow_blur is not None else max(2.0, size * 0.05), alpha=shadow_alpha)
    if ow > 0:
        cv.fill(outer, oc)
    cv.fill(shape, paint if paint is not None else body_paint(shape, base))
    if rim:
        k = max(1.5, size * 0.06)
        cv.fill(subtract(shape, shape.move(0, -k)), with_alpha(darken(base, 0.28), 0.55), soft=max(1.0, k * 0.35),
                clip=shape)
    if gloss:
        gloss_on(cv, shape, alpha=gloss_alpha)


def gloss_on(cv, shape, alpha=0.55, inset=None, height=0.45):
    """A soft white sheen over the upper part of a body."""
    b = shape.bb
    size = max(b[2] - b[0], b[3] - b[1])
    m = inset if inset is not None else max(1.5, size * 0.07)
    inner = shape.grow(-m)
    ib = inner.bb
    hy = ib[1] + (ib[3] - ib[1]) * height
    top = intersect(inner, rect(ib[0] - 1, ib[1] - 1, ib[2] + 1, hy))
    cv.fill(top, vgrad(ib[1], hy, [(0.0, with_alpha(WHITE, alpha)), (1.0, with_alpha(WHITE, 0.0))]),
            soft=max(0.8, size * 0.012))


def spark(cv, cx, cy, r, color=WHITE, alpha=1.0):
    """A four-pointed twinkle used as a highlight on shiny things."""
    from canvas import polygon
    k = r * 0.22
    pts = [(cx, cy - r), (cx + k, cy - k), (cx + r, cy), (cx + k, cy + k), (cx, cy + r), (cx - k, cy + k),
           (cx - r, cy), (cx - k, cy - k)]
    cv.fill(polygon(pts), with_alpha(color, alpha))


def glyph_icon(cv, shape, fill=WHITE, ow=None, shadow=True):
    """White bold glyph for round buttons: a dark translucent outline and a short drop shadow keep it readable on any
    of the button colours."""
    b = shape.bb
    size = max(b[2] - b[0], b[3] - b[1])
    w = ow if ow is not None else max(2.0, size * 0.045)
    outer = shape.grow(w)
    if shadow:
        cv.fill(outer.move(0, max(1.5, size * 0.04)), (0.05, 0.05, 0.2, 0.35), soft=max(1.0, size * 0.02))
    cv.fill(outer, (0.10, 0.10, 0.25, 0.35))
    if callable(fill):
        cv.fill(shape, fill)
    else:
        cv.fill(shape, vgrad(b[1], b[3], [(0.0, fill), (1.0, mix(fill, rgb('#dfe6f5'), 0.6))]))

# ----------------------------------------------------------------------------------------------------------------------
# Stroke font: each glyph is a list of polylines on a 0..1 (x) by 0..1 (y, downwards) cell. Curves are polylines.


def _arc_pts(cx, cy, rx, ry, a0, a1, n=10):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


GLYPHS = {
    'V': ([[(0.0, 0.0), (0.5, 1.0), (1.0, 0.0)]], 1.0),
    'A': ([[(0.0, 1.0), (0.5, 0.0), (1.0, 1.0)], [(0.26, 0.68), (0.74, 0.68)]], 1.15),
    'U': ([[(0.0, 0.0)] + _arc_pts(0.5, 0.55, 0.5, 0.45, 180, 0, 12) + [(1.0, 0.0)]], 1.0),
    'L': ([[(0.0, 0.0), (0.0, 1.0), (0.85, 1.0)]], 0.85),
    'T': ([[(0.0, 0.0), (1.0, 0.0)], [(0.5, 0.0), (0.5, 1.0)]], 1.0),
    'E': ([[(0.85, 0.0), (0.0, 0.0), (0.0, 1.0), (0.85, 1.0)], [(0.0, 0.5), (0.7, 0.5)]], 0.85),
    'R': ([[(0.0, 1.0), (0.0, 0.0), (0.55, 0.0)] + _arc_pts(0.55, 0.27, 0.4, 0.27, -90, 90, 10) +
           [(0.55, 0.54), (0.0, 0.54)], [(0.45, 0.54), (0.95, 1.0)]], 0.95),
    'P': ([[(0.0, 1.0), (0.0, 0.0), (0.5, 0.0)] + _arc_pts(0.5, 0.28, 0.4, 0.28, -90, 90, 10) + [(0.5, 0.56), (0.0, 0.56)]],
          0.9),
    'G': ([_arc_pts(0.5, 0.5, 0.5, 0.5, -40, -330, 20) + [(0.98, 0.62), (0.98, 0.55), (0.6, 0.55)]], 1.0),
    'D': ([[(0.0, 0.0), (0.0, 1.0), (0.4, 1.0)] + _arc_pts(0.4, 0.5, 0.5, 0.5, 90, -90, 14) + [(0.0, 0.0)]], 0.9),
    'O': ([_arc_pts(0.5, 0.5, 0.5, 0.5, 0, 360, 24)], 1.0),
    'X': ([[(0.0, 0.0), (1.0, 1.0)], [(1.0, 0.0), (0.0, 1.0)]], 1.0),
    'x': ([[(0.0, 0.35), (0.7, 1.0)], [(0.7, 0.35), (0.0, 1.0)]], 0.7),
    '+': ([[(0.0, 0.5), (0.8, 0.5)], [(0.4, 0.1), (0.4, 0.9)]], 0.8),
    '?': ([_arc_pts(0.45, 0.28, 0.42, 0.28, 190, 360, 10) + _arc_pts(0.45, 0.28, 0.42, 0.28, 0, 70, 5)[1:] +
           [(0.45, 0.62), (0.45, 0.68)], [(0.45, 0.98), (0.45, 0.99)]], 0.9),
    '!': ([[(0.1, 0.0), (0.1, 0.62)], [(0.1, 0.97), (0.1, 0.98)]], 0.2),
    '0': ([_arc_pts(0.4, 0.5, 0.4, 0.5, 0, 360, 24)], 0.8),
    '1': ([[(0.08, 0.2), (0.38, 0.0), (0.38, 1.0)]], 0.5),
    '2': ([_arc_pts(0.4, 0.3, 0.4, 0.3, 200, 360, 8) + _arc_pts(0.4, 0.3, 0.4, 0.3, 0, 45, 4)[1:] +
           [(0.0, 1.0), (0.82, 1.0)]], 0.82),
    '3': ([_arc_pts(0.4, 0.26, 0.36, 0.26, 200, 450, 12), _arc_pts(0.4, 0.72, 0.4, 0.28, -90, 160, 12)], 0.8),
    '4': ([[(0.62, 1.0), (0.62, 0.0), (0.0, 0.7), (0.85, 0.7)]], 0.85),
    '5': ([[(0.78, 0.0), (0.12, 0.0), (0.06, 0.45)] + _arc_pts(0.4, 0.67, 0.4, 0.33, -120, 150, 12)], 0.8),
    '6': ([[(0.7, 0.02)] + _arc_pts(0.42, 0.62, 0.42, 0.38, 240, 180, 4)[1:] +
           _arc_pts(0.42, 0.68, 0.4, 0.32, 180, 540, 18)], 0.82),
    '7': ([[(0.0, 0.0), (0.8, 0.0), (0.3, 1.0)]], 0.8),
    '8': ([_arc_pts(0.4, 0.25, 0.33, 0.25, 0, 360, 16), _arc_pts(0.4, 0.72, 0.4, 0.28, 0, 360, 18)], 0.8),
    '9': ([_arc_pts(0.4, 0.32, 0.4, 0.32, 0, 360, 18), [(0.8, 0.32), (0.72, 0.7), (0.3, 1.0)]], 0.8),
    ' ': ([], 0.5),
}


KERN = {'LT': -0.22, 'AV': -0.08, 'VA': -0.08, 'TE': -0.04}


def text_shapes(text, x, y, height, stroke, spacing=0.28, italic=0.0):
    """Shapes of each glyph of `text` (one Shape per glyph), left edge at x, top at y, cap height `height`, stroke
    radius `stroke`. Returns (list of shapes, total width)."""
    shapes = []
    cx = x
    prev = ''
    for ch in text:
        cx += KERN.get(prev + ch, 0.0) * height
        prev = ch
        strokes, wfac = GLYPHS[ch]
        gw = wfac * height * 0.62
        lines = []
        for pl in strokes:
            pts = [(cx + px * gw + (1.0 - py) * italic * height, y + py * height) for px, py in pl]
            lines.append(polyline(pts, stroke))
        if lines:
            shapes.append(union(*lines) if len(lines) > 1 else lines[0])
        cx += gw + spacing * height + stroke * 2
    return shapes, cx - x - spacing * height - stroke * 2


def text_width(text, height, stroke, spacing=0.28):
    w = 0.0
    prev = ''
    for ch in text:
        w += GLYPHS[ch][1] * height * 0.62 + spacing * height + stroke * 2 + KERN.get(prev + ch, 0.0) * height
        prev = ch
    return w - spacing * height - stroke * 2 + stroke * 2


def draw_text(cv, text, cx, cy, height, stroke, fill=WHITE, outline=None, ow=None, shadow=True, spacing=0.28):
    """Bold rounded numbers/letters centred on (cx, cy)."""
    tw = text_width(text, height, stroke, spacing)
    shapes, _ = text_shapes(text, cx - tw * 0.5 + stroke, cy - height * 0.5, height, stroke, spacing)
    if not shapes:
        return
    u = union(*shapes) if len(shapes) > 1 else shapes[0]
    w = ow if ow is not None else stroke * 0.6
    oc = outline if outline is not None else (0.1, 0.08, 0.2, 1.0)
    if shadow:
        cv.fill(u.grow(w).move(0, stroke * 0.5), with_alpha(oc, 0.35), soft=stroke * 0.4)
    cv.fill(u.grow(w), oc)
    if callable(fill):
        cv.fill(u, fill)
    else:
        b = u.bb
        cv.fill(u, vgrad(b[1], b[3], [(0.0, lighten(fill, 0.3)), (1.0, fill)]))
