#pragma once
// What the hub needs from the platform, kept narrow so that the hub stays
// portable: ticks, module facts, files and option files, sounds, the same-table
// marker window, the dispatch message and the user menu. The Windows layer
// implements it; tests pass a recording fake.

#include "common/Edition.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace penta {

// Window class name of the hidden same-table marker window. Other copies of the
// plug-in look for it, so the name is fixed.
inline constexpr const char* kMarkerClassName = "T1A55E3";

// Window message that makes the main window run the hub's DispatchCommand.
inline constexpr std::uint32_t WM_PLUGINCOMMAND = 0x040D;

// An option file in the classic sectioned format. Texts are GBK bytes.
class IIniFile {
public:
    virtual ~IIniFile() = default;
    virtual std::string ReadString(std::string_view section, std::string_view key, std::string_view def) = 0;
    virtual void WriteString(std::string_view section, std::string_view key, std::string_view value) = 0;

    // A decimal (or $/0x hexadecimal) integer; def when missing or not a number.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def);
    // Stored as an integer: non-zero is true.
    bool ReadBool(std::string_view section, std::string_view key, bool def);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
};

// The hidden marker window of an open table. Destroying the object destroys the window.
class IMarkerWindow {
public:
    virtual ~IMarkerWindow() = default;
    // The window's current caption (another program could have changed it).
    virtual std::string Caption() = 0;
};

// The user context menu as the hub fills it before it pops up. An item is reported
// by its position in the menu, also when it sits in a submenu.
struct TUserMenuItem {
    std::string Caption; // "-" makes a separator line
    bool Visible = true;
    bool Enabled = true;
    int Parent = -1; // position of the item whose submenu holds this one; -1 at the top
};
using TUserMenu = std::array<TUserMenuItem, edition::kUserMenuItems>;

// Positions of the items directly under parent (-1: the top level), in menu order.
inline std::vector<int> UserMenuChildren(const TUserMenu& items, int parent) {
    std::vector<int> children;
    for (int i = 0; i < int(items.size()); ++i)
        if (items[std::size_t(i)].Parent == parent) children.push_back(i);
    return children;
}

class IPluginPlatform {
public:
    virtual ~IPluginPlatform() = default;

    // Milliseconds since the system started (wraps like a 32-bit tick count).
    virtual std::uint32_t TickCount() = 0;
    // A string of the plug-in module's version block: "Comments", "ProductName",
    // "InternalName", "OriginalFileName", "FileVersion".
    virtual std::string ModuleVersionString(std::string_view name) = 0;
    // Folder of the plug-in's own module file, with a trailing backslash.
    virtual std::string PluginDirectory() = 0;
    virtual bool FileExists(const std::string& path) = 0;
    // Opens (without creating) the option file at path; reads of a missing file give defaults.
    virtual std::unique_ptr<IIniFile> OpenIniFile(const std::string& path) = 0;
    // Plays a sound or music file; a missing file is ignored.
    virtual void PlayMedia(const std::string& path) = 0;

    // Whether a top-level window of class kMarkerClassName with this caption exists,
    // in any process of this desktop.
    virtual bool MarkerWindowExists(const std::string& caption) = 0;
    // Creates the hidden marker window with this caption.
    virtual std::unique_ptr<IMarkerWindow> CreateMarkerWindow(const std::string& caption) = 0;

    // Sends (not posts) WM_PLUGINCOMMAND to the window; returns after it was handled.
    virtual void SendDispatchMessage(std::int64_t windowHandle) = 0;

    // The owner form's icon from a bitmap file (32 x 32, transparent colour from
    // the bottom-left pixel). Nothing happens when there is no owner form.
    virtual void SetOwnerIconFromBitmap(const std::string& path) = 0;
    // Flashes the owner form once when the keyboard focus is not inside it.
    virtual void FlashOwnerIfInactive() = 0;
    // Pops the user menu up at the mouse position; a click calls the hub's UserMenuClick.
    virtual void PopupUserMenu(const TUserMenu& items) = 0;
};

} // namespace penta
