#!/usr/bin/env python3
"""Times scipy.signal.sosfilt over one channel of a one-hour recording
(2,160,000 samples) with the tool's two sections, for comparison with
bench/dsp (BM_FilterChannel). Run with Debian's python3 (python3-scipy):
    /usr/bin/python3 bench/sosfilt_reference.py
"""
import math
import timeit

import numpy as np
from scipy.signal import sosfilt

SAMPLES = 3600 * 600


def koeff(cutoff):
    fs = 600.0
    fp = math.tan(3.14159265359 * cutoff / 600.0) * 190.98593171026184
    w = fp * 6.283185307
    g = 4.0 * fs * fs
    w2 = w * w
    l1 = 0.765366865 * (fs + fs) * w
    l2 = (fs + fs) * 1.847759065 * w
    a1 = g + l1 + w2
    a2 = g + l2 + w2
    return [(w2 / a1, 2 * (g - w2) / a1, (g - l1 + w2) / a1), (w2 / a2, 2 * (g - w2) / a2, (g - l2 + w2) / a2)]


def main():
    # Section k*(1 + 2z^-1 + z^-2) / (1 - c z^-1 + d z^-2).
    sos = np.array([[k, 2 * k, k, 1.0, -c, d] for k, c, d in koeff(100.0)])
    rng = np.random.default_rng(7)
    x = rng.normal(0.0, 3.0, SAMPLES)
    sosfilt(sos, x)  # warm up
    runs = 20
    best = min(timeit.repeat(lambda: sosfilt(sos, x), number=1, repeat=runs))
    print(f"scipy {__import__('scipy').__version__}, numpy {np.__version__}")
    print(f"sosfilt, {SAMPLES} samples, 2 sections: best of {runs} {best * 1e3:.2f} ms, "
          f"{SAMPLES / best / 1e6:.0f} million samples/s")


if __name__ == "__main__":
    main()
