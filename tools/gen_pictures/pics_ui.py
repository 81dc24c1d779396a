"""Interface furniture: glyph icons, button backgrounds, cards, ribbons, bars, sliders, toggles, badges, markers."""

import math

from canvas import (Canvas, circle, rect, segment, polyline, polygon, union, intersect, subtract, ring, ellipse,
                    linear, vgrad, radial, rgb, mix, lighten, darken, shade, with_alpha, WHITE, BLACK, star_points)
from registry import pic
from style import PAL, toy, gloss_on, glyph_icon, drop_shadow, draw_text, spark
import glyphs as G

# ----------------------------------------------------------------------------------------------------------------------
# White glyph icons for round buttons (128 x 128)

ICON = 128

_GLYPH_ICONS = [
    ('play', G.g_play, 'play / start'),
    ('pause', G.g_pause, 'pause'),
    ('resume', G.g_resume, 'resume after pause'),
    ('home', G.g_home, 'back to the hub'),
    ('retry', G.g_retry, 'retry / restart the level'),
    ('next', G.g_next, 'next level'),
    ('close', G.g_close, 'close X'),
    ('back', G.g_back, 'back arrow'),
    ('arrow_left', G.g_arrow_left, 'previous page'),
    ('arrow_right', G.g_arrow_right, 'next page'),
    ('check', G.g_check, 'check mark / confirm'),
    ('info', G.g_info, 'information'),
    ('plus', G.g_plus, 'add (next to coin and stamina counters)'),
    ('settings', G.g_gear, 'settings gear'),
    ('sound_on', G.g_sound_on, 'sound effects on'),
    ('level_select', G.g_level_select, 'level selection'),
    ('car_shop', G.g_car, 'car shop'),
    ('skin_shop', G.g_palette, 'skin shop'),
    ('wear_shop', G.g_shirt, 'wear shop'),
    ('gun_shop', G.g_blaster, 'gun shop'),
    ('checkin', G.g_calendar, 'daily check-in calendar'),
    ('lucky_bag', G.g_bag, 'lucky bag'),
    ('lottery', G.g_grid, 'nine-grid lottery'),
    ('turntable', G.g_wheel, 'turntable / prize wheel'),
    ('gift', G.g_gift, 'gift collection'),
    ('privacy', G.g_shield, 'privacy policy'),
    ('more_games', G.g_gamepad, 'more games'),
    ('exit', G.g_exit, 'quit the game'),
    ('logout', G.g_power, 'log out'),
    ('shop', G.g_cart, 'shop'),
    ('video', G.g_video, 'watch a video (white glyph form of the ad badge)'),
    ('star', G.g_star, 'star'),
    ('lock', G.g_lock, 'lock'),
    ('stamina', G.g_bolt, 'stamina bolt'),
    ('trophy', G.g_trophy, 'result / ranking'),
    ('flag', G.g_flag, 'level mode'),
    ('free_ride', G.g_road, 'free-ride mode'),
    ('control_buttons', G.g_buttons_ctrl, 'steering scheme: on-screen buttons'),
    ('control_tilt', G.g_phone_tilt, 'steering scheme: tilt'),
    ('control_wheel', G.g_steering_wheel, 'steering scheme: steering wheel'),
    ('mail', G.g_mail, 'customer service e-mail (settings dialog)'),
    ('stat_speed', G.g_speed, 'garage stat: speed'),
    ('stat_accel', G.g_accel, 'garage stat: acceleration'),
    ('stat_control', G.g_steering_wheel, 'garage stat: control'),
    ('stat_nitro', G.g_nitro, 'garage stat: nitro'),
]


def _make_glyph(fn):
    def draw():
        cv = Canvas(ICON, ICON)
        glyph_icon(cv, fn(64, 62, 84))
        return cv
    return draw


for _name, _fn, _desc in _GLYPH_ICONS:
    pic('icons/%s.png' % _name, ICON, ICON, 'White glyph icon: %s' % _desc)(_make_glyph(_fn))


def _glyph_with_slash(fn):
    def draw():
        cv = Canvas(ICON, ICON)
        glyph_icon(cv, fn(64, 62, 84))
        sl = G.g_slash(64, 62, 84)
        cv.fill(sl.grow(5), (0.1, 0.1, 0.25, 0.45))
        cv.fill(sl.grow(3), WHITE)
        cv.fill(sl, PAL['red'])
        return cv
    return draw


pic('icons/sound_off.png', ICON, ICON, 'White glyph icon: sound effects off')(
    lambda: _sound_off())
pic('icons/music_on.png', ICON, ICON, 'White glyph icon: music on')(_make_glyph(G.g_music))
pic('icons/music_off.png', ICON, ICON, 'White glyph icon: music off (red slash)')(_glyph_with_slash(G.g_music))


def _sound_off():
    cv = Canvas(ICON, ICON)
    glyph_icon(cv, G.g_sound_off(64, 62, 84))
    return cv


# ----------------------------------------------------------------------------------------------------------------------
# Button backgrounds

BUTTON_COLOURS = ['orange', 'green', 'blue', 'gold', 'grey', 'red', 'purple']


def _round_button(colour):
    def draw():
        cv = Canvas(160, 160)
        base = PAL[colour]
        cx, cy, r = 80, 74, 66
        depth = 7
        drop_shadow(cv, circle(cx, cy + depth, r + 3), dy=5, blur=6, alpha=0.35)
        cv.fill(circle(cx, cy + depth, r + 3), shade(base, 0.6))            # outline around the base
        cv.fill(circle(cx, cy + depth, r), darken(base, 0.32))             # the button's side
        cv.fill(circle(cx, cy, r + 3), shade(base, 0.6))
        cv.fill(circle(cx, cy, r), radial(cx - 18, cy - 26, r * 1.5, [(0.0, lighten(base, 0.35)), (0.6, base),
                                                                      (1.0, darken(base, 0.12))]))
        cv.fill(ring(cx, cy, r - 4, 3), with_alpha(WHITE, 0.25))
        gloss_on(cv, circle(cx, cy, r), alpha=0.5, height=0.42)
        return cv
    return draw


def _pill(colour):
    def draw():
        cv = Canvas(256, 104)
        base = PAL[colour]
        x0, x1, y0, y1 = 8, 248, 6, 88
        depth = 7
        rr = (y1 - y0) / 2
        drop_shadow(cv, rect(x0 - 2, y0 + depth - 2, x1 + 2, y1 + depth + 2, rr + 2), dy=4, blur=5, alpha=0.35)
        cv.fill(rect(x0 - 3, y0 + depth - 3, x1 + 3, y1 + depth + 3, rr + 3), shade(base, 0.6))
        cv.fill(rect(x0, y0 + depth, x1, y1 + depth, rr), darken(base, 0.32))
        cv.fill(rect(x0 - 3, y0 - 3, x1 + 3, y1 + 3, rr + 3), shade(base, 0.6))
        body = rect(x0, y0, x1, y1, rr)
        cv.fill(body, vgrad(y0, y1, [(0.0, lighten(base, 0.3)), (0.6, base), (1.0, darken(base, 0.1))]))
        cv.fill(rect(x0 + 4, y0 + 4, x1 - 4, y1 - 4, rr - 4).shell(2.5), with_alpha(WHITE, 0.22))
        gloss_on(cv, body, alpha=0.5, inset=7, height=0.45)
        return cv
    return draw


for _c in BUTTON_COLOURS:
    pic('buttons/round_%s.png' % _c, 160, 160, 'Round button background, %s (icon goes on top, centre at 80,74)' % _c)(
        _round_button(_c))
    pic('buttons/pill_%s.png' % _c, 256, 104,
        'Pill button background, %s; nine-slice borders 52 left/right, 0 top/bottom' % _c)(_pill(_c))


def _square_tile(base, depth=8):
    cv = Canvas(128, 136)
    x0, y0, x1, y1 = 8, 6, 120, 118
    r = 24
    drop_shadow(cv, rect(x0, y0 + depth, x1, y1 + depth, r), dy=4, blur=5, alpha=0.35)
    cv.fill(rect(x0 - 3, y0 + depth - 3, x1 + 3, y1 + depth + 3, r + 3), shade(base, 0.6))
    cv.fill(rect(x0, y0 + depth, x1, y1 + depth, r), darken(base, 0.3))
    cv.fill(rect(x0 - 3, y0 - 3, x1 + 3, y1 + 3, r + 3), shade(base, 0.6))
    body = rect(x0, y0, x1, y1, r)
    cv.fill(body, vgrad(y0, y1, [(0.0, lighten(base, 0.3)), (0.6, base), (1.0, darken(base, 0.08))]))
    gloss_on(cv, body, alpha=0.45, inset=6, height=0.4)
    return cv


pic('buttons/level_tile.png', 128, 136, 'Level button of the level panel, unlocked (number goes on top)')(
    lambda: _square_tile(PAL['blue']))
pic('buttons/level_tile_current.png', 128, 136, 'Level button, the selected / current level')(
    lambda: _square_tile(PAL['orange']))
pic('buttons/level_tile_locked.png', 128, 136, 'Level button, locked (grey; the lock overlay sits on top)')(
    lambda: _square_tile(PAL['grey']))


def _tab(on):
    cv = Canvas(200, 80)
    base = PAL['orange'] if on else rgb('#c9d3e6')
    body = rect(6, 6 if on else 14, 194, 92, 22)
    cv.fill(body.grow(3), shade(base, 0.55) if on else rgb('#8e9ab3'))
    cv.fill(body, vgrad(6, 80, [lighten(base, 0.25), base]))
    gloss_on(cv, body, alpha=0.4 if on else 0.3, inset=6, height=0.35)
    return cv


pic('buttons/tab_on.png', 200, 80, 'Shop tab, selected')(lambda: _tab(True))
pic('buttons/tab_off.png', 200, 80, 'Shop tab, not selected')(lambda: _tab(False))


def _choice(selected):
    cv = Canvas(160, 160)
    base = PAL['gold'] if selected else rgb('#e8eef8')
    body = rect(10, 8, 150, 148, 28)
    drop_shadow(cv, body, dy=4, blur=5, alpha=0.3)
    cv.fill(body.grow(4), shade(base, 0.5) if selected else rgb('#9aa6be'))
    cv.fill(body, vgrad(8, 148, [lighten(base, 0.35), base]))
    if selected:
        cv.fill(body.grow(-5).shell(3), with_alpha(WHITE, 0.6))
    gloss_on(cv, body, alpha=0.35, inset=8, height=0.4)
    return cv


pic('buttons/choice_normal.png', 160, 160, 'Steering-scheme choice background, normal')(lambda: _choice(False))
pic('buttons/choice_selected.png', 160, 160, 'Steering-scheme choice background, selected')(lambda: _choice(True))

# ----------------------------------------------------------------------------------------------------------------------
# Cards and panels


@pic('panels/card.png', 96, 96, 'Rounded white card with soft drop shadow; nine-slice borders 32 on every side')
def card():
    cv = Canvas(96, 96)
    body = rect(8, 6, 88, 86, 22)
    cv.fill(body.move(0, 4), (0.05, 0.04, 0.2, 0.28), soft=5)
    cv.fill(body, vgrad(6, 86, [(0.0, WHITE), (1.0, rgb('#f1f4fb'))]))
    cv.fill(body.shell(1.6), with_alpha(rgb('#c9d2e6'), 0.8))
    return cv


@pic('panels/card_inner.png', 64, 64, 'Inset slot on a card (item cells, text boxes); nine-slice borders 20')
def card_inner():
    cv = Canvas(64, 64)
    body = rect(2, 2, 62, 62, 16)
    cv.fill(body, rgb('#e6ecf7'))
    cv.fill(subtract(body, body.move(0, 3)), with_alpha(rgb('#9fb0cf'), 0.7), soft=1.2, clip=body)
    cv.fill(body.shell(1.5), rgb('#cdd7ea'))
    return cv


@pic('panels/card_dark.png', 64, 64, 'Translucent dark rounded plate for HUD counters; nine-slice borders 24')
def card_dark():
    cv = Canvas(64, 64)
    body = rect(2, 2, 62, 62, 22)
    cv.fill(body, (0.07, 0.08, 0.2, 0.55))
    cv.fill(body.shell(2), (1, 1, 1, 0.18))
    return cv


@pic('panels/counter_bg.png', 220, 64, 'Hub counter plate (coins / stamina); the icon overlaps its left end; '
                                       'nine-slice borders 32 left/right')
def counter_bg():
    cv = Canvas(220, 64)
    body = rect(4, 8, 216, 58, 25)
    cv.fill(body.move(0, 2), (0.05, 0.05, 0.2, 0.3), soft=3)
    cv.fill(body, vgrad(8, 58, [rgb('#2b3566', 0.85), rgb('#1c2248', 0.85)]))
    cv.fill(body.shell(2.5), (1, 1, 1, 0.5))
    return cv


@pic('panels/ribbon_title.png', 560, 128, 'Title ribbon for panel headers (orange banner with folded tails)')
def ribbon_title():
    return _ribbon(PAL['orange'], rgb('#e4482a'))


@pic('panels/ribbon_blue.png', 560, 128, 'Title ribbon, blue variant (settings and info dialogs)')
def ribbon_blue():
    return _ribbon(PAL['blue'], rgb('#1f5fd6'))


def _ribbon(base, tail):
    cv = Canvas(560, 128)
    # tails behind the band
    lt = polygon([(12, 44), (98, 44), (98, 112), (12, 112), (40, 78)], r=3)
    rt = polygon([(548, 44), (462, 44), (462, 112), (548, 112), (520, 78)], r=3)
    for t in (lt, rt):
        cv.fill(t.move(0, 4), (0.05, 0.04, 0.2, 0.3), soft=4)
        cv.fill(t.grow(3), shade(tail, 0.55))
        cv.fill(t, vgrad(44, 112, [lighten(tail, 0.15), darken(tail, 0.1)]))
    folds = [polygon([(70, 92), (98, 112), (98, 92)]), polygon([(490, 92), (462, 112), (462, 92)])]
    for f in folds:
        cv.fill(f, darken(tail, 0.45))
    band = polygon([(70, 16), (490, 16), (490, 92), (70, 92)], r=6)
    cv.fill(band.move(0, 5), (0.05, 0.04, 0.2, 0.3), soft=5)
    cv.fill(band.grow(3.5), shade(base, 0.55))
    cv.fill(band, vgrad(10, 98, [(0.0, lighten(base, 0.35)), (0.55, base), (1.0, darken(base, 0.12))]))
    cv.fill(rect(70, 24, 490, 84).shell(2), with_alpha(WHITE, 0.35))
    gloss_on(cv, band, alpha=0.45, inset=6, height=0.42)
    return cv


@pic('panels/overlay_dim.png', 1, 1, 'Dimmed overlay pixel (black at 60 % alpha), stretched behind dialogs')
def overlay_dim():
    cv = Canvas(1, 1)
    cv.buf[:] = [0.0, 0.0, 0.0, 0.6]
    return cv


@pic('panels/white.png', 4, 4, 'Plain white pixels for solid, tinted rectangles (black curtain, fills)')
def white_px():
    cv = Canvas(4, 4)
    cv.buf[:] = [1.0, 1.0, 1.0, 1.0] * 16
    return cv


@pic('panels/glow.png', 256, 256, 'Soft radial glow (rays behind rewards and titles)')
def glow():
    cv = Canvas(256, 256)
    rays = []
    for i in range(12):
        a = math.radians(i * 30)
        b = math.radians(i * 30 + 13)
        rays.append(polygon([(128, 128), (128 + 140 * math.cos(a), 128 + 140 * math.sin(a)),
                             (128 + 140 * math.cos(b), 128 + 140 * math.sin(b))]))
    fade = radial(128, 128, 128, [(0.0, rgb('#fff6b0', 0.75)), (0.6, rgb('#ffd860', 0.25)), (1.0, rgb('#ffd860', 0.0))])
    cv.fill(union(*rays), fade, soft=2)
    cv.fill(circle(128, 128, 128), radial(128, 128, 128, [(0.0, rgb('#ffffff', 0.9)), (0.35, rgb('#fff2a0', 0.45)),
                                                          (1.0, rgb('#ffd860', 0.0))]))
    return cv


@pic('panels/red_dot.png', 48, 48, 'Red notification dot (shown on a button while a reward waits)')
def red_dot():
    cv = Canvas(48, 48)
    toy(cv, circle(24, 23, 15), PAL['red'], ow=3, outline=WHITE, shadow_dy=2, shadow_blur=2)
    draw_text(cv, '!', 24, 23, 16, 3.2, fill=WHITE, ow=0.01, shadow=False)
    return cv


@pic('panels/divider.png', 256, 8, 'Thin soft divider line for lists')
def divider():
    cv = Canvas(256, 8)
    cv.fill(rect(8, 3, 248, 5, 1), linear(0, 0, 256, 0, [(0.0, rgb('#c9d2e6', 0.0)), (0.5, rgb('#c9d2e6', 1.0)),
                                                         (1.0, rgb('#c9d2e6', 0.0))]))
    return cv

# ----------------------------------------------------------------------------------------------------------------------
# Bars, slider, toggle


def _track(w, h, r):
    cv = Canvas(w, h)
    body = rect(2, 2, w - 2, h - 2, r)
    cv.fill(body, (0.08, 0.09, 0.22, 0.55))
    cv.fill(subtract(body, body.move(0, 3)), (0.0, 0.0, 0.1, 0.35), soft=1.5, clip=body)
    cv.fill(body.shell(3), WHITE)
    cv.fill(body.grow(1.5).shell(1.2), (0.1, 0.1, 0.3, 0.5))
    return cv


def _fill_bar(w, h, top, bottom):
    cv = Canvas(w, h)
    r = h / 2.0
    body = rect(0, 0, w, h, r)
    cv.fill(body, vgrad(0, h, [(0.0, lighten(top, 0.25)), (0.5, top), (1.0, bottom)]))
    cv.fill(rect(r * 0.6, h * 0.14, w - r * 0.6, h * 0.42, h * 0.14), with_alpha(WHITE, 0.45))
    # diagonal candy stripes make the fill read as "moving"
    stripes = union(*[polygon([(x, h), (x + h * 0.7, 0), (x + h * 0.7 + h * 0.45, 0), (x + h * 0.45, h)])
                      for x in range(-h, w + h, int(h * 1.6))])
    cv.fill(intersect(stripes, body), with_alpha(WHITE, 0.13))
    return cv


@pic('bars/progress_frame.png', 512, 48, 'Progress bar frame (loading screens); inner area 500 x 36 at (6, 6); '
                                         'nine-slice borders 24 left/right')
def progress_frame():
    return _track(512, 48, 22)


@pic('bars/progress_fill.png', 500, 36, 'Progress bar fill (orange), drawn as a horizontal fill inside the frame')
def progress_fill():
    return _fill_bar(500, 36, PAL['orange'], rgb('#e25a0c'))


@pic('bars/health_frame.png', 384, 44, 'Health bar frame (HUD); inner area 372 x 32 at (6, 6)')
def health_frame():
    cv = _track(384, 44, 20)
    return cv


@pic('bars/health_fill.png', 372, 32, 'Health bar fill (green), drawn as a horizontal fill')
def health_fill():
    return _fill_bar(372, 32, PAL['green'], rgb('#1f9a36'))


@pic('bars/health_fill_low.png', 372, 32, 'Health bar fill (red), for a nearly wrecked car')
def health_fill_low():
    return _fill_bar(372, 32, PAL['red'], rgb('#b81f22'))


@pic('bars/stat_frame.png', 256, 24, 'Stat bar frame (garage ratings, gun stats); inner area 248 x 16 at (4, 4)')
def stat_frame():
    cv = Canvas(256, 24)
    body = rect(1, 1, 255, 23, 11)
    cv.fill(body, rgb('#d4dcec'))
    cv.fill(subtract(body, body.move(0, 2)), with_alpha(rgb('#8d9bb8'), 0.8), soft=1, clip=body)
    cv.fill(body.shell(1.5), rgb('#9aa8c4'))
    return cv


@pic('bars/stat_fill.png', 248, 16, 'Stat bar fill (blue): current value')
def stat_fill():
    return _fill_bar(248, 16, PAL['blue'], rgb('#1a63c9'))


@pic('bars/stat_fill_next.png', 248, 16, 'Stat bar fill (light green): value after the next upgrade')
def stat_fill_next():
    return _fill_bar(248, 16, rgb('#9af07a'), rgb('#4cc94a'))


@pic('bars/slider_track.png', 512, 28, 'Slider track; nine-slice borders 14 left/right')
def slider_track():
    return _track(512, 28, 12)


@pic('bars/slider_knob.png', 64, 64, 'Slider knob')
def slider_knob():
    cv = Canvas(64, 64)
    toy(cv, circle(32, 30, 22), rgb('#ffffff'), ow=3, outline=rgb('#5a6a90'), shadow_dy=3, shadow_blur=3)
    cv.fill(circle(32, 30, 9), radial(29, 27, 12, [lighten(PAL['blue'], 0.3), PAL['blue']]))
    return cv


def _toggle(on):
    cv = Canvas(128, 64)
    base = PAL['green'] if on else rgb('#aab3c5')
    track = rect(6, 8, 122, 56, 24)
    drop_shadow(cv, track, dy=3, blur=3, alpha=0.25)
    cv.fill(track.grow(3), shade(base, 0.5))
    cv.fill(track, vgrad(8, 56, [darken(base, 0.15), lighten(base, 0.1)]))
    kx = 96 if on else 32
    if on:
        cv.fill(G.g_check(46, 32, 30), with_alpha(WHITE, 0.9))
    else:
        cv.fill(G.g_close(90, 32, 30), with_alpha(WHITE, 0.9))
    toy(cv, circle(kx, 31, 21), rgb('#ffffff'), ow=2.5, outline=shade(base, 0.5), shadow_dy=2, shadow_blur=3)
    return cv


pic('bars/toggle_on.png', 128, 64, 'Toggle switch, on')(lambda: _toggle(True))
pic('bars/toggle_off.png', 128, 64, 'Toggle switch, off')(lambda: _toggle(False))


@pic('bars/timer_bg.png', 240, 72, 'HUD race clock plate')
def timer_bg():
    cv = Canvas(240, 72)
    body = rect(6, 6, 234, 64, 28)
    cv.fill(body.move(0, 3), (0.05, 0.05, 0.2, 0.3), soft=4)
    cv.fill(body, vgrad(6, 64, [rgb('#2b3566', 0.82), rgb('#161b3c', 0.82)]))
    cv.fill(body.shell(3), (1, 1, 1, 0.6))
    # a small stopwatch at the left end
    cv.fill(circle(40, 37, 17).grow(3), WHITE)
    cv.fill(circle(40, 37, 17), PAL['orange'])
    cv.fill(rect(36, 12, 44, 18, 2), WHITE)
    cv.fill(segment(40, 37, 40, 27, 2.5), WHITE)
    cv.fill(segment(40, 37, 47, 40, 2.5), WHITE)
    return cv

# ----------------------------------------------------------------------------------------------------------------------
# Check-in markers


@pic('checkin/day_card.png', 160, 200, 'Check-in day item background (day number at the top, reward in the middle)')
def day_card():
    cv = Canvas(160, 200)
    body = rect(8, 6, 152, 190, 22)
    drop_shadow(cv, body, dy=4, blur=5, alpha=0.3)
    cv.fill(body.grow(3), rgb('#b98a2a'))
    cv.fill(body, vgrad(6, 190, [rgb('#fff9e8'), rgb('#ffe9b3')]))
    head = intersect(body, rect(0, 0, 160, 48))
    cv.fill(head, vgrad(6, 48, [lighten(PAL['orange'], 0.2), PAL['orange']]))
    gloss_on(cv, head, alpha=0.35, inset=4, height=0.5)
    return cv


@pic('checkin/day_card_big.png', 320, 200, 'Check-in day 7 item background (double width)')
def day_card_big():
    cv = Canvas(320, 200)
    body = rect(8, 6, 312, 190, 22)
    drop_shadow(cv, body, dy=4, blur=5, alpha=0.3)
    cv.fill(body.grow(3), rgb('#a0562a'))
    cv.fill(body, vgrad(6, 190, [rgb('#fff3d6'), rgb('#ffd79a')]))
    head = intersect(body, rect(0, 0, 320, 48))
    cv.fill(head, vgrad(6, 48, [lighten(PAL['red'], 0.2), PAL['red']]))
    gloss_on(cv, head, alpha=0.35, inset=4, height=0.5)
    return cv


@pic('checkin/marker_today.png', 176, 216, "Check-in 'today' marker: a glowing gold frame laid over the day item")
def marker_today():
    cv = Canvas(176, 216)
    frame = rect(14, 12, 162, 202, 26)
    cv.fill(frame.shell(14), rgb('#ffe15a', 0.55), soft=7)
    cv.fill(frame.shell(6), vgrad(12, 202, [rgb('#fff6a8'), rgb('#ffb81c')]))
    cv.fill(frame.shell(1.5).grow(0), with_alpha(WHITE, 0.8))
    for (x, y, r) in ((24, 20, 10), (154, 44, 7), (150, 196, 9), (20, 170, 6)):
        spark(cv, x, y, r)
    return cv


@pic('checkin/marker_signed.png', 160, 200, "Check-in 'signed' marker: dimmed cover with a green check stamp")
def marker_signed():
    cv = Canvas(160, 200)
    cv.fill(rect(8, 6, 152, 190, 22), (0.1, 0.1, 0.2, 0.45))
    c = circle(80, 104, 44)
    toy(cv, c, PAL['green'], ow=4, outline=WHITE)
    glyph_icon(cv, G.g_check(80, 104, 56), shadow=False, ow=2)
    return cv


@pic('checkin/marker_pending.png', 160, 200, "Check-in 'pending' marker: a missed day, make-up by video (video badge)")
def marker_pending():
    cv = Canvas(160, 200)
    cv.fill(rect(8, 6, 152, 190, 22), (0.1, 0.1, 0.2, 0.25))
    _video_badge(cv, 80, 150, 70)
    return cv


def _video_badge(cv, cx, cy, s):
    h = s * 0.5
    frame = rect(cx - h, cy - h * 0.7, cx + h, cy + h * 0.7, s * 0.14)
    toy(cv, frame, PAL['purple'], ow=max(2.0, s * 0.04), outline=WHITE, shadow_alpha=0.3)
    holes = []
    for j in (-1, 1):
        for k in range(-1, 2):
            holes.append(rect(cx + j * h * 0.8 - h * 0.07, cy + k * h * 0.36 - h * 0.08,
                              cx + j * h * 0.8 + h * 0.07, cy + k * h * 0.36 + h * 0.08, 1.2))
    cv.fill(union(*holes), with_alpha(rgb('#3a1f7a'), 0.8))
    tri = G.g_play(cx + h * 0.03, cy, s * 0.55)
    cv.fill(tri.grow(1.5), rgb('#3a1f7a', 0.5))
    cv.fill(tri, vgrad(cy - h * 0.4, cy + h * 0.4, [WHITE, rgb('#e5dcff')]))


@pic('items/video_ad.png', 128, 128, 'Video / ad badge: play triangle in a film frame (free-by-video buttons)')
def video_ad():
    cv = Canvas(128, 128)
    _video_badge(cv, 64, 62, 104)
    return cv


@pic('items/video_ad_small.png', 64, 64, 'Video / ad badge, small (inside pill buttons)')
def video_ad_small():
    cv = Canvas(64, 64)
    _video_badge(cv, 32, 31, 52)
    return cv


@pic('panels/ad_tag.png', 64, 32, 'Small "AD" tag for native advertisement cards')
def ad_tag():
    cv = Canvas(64, 32)
    body = rect(2, 2, 62, 30, 9)
    cv.fill(body, (0.1, 0.1, 0.2, 0.55))
    cv.fill(body.shell(1.5), (1, 1, 1, 0.7))
    draw_text(cv, 'AD', 32, 16, 14, 2.2, fill=WHITE, ow=0.01, shadow=False, spacing=0.15)
    return cv
