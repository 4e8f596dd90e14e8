/*
 * Reads file version resources, reports keyboard focus, plays media and builds a system
 * description through Win32 calls. VersionBlock holds one file's raw version data: Read must
 * succeed before FirstStringTable, Text or FixedInfo query it. GetFileVersionInfomation combines
 * these into a TFileVersionInfomation, which GetSystemInfoText uses for the host executable
 * alongside screen, OS, clock and memory figures. PlayMedia hands a file to the running player
 * when there is one, and otherwise sends the rotation's commands itself.
 */
#include "framework/CommonFunctions50Win32.h"

#include "framework/GbkText.h"
#include "framework/MediaPlayer.h"
#include "common/PlayerText.h"

#include <shellapi.h>

#include <x86intrin.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <mutex>
#include <vector>

// FixedInfo copies the root value straight into TFixedFileInfo, which depends on the two having
// the same size.
static_assert(sizeof(VS_FIXEDFILEINFO) == sizeof(TFixedFileInfo));

namespace {

// A version-information block read from a file, with its string and root queries.
class VersionBlock {
public:
    bool Read(const std::wstring& fileName) {
        DWORD ignored = 0;
        DWORD size = GetFileVersionInfoSizeW(fileName.c_str(), &ignored);
        // A size of zero means the file has no version block.
        if (size == 0) return false;
        data_.assign(size, 0);
        return GetFileVersionInfoW(fileName.c_str(), 0, size, data_.data()) != FALSE;
    }

    // The prefix of the string table of the first translation; empty when there is none.
    std::wstring FirstStringTable() {
        UINT length = 0;
        void* value = nullptr;
        // The translation entry is a language word followed by a code-page word; fewer than four
        // bytes means no usable entry.
        if (!VerQueryValueW(data_.data(), L"\\VarFileInfo\\Translation", &value, &length) || length < sizeof(DWORD))
            return {};
        DWORD translation = 0;
        std::memcpy(&translation, value, sizeof translation);
        wchar_t prefix[40];
        // The language is printed first, then the code page, each as four hex digits, as the
        // string-table names are formed.
        swprintf(prefix, 40, L"\\StringFileInfo\\%04x%04x\\", LOWORD(translation), HIWORD(translation));
        return prefix;
    }

    std::string Text(const std::wstring& path) {
        UINT length = 0;
        void* value = nullptr;
        if (!VerQueryValueW(data_.data(), path.c_str(), &value, &length) || !value) return {};
        const wchar_t* text = static_cast<const wchar_t*>(value);
        // For string values length counts characters; wcsnlen stops at the terminator within it
        // before the UTF-16 text is turned into GBK.
        return penta::GbkFromWide(std::wstring_view(text, wcsnlen(text, length)));
    }

    TFixedFileInfo FixedInfo() {
        TFixedFileInfo fixed;
        UINT length = 0;
        void* value = nullptr;
        // A missing or short root block leaves the default-constructed fixed info.
        if (VerQueryValueW(data_.data(), L"\\", &value, &length) && length >= sizeof fixed)
            std::memcpy(&fixed, value, sizeof fixed);
        return fixed;
    }

private:
    std::vector<std::uint8_t> data_;
};

std::wstring ModuleFileName(HMODULE module) {
    std::array<wchar_t, MAX_PATH + 1> path{};
    DWORD length = GetModuleFileNameW(module, path.data(), MAX_PATH);
    // length counts the characters written, so the string carries no terminator.
    return std::wstring(path.data(), length);
}

std::string Formatted(const char* format, auto... values) {
    char text[512];
    int length = std::snprintf(text, sizeof text, format, values...);
    if (length < 0) return {};
    // Output longer than the buffer keeps its first 511 characters; an encoding error yields an
    // empty string.
    return std::string(text, static_cast<std::size_t>(length) < sizeof text ? length : sizeof text - 1);
}

std::string OperatingSystemName(const OSVERSIONINFOW& version) {
    // Only versions up to 5.1 are named; other major or minor numbers give an empty name.
    switch (version.dwMajorVersion) {
    case 3: return "Windows nt 3.51";
    case 4:
        switch (version.dwMinorVersion) {
        case 0: return version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? "Windows 95" : "Windows nt 4.0";
        case 10: return "Windows 98";
        case 90: return "Windows me";
        }
        return {};
    case 5:
        if (version.dwMinorVersion == 0) return "Windows 2000";
        if (version.dwMinorVersion == 1) return "Windows xp";
        return {};
    }
    return {};
}

// The processor clock in GHz from the time-stamp counter over half a second, measured
// at real-time priority so that the wait ends as close to 500 ms as the system allows.
double ProcessorClockGHz() {
    HANDLE process = GetCurrentProcess();
    HANDLE thread = GetCurrentThread();
    DWORD oldClass = GetPriorityClass(process);
    int oldPriority = GetThreadPriority(thread);
    SetPriorityClass(process, REALTIME_PRIORITY_CLASS);
    SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);
    Sleep(10);
    unsigned long long start = __rdtsc();
    Sleep(500);
    unsigned long long end = __rdtsc();
    SetThreadPriority(thread, oldPriority);
    // The previous priority class and thread priority are put back after the second reading.
    SetPriorityClass(process, oldClass);
    auto ticks = static_cast<std::uint32_t>(end - start);
    // Ticks over 500 ms: 1.5e9 ticks gives 1.5e9 / 500000 / 1000 = 3.0 GHz.
    return ticks / 500000.0 / 1000.0;
}

} // namespace

bool GetFileVersionInfomation(const std::wstring& FileName, TFileVersionInfomation& Info, const std::string& ExtraKey) {
    // Info is cleared first, so a failed read returns empty fields.
    Info = {};
    VersionBlock block;
    if (!block.Read(FileName)) return false;

    // A block without a translation has no readable strings; its fixed part still counts.
    std::wstring prefix = block.FirstStringTable();
    // Every key reads as empty when there is no translation prefix.
    auto text = [&](const wchar_t* key) { return prefix.empty() ? std::string() : block.Text(prefix + key); };
    Info.CompanyName = text(L"CompanyName");
    Info.FileDescription = text(L"FileDescription");
    Info.FileVersion = text(L"FileVersion");
    Info.InternalName = text(L"InternalName");
    Info.LegalCopyright = text(L"LegalCopyright");
    Info.LegalTrademarks = text(L"LegalTrademarks");
    Info.OriginalFileName = text(L"OriginalFileName");
    Info.ProductName = text(L"ProductName");
    Info.ProductVersion = text(L"ProductVersion");
    Info.Comments = text(L"Comments");
    Info.FixedInfo = block.FixedInfo();
    // ExtraKey is GBK and is converted to the wide key name before the lookup.
    if (!ExtraKey.empty()) Info.ExtraValue = text(penta::WideFromGbk(ExtraKey).c_str());
    return true;
}

void LoadModuleVersion(HMODULE Module) { GetFileVersionInfomation(ModuleFileName(Module), ModuleVersion); }

bool IsFocusInside(HWND Wnd) {
    HWND focus = GetFocus();
    // A null window or no focused window gives false.
    return focus && Wnd && (focus == Wnd || IsChild(Wnd, focus));
}

bool PlayMedia(const std::string& FileName) {
    // With a running player the file is handed over and that player's result is returned.
    if (std::shared_ptr<penta::MediaPlayer> player = penta::RunningMediaPlayer()) return player->Play(FileName);
    // No table is open: the commands go out from here.
    if (!penta::IsMediaFile(FileName)) return false;
    std::vector<std::string> commands;
    {
        // Only the rotation lookup runs under the lock; the commands are sent after it is
        // released, so sending does not hold it.
        std::lock_guard<std::mutex> guard(penta::MediaRotationLock());
        commands = penta::ProcessMediaRotation().CommandsToPlay(FileName);
    }
    for (const std::string& command : commands) penta::SendMediaCommand(command);
    return true;
}

std::string GetSystemInfoText() {
    std::string text = Formatted("%d*%d, ", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));

    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExW(&version);
    text += OperatingSystemName(version) + " " + penta::GbkFromWide(version.szCSDVersion) + ", ";

    std::wstring host = ModuleFileName(nullptr);
    // Without a separator find_last_of returns npos, and npos + 1 wraps to 0, so the whole name is
    // kept.
    std::wstring hostName = host.substr(host.find_last_of(L"\\/") + 1);
    // The extension after the last dot is dropped from the host name.
    if (std::size_t dot = hostName.find_last_of(L'.'); dot != std::wstring::npos) hostName.resize(dot);
    TFileVersionInfomation hostVersion;
    GetFileVersionInfomation(host, hostVersion);
    text += penta::GbkFromWide(hostName) + " " + hostVersion.ProductVersion + ", ";

    text += ModuleVersion.ProductVersion + ", ";
    text += Formatted("%.2f, ", ProcessorClockGHz());

    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    GlobalMemoryStatusEx(&memory);
    // Total physical memory in whole megabytes, rounded down.
    text += Formatted("%lluMB", static_cast<unsigned long long>(memory.ullTotalPhys / (1024 * 1024)));
    return text;
}

bool OpenShellAddress(const std::string& Text, int Show) {
    const std::string address = penta::ShellAddress(Text);
    // An empty address from ShellAddress means the text is not opened.
    if (address.empty()) return false;
    ShellExecuteW(nullptr, L"open", penta::WideFromGbk(address).c_str(), nullptr, nullptr, Show);
    return true;
}
