"""Colours of the table window: a deep teal frame around a warm wooden board."""

FRAME_EDGE = (4, 30, 40)
TITLE = (12, 70, 86)
TITLE_BOTTOM = (6, 50, 64)
BODY_TOP = (18, 92, 110)
BODY_BOTTOM = (8, 52, 66)
BODY_LINE = (40, 132, 150)

WOOD_LIGHT = (238, 198, 134)
WOOD_MID = (220, 172, 106)
WOOD_DARK = (184, 130, 72)
# The colour stones and stamps are blended onto at their soft edges.
WOOD_MEAN = (210, 164, 101)
GRID = (74, 46, 22)

CARD_TOP = (246, 242, 230)
CARD_BOTTOM = (222, 228, 218)
CARD_MEAN = (236, 236, 225)
CARD_BORDER = (112, 140, 140)
PLATE = (22, 66, 80)
CLOCK_BG = (14, 34, 40)
CLOCK_DIGIT = (255, 214, 120)
TRAY = (10, 60, 74)
TRAY_BORDER = (34, 110, 126)

# Button faces: normal, hover, pressed, disabled (top and bottom of the gradient).
BUTTON_FACES = {
    "normal": ((250, 214, 150), (214, 146, 62), (92, 50, 10)),
    "hover": ((255, 230, 178), (236, 170, 84), (92, 50, 10)),
    "pressed": ((196, 128, 50), (232, 176, 100), (70, 36, 6)),
    "disabled": ((214, 214, 210), (176, 176, 172), (128, 128, 124)),
}
