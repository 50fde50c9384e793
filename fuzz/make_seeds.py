#!/usr/bin/env python3
"""Writes the hand-made seeds of corpus/gif_load/ (the files named own-*.gif).

Each seed holds one thing a viewer must get through: several local colour tables, each
disposal method, transparency, frames outside the logical screen, a cut-off file, odd
blocks between frames. Image data is LZW-coded with literal codes only, clearing the table
before the code width would grow, which every decoder accepts.

Run from the repository root: python3 fuzz/make_seeds.py
"""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "gif_load")


def lzw_literals(pixels, min_code_size):
    clear = 1 << min_code_size
    width = min_code_size + 1
    # After a clear the first code adds no entry; each later code adds one. Clear again
    # before the next entry would need a wider code.
    per_run = (1 << width) - (clear + 2)
    codes = []
    for start in range(0, len(pixels), per_run):
        codes.append(clear)
        codes.extend(pixels[start:start + per_run])
    codes.append(clear + 1)
    bits = 0
    count = 0
    data = bytearray()
    for code in codes:
        bits |= code << count
        count += width
        while count >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        data.append(bits & 0xFF)
    out = bytearray([min_code_size])
    for start in range(0, len(data), 255):
        chunk = data[start:start + 255]
        out.append(len(chunk))
        out.extend(chunk)
    out.append(0)
    return bytes(out)


def table(colours):
    size_code = 0
    while (2 << size_code) < len(colours):
        size_code += 1
    entries = list(colours) + [0] * ((2 << size_code) - len(colours))
    return size_code, b"".join(struct.pack("BBB", c >> 16, (c >> 8) & 0xFF, c & 0xFF)
                               for c in entries)


def header(width, height, colours=None, background=0, signature=b"GIF89a"):
    packed = 0
    data = b""
    if colours:
        size_code, data = table(colours)
        packed = 0x80 | 0x70 | size_code
    return signature + struct.pack("<HHBBB", width, height, packed, background, 0) + data


def control(disposal=0, delay=10, transparent=None):
    packed = (disposal & 7) << 2 | (1 if transparent is not None else 0)
    return b"\x21\xF9\x04" + struct.pack("<BHB", packed, delay, transparent or 0) + b"\x00"


def image(left, top, width, height, pixels, local=None, interlaced=False, min_code_size=None):
    packed = 0x40 if interlaced else 0
    data = b""
    bits = 2
    if local:
        size_code, data = table(local)
        packed |= 0x80 | size_code
        bits = max(2, size_code + 1)
    if min_code_size is None:
        min_code_size = max(2, bits, max(pixels).bit_length() if pixels else 2)
    return (b"\x2C" + struct.pack("<HHHHB", left, top, width, height, packed) + data +
            lzw_literals(pixels, min_code_size))


def pattern(width, height, colours, shift=0):
    return [(x + 2 * y + shift) % colours for y in range(height) for x in range(width)]


def loop(count):
    return b"\x21\xFF\x0BNETSCAPE2.0\x03\x01" + struct.pack("<H", count) + b"\x00"


def comment(text):
    return b"\x21\xFE" + bytes([len(text)]) + text + b"\x00"


GREYS = [0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF]
REDS = [0x200000 * i for i in range(8)]
BLUES = [0x000011 * i for i in range(16)]

SEEDS = {
    # Three frames on two local tables and the global one, with transparency and every
    # disposal method that changes the back buffer.
    "own-local-tables-disposals.gif":
        header(16, 12, GREYS) + loop(2) +
        control(disposal=1, delay=5) + image(0, 0, 16, 12, pattern(16, 12, 4)) +
        control(disposal=3, delay=7, transparent=2) +
        image(4, 3, 8, 6, pattern(8, 6, 8, 1), local=REDS) +
        control(disposal=2, delay=0, transparent=0) +
        image(2, 2, 12, 8, pattern(12, 8, 16, 3), local=BLUES, interlaced=True) +
        b"\x3B",
    # Signature in lower case, loop count, comment and an unknown extension between the
    # control block and its image, a zero byte between blocks.
    "own-lowercase-extensions.gif":
        header(8, 8, GREYS, signature=b"gif89a") + loop(65535) +
        control(disposal=0, delay=3) + comment(b"between") + b"\x21\x99\x02ab\x00" +
        image(0, 0, 8, 8, pattern(8, 8, 4)) + b"\x00" +
        control(disposal=7, delay=3) + image(0, 0, 8, 8, pattern(8, 8, 4, 2)) + b"\x3B",
    # Frames placed beyond the logical screen and larger than it.
    "own-frames-outside-screen.gif":
        header(10, 10, GREYS) +
        control(disposal=2, delay=4, transparent=1) + image(300, 200, 6, 5, pattern(6, 5, 4)) +
        control(disposal=3, delay=4) + image(0, 0, 40, 3, pattern(40, 3, 4)) + b"\x3B",
    # Cut inside the third frame's image data: two frames load.
    "own-cut-in-third-frame.gif":
        (header(6, 6, GREYS) +
         control(delay=2) + image(0, 0, 6, 6, pattern(6, 6, 4)) +
         control(delay=2) + image(0, 0, 6, 6, pattern(6, 6, 4, 1)) +
         control(delay=2) + image(0, 0, 6, 6, pattern(6, 6, 4, 2)))[:-9],
    # A long, thin frame and a one-pixel one, no graphic control extensions.
    "own-wide-and-tiny.gif":
        header(1000, 2, GREYS, background=3) +
        image(0, 0, 1000, 1, pattern(1000, 1, 4)) + image(999, 1, 1, 1, [3]) + b"\x3B",
    # No global table; frames only with local tables, one declaring fewer entries than its
    # pixels use (indices past the table's end).
    "own-no-global-table.gif":
        header(5, 5) +
        control(delay=1) + image(0, 0, 5, 5, pattern(5, 5, 2), local=[0xFF0000, 0x00FF00]) +
        control(delay=1, transparent=200) +
        image(0, 0, 5, 5, pattern(5, 5, 8), local=[0x0000FF, 0xFFFFFF], min_code_size=3) +
        b"\x3B",
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as out:
            out.write(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
