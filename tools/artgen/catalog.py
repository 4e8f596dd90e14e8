"""Every picture, cursor and icon of the module: name, kind, size, use and the
function that draws it."""
from dataclasses import dataclass
from typing import Callable

import backgrounds
import emotions
import pieces
import skins
import widgets
from layouts import BIG, MIDDLE, WINDOW_BIG, WINDOW_SMALL, COLUMN, SMALL_COLUMN

# Kinds and how each is embedded.
BITMAP = "bitmap"     # BITMAP resource from a 24-bit BMP; drawn keyed on its bottom-left pixel
JPEG = "jpeg"         # raw data of resource type "JPEG"
PNG = "png"           # raw data of type RCDATA (10)
CURSOR = "cursor"
ICON = "icon"

EXTENSIONS = {BITMAP: "bmp", JPEG: "jpg", PNG: "png", CURSOR: "cur", ICON: "ico"}
RC_TYPES = {BITMAP: "BITMAP", JPEG: "JPEG", PNG: "RCDATA", CURSOR: "CURSOR", ICON: "ICON"}


@dataclass(frozen=True)
class Resource:
    name: str
    kind: str
    size: tuple
    use: str
    make: Callable
    # A solid picture's transparent pixels all touch its border: a hole inside
    # would cut through a window region or show the ground through a face.
    solid: bool = False

    @property
    def file_name(self):
        return f"{self.name}.{EXTENSIONS[self.kind]}"


def _stones(layout, size, prefix_plain, prefix_mark):
    out = []
    for colour, word in ((pieces.BLACK, "black"), (pieces.WHITE, "white")):
        out.append(Resource(f"{prefix_plain}_S{word}", BITMAP, (size, size),
                            f"{word} stone on the board and as seat colour ({layout})",
                            lambda c=colour: pieces.stone(size, c), solid=True))
    for colour, word in ((pieces.BLACK, "black"), (pieces.WHITE, "white")):
        out.append(Resource(f"{prefix_mark}_Win{word}", BITMAP, (size, size),
                            f"{word} stone of a winning pattern ({layout})",
                            lambda c=colour: pieces.win_stone(size, c)))
    for colour, word in ((pieces.BLACK, "black"), (pieces.WHITE, "white")):
        out.append(Resource(f"{prefix_mark}_Loss{word}", BITMAP, (size, size),
                            f"{word} stone of a forbidden pattern ({layout})",
                            lambda c=colour: pieces.loss_stone(size, c)))
    return out


def _layout_pictures(layout):
    k = layout.key
    out = [
        Resource(f"VIVUvAded_{k}_BackGround01", JPEG, layout.size,
                 f"board panel background, {k.lower()} layout", lambda: backgrounds.board_background(layout)),
        Resource(f"VIVUVADED_{k.upper()}_BACKGROUND11", JPEG, layout.size,
                 f"second board background (walnut), {k.lower()} layout",
                 lambda: backgrounds.board_background(layout, wood_seed=9, palette=backgrounds.WALNUT,
                                                      rings=backgrounds.WALNUT_RINGS)),
        Resource(f"VIVUvAded_{k}_Mumber1", BITMAP, (layout.digit[0] * 11, layout.digit[1]),
                 f"clock digits 0-9 and colon, {k.lower()} layout", lambda: widgets.digit_strip(layout.digit)),
        Resource(f"VIVUvAded_{k}_ShowStep2", BITMAP, layout.step_size,
                 f"move-number switch, numbers on ({k.lower()})",
                 lambda: widgets.step_switch(layout.step_size, layout.step_area, True), solid=True),
        Resource(f"VIVUvAded_{k}_NotShowStep1", BITMAP, layout.step_size,
                 f"move-number switch, numbers off ({k.lower()})",
                 lambda: widgets.step_switch(layout.step_size, layout.step_area, False), solid=True),
    ]
    return out


def _game_buttons():
    out = []
    for name, label in widgets.GAME_BUTTONS:
        for look, digit in widgets.FACE_DIGITS:
            out.append(Resource(f"VIVUvAded_Big_Button_{name}{digit}", PNG, (65, 31),
                                f"game button {label}, {look}",
                                lambda t=label, l=look: widgets.game_button(t, l), solid=True))
    return out


def _title_buttons():
    out = []
    for name, size, label in skins.TITLE_BUTTONS:
        for look, digit in widgets.FACE_DIGITS:
            out.append(Resource(f"VIVUVADED_{name.upper()}{digit}", PNG, size,
                                f"{name} face, {look}",
                                lambda n=name, s=size, t=label, l=look: skins.title_button(n, s, t, l)))
    return out


def _cursor(colour):
    return lambda: pieces.cursor_stone(colour)


def window_icon(sizes=(16, 32, 48)):
    """A white and a black stone overlapping, at each of `sizes` pixels."""
    from PIL import Image
    out = []
    for size in sizes:
        stone = size * 3 // 4
        img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
        img.alpha_composite(pieces.stone_rgba(stone, pieces.WHITE), (size - stone, size - stone))
        img.alpha_composite(pieces.stone_rgba(stone, pieces.BLACK), (0, 0))
        out.append(img)
    return out


def module_resources():
    col_w = COLUMN[2]
    res = []
    res += _layout_pictures(BIG)
    res += _layout_pictures(MIDDLE)
    res += [
        Resource("VIVUvAded_Win", BITMAP, (32, 32), "result: winning seat", pieces.result_win, solid=True),
        Resource("VIVUvAded_Lose", BITMAP, (32, 32), "result: losing seat", pieces.result_lose, solid=True),
        Resource("VIVUvAded_Peace", BITMAP, (32, 32), "result: draw; pending draw request", pieces.result_draw, solid=True),
        Resource("VIVUvAded_Hui", BITMAP, (49, 30), "pending undo request", pieces.undo_request, solid=True),
        Resource("VIVUvAded_Ready", BITMAP, (65, 31), "ready stamp on the board", pieces.ready_stamp),
    ]
    res += _stones("big layout", 31, "VIVUvAded_Big", "GoBang_Big")
    res += _stones("middle layout, optional", 25, "VIVUvAded_Middle", "GoBang_Middle")
    res += [
        Resource("GoBang_Big_Forbidden", BITMAP, (13, 13), "cross on a point forbidden for black (big layout)",
                 lambda: pieces.forbidden_mark(13)),
        Resource("GoBang_Middle_Forbidden", BITMAP, (11, 11), "cross on a point forbidden for black (middle layout)",
                 lambda: pieces.forbidden_mark(11)),
    ]
    res += _game_buttons()
    res += [
        Resource("GoBang_Big_BlackCursor", CURSOR, (32, 32), "stone cursor 10, hot spot (16, 14)",
                 _cursor(pieces.BLACK)),
        Resource("GOBANG_BIG_WHITECURSOR", CURSOR, (32, 32), "stone cursor 20, hot spot (16, 14)",
                 _cursor(pieces.WHITE)),
        Resource("VIVUVADED_BTIMAPBIGBACK", JPEG, WINDOW_BIG, "window background and shape, big mode",
                 lambda: backgrounds.window_background(WINDOW_BIG, BIG.title_height), solid=True),
        Resource("VIVUVADED_BTIMAPSMALLBACK", JPEG, WINDOW_SMALL, "window background and shape, small mode",
                 lambda: backgrounds.window_background(WINDOW_SMALL, MIDDLE.title_height), solid=True),
        Resource("VIVUVADED_BTIMAPBUSERLIST", PNG, (188, 113), "user list skin, big mode",
                 lambda: skins.user_list_skin((188, 113)), solid=True),
        Resource("VIVUVADED_BTIMAPBUSERCHAT", PNG, (200, 474), "chat skin, big mode",
                 lambda: skins.chat_skin((200, 474)), solid=True),
        Resource("VIVUVADED_BTIMAPSUSERLIST", PNG, (188, 113), "user list skin, small mode",
                 lambda: skins.user_list_skin((188, 113)), solid=True),
        Resource("VIVUVADED_BTIMAPSUSERCHAT", PNG, (200, 330), "chat skin, small mode",
                 lambda: skins.chat_skin((200, 330)), solid=True),
        Resource("VIVUVADED_BIGRIGHTIMAGE", PNG, (col_w, COLUMN[3] - 36), "right column background, big mode",
                 lambda: skins.column_image((col_w, COLUMN[3] - 36))),
        Resource("VIVUVADED_SMALLRIGHTIMAGE", PNG, (col_w, SMALL_COLUMN[3] - 30), "right column background, small mode",
                 lambda: skins.column_image((col_w, SMALL_COLUMN[3] - 30))),
        Resource("VIVUVADED_DIALOGSKIN", PNG, (273, 129), "dialog panel skin, centre (77, 52)", skins.dialog_skin, solid=True),
        Resource("VIVUVADED_PANELSKIN", PNG, (250, 200),
                 "option, action, events and advice panel skin, centre (125, 100)", skins.panel_skin,
                 solid=True),
        Resource("VIVUVADED_MENUSKIN", PNG, (96, 64), "user menu skin, centre (48, 32)", skins.menu_skin, solid=True),
        Resource("VIVUVADED_IMAGELISTBUTTONS", PNG, (84, 21), "text button frames 21 x 21: normal, hover, pressed, disabled",
                 widgets.text_button_strip),
        Resource("VIVUVADED_IMAGELISTCLOSE", PNG, (84, 20), "close button frames 21 x 20: normal, hover, pressed, disabled",
                 widgets.close_strip),
        Resource("VIVUVADED_IMAGELISTCHAT", PNG, (18 * 12, 19),
                 "chat buttons 18 x 19: shout 0-3, emotion 4-7, action 8-11", emotions.chat_strip),
        Resource("VIVUVADED_IMAGELISTSAY", PNG, (37 * 4, 21), "send button frames 37 x 21", emotions.say_strip),
        Resource("VIVUVADED_IMAGELISTEMOTION", PNG, (24 * emotions.COUNT, 24),
                 f"{emotions.COUNT} emotion pictures 24 x 24", emotions.emotion_strip),
        Resource("VIVUVADED_COMBOXGLYPH", PNG, (18, 20), "drop-down glyph of the chat input", widgets.combo_glyph),
        Resource("VIVUVADED_HEADERBACK", PNG, (16, 20), "user list header background, stretched", skins.header_back),
        Resource("VIVUVADED_HEADERSPLITTER", PNG, (2, 20), "user list header separator", skins.header_splitter),
    ]
    res += _title_buttons()
    res.append(Resource("MAINICON", ICON, (32, 32), "window and tray icon (16, 32 and 48 pixels)", window_icon))
    return res
