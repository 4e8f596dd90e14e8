#pragma once
// The edition of the plug-in this tree is built as. The build defines
// PENTA_EDITION_EARLIER for the earlier edition (CMake option PENTA_EDITION=earlier);
// every behaviour that differs between the editions reads its choice here, so that one
// source tree gives both libraries.

#include <cstddef>

// 1 in the earlier edition. Only declarations that exist in one edition and not in the
// other (virtual operations, interface slots) test it; behaviour reads the constants.
#if defined(PENTA_EDITION_EARLIER) && PENTA_EDITION_EARLIER
#define PENTA_EARLIER 1
#else
#define PENTA_EARLIER 0
#endif

namespace penta::edition {

inline constexpr bool kEarlier = PENTA_EARLIER != 0;

// The COM class IDs of the two editions (the version block's "Comments"; the build
// reads them from here) and the game codes ("InternalName").
inline constexpr const char* kCurrentClassID = "{00017D3C-1760-4799-BA81-8F3E8EB0F37C}";
inline constexpr const char* kEarlierClassID = "{0017AFF1-1298-495F-8CA9-22793B72166C}";
inline constexpr const char* kCurrentGameCode = "Pentaclient";
inline constexpr const char* kEarlierGameCode = "23";

// Size of one user record in packets 9 and 10.
inline constexpr std::size_t kUserRecordSize = kEarlier ? 100 : 198;
// Own chat lines and broadcasts go to the host's text check (position 6) before they
// are sent; the display-time filter of received lines does not exist then.
inline constexpr bool kSubmitOwnChat = kEarlier;
// The user menu carries the administrator's mute command; the own chat is refused
// while the own ID is in the mute list.
inline constexpr bool kMuteCommand = kEarlier;
// Items of the hub's user menu: the earlier edition's own menu has 17 (with the two
// kick kinds in a submenu and the mute command), the current one 13.
inline constexpr std::size_t kUserMenuItems = kEarlier ? 17 : 13;
// The chat input paints its own colours and places its edit field flat inside; the
// earlier edition's input is a plain combo box.
inline constexpr bool kOwnDrawnChatInput = !kEarlier;
// The host's image list (position 15) is asked for.
inline constexpr bool kAsksHostImages = !kEarlier;
// Faces: one folder "\Face\" of BMP pictures, or "\Face\Small\" and "\Face\Big\".
inline constexpr bool kSingleFaceFolder = kEarlier;
// The face pictures' file name extension.
inline constexpr const char* kFacePictureExtension = kEarlier ? ".bmp" : ".png";
// A user who sits down unknown to the hub still gets the face picture.
inline constexpr bool kLoadFaceOfUnknownSitter = kEarlier;
// Background music and its media-control command strings.
inline constexpr bool kMusic = !kEarlier;
// A mouse press on the board is moved by its own offset (0, -15) before its cell is
// computed, instead of the mouse movement's offset.
inline constexpr bool kPressHasOwnShift = kEarlier;
inline constexpr int kPressShiftX = 0;
inline constexpr int kPressShiftY = -15;
// The user menu is the earlier edition's: name line, action, money, level and game
// lines, rates, watched user, network interval, add friend, kicks, expel vote, block
// and mute; or the current edition's with the account line and the space and VIP items.
inline constexpr bool kEarlierUserMenu = kEarlier;
// Width of the user list's level column (tag 2) in the table window.
inline constexpr int kLevelColumnWidth = kEarlier ? 40 : 50;

// The board has a second background picture per layout (background type 1), chosen
// with "Option"/"BackGroundType".
inline constexpr int kBoardBackgroundTypes = kEarlier ? 2 : 1;
// Each seat shows the player's level name in a second label under the name.
inline constexpr bool kSeatLevelLabels = kEarlier;
// A seat's name label cuts a long name with an ellipsis and shows it whole as a hover
// hint; otherwise the label is as wide as its text, up to the layout's name width.
inline constexpr bool kSeatNameHints = !kEarlier;
// Main window: the maximise button shows while the window is at most 800 wide and the
// restore button while it is at least 1024 wide, instead of one of them by layout.
inline constexpr bool kSizeButtonsByWidth = kEarlier;
// The home and logo pictures of the title band open their links.
inline constexpr bool kTitlePictureLinks = kEarlier;
// The topic button switches the board between its two backgrounds.
inline constexpr bool kTopicSwitchesBackground = kEarlier;
// The information area's portrait: the face folder's picture "<face number>.png",
// or the host image list's picture of the user's icon index.
inline constexpr bool kInfoPortraitFromFaceFolder = kEarlier;
// The information area's lines are shown whole (no cut of the name line, labels as
// wide as their text, no hints), or cut to the 110-pixel labels with hints.
inline constexpr bool kInfoLinesWhole = kEarlier;
// A dialog run looks for the form that holds the dialog (none: answer 1 at once) and
// shows that form when it is hidden; the earlier edition does neither.
inline constexpr bool kDialogShowsItsForm = !kEarlier;
// After a dialog run the focus goes back to the window that had it only while that
// window is visible; the earlier edition gives it back unconditionally.
inline constexpr bool kDialogFocusBackWhenVisible = !kEarlier;
// A double click on an empty row of the action editor does nothing; the earlier
// edition inserts the row's key all the same.
inline constexpr bool kActionNeedsText = !kEarlier;
// The skinned panel keeps the standard panel's raised outer bevel, which narrows the
// client area its aligned children fill (the skin still covers the whole panel).
inline constexpr bool kSkinnedPanelBevel = kEarlier;
// The skinned scroll bar places its thumb from the track position, so that it follows a
// drag; the earlier edition shows the thumb where the system's bar information has it.
inline constexpr bool kThumbFromTrackPos = !kEarlier;

} // namespace penta::edition
