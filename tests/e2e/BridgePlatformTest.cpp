// The hub's Windows platform and the host adapter, tested on their own.

#include "com/HostRequestWin32.h"
#include "com/PluginPlatformWin32.h"
#include "framework/GbkText.h"
#include "tests/e2e/RecordingHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

using namespace penta;

namespace {

// Builds a path in the user's temp folder by appending the name straight to what GetTempPathA
// returns; if that call fails, the zeroed buffer leaves a bare relative name.
std::string TempPath(const char* name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

// Reads the whole file in binary mode, so the bytes come back unconverted for a raw search; a
// missing file gives an empty string.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// The file is written in binary from the same literals the reads compare against, so every key and
// value must pass through the ini reader byte for byte.
TEST(PluginPlatformWin32, OptionFileKeepsGbkBytes) {
    const std::string path = TempPath("penta_platform_option.ini");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "[URL]\r\n帮助链接地址=http://help/\r\n[Option]\r\nHaveSound=0\r\n";
    }
    PluginPlatformWin32 platform;
    std::unique_ptr<IIniFile> ini = platform.OpenIniFile(path);
    EXPECT_EQ("http://help/", ini->ReadString("URL", "帮助链接地址", ""));
    // A key absent from an existing section must fall back to the given default.
    EXPECT_EQ("none", ini->ReadString("URL", "主页面链接地址", "none"));
    EXPECT_FALSE(ini->ReadBool("Option", "HaveSound", true));
    EXPECT_TRUE(ini->ReadBool("Option", "NeedShout", true));

    ini->WriteString("Mood", "GameMood", "心情不错");
    const std::string longValue(3000, 'v'); // longer than the first read buffer
    ini->WriteString("Action", "long", longValue);
    EXPECT_EQ("心情不错", ini->ReadString("Mood", "GameMood", ""));
    EXPECT_EQ(longValue, ini->ReadString("Action", "long", ""));
    // Searching the raw file shows that the written value was stored as the same bytes, not
    // re-encoded.
    EXPECT_NE(std::string::npos, ReadFileBytes(path).find("GameMood=心情不错"));
    std::remove(path.c_str());
}

TEST(PluginPlatformWin32, MissingOptionFileGivesDefaultsAndIsNotCreated) {
    const std::string path = TempPath("penta_platform_missing.ini");
    // Deleting first makes sure no file is left over from an earlier run.
    std::remove(path.c_str());
    PluginPlatformWin32 platform;
    std::unique_ptr<IIniFile> ini = platform.OpenIniFile(path);
    EXPECT_EQ("d", ini->ReadString("Option", "X", "d"));
    EXPECT_EQ(7, ini->ReadInteger("Level", "LevelCount", 7));
    // Reading defaults alone must not create the file.
    EXPECT_FALSE(platform.FileExists(path));
}

TEST(PluginPlatformWin32, MarkerWindowIsFoundByCaptionUntilDestroyed) {
    PluginPlatformWin32 platform;
    const std::string caption = "{00017D3C-1760-4799-BA81-8F3E8EB0F37C}-5A17";
    EXPECT_FALSE(platform.MarkerWindowExists(caption));
    {
        std::unique_ptr<IMarkerWindow> marker = platform.CreateMarkerWindow(caption);
        EXPECT_TRUE(platform.MarkerWindowExists(caption));
        // A longer caption must not match, so the lookup is exact and not by prefix.
        EXPECT_FALSE(platform.MarkerWindowExists(caption + "0"));
        EXPECT_EQ(caption, marker->Caption());
        // The marker is a top-level window that can be found by its class name and the wide form
        // of its caption.
        HWND window = FindWindowW(L"T1A55E3", WideFromGbk(caption).c_str());
        ASSERT_NE(nullptr, window);
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_EQ(nullptr, GetWindow(window, GW_OWNER));
        // Another program may rename it; the marker reports what the window says now.
        SetWindowTextW(window, L"桌子");
        EXPECT_EQ("桌子", marker->Caption());
    }
    // After the marker is destroyed, not even its new caption finds a window.
    EXPECT_FALSE(platform.MarkerWindowExists("桌子"));
}

namespace {

// A 4 x 4 BMP file of 8 bits: plain rows, or run-length coded ones (which the system's
// own loader takes and ours does not).
std::string EightBitBmp(bool runLength) {
    // Each row set is exactly 16 bytes; the explicit length is needed because the literals hold
    // zero bytes that would otherwise end the string.
    const std::string rows = runLength
                                 ? std::string("\x04\x01\x00\x00\x04\x02\x00\x00\x04\x01\x00\x00\x04\x02\x00\x01", 16)
                                 : std::string("\x01\x01\x01\x01\x02\x02\x02\x02\x01\x01\x01\x01\x02\x02\x02\x02", 16);
    // File header of 14 bytes, info header of 40 and 256 colour entries of 4 bytes: 1078 bytes
    // before the pixels, which is also the pixel offset written at byte 10.
    std::string b(14 + 40 + 256 * 4, '\0');
    // Stores v little-endian, lowest byte first, at offset at.
    auto u32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    // The total file size, 1078 + 16 = 1094 bytes.
    u32(2, static_cast<std::uint32_t>(b.size() + rows.size()));
    u32(10, static_cast<std::uint32_t>(b.size()));
    u32(14, 40);
    u32(18, 4);
    u32(22, 4);
    b[26] = 1;
    b[28] = 8;
    // Compression 1 marks the run-length rows, 0 the plain ones.
    u32(30, runLength ? 1 : 0);
    u32(34, static_cast<std::uint32_t>(rows.size()));
    u32(54 + 4, 0x0000FF), u32(54 + 8, 0xFF0000); // colour 1 blue, colour 2 red
    return b + rows;
}

} // namespace

TEST(PluginPlatformWin32, OwnerIconOnlyFromAPictureThatPassesTheChecks) {
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owner);
    for (bool runLength : {true, false}) {
        SCOPED_TRACE(runLength ? "run-length rows" : "plain rows");
        const std::string path = TempPath("penta_owner_icon.bmp");
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << EightBitBmp(runLength);
        }
        PluginPlatformWin32 platform;
        platform.SetOwnerWindow(owner);
        // Clearing the big icon first keeps an icon from the previous pass from making this pass
        // succeed.
        SendMessageW(owner, WM_SETICON, ICON_BIG, 0);
        platform.SetOwnerIconFromBitmap(path);
        const auto icon = reinterpret_cast<HICON>(SendMessageW(owner, WM_GETICON, ICON_BIG, 0));
        // Only the plain picture may give the window an icon.
        EXPECT_EQ(icon != nullptr, !runLength);
        SendMessageW(owner, WM_SETICON, ICON_BIG, 0);
        std::remove(path.c_str());
    }
    DestroyWindow(owner);
}

// Tables of one process show one icon of the same picture, destroyed with the last.
TEST(PluginPlatformWin32, OwnerIconIsSharedAndGoesWithTheLastTable) {
    const std::string path = TempPath("penta_shared_icon.bmp");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << EightBitBmp(false);
    }
    HWND owners[2] = {};
    for (HWND& owner : owners) {
        owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, owner);
    }
    auto first = std::make_unique<PluginPlatformWin32>();
    auto second = std::make_unique<PluginPlatformWin32>();
    first->SetOwnerWindow(owners[0]);
    second->SetOwnerWindow(owners[1]);
    first->SetOwnerIconFromBitmap(path);
    // Both platforms load the same file, and both windows must end up with one and the same icon
    // handle.
    second->SetOwnerIconFromBitmap(path);
    const auto icon = reinterpret_cast<HICON>(SendMessageW(owners[0], WM_GETICON, ICON_BIG, 0));
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(icon, reinterpret_cast<HICON>(SendMessageW(owners[1], WM_GETICON, ICON_BIG, 0)));
    // GetIconInfo succeeds only for an icon that still exists; it hands back bitmap copies, which
    // are deleted so the probe leaks nothing.
    auto alive = [](HICON h) {
        ICONINFO info{};
        if (!GetIconInfo(h, &info)) return false;
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        return true;
    };
    // Releasing the first platform must leave the icon in place for the second; only the second
    // release destroys it.
    first.reset();
    EXPECT_TRUE(alive(icon));
    second.reset();
    EXPECT_FALSE(alive(icon));
    for (HWND owner : owners) DestroyWindow(owner);
    std::remove(path.c_str());
}

namespace {

// Keeps the exception in PendingWindowError instead of letting it leave the window procedure, then
// returns 0.
LRESULT CALLBACK FailingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PLUGINCOMMAND) {
        // What a table window does with an error of the hub's dispatch.
        try {
            throw std::runtime_error("dispatch failed");
        } catch (...) {
            PendingWindowError() = std::current_exception();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

TEST(PluginPlatformWin32, DispatchErrorReachesTheSender) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = FailingWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PentaFailingDispatch";
    RegisterClassW(&wc);
    HWND window =
        CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, window);
    PluginPlatformWin32 platform;
    // The window handle travels as a 64-bit integer, through intptr_t so the pointer's value is
    // kept.
    const auto handle = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(window));
    // The sender must rethrow the error the window stored, and then clear it.
    EXPECT_THROW(platform.SendDispatchMessage(handle), std::runtime_error);
    EXPECT_FALSE(PendingWindowError());
    DestroyWindow(window);
}

TEST(HostRequestWin32, ForwardsCallsAndStatus) {
    e2e::RecordingHost host;
    {
        HostRequestWin32 adapter(&host);
        // The adapter holds one reference on the host for as long as it lives; its destruction
        // releases it.
        EXPECT_EQ(1, host.References());
        std::int32_t param = 0;
        EXPECT_EQ(S_OK, adapter.GetHostParam(param));
        EXPECT_EQ(host.HostParam, param);

        // With 400 characters against the fixed buffer, the copy must stop at kHostDirectorySize -
        // 1 characters and leave room for the terminator.
        host.HostDirectory = std::string(400, 'd'); // longer than the buffer
        char path[kHostDirectorySize];
        std::fill(std::begin(path), std::end(path), '\0');
        EXPECT_EQ(S_OK, adapter.GetHostDirectory(42, path));
        EXPECT_EQ(std::string(kHostDirectorySize - 1, 'd'), std::string(path));
        // A host that points the argument at a text of its own instead of filling ours.
        host.DirectoryInOwnBuffer = true;
        host.HostDirectory = "C:\\Own";
        // Because the buffer is filled with 'x', the expected text can only appear with its
        // terminator if the adapter copies the host's own text into it.
        std::fill(std::begin(path), std::end(path), 'x');
        EXPECT_EQ(S_OK, adapter.GetHostDirectory(42, path));
        EXPECT_EQ("C:\\Own", std::string(path));

        // The host's failure code must come back unchanged, and the call is still recorded with
        // its key, target and bytes.
        host.Failures["SendPacket"] = E_ACCESSDENIED;
        const std::uint8_t data[] = {7, 1, 2};
        EXPECT_EQ(E_ACCESSDENIED, adapter.SendPacket(42, 9, 3, data));
        ASSERT_EQ("SendPacket", host.Calls.back().Method);
        EXPECT_EQ(42, host.Calls.back().TableKey);
        EXPECT_EQ(9, host.Calls.back().TargetID);
        EXPECT_EQ((e2e::Bytes{7, 1, 2}), host.Calls.back().Data);
    }
    EXPECT_EQ(0, host.References());
}
