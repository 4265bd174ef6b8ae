"""Where the title screen's texts must be, checked on a 640 x 480 picture
without the game's own drawing code: every glyph is a 16 x 16 box, the lines
start at x = 0 and are placed by their leading spaces, and everything that
is no glyph is the background tile, which the top-left cell shows bare.
"""

from e2e_process import fail

GLYPH = 16
TILE = 32

# (y, text as drawn from x = 0, how many of its glyphs are known): the
# credit line and the web address after "Mehr Games unter: " are the
# maker's own; of them only where they start is checked.
LINES = [
    (80, "            GRINDO MOLAX", None),
    (160, "  Zum Spielen bitte Leertaste Druecken", None),
    (240, "        Punktrekord:", None),
    (360, "      ", "credit"),
    (392, "   Mehr Games unter: ", "address"),
]
RECORD_LAST_DIGIT_X = 436  # the record, right-aligned: its last digit covers x 436 to 451


def background(picture, x, y):
    return picture.pixel(x % TILE, y % TILE)


def close(a, b):
    return all(abs(p - q) <= 2 for p, q in zip(a, b))


def ink(picture, x0, y0, width=GLYPH, height=GLYPH):
    """How many pixels of the box differ from the background tile."""
    return sum(1 for y in range(y0, y0 + height) for x in range(x0, x0 + width)
               if not close(picture.pixel(x, y), background(picture, x, y)))


def check(picture, record_digits=1):
    """Fails naming the first misplaced text; the record is shown with
    record_digits digits."""
    free = []  # boxes where anything may be drawn: the maker's own texts
    glyphs = []  # (x, y, character) of every known glyph
    for y, text, rest in LINES:
        glyphs += [(GLYPH * i, y, c) for i, c in enumerate(text)]
        if rest:
            start = GLYPH * len(text)
            if ink(picture, start, y) == 0:
                fail(f"the title's {rest} does not start at x {start}, y {y}")
            free.append((start, y, 640, y + GLYPH))
    first_digit = RECORD_LAST_DIGIT_X - GLYPH * (record_digits - 1)
    glyphs += [(x, 240, "0") for x in range(first_digit, RECORD_LAST_DIGIT_X + 1, GLYPH)]
    for x, y, character in glyphs:
        found = ink(picture, x, y)
        if character == " " and found:
            fail(f"the title shows ink at x {x}..{x + 15}, y {y}..{y + 15}, "
                     "where a space belongs")
        if character != " " and not found:
            fail(f"the title shows no glyph {character!r} at x {x}..{x + 15}, "
                     f"y {y}..{y + 15}")
    drawn = [(x, y, x + GLYPH, y + GLYPH) for x, y, _ in glyphs] + free
    check_background_elsewhere(picture, drawn)


def check_background_elsewhere(picture, drawn):
    rows = {}
    for x0, y0, x1, y1 in drawn:
        for y in range(y0, y1):
            rows.setdefault(y, []).append((x0, x1))
    for y in range(480):
        spans = rows.get(y, [])
        for x in range(640):
            if any(x0 <= x < x1 for x0, x1 in spans):
                continue
            if not close(picture.pixel(x, y), background(picture, x, y)):
                fail(f"the title screen has a stray pixel at ({x}, {y}): "
                         f"{picture.pixel(x, y)} where the background is "
                         f"{background(picture, x, y)}")
