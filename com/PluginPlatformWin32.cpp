/*
 * Implements the hub's platform interface on Windows in terms of the Win32 API. Option files go
 * through the ANSI profile functions, and marker windows are hidden windows of one private class,
 * found by class and caption. Owner icons are built from picture files and shared through a single
 * cached weak reference. Sent dispatch messages carry handler errors back to the sender through a
 * per-thread slot. The owner window, the user menu handler and the menu runner must be set before
 * the owner icon, flash and menu calls do anything, because each returns early without an owner.
 */
#include "com/PluginPlatformWin32.h"

#include "com/ComServerWin32.h"
#include "framework/CommonFunctions50Win32.h"
#include "framework/GbkText.h"
#include "framework/Graphics.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace penta {
namespace {

// An option file read and written through the profile API. The ANSI functions keep
// the GBK bytes of keys and values exactly as the file holds them.
class IniFileWin32 final : public IIniFile {
public:
    explicit IniFileWin32(std::string path) : path_(std::move(path)) {}

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) override {
        // Copies give the zero-terminated strings the profile API needs, since a string_view may
        // not end in zero.
        std::string s(section), k(key), d(def);
        std::vector<char> buffer(1024);
        for (;;) {
            DWORD n = GetPrivateProfileStringA(s.c_str(), k.c_str(), d.c_str(), buffer.data(),
                                               static_cast<DWORD>(buffer.size()), path_.c_str());
            // A value that does not fit comes back cut to the buffer size minus one. With 1024
            // bytes, a return of 1023 means the value may have been cut, so the buffer grows to
            // 4096 and the read is repeated. A return of 1022 is the whole value.
            if (n + 1 < buffer.size()) return std::string(buffer.data(), n);
            buffer.resize(buffer.size() * 4);
        }
    }
    void WriteString(std::string_view section, std::string_view key, std::string_view value) override {
        std::string s(section), k(key), v(value);
        // The file is written at once, and nothing is cached in this object.
        WritePrivateProfileStringA(s.c_str(), k.c_str(), v.c_str(), path_.c_str());
    }

private:
    std::string path_;
};

// The class name shared by CreateMarkerWindow and MarkerWindowExists, so FindWindow matches only
// marker windows with the given caption.
constexpr wchar_t kMarkerClass[] = L"T1A55E3";

void RegisterMarkerClass() {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    // Marker windows handle no messages of their own.
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = PluginModule();
    wc.lpszClassName = kMarkerClass;
    RegisterClassExW(&wc); // fails harmlessly when the class exists already
}

// A hidden top-level window whose caption names the open table, so that other copies
// of the plug-in on this desktop find it with FindWindow.
class MarkerWindowWin32 final : public IMarkerWindow {
public:
    explicit MarkerWindowWin32(const std::string& caption) {
        RegisterMarkerClass();
        // A popup of zero size without WS_VISIBLE stays hidden. If creation fails, handle_ stays
        // null and Caption answers empty.
        handle_ = CreateWindowExW(0, kMarkerClass, WideFromGbk(caption).c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  PluginModule(), nullptr);
    }
    ~MarkerWindowWin32() override {
        if (handle_) DestroyWindow(handle_);
    }
    MarkerWindowWin32(const MarkerWindowWin32&) = delete;
    MarkerWindowWin32& operator=(const MarkerWindowWin32&) = delete;

    std::string Caption() override {
        if (!handle_) return {};
        int length = GetWindowTextLengthW(handle_);
        // One extra character holds the terminator. For a caption of 5 characters the buffer has
        // 6, and the text is cut back to the 5 read.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        int n = GetWindowTextW(handle_, text.data(), length + 1);
        text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        // The caption is read back in wide characters and returned as GBK, the form it was given
        // in.
        return GbkFromWide(text);
    }

private:
    HWND handle_ = nullptr;
};

// A 32 x 32 icon of a picture file, read through the same checks as every picture;
// the colour of its bottom-left pixel is transparent.
HICON IconFromBitmapFile(const std::wstring& path) {
    Picture picture;
    // A file that does not load, or an empty picture, gives no icon.
    if (!picture.loadFromFile(path) || !picture.graphic() || picture.graphic()->empty()) return nullptr;
    const Bitmap& source = *picture.graphic();
    HDC sourceDC = source.sourceDc();
    if (!sourceDC) return nullptr;

    HDC screen = GetDC(nullptr);
    HDC colorDC = CreateCompatibleDC(screen);
    HDC maskDC = CreateCompatibleDC(screen);
    HBITMAP color = CreateCompatibleBitmap(screen, 32, 32);
    HBITMAP mask = CreateBitmap(32, 32, 1, 1, nullptr);
    HGDIOBJ oldColor = SelectObject(colorDC, color);
    HGDIOBJ oldMask = SelectObject(maskDC, mask);

    // The bottom-left pixel is at column 0 and row height minus 1.
    const COLORREF transparent = source.pixelColor(0, source.height() - 1);
    // COLORONCOLOR drops pixels without blending them, so the transparent colour stays exact after
    // scaling.
    SetStretchBltMode(colorDC, COLORONCOLOR);
    StretchBlt(colorDC, 0, 0, 32, 32, sourceDC, 0, 0, source.width(), source.height(), SRCCOPY);
    // Mask bit 1 where the picture has the transparent colour, and black colour there.
    SetBkColor(colorDC, transparent);
    // Copying colour to monochrome sets a mask bit to 1 wherever a pixel equals the background
    // colour.
    BitBlt(maskDC, 0, 0, 32, 32, colorDC, 0, 0, SRCCOPY);
    // Copying the mask back to colour turns 1 bits into white and 0 bits into black. DSna then
    // keeps the colour where the mask is 0 and makes it black where the mask is 1.
    SetBkColor(colorDC, RGB(255, 255, 255));
    SetTextColor(colorDC, RGB(0, 0, 0));
    BitBlt(colorDC, 0, 0, 32, 32, maskDC, 0, 0, 0x00220326); // DSna: colour AND NOT mask

    // The old bitmaps are put back so the DCs can be deleted and the new bitmaps used on their
    // own.
    SelectObject(colorDC, oldColor);
    SelectObject(maskDC, oldMask);
    DeleteDC(colorDC);
    DeleteDC(maskDC);
    ReleaseDC(nullptr, screen);

    // TRUE makes an icon, and the hotspot fields are left zero.
    ICONINFO icon = {TRUE, 0, 0, mask, color};
    HICON result = CreateIconIndirect(&icon);
    // CreateIconIndirect copies the bitmaps, so they are deleted whether or not the icon was made.
    DeleteObject(color);
    DeleteObject(mask);
    return result;
}

// The owner icon of a picture file, built once and shared by the tables of the process
// that show it; the last of them to let go destroys it. A file written again since is
// built anew.
struct SharedIcon {
    HICON icon = nullptr;
    explicit SharedIcon(HICON built) : icon(built) {}
    // Runs when the last shared_ptr to the icon goes.
    ~SharedIcon() { DestroyIcon(icon); }
    SharedIcon(const SharedIcon&) = delete;
    SharedIcon& operator=(const SharedIcon&) = delete;
};

std::shared_ptr<const SharedIcon> OwnerIconOf(const std::wstring& path) {
    struct Built {
        std::wstring path;
        WIN32_FILE_ATTRIBUTE_DATA file{};
        std::weak_ptr<const SharedIcon> icon;
    };
    static std::mutex lock;
    // A single slot holds the last icon built. Its weak_ptr keeps nothing alive, so once every
    // table lets go of the icon, the next call builds it again.
    static Built last;
    WIN32_FILE_ATTRIBUTE_DATA file{};
    // If the attributes cannot be read, same is always false and the icon is neither reused nor
    // cached.
    const bool known = GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &file) != 0;
    auto same = [&](const Built& b) {
        return known && b.path == path && CompareFileTime(&b.file.ftLastWriteTime, &file.ftLastWriteTime) == 0 &&
               b.file.nFileSizeLow == file.nFileSizeLow && b.file.nFileSizeHigh == file.nFileSizeHigh;
    };
    {
        std::lock_guard<std::mutex> hold(lock);
        // The path, write time and size must all match. For example, a second table showing the
        // same unchanged file gets the first table's icon.
        if (same(last))
            if (std::shared_ptr<const SharedIcon> icon = last.icon.lock()) return icon;
    }
    // The icon is built outside the lock, so two callers may each build one, and the later store
    // replaces the slot.
    HICON built = IconFromBitmapFile(path);
    if (!built) return nullptr;
    auto icon = std::make_shared<const SharedIcon>(built);
    if (known) {
        std::lock_guard<std::mutex> hold(lock);
        last = Built{path, file, icon};
    }
    return icon;
}

} // namespace

std::exception_ptr& PendingWindowError() {
    // One slot per thread. SendDispatchMessage empties it with exchange, so each error is raised
    // again only once.
    thread_local std::exception_ptr error;
    return error;
}

PluginPlatformWin32::~PluginPlatformWin32() = default;

// Milliseconds since the system started, wrapping about every 49.7 days.
std::uint32_t PluginPlatformWin32::TickCount() { return GetTickCount(); }

std::string PluginPlatformWin32::ModuleVersionString(std::string_view name) {
    const TFileVersionInfomation& v = ModuleVersion;
    // The names compare case-sensitively, and any other name answers empty.
    if (name == "CompanyName") return v.CompanyName;
    if (name == "FileDescription") return v.FileDescription;
    if (name == "FileVersion") return v.FileVersion;
    if (name == "InternalName") return v.InternalName;
    if (name == "LegalCopyright") return v.LegalCopyright;
    if (name == "LegalTrademarks") return v.LegalTrademarks;
    if (name == "OriginalFileName") return v.OriginalFileName;
    if (name == "ProductName") return v.ProductName;
    if (name == "ProductVersion") return v.ProductVersion;
    if (name == "Comments") return v.Comments;
    return {};
}

std::string PluginPlatformWin32::PluginDirectory() {
    std::wstring path = PluginModulePath();
    std::size_t slash = path.find_last_of(L"\\/");
    // The trailing separator is kept: a module path C:\a\b.dll gives C:\a\, and a path with no
    // separator gives an empty string.
    return GbkFromWide(slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1));
}

bool PluginPlatformWin32::FileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesW(WideFromGbk(path).c_str());
    // A path that names a folder answers false.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::unique_ptr<IIniFile> PluginPlatformWin32::OpenIniFile(const std::string& path) {
    // Opening touches no file; reads and writes go to path each time.
    return std::make_unique<IniFileWin32>(path);
}

void PluginPlatformWin32::PlayMedia(const std::string& path) { ::PlayMedia(path); }

bool PluginPlatformWin32::MarkerWindowExists(const std::string& caption) {
    // Both the class and the exact caption must match.
    return FindWindowW(kMarkerClass, WideFromGbk(caption).c_str()) != nullptr;
}

std::unique_ptr<IMarkerWindow> PluginPlatformWin32::CreateMarkerWindow(const std::string& caption) {
    return std::make_unique<MarkerWindowWin32>(caption);
}

void PluginPlatformWin32::SendDispatchMessage(std::int64_t windowHandle) {
    // The int64 from OpenTable becomes an HWND again. SendMessage returns only after the handler
    // has finished, so an error it stored is in the slot by the next line.
    SendMessageW(reinterpret_cast<HWND>(static_cast<std::intptr_t>(windowHandle)), WM_PLUGINCOMMAND, 0, 0);
    if (std::exception_ptr error = std::exchange(PendingWindowError(), nullptr)) std::rethrow_exception(error);
}

void PluginPlatformWin32::SetOwnerIconFromBitmap(const std::string& path) {
    if (!owner_) return;
    // Without a usable icon, the owner keeps the one it shows.
    std::shared_ptr<const SharedIcon> icon = OwnerIconOf(WideFromGbk(path));
    if (!icon) return;
    SendMessageW(owner_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon->icon));
    // The old icon is released only after the owner has been given the new one, so it is never
    // destroyed while shown.
    ownerIcon_ = std::move(icon); // lets go of the icon shown before
}

void PluginPlatformWin32::FlashOwnerIfInactive() {
    // The owner flashes once, and only while focus is outside it.
    if (owner_ && !IsFocusInside(owner_)) FlashWindow(owner_, TRUE);
}

namespace {

// A plain system menu of the user menu's items under parent, with their submenus;
// an item's command is its position + 1.
HMENU PlainUserMenu(const TUserMenu& items, int parent) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    // The items form a flat list, and parent -1 selects the top level.
    for (int i : UserMenuChildren(items, parent)) {
        const TUserMenuItem& item = items[std::size_t(i)];
        // Hidden items are left out, and a caption of "-" becomes a separator.
        if (!item.Visible) continue;
        if (item.Caption == "-") {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING | (item.Enabled ? 0 : MF_GRAYED);
        // Commands are offset by one because TrackPopupMenu answers 0 when nothing is chosen. Item
        // 0 gets command 1.
        UINT_PTR id = static_cast<UINT_PTR>(i + 1);
        if (!UserMenuChildren(items, i).empty()) {
            HMENU sub = PlainUserMenu(items, i);
            // An item whose submenu cannot be made is left out.
            if (!sub) continue;
            flags |= MF_POPUP;
            // A submenu item carries its menu handle instead of a command, so it is never answered
            // as a choice.
            id = reinterpret_cast<UINT_PTR>(sub);
        }
        AppendMenuW(menu, flags, id, WideFromGbk(item.Caption).c_str());
    }
    return menu;
}

} // namespace

void PluginPlatformWin32::PopupUserMenu(const TUserMenu& items) {
    if (!owner_) return;
    int chosen = -1;
    // The runner answers the index itself, with no offset.
    if (menuRunner_) {
        chosen = menuRunner_(items);
    } else {
        HMENU menu = PlainUserMenu(items, -1);
        if (!menu) return;
        POINT at = {};
        GetCursorPos(&at);
        // The owner is brought to the front first so the menu closes when the user clicks
        // elsewhere.
        SetForegroundWindow(owner_);
        int command = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner_, nullptr);
        DestroyMenu(menu); // and its submenus
        // Command 0, meaning nothing was chosen, becomes -1. Command 4 becomes item 3.
        chosen = command - 1;
    }
    // The handler is called only for a real choice, and only when one is set.
    if (chosen >= 0 && onUserMenu_) onUserMenu_(chosen);
}

} // namespace penta
