#pragma once
// Version record of a module file and small text helpers shared by the hub, the game
// client and the panels. The Windows half (version reading, focus, media, system text)
// is in CommonFunctions50Win32.h.

#include <cstdint>
#include <string>

// The platform's fixed file information block (VS_FIXEDFILEINFO), field for field.
struct TFixedFileInfo {
    std::uint32_t dwSignature = 0;
    std::uint32_t dwStrucVersion = 0;
    std::uint32_t dwFileVersionMS = 0;
    std::uint32_t dwFileVersionLS = 0;
    std::uint32_t dwProductVersionMS = 0;
    std::uint32_t dwProductVersionLS = 0;
    std::uint32_t dwFileFlagsMask = 0;
    std::uint32_t dwFileFlags = 0;
    std::uint32_t dwFileOS = 0;
    std::uint32_t dwFileType = 0;
    std::uint32_t dwFileSubtype = 0;
    std::uint32_t dwFileDateMS = 0;
    std::uint32_t dwFileDateLS = 0;
};
static_assert(sizeof(TFixedFileInfo) == 52);

// The strings of a module's version block (GBK text) and its fixed information.
struct TFileVersionInfomation {
    std::string CompanyName;
    std::string FileDescription;
    std::string FileVersion;
    std::string InternalName;
    std::string LegalCopyright;
    std::string LegalTrademarks;
    std::string OriginalFileName;
    std::string ProductName;
    std::string ProductVersion;
    std::string Comments;
    TFixedFileInfo FixedInfo;
    // Value of the key a caller asked for besides the ten above; empty when none was.
    std::string ExtraValue;
};

// The plug-in module's own version record. The Windows layer fills it when the library
// loads (LoadModuleVersion); native builds leave it empty unless a test fills it.
extern TFileVersionInfomation ModuleVersion;

// Decimal text of Value, with "+" in front when it is above zero.
std::string SignedIntText(std::int64_t Value);
