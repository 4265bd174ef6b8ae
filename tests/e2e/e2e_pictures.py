"""Pictures in the end-to-end tests: screenshots read from XWD files,
reference pictures read from the replay tool's PNG files, their comparison,
and PPM copies kept for a failure's report."""

import struct
import zlib

from e2e_process import fail


class Picture:
    """RGB pixels, 3 bytes each, rows from the top."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.rgb[at:at + 3])

    def game_picture(self):
        """The 640 x 480 picture as the game drew it: the window shows it
        at the largest whole scale that fits, centred; one pixel of each
        scaled block is read back."""
        scale = min(self.width // 640, self.height // 480)
        if scale < 1:
            fail(f"a {self.width} x {self.height} screen cannot show the picture")
        left = (self.width - 640 * scale) // 2
        top = (self.height - 480 * scale) // 2
        if scale == 1 and (left, top) == (0, 0) and self.width == 640:
            return self
        out = bytearray(640 * 480 * 3)
        for y in range(480):
            row = (top + y * scale) * self.width
            for x in range(640):
                at = 3 * (row + left + x * scale)
                to = 3 * (y * 640 + x)
                out[to:to + 3] = self.rgb[at:at + 3]
        return Picture(640, 480, bytes(out))


def parse_xwd(data):
    """Reads a ZPixmap XWD file of a TrueColor screen (what xwd -root writes
    for a 24-bit Xvfb screen)."""
    if len(data) < 100:
        fail("the screenshot is no XWD file (too short)")
    for order in (">", "<"):
        header = struct.unpack(order + "25I", data[:100])
        if header[1] == 7:
            break
    else:
        fail("the screenshot is no XWD file (version is not 7)")
    (header_size, _, pixmap_format, _, width, height, _, byte_order, _, _, _,
     bits_per_pixel, bytes_per_line, _, red_mask, green_mask, blue_mask,
     _, _, ncolors) = header[:20]
    # With a window of another visual on screen (SDL's message box), xwd
    # labels the pixels 24 bits while still writing 4 bytes each: the line
    # length tells.
    size = bytes_per_line // width if width else 0
    if pixmap_format != 2 or bits_per_pixel not in (24, 32) or size not in (3, 4):
        fail(f"unexpected XWD layout: format {pixmap_format}, {bits_per_pixel} bits, "
             f"{bytes_per_line} bytes a line")
    if (red_mask, green_mask, blue_mask) != (0xFF0000, 0xFF00, 0xFF):
        fail("unexpected XWD colour masks")
    start = header_size + 12 * ncolors
    if len(data) < start + bytes_per_line * height:
        fail("the screenshot is truncated")
    # Pixels 0x(00)RRGGBB, least significant byte first when byte_order is
    # 0: B, G, R(, pad).
    blue, green, red = (0, 1, 2) if byte_order == 0 else (size - 1, size - 2, size - 3)
    rgb = bytearray(width * height * 3)
    for y in range(height):
        row = data[start + y * bytes_per_line:start + y * bytes_per_line + size * width]
        rgb[3 * width * y + 0:3 * width * (y + 1):3] = row[red::size]
        rgb[3 * width * y + 1:3 * width * (y + 1):3] = row[green::size]
        rgb[3 * width * y + 2:3 * width * (y + 1):3] = row[blue::size]
    return Picture(width, height, bytes(rgb))


def read_png(path):
    """Reads an 8-bit RGB or RGBA, non-interlaced PNG file (what the replay
    tool writes)."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is no PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        fail(f"{path}: unsupported PNG layout")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        _unfilter(kind, line, previous, channels)
        rows.append(bytes(line))
        previous = line
    rgb = b"".join(rows)
    if channels == 4:
        rgb = bytes(b for i, b in enumerate(rgb) if i % 4 != 3)
    return Picture(width, height, rgb)


def _unfilter(kind, line, previous, bpp):
    if kind == 0:
        return
    for i in range(len(line)):
        left = line[i - bpp] if i >= bpp else 0
        up = previous[i]
        if kind == 1:
            line[i] = (line[i] + left) & 255
        elif kind == 2:
            line[i] = (line[i] + up) & 255
        elif kind == 3:
            line[i] = (line[i] + ((left + up) >> 1)) & 255
        elif kind == 4:
            corner = previous[i - bpp] if i >= bpp else 0
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            best = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
            line[i] = (line[i] + best) & 255
        else:
            fail(f"PNG filter {kind} is unknown")


def differences(actual, expected, box, tolerance=2):
    """Pixels of box (x0, y0, x1, y1, ends excluded) that differ by more than
    tolerance in a channel: their count and the first of them."""
    x0, y0, x1, y1 = box
    count, first = 0, None
    for y in range(y0, y1):
        a = actual.rgb[3 * (y * actual.width + x0):3 * (y * actual.width + x1)]
        e = expected.rgb[3 * (y * expected.width + x0):3 * (y * expected.width + x1)]
        if a == e:
            continue
        for i in range(0, len(a), 3):
            if any(abs(a[i + c] - e[i + c]) > tolerance for c in range(3)):
                count += 1
                if first is None:
                    first = (x0 + i // 3, y, tuple(a[i:i + 3]), tuple(e[i:i + 3]))
    return count, first


def expect_same(actual, expected, box, what):
    count, first = differences(actual, expected, box)
    if count:
        x, y, got, want = first
        fail(f"{what}: {count} pixels in {box} differ from the reference, "
             f"first at ({x}, {y}): {got} instead of {want}")


def save_ppm(picture, path):
    """Keeps a screenshot for a failure report, in a format any viewer reads."""
    with open(path, "wb") as out:
        out.write(b"P6 %d %d 255\n" % (picture.width, picture.height))
        out.write(picture.rgb)
