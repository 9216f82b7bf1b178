"""Baseline JPEG writer (4:2:0, per-image Huffman tables) for the one JPEG the game ships.

Python's standard library and cairo write PNG only; this keeps the build free of an extra encoder.
"""
import math
import struct
from operator import mul

LUMA_Q = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55,
          14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22, 29, 51, 87, 80, 62,
          18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
          49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
CHROMA_Q = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
            24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99] + [99] * 32


def _zigzag():
    order = []
    for s in range(15):
        diag = [(y, s - y) for y in range(8) if 0 <= s - y < 8]
        order += diag if s % 2 else diag[::-1]
    return [y * 8 + x for y, x in order]


ZIGZAG = _zigzag()
COS = [[(math.sqrt(0.125) if u == 0 else 0.5) * math.cos((2 * x + 1) * u * math.pi / 16)
        for x in range(8)] for u in range(8)]


def _scaled(table, quality):
    s = 5000 / quality if quality < 50 else 200 - 2 * quality
    return [min(255, max(1, int((q * s + 50) / 100))) for q in table]


def _dct(block):
    rows = [[sum(map(mul, block[y * 8:y * 8 + 8], c)) for c in COS] for y in range(8)]
    out = [0.0] * 64
    for u in range(8):
        col = [rows[y][u] for y in range(8)]
        for v in range(8):
            out[v * 8 + u] = sum(map(mul, col, COS[v]))
    return out


def _bits(value):
    """JPEG magnitude category and the value's bits as stored after its Huffman code."""
    n = abs(value).bit_length()
    return n, (value if value >= 0 else value + (1 << n) - 1)


def _code_lengths(freq):
    """Huffman code lengths limited to 16 bits (the procedure of the JPEG standard, annex K.2)."""
    freq = dict(freq)
    freq[256] = 1  # reserves the all-ones code word
    size = {s: 0 for s in freq}
    others = {s: None for s in freq}
    while True:
        live = [s for s in freq if freq[s] > 0]
        if len(live) < 2:
            break
        live.sort(key=lambda s: (freq[s], -s))
        v1, v2 = live[0], live[1]
        freq[v1] += freq[v2]
        freq[v2] = 0
        size[v1] += 1
        node = v1
        while others[node] is not None:
            node = others[node]
            size[node] += 1
        others[node] = v2
        size[v2] += 1
        node = v2
        while others[node] is not None:
            node = others[node]
            size[node] += 1
    counts = [0] * 33
    for s, n in size.items():
        if n:
            counts[n] += 1
    for i in range(32, 16, -1):
        while counts[i] > 0:
            j = i - 2
            while counts[j] == 0:
                j -= 1
            counts[i] -= 2
            counts[i - 1] += 1
            counts[j + 1] += 2
            counts[j] -= 1
    i = 16
    while counts[i] == 0:
        i -= 1
    counts[i] -= 1  # drops the reserved symbol
    symbols = sorted((s for s in size if s != 256 and size[s]), key=lambda s: (size[s], s))
    return counts[1:17], symbols


def _codes(counts, symbols):
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(counts[length - 1]):
            codes[symbols[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class _BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, length):
        self.acc = (self.acc << length) | (value & ((1 << length) - 1))
        self.n += length
        while self.n >= 8:
            self.n -= 8
            byte = (self.acc >> self.n) & 0xFF
            self.out.append(byte)
            if byte == 0xFF:
                self.out.append(0)
        self.acc &= (1 << self.n) - 1

    def flush(self):
        if self.n:
            self.put((1 << (8 - self.n)) - 1, 8 - self.n)


def _planes(surf):
    w, h, stride = surf.get_width(), surf.get_height(), surf.get_stride()
    data = bytes(surf.get_data())
    ys, cbs, crs = [], [], []
    for y in range(h):
        row = data[y * stride:y * stride + 4 * w]
        b, g, r = row[0::4], row[1::4], row[2::4]
        ys.append([0.299 * R + 0.587 * G + 0.114 * B - 128 for R, G, B in zip(r, g, b)])
        cbs.append([-0.168736 * R - 0.331264 * G + 0.5 * B for R, G, B in zip(r, g, b)])
        crs.append([0.5 * R - 0.418688 * G - 0.081312 * B for R, G, B in zip(r, g, b)])
    return ys, cbs, crs


def _block(plane, bx, by, step):
    """8x8 block at block coordinates (bx, by); step 2 averages 2x2 pixels (chroma subsampling)."""
    h, w = len(plane), len(plane[0])
    out = []
    for j in range(8):
        for i in range(8):
            x, y = (bx * 8 + i) * step, (by * 8 + j) * step
            if step == 1:
                out.append(plane[min(y, h - 1)][min(x, w - 1)])
            else:
                y0, y1, x0, x1 = min(y, h - 1), min(y + 1, h - 1), min(x, w - 1), min(x + 1, w - 1)
                out.append((plane[y0][x0] + plane[y0][x1] + plane[y1][x0] + plane[y1][x1]) / 4)
    return out


def write_jpeg(surf, path, quality=88):
    """Writes an opaque cairo ARGB32 surface as a baseline JPEG."""
    surf.flush()
    w, h = surf.get_width(), surf.get_height()
    ys, cbs, crs = _planes(surf)
    qy, qc = _scaled(LUMA_Q, quality), _scaled(CHROMA_Q, quality)
    mcu_x, mcu_y = (w + 15) // 16, (h + 15) // 16

    # Quantised coefficients of every block in scan order: (component, coefficients in zigzag order).
    blocks = []
    for my in range(mcu_y):
        for mx in range(mcu_x):
            for j in range(2):
                for i in range(2):
                    blocks.append((0, _dct(_block(ys, mx * 2 + i, my * 2 + j, 1))))
            blocks.append((1, _dct(_block(cbs, mx, my, 2))))
            blocks.append((2, _dct(_block(crs, mx, my, 2))))
    symbols = []  # (table, symbol, extra value, extra length)
    pred = [0, 0, 0]
    for comp, coef in blocks:
        q = qy if comp == 0 else qc
        zz = [int(round(coef[ZIGZAG[k]] / q[ZIGZAG[k]])) for k in range(64)]
        dc_table, ac_table = (0, 1) if comp == 0 else (2, 3)
        diff = zz[0] - pred[comp]
        pred[comp] = zz[0]
        n, v = _bits(diff)
        symbols.append((dc_table, n, v, n))
        run = 0
        last = max((k for k in range(1, 64) if zz[k]), default=0)
        for k in range(1, last + 1):
            if zz[k] == 0:
                run += 1
                continue
            while run > 15:
                symbols.append((ac_table, 0xF0, 0, 0))
                run -= 16
            n, v = _bits(zz[k])
            symbols.append((ac_table, (run << 4) | n, v, n))
            run = 0
        if last < 63:
            symbols.append((ac_table, 0x00, 0, 0))

    tables = []
    for t in range(4):
        freq = {}
        for table, sym, _, _ in symbols:
            if table == t:
                freq[sym] = freq.get(sym, 0) + 1
        counts, syms = _code_lengths(freq)
        tables.append((counts, syms, _codes(counts, syms)))

    bw = _BitWriter()
    for table, sym, value, length in symbols:
        code, clen = tables[table][2][sym]
        bw.put(code, clen)
        if length:
            bw.put(value, length)
    bw.flush()

    def segment(marker, payload):
        return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload

    out = bytearray(b"\xFF\xD8")
    out += segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    out += segment(0xDB, bytes([0]) + bytes(qy[ZIGZAG[k]] for k in range(64))
                   + bytes([1]) + bytes(qc[ZIGZAG[k]] for k in range(64)))
    out += segment(0xC0, struct.pack(">BHHB", 8, h, w, 3)
                   + bytes([1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1]))
    for t, (cls, ident) in enumerate([(0, 0), (1, 0), (0, 1), (1, 1)]):
        counts, syms, _ = tables[t]
        out += segment(0xC4, bytes([(cls << 4) | ident]) + bytes(counts) + bytes(syms))
    out += segment(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    out += bw.out
    out += b"\xFF\xD9"
    with open(path, "wb") as f:
        f.write(out)
