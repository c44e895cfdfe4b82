#!/usr/bin/env python3
"""Writes the demo home site's tunes: short pentatonic melodies on a plucked string.

Usage: make_tunes.py [output folder]     (default: demo/site/tracks next to this script's folder)

Each tune is a mono 16-bit WAV at 22050 Hz, 10 to 30 seconds long, made with the Karplus-Strong
plucked string and a soft room echo. Fixed seeds make every run write the same files. A file
that already exists and is newer than this script is left alone, so starting the demo twice
costs nothing.
"""

import math
import os
import random
import sys
import wave
from array import array
from pathlib import Path

RATE = 22050
PEAK = 0.78  # of full scale: headroom, and the tunes never clip

# Pentatonic modes as semitone steps above their tonic: gong, shang, jue, zhi, yu.
MODES = {
    "gong": [0, 2, 4, 7, 9],
    "shang": [0, 2, 5, 7, 10],
    "jue": [0, 3, 5, 8, 10],
    "zhi": [0, 2, 5, 7, 9],
    "yu": [0, 3, 5, 7, 10],
}

# Bar rhythms in beats; each adds up to four.
RHYTHMS = [
    [1, 1, 1, 1],
    [1.5, 0.5, 1, 1],
    [1, 0.5, 0.5, 2],
    [2, 1, 1],
    [0.5, 0.5, 1, 0.5, 0.5, 1],
    [1, 1, 2],
    [0.5, 0.5, 0.5, 0.5, 2],
    [3, 1],
]

# name, seed, mode, tonic (MIDI), seconds per beat, bars, brightness
TUNES = [
    ("01", 101, "gong", 62, 0.46, 10, 0.55),
    ("02", 202, "shang", 64, 0.36, 14, 0.65),
    ("03", 303, "yu", 57, 0.62, 8, 0.45),
    ("04", 404, "zhi", 60, 0.50, 10, 0.5),
    ("05", 505, "jue", 55, 0.64, 8, 0.4),
    ("06", 606, "gong", 67, 0.30, 16, 0.7),
]


def frequency(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def pluck(freq, seconds, brightness, rng, decay_per_second):
    """One plucked note: Karplus-Strong with an all-pass stage that tunes the loop exactly."""
    period = RATE / freq
    n = int(period - 0.5 - 0.1)
    frac = period - 0.5 - n  # delay the all-pass must add, in [0.1, 1.1)
    c = (1 - frac) / (1 + frac)
    loss = decay_per_second ** (1 / freq)  # the same ring time for high and low strings
    # A burst of noise, low-passed: the lower the brightness, the softer the pluck.
    smooth = 1 - brightness
    buf, prev = [], 0.0
    for _ in range(n):
        prev = prev * smooth + rng.uniform(-1, 1) * (1 - smooth)
        buf.append(prev)
    mean = sum(buf) / n
    buf = [v - mean for v in buf]
    out = array("d", bytes(8 * int(seconds * RATE)))
    idx, last, ap_x, ap_y = 0, 0.0, 0.0, 0.0
    for i in range(len(out)):
        x = buf[idx]
        out[i] = x
        lp = (x + last) * 0.5 * loss
        last = x
        ap_y = c * lp + ap_x - c * ap_y
        ap_x = lp
        buf[idx] = ap_y
        idx += 1
        if idx == n:
            idx = 0
    # A few milliseconds of fade at both ends, so neither the attack nor the cut-off clicks.
    fade_in, fade_out = int(0.004 * RATE), int(0.25 * RATE)
    for i in range(min(fade_in, len(out))):
        out[i] *= i / fade_in
    for i in range(min(fade_out, len(out))):
        out[len(out) - 1 - i] *= i / fade_out
    return out


def melody(rng, mode, bars):
    """Notes as (beat, beats, scale step): phrases of two bars, the last one coming home."""
    steps = MODES[mode]
    notes = []
    pos = 5  # scale index: tonic an octave up
    beat = 0.0
    motif = [rng.choice(RHYTHMS) for _ in range(2)]
    for bar in range(bars):
        phrase_end = bar % 2 == 1
        rhythm = motif[bar % 2] if bar % 4 < 2 else rng.choice(RHYTHMS)
        for j, beats in enumerate(rhythm):
            last = j == len(rhythm) - 1
            if phrase_end and last:
                # Phrases end on the tonic or the fifth; the tune ends on the tonic.
                pos = 5 if bar == bars - 1 else rng.choice([5, 3, 8])
            else:
                pos += rng.choice([-2, -1, -1, 1, 1, 2, 0, 3, -3])
                pos = max(1, min(11, pos))
            notes.append((beat, beats, pos))
            beat += beats
    return notes, steps


def scale_midi(tonic, steps, pos):
    octave, degree = divmod(pos, len(steps))
    return tonic - 12 + 12 * octave + steps[degree]


def render(seed, mode, tonic, beat_s, bars, brightness):
    rng = random.Random(seed)
    notes, steps = melody(rng, mode, bars)
    total_beats = bars * 4
    seconds = total_beats * beat_s + 3.0
    mix = array("d", bytes(8 * int(seconds * RATE)))

    def add(start_s, midi, ring_s, gain, bright):
        voice = pluck(frequency(midi), ring_s, bright, rng, 0.3)
        start = int(start_s * RATE)
        for i, v in enumerate(voice):
            if start + i >= len(mix):
                break
            mix[start + i] += v * gain

    for beat, beats, pos in notes:
        midi = scale_midi(tonic, steps, pos)
        start = beat * beat_s + rng.uniform(0, 0.012)  # a player's hand, not a sequencer's
        ring = min(beats * beat_s + 1.4, 3.0)
        if rng.random() < 0.12 and beats >= 1:
            # A grace note from the step above, just before the beat.
            grace = scale_midi(tonic, steps, pos + 1)
            add(max(0.0, start - 0.07), grace, 0.3, 0.35, brightness)
        add(start, midi, ring, 0.55, brightness)
    # A low string under every bar: the tonic, now and then the fifth.
    for bar in range(bars):
        root = tonic - 12 + (7 if bar % 4 == 2 else 0)
        add(bar * 4 * beat_s, root, min(4 * beat_s + 1.5, 3.5), 0.38, brightness * 0.6)

    # A soft room: two feedback echoes, well below the dry sound.
    for delay_s, feedback in ((0.113, 0.22), (0.171, 0.16)):
        d = int(delay_s * RATE)
        for i in range(d, len(mix)):
            mix[i] += mix[i - d] * feedback
    # Gentle fade at the very end, then scale to the peak level.
    tail = int(1.5 * RATE)
    for i in range(tail):
        mix[len(mix) - 1 - i] *= (i / tail) ** 2
    peak = max(abs(v) for v in mix) or 1.0
    scale = PEAK * 32767 / peak
    return array("h", (int(round(v * scale)) for v in mix))


def write_wav(path, samples):
    tmp = path.with_suffix(".tmp")
    with wave.open(str(tmp), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        if sys.byteorder != "little":
            samples.byteswap()
        w.writeframes(samples.tobytes())
    os.replace(tmp, path)


def main():
    script = Path(__file__).resolve()
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else script.parent.parent / "demo" / "site" / "tracks"
    out.mkdir(parents=True, exist_ok=True)
    made = 0
    for name, seed, mode, tonic, beat_s, bars, brightness in TUNES:
        path = out / f"{name}.wav"
        if path.exists() and path.stat().st_mtime > script.stat().st_mtime:
            continue
        write_wav(path, render(seed, mode, tonic, beat_s, bars, brightness))
        made += 1
    if made:
        print(f"make_tunes: wrote {made} tune(s) to {out}")


if __name__ == "__main__":
    main()
