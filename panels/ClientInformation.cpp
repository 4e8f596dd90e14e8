#include "panels/ClientInformation.h"

#include "common/Edition.h"
#include "common/StringFunctions50.h"

#include <cstdio>
#include <cstring>

std::string CutInfoLine(std::string_view Line) {
    constexpr std::size_t kLongest = 17;
    if (Line.size() <= kLongest) return std::string(Line);
    // Walk the characters up to byte 16 to learn whether it begins a two-byte one.
    std::size_t at = 0;
    bool sixteenthLeads = false;
    while (at < 16) {
        const bool lead = penta::IsGbkLeadByte(static_cast<unsigned char>(Line[at])) && at + 1 < Line.size();
        if (at == 15) sixteenthLeads = lead;
        at += lead ? 2 : 1;
    }
    return sixteenthLeads ? std::string(Line.substr(0, 17)) + "." : std::string(Line.substr(0, 16)) + "..";
}

namespace {

std::string Amount(const std::string& Name, std::int64_t Value, bool Shown) {
    return Name + "：" + (Shown ? std::to_string(Value) : std::string("****"));
}

} // namespace

TUserInfoLines UserInfoLines(const STRU_PLUGIN_USERINFO& User, bool Masked, bool Own, const TAmountNames& Names,
                             const std::string& LevelName) {
    TUserInfoLines lines;
    const std::string_view nick(User.NickName, strnlen(User.NickName, sizeof User.NickName));
    const std::string shownNick = Masked ? std::string("****") : FilterChars(nick, penta::ByteRange(32, 255));
    const std::string nameLine = "昵称：" + shownNick;
    lines.NickName = penta::edition::kInfoLinesWhole ? nameLine : CutInfoLine(nameLine);
    lines.Success = Amount(Names.Score, User.Score, !Masked);
    lines.Level = "等级：" + (Masked ? std::string("****") : LevelName);
    lines.Money = Amount(Names.Money2, User.Money2, Own);
    lines.GamePoint = Amount(Names.Money, User.Money, !Masked);
    const int portrait = penta::edition::kInfoPortraitFromFaceFolder ? User.FaceNo : User.IconIndex;
    lines.PortraitIndex = Masked ? 0 : portrait;
    return lines;
}

std::string PortraitFileName(const std::string& FaceFolder, int FaceNo) {
    return FaceFolder + std::to_string(FaceNo) + ".png";
}

std::string ShotFileName(const std::string& Folder, const TShotTime& Time, const std::string& Extension) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", Time.Year, Time.Month, Time.Day, Time.Hour,
                  Time.Minute, Time.Second);
    return Folder + stamp + Extension;
}
