"""Geometry of the two board layouts and of the window, in panel pixels.

The board panel places its pictures at these points; the backgrounds are drawn so
that the grid, the seat cards, the clock fields and the button tray lie exactly
under them.
"""
import os
from dataclasses import dataclass, replace


@dataclass(frozen=True)
class Seat:
    colour: tuple      # seat colour stone, 31 x 31
    result: tuple      # win / lose / draw and request pictures
    avatar: tuple
    hint: tuple        # "入座"
    name: tuple        # name label (left, top)
    game_clock: tuple
    move_clock: tuple
    ready: tuple       # ready stamp, on the board


@dataclass(frozen=True)
class Layout:
    key: str           # "Big" or "Middle"
    size: tuple        # background picture size
    title_height: int
    cell: int
    origin: tuple
    board_rect: tuple  # left, top, right, bottom (right and bottom excluded)
    avatar_size: int
    name_width: int
    label_point: int
    digit: tuple       # one glyph of the clock strip (width, height)
    other: Seat
    own: Seat
    start: tuple
    gaps: tuple
    step_switch: tuple
    step_size: tuple
    step_area: tuple   # active area of the switch in its own pixels
    level_labels: bool = False  # a level line under each name (the earlier edition)

    def grid_point(self, x, y):
        """Pixel of the intersection of column x and row y: the centre of the
        cell's square, which lies 23 pixels below the cell's corner."""
        s = self.cell
        return (self.origin[0] + x * s + s // 2, self.origin[1] + 23 + y * s + s // 2)

    @property
    def clock_size(self):
        return (self.digit[0] * 5, self.digit[1])

    def buttons(self, face=(65, 31)):
        """Top-left corners of the six game buttons, as the panel places them."""
        w, h = face
        sx, sy = self.start
        gx, gy = self.gaps
        draw = (sx + w + gx, sy)
        swap = (draw[0] + w + gx, sy)
        row2 = sy + h + gy
        leave = (sx, row2)
        undo = (sx + w + gx, row2)
        resign = (draw[0] + w + gx, row2)
        return {"KaiShi": (sx, sy), "HeQi": draw, "JiaoHuan": swap,
                "LiKai": leave, "HuiQi": undo, "RenShu": resign}


BIG = Layout(
    key="Big", size=(1024, 734), title_height=35, cell=34, origin=(249, 53),
    board_rect=(247, 67, 773, 607), avatar_size=42, name_width=80, label_point=10,
    digit=(12, 19),
    other=Seat(colour=(68, 57), result=(130, 52), avatar=(95, 97), hint=(118, 172),
               name=(80, 215), game_clock=(110, 242), move_clock=(110, 262),
               ready=(481, 215)),
    own=Seat(colour=(68, 355), result=(130, 350), avatar=(95, 397), hint=(118, 434),
             name=(80, 514), game_clock=(110, 542), move_clock=(110, 562),
             ready=(481, 475)),
    start=(377, 639), gaps=(28, 9), step_switch=(50, 620), step_size=(137, 42),
    step_area=(112, 8, 147, 43))

MIDDLE = Layout(
    key="Middle", size=(800, 566), title_height=30, cell=26, origin=(171, 34),
    board_rect=(171, 57, 572, 457), avatar_size=32, name_width=57, label_point=8,
    digit=(9, 15),
    other=Seat(colour=(41, 45), result=(87, 37), avatar=(69, 76), hint=(72, 174),
               name=(65, 190), game_clock=(72, 219), move_clock=(72, 239),
               ready=(450, 193)),
    own=Seat(colour=(41, 290), result=(87, 282), avatar=(69, 320), hint=(72, 364),
             name=(65, 435), game_clock=(72, 460), move_clock=(72, 485),
             ready=(450, 382)),
    start=(245, 463), gaps=(6, 4), step_switch=(18, 510), step_size=(110, 34),
    step_area=(87, 7, 107, 27))

# The earlier edition of the plug-in (PENTA_ARTGEN_EDITION=earlier): its big layout has
# the name labels, the clocks and the button tray a little higher and closer, and its
# small window mode is 800 x 600.
EARLIER = os.environ.get("PENTA_ARTGEN_EDITION") == "earlier"
if EARLIER:
    BIG = replace(
        BIG,
        other=replace(BIG.other, name=(80, 214), game_clock=(106, 236), move_clock=(106, 257)),
        own=replace(BIG.own, name=(80, 506), game_clock=(106, 531), move_clock=(106, 553)),
        start=(335, 615), gaps=(21, 7), level_labels=True)
    MIDDLE = replace(MIDDLE, level_labels=True)

LAYOUTS = (BIG, MIDDLE)

# Star points of the 15 x 15 board (column, row).
STARS = ((3, 3), (11, 3), (7, 7), (3, 11), (11, 11))

# Window: the big and the small mode.
WINDOW_BIG = (1024, 734)
WINDOW_SMALL = (800, 600) if EARLIER else (800, 566)
# Right-hand column of the window (left, top, width, height) and its image height.
COLUMN = (817, 39, 200, 687)
# The same column in the small mode.
SMALL_COLUMN = (620, 32, 200, 528)
