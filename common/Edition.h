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
// Virtual operations of the hub and of the game client base.
inline constexpr int kHubVirtualOperations = kEarlier ? 83 : 86;
inline constexpr int kClientVirtualOperations = kEarlier ? 104 : 106;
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

} // namespace penta::edition
