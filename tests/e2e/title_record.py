"""Reads the best score off the title screen, as a player would: the record
is drawn right-aligned at y 240, its last digit at x 436 (five digits at
most, from x 372), each digit a 16 x 16 glyph of the font sheet
(Zeichensatz.bmp in the data folder, '0' to '9' in columns 16 to 25 of its
first row) whose black pixels are transparent.
"""

import os
import struct

from e2e_pictures import Picture
from e2e_process import fail, TestFailure
import title_layout

GLYPH = 16
RECORD_Y = 240
FIRST_X = title_layout.RECORD_LAST_DIGIT_X - 4 * GLYPH
# A glyph is told by the pixels it covers; a few may match the background
# by chance. Anything further off is no digit.
MOST_OFF = 6


def read_bmp(path):
    """A 24-bit, uncompressed, bottom-up BMP file (what the asset maker
    writes) as a Picture."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:2] != b"BM":
        fail(f"{path} is no BMP file")
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if bits != 24 or compression != 0 or height <= 0:
        fail(f"{path}: unsupported BMP layout")
    stride = (width * 3 + 3) & ~3
    rgb = bytearray(width * height * 3)
    for y in range(height):
        row = data[offset + (height - 1 - y) * stride:][:width * 3]
        rgb[3 * width * y + 0:3 * width * (y + 1):3] = row[2::3]
        rgb[3 * width * y + 1:3 * width * (y + 1):3] = row[1::3]
        rgb[3 * width * y + 2:3 * width * (y + 1):3] = row[0::3]
    return Picture(width, height, bytes(rgb))


def digit_shapes(data_folder):
    """The pixels each digit covers, by digit: black in the 16-bit display
    format is transparent."""
    sheet = read_bmp(os.path.join(data_folder, "Zeichensatz.bmp"))
    shapes = {}
    for digit in range(10):
        left = GLYPH * (16 + digit)
        shapes[digit] = frozenset(
            (x, y) for y in range(GLYPH) for x in range(GLYPH)
            if any(c >> shift for c, shift in zip(sheet.pixel(left + x, y), (3, 2, 3))))
    return shapes


def cell_ink(picture, x0):
    return frozenset((x, y) for y in range(GLYPH) for x in range(GLYPH)
                     if not title_layout.close(
                         picture.pixel(x0 + x, RECORD_Y + y),
                         title_layout.background(picture, x0 + x, RECORD_Y + y)))


def read_record(picture, shapes):
    """The record the title screen shows, or None when the five cells hold
    no number (no title screen, or a glyph that is no digit)."""
    digits = ""
    for cell in range(5):
        ink = cell_ink(picture, FIRST_X + GLYPH * cell)
        if not ink:
            if digits:
                return None  # a gap inside the number
            continue
        off, digit = min((len(ink ^ shape), digit) for digit, shape in shapes.items())
        if off > MOST_OFF:
            return None
        digits += str(digit)
    return int(digits) if digits else None


def title_record(picture, shapes):
    """The record, when the picture is the title screen with every text
    where it belongs; otherwise None."""
    record = read_record(picture, shapes)
    if record is None:
        return None
    try:
        title_layout.check(picture, len(str(record)))
    except TestFailure:
        return None
    return record
