#include "framework/CommonFunctions50Win32.h"
#include "framework/GbkText.h"

#include <gtest/gtest.h>

#include <mmsystem.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

// A path from the build tree in the form Windows (and Wine's Z: drive) expects.
std::wstring WindowsPath(const char* path) {
    std::wstring wide = penta::WideFromGbk(path);
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    return wide.starts_with(L"\\") ? L"Z:" + wide : wide;
}

const std::wstring kPlugin = WindowsPath(PENTA_DLL);
const std::wstring kSample = WindowsPath(PENTA_SAMPLE_DLL);
constexpr const char* kClassID = "{00017D3C-1760-4799-BA81-8F3E8EB0F37C}";

TEST(GetFileVersionInfomation, ReadsThePluginsVersionBlock) {
    TFileVersionInfomation info;
    ASSERT_TRUE(GetFileVersionInfomation(kPlugin, info, "FileVersion"));
    EXPECT_EQ(info.Comments, kClassID);
    EXPECT_EQ(info.LegalTrademarks, "");
    EXPECT_EQ(info.ProductName, "");
    EXPECT_EQ(info.InternalName, "Pentaclient");
    EXPECT_EQ(info.OriginalFileName, "Pentaclient.dll");
    EXPECT_FALSE(info.ProductVersion.empty());
    EXPECT_EQ(info.ExtraValue, info.FileVersion);
    EXPECT_EQ(info.FixedInfo.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(info.FixedInfo.dwFileType, static_cast<std::uint32_t>(VFT_DLL));
}

TEST(GetFileVersionInfomation, UsesTheFirstTranslationAndConvertsToGbk) {
    TFileVersionInfomation info;
    ASSERT_TRUE(GetFileVersionInfomation(kSample, info, "SpecialBuild"));
    EXPECT_EQ(info.ProductName, "五子棋");
    EXPECT_EQ(info.ProductName, "\xCE\xE5\xD7\xD3\xC6\xE5") << "GBK bytes";
    EXPECT_EQ(info.ProductVersion, "1.2.3.4");
    EXPECT_EQ(info.OriginalFileName, "sample.dll");
    EXPECT_EQ(info.Comments, "") << "a block without Comments";
    EXPECT_EQ(info.CompanyName, "");
    EXPECT_EQ(info.ExtraValue, "extra");
    EXPECT_EQ(info.FixedInfo.dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(info.FixedInfo.dwFileVersionLS, 0x00030004u);
}

TEST(GetFileVersionInfomation, FailsAndClearsForFilesWithoutVersionBlock) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    for (const std::wstring& file : {std::wstring(L"Z:\\no\\such\\file.dll"), std::wstring(self)}) {
        TFileVersionInfomation info;
        info.Comments = "stale";
        info.FixedInfo.dwSignature = 1;
        EXPECT_FALSE(GetFileVersionInfomation(file, info, "Comments"));
        EXPECT_EQ(info.Comments, "");
        EXPECT_EQ(info.ExtraValue, "");
        EXPECT_EQ(info.FixedInfo.dwSignature, 0u);
    }
}

TEST(LoadModuleVersion, FillsModuleVersionFromTheLoadedModule) {
    HMODULE plugin = LoadLibraryW(kPlugin.c_str());
    ASSERT_NE(plugin, nullptr);
    LoadModuleVersion(plugin);
    EXPECT_EQ(ModuleVersion.Comments, kClassID);
    EXPECT_EQ(ModuleVersion.ExtraValue, "");
    FreeLibrary(plugin);
}

std::wstring TempFolder() {
    wchar_t folder[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder, length);
}

// A valid WAV file of 0.1 s of silence, 8 kHz, 8 bits, mono.
void WriteSilence(const std::wstring& path) {
    auto u32 = [](std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t samples = 800;
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out.write("RIFF", 4);
    u32(out, 36 + samples);
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    u16(out, 1);
    u16(out, 1);
    u32(out, 8000);
    u32(out, 8000);
    u16(out, 1);
    u16(out, 8);
    out.write("data", 4);
    u32(out, samples);
    out.write(std::string(samples, '\x80').data(), samples);
}

TEST(PlayMedia, PlaysExistingFilesOnly) {
    std::wstring folder = TempFolder();
    std::wstring wav = folder + L"penta_common_silence.wav";
    WriteSilence(wav);

    EXPECT_FALSE(PlayMedia(penta::GbkFromWide(folder + L"penta_no_such_sound.wav")));
    EXPECT_FALSE(PlayMedia(penta::GbkFromWide(folder))) << "a folder is not a media file";
    EXPECT_FALSE(PlayMedia(""));
    // More plays than aliases: every alias is closed before it is reused.
    for (int play = 0; play < 23; ++play) ASSERT_TRUE(PlayMedia(penta::GbkFromWide(wav))) << play;
    for (int alias = 1; alias <= 21; ++alias) mciSendStringW((L"close " + std::to_wstring(alias)).c_str(), nullptr, 0, nullptr);
    DeleteFileW(wav.c_str());
}

TEST(GetSystemInfoText, IsWellFormed) {
    HMODULE plugin = LoadLibraryW(kPlugin.c_str());
    ASSERT_NE(plugin, nullptr);
    LoadModuleVersion(plugin);
    FreeLibrary(plugin);

    std::string text = GetSystemInfoText();
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(text, parts,
                                 std::regex(R"((\d+)\*(\d+), [^,]* [^,]*, ([^,]*) [^,]*, ([^,]*), (\d+\.\d\d), (\d+)MB)")))
        << text;
    EXPECT_EQ(std::stoi(parts[1]), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(std::stoi(parts[2]), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(parts[3], "common_windows_tests") << "host program name without extension";
    EXPECT_EQ(parts[4], ModuleVersion.ProductVersion);
    EXPECT_GT(std::stod(parts[5]), 0.05) << "processor clock in GHz";
    EXPECT_GT(std::stoll(parts[6]), 0);
}

TEST(IsFocusInside, FindsTheFocusInAWindowAndItsDescendants) {
    HWND outer = CreateWindowExW(0, L"STATIC", L"outer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200,
                                 nullptr, nullptr, nullptr, nullptr);
    HWND middle = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 150, 150, outer, nullptr, nullptr, nullptr);
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, middle, nullptr, nullptr, nullptr);
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 200, 200,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(outer && middle && edit && other);

    SetFocus(edit);
    ASSERT_EQ(GetFocus(), edit);
    EXPECT_TRUE(IsFocusInside(outer));
    EXPECT_TRUE(IsFocusInside(middle));
    EXPECT_TRUE(IsFocusInside(edit));
    EXPECT_FALSE(IsFocusInside(other));
    EXPECT_FALSE(IsFocusInside(nullptr));

    DestroyWindow(other);
    DestroyWindow(outer);
}

} // namespace
