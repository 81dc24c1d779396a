"""In-level pictures: on-screen driving buttons, steering wheel, direction arrow, countdown, HUD badges."""

import math

from canvas import (Canvas, circle, rect, segment, polyline, polygon, union, intersect, subtract, ring, ellipse, arc,
                    linear, vgrad, radial, rgb, mix, lighten, darken, shade, with_alpha, WHITE, BLACK)
from registry import pic
from style import PAL, toy, gloss_on, glyph_icon, drop_shadow, draw_text, spark
import glyphs as G


def _drive_button(glyph_fn, tint, gs=92):
    """Translucent round driving button: the road stays visible through it, the glyph stays bold."""
    def draw():
        cv = Canvas(192, 192)
        c = circle(96, 94, 84)
        cv.fill(c.move(0, 4), (0.02, 0.02, 0.1, 0.25), soft=5)
        cv.fill(c, radial(80, 70, 110, [with_alpha(lighten(tint, 0.3), 0.55), with_alpha(tint, 0.42),
                                        with_alpha(darken(tint, 0.3), 0.5)]))
        cv.fill(c.shell(5), with_alpha(WHITE, 0.85))
        cv.fill(c.grow(-9).shell(2), with_alpha(WHITE, 0.3))
        gloss_on(cv, c, alpha=0.3, inset=10, height=0.4)
        glyph_icon(cv, glyph_fn(96, 94, gs))
        return cv
    return draw


pic('hud/btn_left.png', 192, 192, 'On-screen driving button: steer left')(_drive_button(G.g_steer_left, PAL['blue']))
pic('hud/btn_right.png', 192, 192, 'On-screen driving button: steer right')(_drive_button(G.g_steer_right, PAL['blue']))
pic('hud/btn_gas.png', 192, 192, 'On-screen driving button: gas (accelerate)')(_drive_button(G.g_gas, PAL['green']))
pic('hud/btn_brake.png', 192, 192, 'On-screen driving button: brake / reverse')(_drive_button(G.g_brake, PAL['red']))
pic('hud/btn_handbrake.png', 192, 192, 'On-screen driving button: handbrake')(
    _drive_button(G.g_handbrake, PAL['orange'], 104))


@pic('hud/steering_wheel.png', 256, 256, 'On-screen steering wheel (steering-wheel control scheme)')
def steering_wheel():
    cv = Canvas(256, 256)
    cx, cy = 128, 126
    rim = ring(cx, cy, 96, 26)
    cv.fill(rim.grow(4).move(0, 5), (0.02, 0.02, 0.1, 0.3), soft=5)
    spokes = union(polygon([(cx - 90, cy - 6), (cx - 30, cy - 16), (cx + 30, cy - 16), (cx + 90, cy - 6), (cx + 90, cy + 14),
                            (cx + 30, cy + 18), (cx - 30, cy + 18), (cx - 90, cy + 14)], r=4),
                   polygon([(cx - 18, cy + 10), (cx + 18, cy + 10), (cx + 24, cy + 92), (cx - 24, cy + 92)], r=4))
    cv.fill(union(rim, spokes).grow(4), rgb('#0e0d14'))
    cv.fill(spokes, vgrad(cy - 16, cy + 92, [rgb('#6a7084'), rgb('#2e3240')]))
    cv.fill(rim, radial(cx - 30, cy - 60, 200, [rgb('#5a5f70'), rgb('#2a2d38'), rgb('#16171e')]))
    # leather grips
    for a0, a1 in ((150, 210), (-30, 30)):
        cv.fill(arc(cx, cy, 96, 22, a0, a1), rgb('#3a3f52'))
    cv.fill(intersect(ring(cx, cy, 104, 5), circle(cx, cy - 60, 120)), with_alpha(WHITE, 0.25))
    # top marker so the player sees how far it is turned
    cv.fill(rect(cx - 8, cy - 112, cx + 8, cy - 84, 4), PAL['orange'])
    hub = circle(cx, cy, 36)
    toy(cv, hub, rgb('#3a3f52'), ow=3, outline=rgb('#0e0d14'), shadow=False)
    cv.fill(G.g_star(cx, cy, 40), PAL['gold'])
    return cv


@pic('hud/direction_arrow.png', 256, 256, 'Direction arrow towards the next checkpoint (points up = forward)')
def direction_arrow():
    cv = Canvas(256, 256)
    pts = [(128, 18), (228, 128), (170, 128), (170, 236), (86, 236), (86, 128), (28, 128)]
    arr = polygon(pts, r=10)
    side = arr.move(0, 12)
    base = rgb('#3cf06a')
    cv.fill(side.grow(6).move(0, 6), (0.02, 0.05, 0.02, 0.3), soft=8)
    cv.fill(side.grow(6), rgb('#0e4a1e'))
    cv.fill(side, rgb('#1f9a3a'))
    cv.fill(arr.grow(6), rgb('#0e4a1e'))
    cv.fill(arr, vgrad(18, 236, [rgb('#c8ffb8'), base, rgb('#22b84a')]))
    cv.fill(arr.grow(-10).shell(4), with_alpha(WHITE, 0.45))
    gloss_on(cv, arr, alpha=0.45, height=0.45)
    return cv


@pic('hud/wrong_way.png', 256, 128, 'Wrong-way warning plate')
def wrong_way():
    cv = Canvas(256, 128)
    plate = rect(10, 10, 246, 114, 30)
    toy(cv, plate, PAL['red'], ow=5, outline=WHITE)
    cv.fill(plate.grow(-10).shell(3), with_alpha(WHITE, 0.5))
    glyph_icon(cv, G.g_retry(128, 62, 84))
    return cv


def _count(label, colour):
    def draw():
        cv = Canvas(256, 256)
        cv.fill(circle(128, 128, 124), radial(128, 128, 124, [with_alpha(lighten(colour, 0.6), 0.75),
                                                              with_alpha(colour, 0.0)]))
        if len(label) == 1:
            draw_text(cv, label, 128, 124, 150, 24, fill=colour, outline=rgb('#2a1a40'), ow=12, spacing=0.1)
        else:
            draw_text(cv, label, 128, 124, 110, 20, fill=colour, outline=rgb('#2a1a40'), ow=10, spacing=0.1)
        spark(cv, 200, 60, 16)
        return cv
    return draw


for _label, _name, _col in (('3', 'count_3', PAL['red']), ('2', 'count_2', PAL['orange']), ('1', 'count_1', PAL['gold']),
                            ('GO', 'count_go', PAL['green'])):
    pic('hud/%s.png' % _name, 256, 256, 'Run-start countdown picture "%s"' % _label)(_count(_label, _col))


@pic('hud/heart.png', 96, 96, 'Health heart (next to the health bar)')
def heart():
    cv = Canvas(96, 96)
    h = union(circle(34, 36, 22), circle(62, 36, 22), polygon([(14, 44), (82, 44), (48, 84)], r=4))
    toy(cv, h, PAL['red'], ow=4, outline=rgb('#6e0f14'))
    spark(cv, 30, 30, 8)
    return cv


@pic('hud/checkpoint.png', 96, 96, 'Checkpoint flag badge (gate counter)')
def checkpoint():
    cv = Canvas(96, 96)
    c = circle(48, 46, 38)
    toy(cv, c, PAL['blue'], ow=4, outline=WHITE)
    flag = G.g_flag(50, 46, 52)
    cv.fill(flag.grow(2), rgb('#14306e'))
    cv.fill(flag, WHITE)
    return cv
