#!/usr/bin/env python3
"""Loudness of a recorded mix: SDL's disk audio driver's raw file (mono, signed 16-bit, 44100 Hz,
as the game opens the device). Prints the integrated loudness, the music bed (the median of
the momentary loudness) and the loudest moments above it, measured with libebur128.

    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=mix.raw xvfb-run -a build/tinsel timing \\
        --play tests/play/kitchen_burger_win.play --seconds 300 --fresh --seed 7
    scripts/mix_loudness.py mix.raw [--from SECONDS] [--seconds 60]
"""
import argparse
import array
import ctypes
import math

RATE = 44100
lib = ctypes.CDLL("libebur128.so.1")
lib.ebur128_init.restype = ctypes.c_void_p
lib.ebur128_init.argtypes = [ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
lib.ebur128_add_frames_short.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_short), ctypes.c_size_t]
lib.ebur128_loudness_momentary.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double)]
lib.ebur128_loudness_global.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double)]
lib.ebur128_true_peak.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(ctypes.c_double)]
lib.ebur128_destroy.argtypes = [ctypes.POINTER(ctypes.c_void_p)]
MODE_M, MODE_I, MODE_TRUE_PEAK = 1 << 0, (1 << 2) | (1 << 0), (1 << 5) | (1 << 4) | (1 << 0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("raw")
    ap.add_argument("--from", dest="start", type=float, default=None, help="start (default: the last 60 s)")
    ap.add_argument("--seconds", type=float, default=60)
    ap.add_argument("--at", type=float, nargs="*", default=[],
                    help="times (s) where a sound of interest starts: each one's loudest M in the 2 s after")
    a = ap.parse_args()
    pcm = array.array("h")
    with open(a.raw, "rb") as f:
        pcm.frombytes(f.read())
    total = len(pcm) / RATE
    start = a.start if a.start is not None else max(0.0, total - a.seconds)
    pcm = pcm[int(start * RATE):int((start + a.seconds) * RATE)]
    st = ctypes.c_void_p(lib.ebur128_init(1, RATE, MODE_M | MODE_I | MODE_TRUE_PEAK))
    hop = RATE // 10
    series = []
    buf = (ctypes.c_short * hop)()
    for at in range(0, len(pcm) - hop + 1, hop):
        for i in range(hop):
            buf[i] = pcm[at + i]
        lib.ebur128_add_frames_short(st, buf, hop)
        m = ctypes.c_double()
        lib.ebur128_loudness_momentary(st, ctypes.byref(m))
        series.append((start + (at + hop) / RATE, m.value))
    i_lufs, tp = ctypes.c_double(), ctypes.c_double()
    lib.ebur128_loudness_global(st, ctypes.byref(i_lufs))
    lib.ebur128_true_peak(st, 0, ctypes.byref(tp))
    lib.ebur128_destroy(ctypes.byref(st))
    levels = sorted(m for _, m in series if math.isfinite(m) and m > -70)
    bed = levels[len(levels) // 2] if levels else float("-inf")
    print(f"mix {start:.1f}-{start + len(pcm) / RATE:.1f} s of {total:.1f} s: I {i_lufs.value:.1f} LUFS, "
          f"true peak {20 * math.log10(max(tp.value, 1e-10)):.1f} dBFS, music bed (median M) {bed:.1f} LUFS")
    for t0 in a.at:
        near = [m for t, m in series if t0 - 0.2 <= t <= t0 + 2.0]
        if near:
            print(f"  at {t0:7.1f} s  M {max(near):6.1f} LUFS  {max(near) - bed:+5.1f} LU over the bed")
    if a.at:
        return
    # the loudest moments, each the top of its own 1.5 s
    peaks = []
    for t, m in sorted(series, key=lambda x: -x[1]):
        if all(abs(t - p) > 1.5 for p, _ in peaks):
            peaks.append((t, m))
        if len(peaks) == 8:
            break
    for t, m in sorted(peaks):
        print(f"  {t:7.1f} s  M {m:6.1f} LUFS  {m - bed:+5.1f} LU over the bed")


if __name__ == "__main__":
    main()
