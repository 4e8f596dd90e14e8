/*
 * Builds the texts of the table window's information area and the file names of portraits and
 * screenshots. The name line and the caption are cut at byte limits without splitting a GBK
 * character, which is found by walking characters from the start. UserInfoLines builds the five
 * lines, showing "****" for masked values and the second money only for the own user. Edition
 * flags choose whole name lines and the portrait source.
 */
#include "panels/ClientInformation.h"

#include "common/Edition.h"
#include "common/StringFunctions50.h"

#include <cstdio>
#include <cstring>

namespace {

// Whether byte `Index` (from 0) of Text is the first byte of a two-byte character, walking
// the characters from the start.
bool StartsDoubleByteChar(std::string_view Text, std::size_t Index) {
    // The walk starts at byte 0 because a byte in the lead range may really be a trail byte; the
    // result is false when Index is a trail byte or lies past the end.
    std::size_t at = 0;
    while (at <= Index && at < Text.size()) {
        // A lead byte in the last position starts no pair.
        const bool lead = penta::IsGbkLeadByte(static_cast<unsigned char>(Text[at])) && at + 1 < Text.size();
        if (at == Index) return lead;
        at += lead ? 2 : 1;
    }
    return false;
}

} // namespace

std::string CutInfoLine(std::string_view Line) {
    constexpr std::size_t kLongest = 17;
    if (Line.size() <= kLongest) return std::string(Line);
    // Either way the result is 18 bytes. Example: if index 15 starts a pair, bytes 0..16 end on
    // that pair's trail byte and "." follows.
    return StartsDoubleByteChar(Line, 15) ? std::string(Line.substr(0, 17)) + "."
                                          : std::string(Line.substr(0, 16)) + "..";
}

std::string CutWindowCaption(std::string_view Caption) {
    const std::string cleaned = FilterChars(Caption, penta::ByteRange(32, 255));
    // Both checks apply to the cleaned caption. Since index 21 starts a pair, the 23 bytes end on
    // that pair's trail byte; any other caption returns empty.
    if (cleaned.size() <= 23 || !StartsDoubleByteChar(cleaned, 21)) return {};
    return cleaned.substr(0, 23) + ".]";
}

namespace {

// When Shown is false the name stays and the value becomes "****".
std::string Amount(const std::string& Name, std::int64_t Value, bool Shown) {
    return Name + "：" + (Shown ? std::to_string(Value) : std::string("****"));
}

} // namespace

TUserInfoLines UserInfoLines(const STRU_PLUGIN_USERINFO& User, bool Masked, bool Own, const TAmountNames& Names,
                             const std::string& LevelName) {
    TUserInfoLines lines;
    // strnlen keeps the read inside the array, so a nickname that fills the field without a
    // terminator still stops at its end.
    const std::string_view nick(User.NickName, strnlen(User.NickName, sizeof User.NickName));
    const std::string shownNick = Masked ? std::string("****") : FilterChars(nick, penta::ByteRange(32, 255));
    const std::string nameLine = "昵称：" + shownNick;
    lines.NickName = penta::edition::kInfoLinesWhole ? nameLine : CutInfoLine(nameLine);
    lines.Success = Amount(Names.Score, User.Score, !Masked);
    lines.Level = "等级：" + (Masked ? std::string("****") : LevelName);
    // The second money follows Own rather than Masked, so it stays hidden for every other user
    // even in rooms that show information.
    lines.Money = Amount(Names.Money2, User.Money2, Own);
    lines.GamePoint = Amount(Names.Money, User.Money, !Masked);
    const int portrait = penta::edition::kInfoPortraitFromFaceFolder ? User.FaceNo : User.IconIndex;
    // A masked user always gets portrait 0, whichever source the edition uses.
    lines.PortraitIndex = Masked ? 0 : portrait;
    return lines;
}

std::string PortraitFileName(const std::string& FaceFolder, int FaceNo) {
    return FaceFolder + std::to_string(FaceNo) + ".png";
}

std::string ShotFileName(const std::string& Folder, const TShotTime& Time, const std::string& Extension) {
    char stamp[32];
    // Fields are zero-padded to fixed widths, and snprintf keeps the stamp within the 32-byte
    // buffer.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", Time.Year, Time.Month, Time.Day, Time.Hour,
                  Time.Minute, Time.Second);
    return Folder + stamp + Extension;
}
