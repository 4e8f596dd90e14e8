/*
 * End-to-end tests on Windows for the plugin's shared helpers: reading version blocks from files
 * and loaded modules, playing sounds through MCI aliases, formatting the system info line and
 * finding the keyboard focus. Library paths come from build-defined macros and are turned into
 * Windows form by WindowsPath. The sound tests write a short silent WAV to the temp folder and
 * delete it afterwards. HeldSender stands in for the MCI sender so a test can hold the player's
 * worker thread and then read back the order of its commands. LoadModuleVersion must run before
 * GetSystemInfoText, whose version field is checked against the global ModuleVersion.
 */
#include "framework/CommonFunctions50Win32.h"
#include "framework/GbkText.h"
#include "framework/MediaPlayer.h"
#include "tests/e2e/HandleCounter.h"

#include <gtest/gtest.h>

#include <mmsystem.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// A path from the build tree in the form Windows (and Wine's Z: drive) expects.
std::wstring WindowsPath(const char* path) {
    // Slashes become backslashes, and a path that then starts with a backslash gets a Z: drive, so
    // "/build/a.dll" becomes "Z:\build\a.dll"; a path that already has a drive letter is only
    // re-slashed.
    std::wstring wide = penta::WideFromGbk(path);
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    return wide.starts_with(L"\\") ? L"Z:" + wide : wide;
}

// Built during static initialization from the build-defined PENTA_DLL and PENTA_SAMPLE_DLL paths.
const std::wstring kPlugin = WindowsPath(PENTA_DLL);
const std::wstring kSample = WindowsPath(PENTA_SAMPLE_DLL);
constexpr const char* kClassID = "{00017D3C-1760-4799-BA81-8F3E8EB0F37C}";

TEST(GetFileVersionInfomation, ReadsThePluginsVersionBlock) {
    TFileVersionInfomation info;
    // The third argument names one more string entry to read into ExtraValue; asking for
    // FileVersion is why ExtraValue must equal FileVersion below.
    ASSERT_TRUE(GetFileVersionInfomation(kPlugin, info, "FileVersion"));
    EXPECT_EQ(info.Comments, kClassID);
    EXPECT_EQ(info.LegalTrademarks, "");
    EXPECT_EQ(info.ProductName, "");
    EXPECT_EQ(info.InternalName, "Pentaclient");
    EXPECT_EQ(info.OriginalFileName, "Pentaclient.dll");
    EXPECT_FALSE(info.ProductVersion.empty());
    EXPECT_EQ(info.ExtraValue, info.FileVersion);
    // 0xFEEF04BD is the signature Windows defines for VS_FIXEDFILEINFO.
    EXPECT_EQ(info.FixedInfo.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(info.FixedInfo.dwFileType, static_cast<std::uint32_t>(VFT_DLL));
}

TEST(GetFileVersionInfomation, UsesTheFirstTranslationAndConvertsToGbk) {
    TFileVersionInfomation info;
    // The sample library's version block carries a SpecialBuild entry, which must come back in
    // ExtraValue as "extra".
    ASSERT_TRUE(GetFileVersionInfomation(kSample, info, "SpecialBuild"));
    EXPECT_EQ(info.ProductName, "五子棋");
    EXPECT_EQ(info.ProductName, "\xCE\xE5\xD7\xD3\xC6\xE5") << "GBK bytes";
    EXPECT_EQ(info.ProductVersion, "1.2.3.4");
    EXPECT_EQ(info.OriginalFileName, "sample.dll");
    EXPECT_EQ(info.Comments, "") << "a block without Comments";
    EXPECT_EQ(info.CompanyName, "");
    EXPECT_EQ(info.ExtraValue, "extra");
    // Each dword packs two version parts as high and low words, so 1.2 gives 0x00010002 and 3.4
    // gives 0x00030004.
    EXPECT_EQ(info.FixedInfo.dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(info.FixedInfo.dwFileVersionLS, 0x00030004u);
}

TEST(GetFileVersionInfomation, FailsAndClearsForFilesWithoutVersionBlock) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // A missing path and the test program itself both make the call fail, and the stale values
    // seeded below must be cleared on failure.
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
    // Fills the global ModuleVersion from the loaded module, and ExtraValue must stay empty.
    LoadModuleVersion(plugin);
    EXPECT_EQ(ModuleVersion.Comments, kClassID);
    EXPECT_EQ(ModuleVersion.ExtraValue, "");
    FreeLibrary(plugin);
}

std::wstring TempFolder() {
    wchar_t folder[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, folder);
    // GetTempPathW returns the length without the terminator, and the path ends in a backslash, so
    // file names can be appended directly.
    return std::wstring(folder, length);
}

// A valid WAV file of 0.1 s of silence, 8 kHz, 8 bits, mono.
void WriteSilence(const std::wstring& path) {
    auto u32 = [](std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // 800 one-byte samples at 8000 Hz make 0.1 s; the RIFF size is the file size minus 8: 4 for
    // "WAVE", 24 for the fmt chunk and 8 for the data header give 36, plus 800.
    const std::uint32_t samples = 800;
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out.write("RIFF", 4);
    u32(out, 36 + samples);
    out.write("WAVEfmt ", 8);
    // fmt chunk of 16 bytes: format 1 (PCM), 1 channel, 8000 Hz, 8000 bytes/s, block align 1, 8
    // bits.
    u32(out, 16);
    u16(out, 1);
    u16(out, 1);
    u32(out, 8000);
    u32(out, 8000);
    u16(out, 1);
    u16(out, 8);
    out.write("data", 4);
    u32(out, samples);
    // 0x80 is the midpoint of unsigned 8-bit PCM, that is, silence.
    out.write(std::string(samples, '\x80').data(), samples);
}

TEST(PlayMedia, PlaysExistingFilesOnly) {
    std::wstring folder = TempFolder();
    std::wstring wav = folder + L"penta_common_silence.wav";
    WriteSilence(wav);

    // A missing file, a folder and an empty name must each be rejected.
    EXPECT_FALSE(PlayMedia(penta::GbkFromWide(folder + L"penta_no_such_sound.wav")));
    EXPECT_FALSE(PlayMedia(penta::GbkFromWide(folder))) << "a folder is not a media file";
    EXPECT_FALSE(PlayMedia(""));
    // More plays than aliases: every alias is closed before it is reused.
    for (int play = 0; play < 23; ++play) ASSERT_TRUE(PlayMedia(penta::GbkFromWide(wav))) << play;
    // The aliases are named 1 to 21, and each is closed here whatever state the plays left it in.
    for (int alias = 1; alias <= 21; ++alias)
        mciSendStringW((L"close " + std::to_wstring(alias)).c_str(), nullptr, 0, nullptr);
    DeleteFileW(wav.c_str());
}

// A media command sender for the player's worker: it logs each command with the
// thread that sent it and then holds that thread until the test releases it.
class HeldSender {
public:
    HeldSender() = default;
    ~HeldSender() {
        CloseHandle(entered_);
        CloseHandle(released_);
    }
    HeldSender(const HeldSender&) = delete;
    HeldSender& operator=(const HeldSender&) = delete;

    std::string Send(const std::string& command) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            // Logged under the lock before entered_ is set, so a test that wakes on entered_
            // already finds the command in the log.
            log_.push_back(command);
            senders_.insert(GetCurrentThreadId());
        }
        SetEvent(entered_);
        // Bounded: a caller that waited for this would show in the log's order.
        WaitForSingleObject(released_, 10000);
        return {};
    }
    void Note(const std::string& event) {
        std::lock_guard<std::mutex> guard(lock_);
        log_.push_back(event);
    }
    bool WaitEntered() { return WaitForSingleObject(entered_, 10000) == WAIT_OBJECT_0; }
    void Release() { SetEvent(released_); }
    std::vector<std::string> Log() {
        std::lock_guard<std::mutex> guard(lock_);
        return log_;
    }
    std::set<DWORD> Senders() {
        std::lock_guard<std::mutex> guard(lock_);
        return senders_;
    }

private:
    // Both events are manual-reset and start unsignaled.
    HANDLE entered_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE released_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::mutex lock_;
    std::vector<std::string> log_;
    std::set<DWORD> senders_;
};

// The player hands every sound to its worker: the caller goes on while the worker is
// held in a command, and the commands still go out in the rotation's order once it is
// let go, at most 21 sounds waiting; files are checked once per name; the worker
// closes the aliases it opened and its thread is gone when the player is.
TEST(MediaPlayer, SendsTheRotationsCommandsFromItsOwnThreadWithoutHoldingTheCaller) {
    const std::wstring folder = TempFolder();
    const std::wstring wav = folder + L"penta_player_silence.wav";
    WriteSilence(wav);
    const std::string file = penta::GbkFromWide(wav);
    const std::string missing = penta::GbkFromWide(folder + L"penta_no_such_sound.wav");

    HeldSender sender;
    std::map<std::string, int> checks;
    penta::MediaAliasRotation rotation;
    {
        penta::MediaPlayer player([&](const std::string& command) { return sender.Send(command); }, rotation,
                                  [&](const std::string& path) {
                                      // Counts each check per path, to prove the player checks
                                      // each name only once.
                                      ++checks[path];
                                      return penta::IsMediaFile(path);
                                  });
        EXPECT_FALSE(player.Play(missing));
        // A second play of the same missing name must not call the checker again.
        EXPECT_FALSE(player.Play(missing));
        EXPECT_FALSE(player.Play(penta::GbkFromWide(folder))) << "a folder is not a media file";
        ASSERT_TRUE(player.Play(file));
        ASSERT_TRUE(sender.WaitEntered()) << "the worker sends the first sound's open";
        // The worker is held in that command; 21 more sounds wait, the 23rd is left out.
        for (int play = 1; play < 23; ++play) ASSERT_TRUE(player.Play(file)) << play;
        // Written while the worker is still held in the first open, so it lands right after that
        // command in the log.
        sender.Note("caller done");
        sender.Release();
    }
    DeleteFileW(wav.c_str());

    // A fresh rotation starts in the same state as the player's, so it yields the same commands
    // for the 22 sounds that were sent.
    penta::MediaAliasRotation expectedRotation;
    std::vector<std::string> expected;
    for (int play = 0; play < 22; ++play)
        for (const std::string& command : expectedRotation.CommandsToPlay(file)) expected.push_back(command);
    expected.insert(expected.begin() + 1, "caller done");
    // The stopping worker closes what it still has open: alias 1 and alias 21.
    for (const char* command : {"status 1 mode", "close 1", "status 21 mode", "close 21"}) expected.push_back(command);
    EXPECT_EQ(sender.Log(), expected);
    // Each of the 23 plays of this file consulted the checker only once.
    EXPECT_EQ(checks[file], 1);
    EXPECT_EQ(checks[missing], 1);

    const std::set<DWORD> senders = sender.Senders();
    ASSERT_EQ(senders.size(), 1u) << "one worker sends every command";
    // The only sending thread is not the test's own, and it must have ended once the player was
    // destroyed.
    EXPECT_NE(*senders.begin(), GetCurrentThreadId());
    EXPECT_TRUE(penta::e2e::ThreadEnded(*senders.begin()));
}

// A stopping worker lets a sound that is still playing play out before it closes it.
TEST(MediaPlayer, LetsItsSoundsPlayOutBeforeItClosesThem) {
    const std::wstring wav = TempFolder() + L"penta_player_out.wav";
    WriteSilence(wav);
    std::vector<std::string> log;
    // The first two "status 1 mode" answers say playing and the third says stopped, so the log
    // shows three status queries before the close.
    int playingAnswers = 2;
    penta::MediaAliasRotation rotation;
    {
        penta::MediaPlayer player(
            [&](const std::string& command) -> std::string {
                log.push_back(command);
                if (command == "status 1 mode" && playingAnswers > 0) {
                    --playingAnswers;
                    return "playing";
                }
                return command.starts_with("status ") ? "stopped" : "";
            },
            rotation, penta::IsMediaFile);
        ASSERT_TRUE(player.Play(penta::GbkFromWide(wav)));
    }
    DeleteFileW(wav.c_str());
    // The open command quotes the path and names alias 1, the rotation's first alias.
    const std::string open = "open \"" + penta::GbkFromWide(wav) + "\" alias 1";
    EXPECT_EQ(log,
              (std::vector<std::string>{open, "play 1", "status 1 mode", "status 1 mode", "status 1 mode", "close 1"}));
}

TEST(GetSystemInfoText, IsWellFormed) {
    // Loaded first so that ModuleVersion.ProductVersion is filled before the system info text is
    // built.
    HMODULE plugin = LoadLibraryW(kPlugin.c_str());
    ASSERT_NE(plugin, nullptr);
    LoadModuleVersion(plugin);
    FreeLibrary(plugin);

    std::string text = GetSystemInfoText();
    std::smatch parts;
    // Fields in order: width*height, two words, host name and a word, version, clock with two
    // decimals, memory in MB.
    ASSERT_TRUE(std::regex_match(
        text, parts, std::regex(R"((\d+)\*(\d+), [^,]* [^,]*, ([^,]*) [^,]*, ([^,]*), (\d+\.\d\d), (\d+)MB)")))
        << text;
    EXPECT_EQ(std::stoi(parts[1]), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(std::stoi(parts[2]), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(parts[3], "common_windows_tests") << "host program name without extension";
    EXPECT_EQ(parts[4], ModuleVersion.ProductVersion);
    EXPECT_GT(std::stod(parts[5]), 0.05) << "processor clock in GHz";
    EXPECT_GT(std::stoll(parts[6]), 0);
}

TEST(IsFocusInside, FindsTheFocusInAWindowAndItsDescendants) {
    // outer holds middle, which holds edit; other is a separate top-level window.
    HWND outer = CreateWindowExW(0, L"STATIC", L"outer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    HWND middle =
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 150, 150, outer, nullptr, nullptr, nullptr);
    HWND edit =
        CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, middle, nullptr, nullptr, nullptr);
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 200, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(outer && middle && edit && other);

    SetFocus(edit);
    ASSERT_EQ(GetFocus(), edit);
    EXPECT_TRUE(IsFocusInside(outer));
    EXPECT_TRUE(IsFocusInside(middle));
    EXPECT_TRUE(IsFocusInside(edit));
    EXPECT_FALSE(IsFocusInside(other));
    // A null window must never count as holding the focus.
    EXPECT_FALSE(IsFocusInside(nullptr));

    DestroyWindow(other);
    // Destroying outer also destroys middle and edit, its descendants.
    DestroyWindow(outer);
}

} // namespace
