#!/usr/bin/env python3
"""Synthesises every sound clip of Vaulter into assets/Sounds/*.wav.

Pure Python 3 standard library: no samples, no recordings, no third-party packages. Every random choice comes from a
generator seeded per clip, so running the tool twice gives byte-identical files.

    python3 tools/gen_sounds/gen_sounds.py            # writes into assets/Sounds/ of this checkout
    python3 tools/gen_sounds/gen_sounds.py --out DIR  # writes somewhere else
    python3 tools/gen_sounds/gen_sounds.py --only Coin Win

All clips are 16-bit PCM, 44100 Hz, mono, except the background music which is stereo.
"""

import argparse
import array
import math
import os
import random
import sys
import wave

SR = 44100
TAU = 2.0 * math.pi


# ---------------------------------------------------------------------------------------------------------------------
# Small signal toolkit. Signals are plain lists of floats in -1..1.
# ---------------------------------------------------------------------------------------------------------------------

def n_of(seconds):
    return int(round(seconds * SR))


def zeros(seconds):
    return [0.0] * n_of(seconds)


def mtof(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def db(value):
    return 20.0 * math.log10(max(value, 1e-12))


def undb(decibels):
    return 10.0 ** (decibels / 20.0)


def mix_into(dst, src, at=0, gain=1.0, wrap=False):
    """Adds src*gain into dst starting at sample `at`. With wrap, whatever runs past the end continues at the start
    (used for loops, so that note tails at the end of a loop ring on into its beginning)."""
    n = len(dst)
    if wrap:
        at %= n
        pos = 0
        while pos < len(src):
            start = (at + pos) % n
            count = min(n - start, len(src) - pos)
            seg = src[pos:pos + count]
            dst[start:start + count] = [a + gain * b for a, b in zip(dst[start:start + count], seg)]
            pos += count
        return
    begin = max(0, at)
    end = min(n, at + len(src))
    if end <= begin:
        return
    seg = src[begin - at:end - at]
    dst[begin:end] = [a + gain * b for a, b in zip(dst[begin:end], seg)]


def scale(x, gain):
    return [v * gain for v in x]


def fade(x, fade_in=0.0, fade_out=0.0):
    """Raised-cosine fades at both ends, so a clip never starts or stops with a step."""
    y = list(x)
    ni = min(len(y), n_of(fade_in))
    for i in range(ni):
        y[i] *= 0.5 - 0.5 * math.cos(math.pi * i / ni)
    no = min(len(y), n_of(fade_out))
    n = len(y)
    for i in range(no):
        y[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / no)
    return y


def env_ar(n, attack, release, n_on=None):
    """Attack / hold / release envelope of n samples; release starts at n_on (default: so that it ends at n)."""
    na = max(1, n_of(attack))
    nr = max(1, n_of(release))
    if n_on is None:
        n_on = n - nr
    env = [1.0] * n
    for i in range(min(na, n)):
        env[i] = 0.5 - 0.5 * math.cos(math.pi * i / na)
    for i in range(max(0, n_on), n):
        k = i - n_on
        r = 0.5 + 0.5 * math.cos(math.pi * min(k, nr) / nr)
        env[i] *= r if k < nr else 0.0
    return env


def additive(freq, seconds, partials, attack=0.004, release=0.06, vibrato=0.0, vib_rate=5.5, detune_cents=0.0):
    """One note: a sum of partials (ratio, amplitude, decay time constant in s or None for no decay), held for
    `seconds` and then released. Returns seconds + release worth of samples."""
    n_on = n_of(seconds)
    n = n_on + n_of(release)
    out = [0.0] * n
    f0 = freq * 2.0 ** (detune_cents / 1200.0)
    wv = TAU * vib_rate / SR
    for ratio, amp, tau in partials:
        f = f0 * ratio
        if f >= SR * 0.42:
            continue
        w = TAU * f / SR
        dec = math.exp(-1.0 / (tau * SR)) if tau else 1.0
        depth = vibrato * f / vib_rate  # phase modulation index for +-vibrato relative pitch deviation
        a = amp
        sin = math.sin
        if depth:
            for i in range(n):
                out[i] += a * sin(w * i + depth * sin(wv * i))
                a *= dec
        else:
            for i in range(n):
                out[i] += a * sin(w * i)
                a *= dec
    env = env_ar(n, attack, release, n_on)
    return [v * e for v, e in zip(out, env)]


def glide_tone(f_start, f_end, seconds, curve=4.0, harmonics=((1, 1.0),), attack=0.002, decay=None, release=0.01):
    """A tone whose pitch moves exponentially from f_start to f_end (curve sets how fast it gets there)."""
    n = n_of(seconds)
    out = [0.0] * n
    ph = 0.0
    ratio = f_end / f_start
    dec = math.exp(-1.0 / (decay * SR)) if decay else 1.0
    a = 1.0
    for i in range(n):
        t = i / n
        f = f_start * ratio ** (1.0 - math.exp(-curve * t))
        ph += TAU * f / SR
        s = 0.0
        for k, amp in harmonics:
            if f * k < SR * 0.42:
                s += amp * math.sin(k * ph)
        out[i] = s * a
        a *= dec
    env = env_ar(n, attack, release)
    return [v * e for v, e in zip(out, env)]


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n_of(seconds))]


def lowpass(x, fc):
    a = math.exp(-TAU * fc / SR)
    b = 1.0 - a
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y = b * v + a * y
        out[i] = y
    return out


def highpass(x, fc):
    low = lowpass(x, fc)
    return [a - b for a, b in zip(x, low)]


def biquad(x, kind, f0, q=0.707):
    """RBJ cookbook filter: kind is 'lp', 'hp' or 'bp' (constant peak gain)."""
    w = TAU * f0 / SR
    cw, sw = math.cos(w), math.sin(w)
    alpha = sw / (2.0 * q)
    if kind == 'lp':
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    elif kind == 'hp':
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    elif kind == 'bp':
        b0, b1, b2 = alpha, 0.0, -alpha
    else:
        raise ValueError(kind)
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def periodic(filter_fn, x):
    """Runs a filter over a loop so that its output is itself a seamless loop: the loop is played twice through the
    filter and the second pass is kept, so the filter's state at the loop start is the one it has at the loop end."""
    n = len(x)
    return filter_fn(x + x)[n:]


def comb(x, delay, g):
    """y[n] = x[n] + g*y[n-delay], computed one delay-length block at a time."""
    y = list(x)
    n = len(y)
    for start in range(delay, n, delay):
        end = min(start + delay, n)
        y[start:end] = [a + g * b for a, b in zip(y[start:end], y[start - delay:end - delay])]
    return y


def allpass(x, delay, g):
    n = len(x)
    y = [-g * v for v in x[:delay]] + [0.0] * max(0, n - delay)
    for start in range(delay, n, delay):
        end = min(start + delay, n)
        y[start:end] = [-g * a + b + g * c
                        for a, b, c in zip(x[start:end], x[start - delay:end - delay], y[start - delay:end - delay])]
    return y


COMB_DELAYS = (1557, 1617, 1491, 1422, 1277, 1356)
ALLPASS_DELAYS = (556, 441)


def reverb(x, rt60=1.2, damp=5000.0, spread=0, loop=False):
    """Schroeder reverb (parallel combs into series allpasses), wet signal only. `spread` offsets the delays for a
    second, decorrelated channel. With loop=True the input is a loop and the output is a seamless loop too."""
    if loop:
        return periodic(lambda s: reverb(s, rt60, damp, spread, False), x)
    wet = [0.0] * len(x)
    for d in COMB_DELAYS:
        d += spread
        g = 10.0 ** (-3.0 * d / (rt60 * SR))
        c = comb(x, d, g)
        wet = [a + b for a, b in zip(wet, c)]
    wet = scale(wet, 1.0 / len(COMB_DELAYS))
    for d in ALLPASS_DELAYS:
        wet = allpass(wet, d + spread // 2, 0.5)
    return lowpass(wet, damp)


def with_reverb(x, mix=0.2, rt60=1.0, damp=5000.0, tail=0.0):
    """Dry signal plus a little room, padded with `tail` seconds so the room can ring out."""
    dry = x + zeros(tail)
    wet = reverb(dry, rt60, damp)
    return [a + mix * b for a, b in zip(dry, wet)]


# ---------------------------------------------------------------------------------------------------------------------
# Levels
# ---------------------------------------------------------------------------------------------------------------------

def peak(x):
    return max((abs(v) for v in x), default=0.0)


def rms(x):
    return math.sqrt(sum(v * v for v in x) / len(x)) if x else 0.0


def loudest_window_rms(x, window=0.05):
    """RMS of the loudest 50 ms stretch: how loud a clip feels, whatever its length."""
    w = min(len(x), max(1, n_of(window)))
    acc = 0.0
    pre = [0.0]
    for v in x:
        acc += v * v
        pre.append(acc)
    hop = max(1, w // 5)
    best = 0.0
    for i in range(0, len(x) - w + 1, hop):
        best = max(best, pre[i + w] - pre[i])
    return math.sqrt(best / w)


def normalise(x, loudness_db, peak_cap_db=-1.0):
    """Scales a clip so its loudest 50 ms sit at loudness_db, unless that would push its peak past peak_cap_db."""
    loud = loudest_window_rms(x)
    p = peak(x)
    if loud <= 0.0 or p <= 0.0:
        raise ValueError("silent clip")
    gain = min(undb(loudness_db) / loud, undb(peak_cap_db) / p)
    return scale(x, gain)


# ---------------------------------------------------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------------------------------------------------

def to_pcm16(x):
    return array.array('h', (max(-32767, min(32767, int(round(v * 32767.0)))) for v in x))


def write_wav(path, channels):
    """channels: one list (mono) or two lists of equal length (stereo)."""
    frames = [to_pcm16(c) for c in channels]
    if len(frames) == 1:
        data = frames[0]
    else:
        left, right = frames
        data = array.array('h', [0]) * (2 * len(left))
        data[0::2] = left
        data[1::2] = right
    if sys.byteorder == 'big':
        data.byteswap()
    with wave.open(path, 'wb') as w:
        w.setnchannels(len(frames))
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data.tobytes())


# ---------------------------------------------------------------------------------------------------------------------
# Timbres used by several clips
# ---------------------------------------------------------------------------------------------------------------------

BELL = ((1.0, 1.0, 0.45), (2.0, 0.45, 0.22), (3.0, 0.18, 0.12), (4.16, 0.12, 0.07), (5.43, 0.06, 0.05))
GLOCK = ((1.0, 1.0, 0.5), (2.76, 0.25, 0.12), (5.40, 0.10, 0.05), (8.93, 0.04, 0.03))
SOFT_SQUARE = ((1.0, 1.0, 0.35), (3.0, 0.22, 0.2), (5.0, 0.08, 0.12), (7.0, 0.03, 0.08))
WARM = ((1.0, 1.0, 0.6), (2.0, 0.3, 0.3), (3.0, 0.12, 0.2))


def bell(midi, seconds, gain=1.0, timbre=BELL, release=0.08):
    return scale(additive(mtof(midi), seconds, timbre, attack=0.002, release=release), gain)


# ---------------------------------------------------------------------------------------------------------------------
# Front-end clips
# ---------------------------------------------------------------------------------------------------------------------

def make_button(rng):
    """A soft, short click: a tiny downward blip over a breath of filtered noise."""
    body = glide_tone(1500.0, 700.0, 0.055, curve=5.0, harmonics=((1, 1.0), (2, 0.15)), attack=0.0015,
                      decay=0.012, release=0.01)
    tick = biquad(noise(0.055, rng), 'bp', 3200.0, 1.2)
    tick = [v * math.exp(-i / (0.004 * SR)) for i, v in enumerate(tick)]
    out = [a + 0.35 * b for a, b in zip(body, tick)]
    out = lowpass(out, 7000.0)
    return fade(out, 0.001, 0.012) + zeros(0.005)


def make_fdbtn(rng):
    """A bright bubbly pop for the lucky-bag taps: a fast upward sweep with a sparkle on top."""
    pop = glide_tone(380.0, 1500.0, 0.11, curve=9.0, harmonics=((1, 1.0), (2, 0.25), (3, 0.08)), attack=0.001,
                     decay=0.035, release=0.02)
    out = pop + zeros(0.12)
    sparkle = bell(100, 0.05, 0.25, GLOCK, release=0.06)
    mix_into(out, sparkle, n_of(0.035))
    sparkle2 = bell(107, 0.04, 0.12, GLOCK, release=0.05)
    mix_into(out, sparkle2, n_of(0.06))
    out = with_reverb(out, mix=0.12, rt60=0.4, tail=0.0)
    return fade(out, 0.0005, 0.03)


def make_win(rng):
    """A bright C-major fanfare that has said everything within the one second the front end lets it play."""
    total = 1.0
    out = zeros(total)
    step = 0.085
    for i, m in enumerate((67, 72, 76, 79)):             # G4 C5 E5 G5 run-up
        mix_into(out, bell(m, 0.07, 0.55, SOFT_SQUARE, release=0.05), n_of(i * step))
    t_hit = 4 * step
    for m in (72, 76, 79, 84):                          # C major chord, held
        mix_into(out, additive(mtof(m), 0.42, WARM, attack=0.006, release=0.2), n_of(t_hit), 0.22)
    mix_into(out, additive(mtof(84), 0.4, SOFT_SQUARE, attack=0.004, release=0.2, vibrato=0.004), n_of(t_hit), 0.5)
    for i, m in enumerate((96, 100, 103, 108)):          # glockenspiel sparkle over the held chord
        mix_into(out, bell(m, 0.05, 0.16, GLOCK, release=0.1), n_of(t_hit + 0.05 + i * 0.05))
    out = with_reverb(out, mix=0.18, rt60=0.6, tail=0.0)
    n = len(out)
    # Let the chord die away smoothly so nothing is left to cut when the sound object goes.
    start = n_of(0.82)
    for i in range(start, n):
        k = (i - start) / (n - start)
        out[i] *= 0.5 + 0.5 * math.cos(math.pi * k)
    return fade(out, 0.001, 0.005)


def make_lost(rng):
    """A falling minor phrase: three steps down and a last sagging note over a soft A-minor chord."""
    total = 1.0
    out = zeros(total)
    brass = ((1.0, 1.0, None), (2.0, 0.5, 0.5), (3.0, 0.25, 0.3), (4.0, 0.1, 0.2))
    notes = ((72, 0.0, 0.15), (71, 0.17, 0.15), (70, 0.34, 0.15))
    for m, t, d in notes:
        tone = additive(mtof(m), d, brass, attack=0.02, release=0.05)
        mix_into(out, lowpass(tone, 2200.0), n_of(t), 0.55)
    # The last note bends down and wobbles, like a sad trombone.
    last = glide_tone(mtof(69), mtof(68.3), 0.45, curve=2.0,
                      harmonics=((1, 1.0), (2, 0.45), (3, 0.2), (4, 0.08)), attack=0.03, release=0.25)
    last = [v * (1.0 - 0.25 * (0.5 - 0.5 * math.cos(TAU * 6.0 * i / SR))) for i, v in enumerate(last)]
    mix_into(out, lowpass(last, 2000.0), n_of(0.51), 0.6)
    for m in (57, 60, 64):                                # A minor underneath the last note
        mix_into(out, additive(mtof(m), 0.3, WARM, attack=0.05, release=0.15), n_of(0.51), 0.12)
    out = with_reverb(out, mix=0.15, rt60=0.6)
    n = len(out)
    start = n_of(0.86)
    for i in range(start, n):
        k = (i - start) / (n - start)
        out[i] *= 0.5 + 0.5 * math.cos(math.pi * k)
    return fade(out, 0.001, 0.005)


# ---------------------------------------------------------------------------------------------------------------------
# Announcer voice cues: a small formant synthesiser. Each harmonic of the glottal tone gets the amplitude of the vocal
# tract's resonances at its frequency, and the resonances glide between vowel targets, which reads as a short shouted
# word. A second, slightly detuned and delayed voice makes it sound like a PA announcer rather than a buzzer.
# ---------------------------------------------------------------------------------------------------------------------

VOWELS = {
    'a': (750, 1150, 2500),
    'ae': (690, 1660, 2450),
    'e': (560, 1820, 2500),
    'i': (290, 2250, 2950),
    'o': (500, 860, 2450),
    'u': (330, 760, 2300),
    'g': (380, 1300, 2300),
    'n': (260, 1700, 2600),
}
FORMANT_GAINS = (1.0, 0.8, 0.45)
FORMANT_WIDTHS = (90.0, 120.0, 180.0)


def _interp(points, t):
    """Linear interpolation over [(t, value-or-tuple), ...]."""
    if t <= points[0][0]:
        return points[0][1]
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        if t <= t1:
            k = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
            if isinstance(v0, tuple):
                return tuple(a + (b - a) * k for a, b in zip(v0, v1))
            return v0 + (v1 - v0) * k
    return points[-1][1]


def formant_voice(f0_points, formant_points, amp_points, seconds, detune=1.0):
    n = n_of(seconds)
    out = [0.0] * n
    block = 32
    ph = 0.0
    sin = math.sin
    max_k = 40
    prev_amps = None
    for b0 in range(0, n, block):
        t = b0 / SR
        f0 = _interp(f0_points, t) * detune
        formants = _interp(formant_points, t)
        loud = _interp(amp_points, t)
        amps = []
        for k in range(1, max_k + 1):
            f = k * f0
            if f > 4500.0:
                amps.append(0.0)
                continue
            e = 0.004
            for fc, g, bw in zip(formants, FORMANT_GAINS, FORMANT_WIDTHS):
                d = (f - fc) / (bw * 0.5)
                e += g / (1.0 + d * d)
            amps.append(loud * e / k * (1.0 - (f / 4500.0) ** 2))
        if prev_amps is None:
            prev_amps = amps
        count = min(block, n - b0)
        w = TAU * f0 / SR
        for j in range(count):
            ph += w
            mixk = j / block
            s = 0.0
            for k in range(max_k):
                a = prev_amps[k] + (amps[k] - prev_amps[k]) * mixk
                if a:
                    s += a * sin((k + 1) * ph)
            out[b0 + j] = s
        prev_amps = amps
    return out


def announcer(f0_points, formant_points, amp_points, seconds, rng, hiss=None):
    """Two slightly different takes of the same word, mixed, with an optional fricative (`hiss`: (start, length))."""
    a = formant_voice(f0_points, formant_points, amp_points, seconds)
    b = formant_voice(f0_points, formant_points, amp_points, seconds, detune=1.006)
    out = list(a)
    mix_into(out, b, n_of(0.011), 0.55)
    if hiss:
        start, length = hiss
        s = biquad(biquad(noise(length, rng), 'hp', 4500.0), 'lp', 9000.0)
        s = [v * math.sin(math.pi * i / len(s)) ** 1.5 for i, v in enumerate(s)]
        mix_into(out, s, n_of(start), 0.12 * peak(out) / max(peak(s), 1e-9))
    out = highpass(out, 90.0)
    return lowpass(out, 6500.0)


def voice_cue(word, sting_notes, sting_at, total=1.35):
    """The shouted word, a little chime after it, a room around both, and a quiet gap before the next cue."""
    out = word + zeros(max(0.0, total - len(word) / SR))
    out = out[:n_of(total)]
    for i, m in enumerate(sting_notes):
        mix_into(out, bell(m, 0.06, 0.22, GLOCK, release=0.25), n_of(sting_at + i * 0.07))
    out = with_reverb(out, mix=0.22, rt60=0.7)
    n = len(out)
    start = n_of(total - 0.3)
    for i in range(start, n):
        k = (i - start) / (n - start)
        out[i] *= 0.5 + 0.5 * math.cos(math.pi * k)
    return fade(out, 0.002, 0.01)


def make_voice_go(rng):
    word = announcer(
        f0_points=[(0.0, 150.0), (0.09, 210.0), (0.28, 195.0), (0.5, 130.0)],
        formant_points=[(0.0, VOWELS['g']), (0.05, VOWELS['o']), (0.3, VOWELS['o']), (0.48, VOWELS['u'])],
        amp_points=[(0.0, 0.0), (0.03, 0.9), (0.06, 1.0), (0.33, 0.9), (0.5, 0.0)],
        seconds=0.52, rng=rng)
    burst = biquad(noise(0.025, rng), 'bp', 1600.0, 1.0)
    burst = [v * math.sin(math.pi * i / len(burst)) for i, v in enumerate(burst)]
    mix_into(word, burst, 0, 0.25 * peak(word) / max(peak(burst), 1e-9))
    return voice_cue(word, (84, 88, 91, 96), 0.52)


def make_voice_yeah(rng):
    word = announcer(
        f0_points=[(0.0, 170.0), (0.15, 235.0), (0.35, 200.0), (0.58, 150.0)],
        formant_points=[(0.0, VOWELS['i']), (0.07, VOWELS['i']), (0.17, VOWELS['e']), (0.32, VOWELS['ae']),
                        (0.58, VOWELS['a'])],
        amp_points=[(0.0, 0.0), (0.04, 0.7), (0.12, 1.0), (0.42, 0.85), (0.6, 0.0)],
        seconds=0.6, rng=rng)
    return voice_cue(word, (79, 84, 88), 0.6)


def make_voice_wow(rng):
    word = announcer(
        f0_points=[(0.0, 160.0), (0.2, 245.0), (0.4, 210.0), (0.62, 150.0)],
        formant_points=[(0.0, VOWELS['u']), (0.06, VOWELS['u']), (0.22, VOWELS['a']), (0.36, VOWELS['a']),
                        (0.56, VOWELS['u'])],
        amp_points=[(0.0, 0.0), (0.05, 0.6), (0.2, 1.0), (0.45, 0.8), (0.64, 0.0)],
        seconds=0.65, rng=rng)
    return voice_cue(word, (88, 91, 96), 0.62)


def make_voice_nice(rng):
    word = announcer(
        f0_points=[(0.0, 205.0), (0.15, 215.0), (0.3, 180.0), (0.42, 150.0)],
        formant_points=[(0.0, VOWELS['n']), (0.06, VOWELS['n']), (0.14, VOWELS['a']), (0.26, VOWELS['a']),
                        (0.4, VOWELS['i'])],
        amp_points=[(0.0, 0.0), (0.02, 0.35), (0.06, 0.4), (0.13, 1.0), (0.32, 0.9), (0.43, 0.0)],
        seconds=0.44, rng=rng, hiss=(0.38, 0.2))
    return voice_cue(word, (86, 91, 95), 0.62)


# ---------------------------------------------------------------------------------------------------------------------
# In-game clips
# ---------------------------------------------------------------------------------------------------------------------

def make_checkpoint(rng):
    """A gate chime: two bright bell strokes a fifth apart."""
    out = zeros(0.95)
    mix_into(out, bell(88, 0.12, 0.7), 0)                 # E6
    mix_into(out, bell(95, 0.3, 0.8, release=0.3), n_of(0.09))   # B6
    mix_into(out, bell(100, 0.2, 0.18, GLOCK, release=0.3), n_of(0.09))
    out = with_reverb(out, mix=0.25, rt60=0.8)
    return fade(out, 0.001, 0.25)


def make_countdown(rng):
    """The 3-2-1 beep of the race start."""
    out = additive(880.0, 0.16, ((1, 1.0, None), (2, 0.18, 0.2), (3, 0.06, 0.1)), attack=0.004, release=0.06)
    out = with_reverb(out, mix=0.15, rt60=0.4, tail=0.12)
    return fade(out, 0.001, 0.06)


def make_countdown_go(rng):
    """The higher, longer "go" beep: an octave up with a fifth for brightness."""
    partials = ((1, 1.0, None), (2, 0.2, 0.3), (3, 0.08, 0.2))
    tone = additive(1760.0, 0.42, partials, attack=0.004, release=0.15)
    fifth = additive(1760.0 * 1.5, 0.42, partials, attack=0.004, release=0.15)
    low = additive(880.0, 0.42, partials, attack=0.004, release=0.15)
    out = [a + 0.35 * b + 0.5 * c for a, b, c in zip(tone, fifth, low)]
    out = with_reverb(out, mix=0.18, rt60=0.6, tail=0.2)
    return fade(out, 0.001, 0.1)


def make_coin(rng):
    """The classic two-note coin pick-up with a sparkle."""
    out = zeros(0.6)
    mix_into(out, additive(mtof(83), 0.06, SOFT_SQUARE, attack=0.002, release=0.02), 0, 0.6)        # B5
    mix_into(out, additive(mtof(88), 0.32, SOFT_SQUARE, attack=0.002, release=0.12), n_of(0.07), 0.6)  # E6
    for i in range(5):
        m = 100 + rng.choice((0, 3, 5, 7, 10, 12))
        mix_into(out, bell(m, 0.03, 0.1, GLOCK, release=0.08), n_of(0.09 + i * 0.045))
    out = lowpass(out, 9000.0)
    out = with_reverb(out, mix=0.15, rt60=0.5)
    return fade(out, 0.001, 0.12)


def make_healthkit(rng):
    """A warm rising arpeggio with a soft shimmer: health coming back."""
    out = zeros(0.9)
    for i, m in enumerate((72, 76, 79, 84)):
        mix_into(out, additive(mtof(m), 0.35 - i * 0.05, WARM, attack=0.006, release=0.2), n_of(i * 0.065), 0.45)
    shimmer = additive(mtof(96), 0.35, ((1, 1.0, None), (2, 0.1, None)), attack=0.15, release=0.25, vibrato=0.006,
                       vib_rate=7.0)
    mix_into(out, shimmer, n_of(0.2), 0.08)
    out = with_reverb(out, mix=0.2, rt60=0.7)
    return fade(out, 0.001, 0.2)


def make_crash(rng, pitch=1.0, metal=1.0):
    """A crash thud: a low body blow, a crunch of noise, a short metallic clang and a little debris."""
    total = 0.9
    out = zeros(total)
    thump = glide_tone(115.0 * pitch, 42.0 * pitch, 0.45, curve=6.0, harmonics=((1, 1.0), (2, 0.2)), attack=0.001,
                       decay=0.11, release=0.05)
    mix_into(out, thump, 0, 1.0)
    crunch = lowpass(noise(0.35, rng), 1800.0 * pitch)
    crunch = [v * math.exp(-i / (0.06 * SR)) for i, v in enumerate(crunch)]
    mix_into(out, crunch, 0, 0.9)
    for f, a, tau in ((420, 0.22, 0.09), (1130, 0.14, 0.06), (1870, 0.08, 0.05), (2650, 0.05, 0.04)):
        clang = additive(f * pitch * rng.uniform(0.97, 1.03), 0.3, ((1, 1.0, tau),), attack=0.001, release=0.02)
        mix_into(out, clang, n_of(0.004), a * metal)
    for _ in range(6):                                   # debris bouncing off
        t = rng.uniform(0.08, 0.5)
        tick = biquad(noise(0.02, rng), 'bp', rng.uniform(1500.0, 4000.0), 2.0)
        tick = [v * math.exp(-i / (0.004 * SR)) for i, v in enumerate(tick)]
        mix_into(out, fade(tick, 0.0005, 0.004), n_of(t), rng.uniform(0.05, 0.12))
    out = fade(out, 0.0005, 0.0)
    out = with_reverb(out, mix=0.12, rt60=0.5)
    return fade(out, 0.0, 0.2)


def make_explosion(rng):
    """An explosion: a sharp crack, a deep boom and a rumble that darkens as it dies, with crackles."""
    total = 2.6
    n = n_of(total)
    out = [0.0] * n
    crack = highpass(noise(0.04, rng), 800.0)
    crack = [v * math.exp(-i / (0.008 * SR)) for i, v in enumerate(crack)]
    mix_into(out, fade(crack, 0.0008, 0.005), 0, 0.6)
    boom = glide_tone(90.0, 28.0, 1.4, curve=3.0, harmonics=((1, 1.0), (2, 0.3), (3, 0.1)), attack=0.003,
                      decay=0.38, release=0.2)
    mix_into(out, boom, 0, 1.0)
    # Rumble: noise through a low-pass whose cut-off falls from bright to dark.
    raw = noise(total, rng)
    y = 0.0
    rumble = [0.0] * n
    for i in range(n):
        t = i / SR
        fc = 180.0 + 3200.0 * math.exp(-t / 0.25)
        a = math.exp(-TAU * fc / SR)
        y = (1.0 - a) * raw[i] + a * y
        rumble[i] = y * math.exp(-t / 0.55) * min(1.0, i / (0.006 * SR))
    mix_into(out, rumble, 0, 1.6)
    for _ in range(28):                                  # crackles, thinning out
        t = 0.05 + rng.expovariate(1.0 / 0.45)
        if t > total - 0.3:
            continue
        tick = biquad(noise(0.015, rng), 'bp', rng.uniform(1200.0, 5000.0), 1.5)
        tick = [v * math.exp(-i / (0.003 * SR)) for i, v in enumerate(tick)]
        mix_into(out, fade(tick, 0.0005, 0.003), n_of(t), 0.15 * math.exp(-t / 0.8))
    out = with_reverb(out, mix=0.25, rt60=1.4, damp=3000.0)
    return fade(out, 0.0, 0.5)


def make_engine(rng):
    """One second of engine hum that loops seamlessly: every component repeats a whole number of times per second.
    The car scripts raise the pitch with revs (1x at idle to 2x flat out), so the base is a low, warm 56 Hz firing
    note with a lumpy 28 Hz half-order, exhaust resonances, and a breath of noise pulsing with the firing."""
    seconds = 1.0
    n = n_of(seconds)
    base = 28.0
    out = [0.0] * n
    sin = math.sin
    for k in range(1, 48):
        f = base * k
        if f > 2400.0:
            break
        # Spectral shape: firing harmonics (even orders of 28 Hz) are strong, resonances near 170 Hz and 560 Hz.
        shape = (1.0 if k % 2 == 0 else 0.35)
        shape *= 0.25 + 1.0 / (1.0 + ((f - 170.0) / 90.0) ** 2) + 0.5 / (1.0 + ((f - 560.0) / 160.0) ** 2)
        shape /= (1.0 + f / 400.0)
        phase = rng.uniform(0.0, TAU)
        wobble_rate = rng.choice((1.0, 2.0, 3.0))
        wobble_phase = rng.uniform(0.0, TAU)
        w = TAU * f / SR
        wr = TAU * wobble_rate / SR
        for i in range(n):
            out[i] += shape * (1.0 + 0.15 * sin(wr * i + wobble_phase)) * sin(w * i + phase)
    grit = periodic(lambda s: biquad(s, 'lp', 900.0, 0.8), noise(seconds, rng))
    wf = TAU * 2.0 * base / SR
    pulsed = [g * (0.5 + 0.5 * sin(wf * i)) ** 2 for i, g in enumerate(grit)]
    g = 0.25 * rms(out) / max(rms(pulsed), 1e-9)
    return [a + g * b for a, b in zip(out, pulsed)]


def make_tyre_squeal(rng):
    """Two seconds of tyre squeal that loops seamlessly: a wavering rubber tone with a hiss of scrubbed tarmac.
    The pitch wavers with sinusoids that complete whole cycles over the loop, so its end meets its start."""
    seconds = 2.0
    n = n_of(seconds)
    fc = 1150.0
    mods = ((45.0, 6.5, 0.0), (30.0, 11.0, 1.3), (70.0, 0.5, 2.1), (18.0, 23.0, 0.4))
    amps = ((0.18, 4.5, 0.7), (0.1, 9.0, 2.0), (0.12, 1.5, 0.3))
    out = [0.0] * n
    sin, cos = math.sin, math.cos
    for i in range(n):
        t = i / SR
        ph = TAU * fc * t
        for dev, rate, p in mods:
            ph -= dev / rate * cos(TAU * rate * t + p)
        a = 1.0
        for depth, rate, p in amps:
            a += depth * sin(TAU * rate * t + p)
        out[i] = a * (sin(ph) + 0.3 * sin(2.0 * ph + 0.5) + 0.08 * sin(3.0 * ph + 1.0))
    hiss = periodic(lambda s: biquad(s, 'bp', 2600.0, 1.2), noise(seconds, rng))
    g = 0.3 * rms(out) / max(rms(hiss), 1e-9)
    mixed = [a + g * b for a, b in zip(out, hiss)]
    return periodic(lambda s: lowpass(s, 5000.0), mixed)


# ---------------------------------------------------------------------------------------------------------------------
# Background music: 16 bars in C major at 112 bpm (34.3 s), rendered as a loop. Every note that rings past the end of
# the loop is wrapped round to its start, and the reverb is run over the loop twice, so the last sample leads straight
# into the first.
# ---------------------------------------------------------------------------------------------------------------------

BPM = 112
BEAT = 60.0 / BPM
BAR = 4 * BEAT
CHORDS = {                 # voicing (mid register), bass root
    'C': ((60, 64, 67), 36),
    'G': ((59, 62, 67), 43),
    'Am': ((60, 64, 69), 45),
    'F': ((60, 65, 69), 41),
    'Dm': ((62, 65, 69), 38),
}
PROGRESSION = ('C', 'G', 'Am', 'F', 'C', 'G', 'F', 'G',
               'Am', 'F', 'C', 'G', 'Am', 'F', 'Dm', 'G')
# Melody: per bar, (start beat, length in beats, midi note).
MELODY = (
    ((0, 1, 76), (1, 1, 79), (2, 1.5, 84), (3.5, 0.5, 83)),
    ((0, 1, 83), (1, 1, 79), (2, 2, 74)),
    ((0, 0.5, 72), (0.5, 0.5, 76), (1, 1, 81), (2, 1, 79), (3, 1, 76)),
    ((0, 1, 77), (1, 1, 81), (2, 2, 79)),
    ((0, 1, 76), (1, 1, 79), (2, 1.5, 84), (3.5, 0.5, 86)),
    ((0, 1, 83), (1, 1, 79), (2, 1.5, 74), (3.5, 0.5, 79)),
    ((0, 1, 81), (1, 1, 84), (2, 0.5, 81), (2.5, 0.5, 79), (3, 1, 77)),
    ((0, 1, 83), (1, 1, 81), (2, 2, 79)),
    ((0, 0.5, 81), (0.5, 0.5, 84), (1, 1, 88), (2, 1, 86), (3, 1, 84)),
    ((0, 1, 81), (1, 1, 84), (2, 1.5, 84), (3.5, 0.5, 81)),
    ((0, 0.5, 79), (0.5, 0.5, 76), (1, 1, 79), (2, 1, 84), (3, 1, 88)),
    ((0, 2, 86), (2, 1, 83), (3, 1, 79)),
    ((0, 0.5, 81), (0.5, 0.5, 84), (1, 1, 88), (2, 1, 86), (3, 1, 84)),
    ((0, 1, 84), (1, 1, 81), (2, 1, 77), (3, 1, 81)),
    ((0, 1, 77), (1, 1, 81), (2, 1, 86), (3, 1, 84)),
    ((0, 1, 83), (1, 1, 81), (2, 1, 79), (3, 1, 74)),
)
PLUCK = ((1.0, 1.0, 0.5), (2.0, 0.35, 0.22), (3.0, 0.12, 0.12), (4.0, 0.05, 0.08))
PAD = ((1.0, 1.0, None), (2.0, 0.22, None), (3.0, 0.07, None))
BASS = ((1.0, 1.0, 0.6), (2.0, 0.45, 0.25), (3.0, 0.15, 0.12))
LEAD = ((1.0, 1.0, 0.8), (2.0, 0.28, 0.4), (3.0, 0.22, 0.3), (4.0, 0.07, 0.15), (5.0, 0.06, 0.12))


def _pan(x, pos):
    """Constant-power pan, pos from -1 (left) to 1 (right)."""
    angle = (pos + 1.0) * math.pi / 4.0
    return scale(x, math.cos(angle)), scale(x, math.sin(angle))


def _kick(rng):
    body = glide_tone(150.0, 48.0, 0.3, curve=7.0, harmonics=((1, 1.0),), attack=0.001, decay=0.11, release=0.04)
    click = lowpass(noise(0.01, rng), 3000.0)
    mix_into(body, fade(click, 0.0005, 0.006), 0, 0.15)
    return body


def _snare(rng):
    rattle = biquad(biquad(noise(0.2, rng), 'hp', 1200.0), 'lp', 7000.0)
    rattle = [v * math.exp(-i / (0.05 * SR)) for i, v in enumerate(rattle)]
    tone = additive(190.0, 0.06, ((1, 1.0, 0.04), (1.6, 0.4, 0.03)), attack=0.001, release=0.03)
    out = fade(rattle, 0.001, 0.02)
    mix_into(out, tone, 0, 0.5)
    return out


def _hat(rng, tau):
    h = highpass(highpass(noise(tau * 5.0, rng), 6000.0), 6000.0)
    h = [v * math.exp(-i / (tau * SR)) for i, v in enumerate(h)]
    return fade(lowpass(h, 12000.0), 0.0008, 0.01)


def make_bgm(rng):
    n = n_of(len(PROGRESSION) * BAR)
    left = [0.0] * n
    right = [0.0] * n
    send = [0.0] * n          # reverb send (mono)
    echo_send = [0.0] * n     # dotted-eighth echo on the lead
    cache = {}

    def note(kind, midi, beats):
        key = (kind, midi, beats)
        if key not in cache:
            secs = beats * BEAT
            f = mtof(midi)
            if kind == 'pluck':
                cache[key] = additive(f, secs, PLUCK, attack=0.003, release=0.08)
            elif kind == 'pad':
                a = additive(f, secs, PAD, attack=0.35, release=0.45, detune_cents=-4.0)
                b = additive(f, secs, PAD, attack=0.35, release=0.45, detune_cents=4.0)
                cache[key] = [p + q for p, q in zip(a, b)]
            elif kind == 'bass':
                cache[key] = lowpass(additive(f, secs, BASS, attack=0.006, release=0.06), 1500.0)
            elif kind == 'lead':
                cache[key] = additive(f, secs, LEAD, attack=0.006, release=0.12, vibrato=0.003, vib_rate=5.0)
        return cache[key]

    def at(bar, beat):
        return n_of(bar * BAR + beat * BEAT)

    def put(sig, pos, gain, pan, reverb_amount=0.0):
        l, r = _pan(sig, pan)
        mix_into(left, l, pos, gain, wrap=True)
        mix_into(right, r, pos, gain, wrap=True)
        if reverb_amount:
            mix_into(send, sig, pos, gain * reverb_amount, wrap=True)

    pluck_rhythm = ((0.0, 0.9, 1.0), (1.5, 0.45, 0.7), (2.5, 0.45, 0.75), (3.5, 0.45, 0.65))
    bass_rhythm = ((0.0, 0.9, 0, 1.0), (1.5, 0.4, 0, 0.7), (2.0, 0.9, 7, 0.85), (3.5, 0.4, 12, 0.65))
    for bar, name in enumerate(PROGRESSION):
        voicing, root = CHORDS[name]
        for m in voicing:
            put(note('pad', m, 3.9), at(bar, 0), 0.022, 0.0, 0.6)
        for beat, length, vel in pluck_rhythm:
            for j, m in enumerate(voicing):
                put(note('pluck', m, length), at(bar, beat), 0.075 * vel, -0.35 + 0.1 * j, 0.35)
        for beat, length, interval, vel in bass_rhythm:
            put(note('bass', root + interval, length), at(bar, beat), 0.25 * vel, 0.0)
        for beat, length, m in MELODY[bar]:
            sig = note('lead', m, length * 0.92)
            put(sig, at(bar, beat), 0.18, 0.2, 0.5)
            mix_into(echo_send, sig, at(bar, beat), 0.18, wrap=True)

    kick, snare = _kick(rng), _snare(rng)
    hat, open_hat = _hat(rng, 0.022), _hat(rng, 0.11)
    hat_vel = (0.9, 0.45, 0.7, 0.45, 0.85, 0.45, 0.7, 0.5)
    for bar in range(len(PROGRESSION)):
        put(kick, at(bar, 0), 0.55, 0.0)
        put(kick, at(bar, 2), 0.5, 0.0)
        if bar % 4 == 3:
            put(kick, at(bar, 2.5), 0.35, 0.0)
        put(snare, at(bar, 1), 0.2, 0.05, 0.4)
        if bar == len(PROGRESSION) - 1:                  # a little roll back into the top of the loop
            for i, b in enumerate((3.0, 3.25, 3.5, 3.75)):
                put(snare, at(bar, b), 0.1 + 0.04 * i, 0.05, 0.4)
        else:
            put(snare, at(bar, 3), 0.2, 0.05, 0.4)
        for e in range(8):
            if bar % 4 == 3 and e == 7:
                put(open_hat, at(bar, e * 0.5), 0.035, 0.4)
            else:
                put(hat, at(bar, e * 0.5), 0.04 * hat_vel[e] * rng.uniform(0.85, 1.0), 0.4)

    # Lead echo: dotted-eighth repeats, alternating sides, into the reverb as well.
    d = n_of(0.75 * BEAT)
    g = 1.0
    for r in range(1, 4):
        g *= 0.33
        shifted = [0.0] * n
        mix_into(shifted, echo_send, r * d, g, wrap=True)
        target = right if r % 2 else left
        mix_into(target, shifted, 0, 1.0)
        mix_into(send, shifted, 0, 0.3)

    wet_l = reverb(send, rt60=1.6, damp=4500.0, spread=0, loop=True)
    wet_r = reverb(send, rt60=1.6, damp=4500.0, spread=23, loop=True)
    left = [a + 0.5 * b for a, b in zip(left, wet_l)]
    right = [a + 0.5 * b for a, b in zip(right, wet_r)]
    # Gentle low-cut so nothing rumbles below the kick, applied round the loop.
    left = periodic(lambda s: highpass(s, 30.0), left)
    right = periodic(lambda s: highpass(s, 30.0), right)
    return left, right


# ---------------------------------------------------------------------------------------------------------------------
# The clip list: name (the game loads "Sounds/" + name), maker, seed, loudness of its loudest 50 ms in dBFS, peak cap.
# ---------------------------------------------------------------------------------------------------------------------

CLIPS = (
    ('Button', make_button, 1, -17.0, -3.0),
    ('FDBtn', make_fdbtn, 2, -15.0, -2.0),
    ('Win', make_win, 3, -14.0, -1.5),
    ('Lost', make_lost, 4, -15.0, -1.5),
    ('VoiceGo', make_voice_go, 11, -14.0, -1.5),
    ('VoiceYeah', make_voice_yeah, 12, -14.0, -1.5),
    ('VoiceWow', make_voice_wow, 13, -14.0, -1.5),
    ('VoiceNice', make_voice_nice, 14, -14.0, -1.5),
    ('Engine', make_engine, 21, -16.0, -3.0),
    ('TyreSqueal', make_tyre_squeal, 22, -19.0, -3.0),
    ('Crash', lambda r: make_crash(r, 1.0, 1.0), 23, -12.0, -1.0),
    ('Crash2', lambda r: make_crash(r, 0.85, 0.7), 24, -12.0, -1.0),
    ('Crash3', lambda r: make_crash(r, 1.15, 1.3), 25, -12.0, -1.0),
    ('Checkpoint', make_checkpoint, 26, -14.0, -1.5),
    ('Countdown', make_countdown, 27, -15.0, -2.0),
    ('CountdownGo', make_countdown_go, 28, -14.0, -1.5),
    ('Explosion', make_explosion, 29, -11.0, -1.0),
    ('Coin', make_coin, 30, -15.0, -2.0),
    ('HealthKit', make_healthkit, 31, -15.0, -2.0),
    ('BGM', make_bgm, 40, None, -4.0),
)


def describe(name, channels):
    mono = channels[0] if len(channels) == 1 else [0.5 * (a + b) for a, b in zip(*channels)]
    all_samples = [v for c in channels for v in c]
    seam = max(abs(c[-1] - c[0]) for c in channels)
    return ('%-12s %6.2f s  %s  peak %6.1f dBFS  rms %6.1f dBFS  loudest-50ms %6.1f dBFS  ends %.4f/%.4f  seam %.4f'
            % (name, len(channels[0]) / SR, 'stereo' if len(channels) == 2 else 'mono  ', db(peak(all_samples)),
               db(rms(mono)), db(loudest_window_rms(mono)), abs(mono[0]), abs(mono[-1]), seam))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, '..', '..', 'assets', 'Sounds'))
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--out', default=default_out, help='output folder (default: %(default)s)')
    parser.add_argument('--only', nargs='*', help='clip names to make (default: all)')
    args = parser.parse_args(argv)

    known = {c[0] for c in CLIPS}
    if args.only:
        unknown = [name for name in args.only if name not in known]
        if unknown:
            parser.error('unknown clip name(s): %s (known: %s)' % (', '.join(unknown), ', '.join(sorted(known))))
    os.makedirs(args.out, exist_ok=True)
    for name, maker, seed, loudness, cap in CLIPS:
        if args.only and name not in args.only:
            continue
        rng = random.Random(seed)
        made = maker(rng)
        channels = list(made) if isinstance(made, tuple) else [made]
        if loudness is None:
            p = max(peak(c) for c in channels)
            channels = [scale(c, undb(cap) / p) for c in channels]
        else:
            channels = [normalise(channels[0], loudness, cap)]
        path = os.path.join(args.out, name + '.wav')
        write_wav(path, channels)
        print(describe(name, channels))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
