#pragma once
// Rules of the table window's information area and screenshots, free of the window
// system: the five lines shown for the user selected in the user list (with the
// masking of anonymous rooms and the cut of the name line) and the names of
// screenshot files.

#include "contracts/PluginRecords.h"

#include <string>
#include <string_view>

// A line longer than 17 bytes cut to 18: 17 bytes and "." when byte 16 starts a
// two-byte character, else 16 bytes and "..", so no character is split.
std::string CutInfoLine(std::string_view Line);

// The caption cleaned of characters outside the shown set, when it is longer than 23 bytes
// and its byte 22 begins a two-byte character: its first 23 bytes and ".]", which the
// window takes as its caption. Empty for any other caption: the window keeps its own.
std::string CutWindowCaption(std::string_view Caption);

// The display names of the game's three amounts (empty without a game client).
struct TAmountNames {
    std::string Money;  // N1
    std::string Score;  // N2
    std::string Money2; // NM
};

// The five information lines of one user, each shown as caption and as hint.
struct TUserInfoLines {
    std::string NickName, Success, Level, Money, GamePoint;
    // The portrait: the host image list's picture of the user's icon index, or the
    // user's face number where the face folder gives the portrait; 0 when masked.
    int PortraitIndex = 0;
};

// Masked: the room hides information and the user is not the own user. LevelName is
// the level of the user's money and score; the second money shows for the own user only.
// The name line is cut to 17 bytes unless the edition shows the lines whole.
TUserInfoLines UserInfoLines(const STRU_PLUGIN_USERINFO& User, bool Masked, bool Own, const TAmountNames& Names,
                             const std::string& LevelName);

// The face folder's portrait picture of a face number: folder + "<number>.png".
std::string PortraitFileName(const std::string& FaceFolder, int FaceNo);

// A local time of day.
struct TShotTime {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

// Folder + "yyyymmdd-hhmmss" + Extension (the folder ends with its separator).
std::string ShotFileName(const std::string& Folder, const TShotTime& Time, const std::string& Extension);
