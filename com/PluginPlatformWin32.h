#pragma once
// The hub's platform on Windows: the tick count, the module's folder, option files
// through the profile API, sounds through the media control interface, the same-table
// marker window, the dispatch message and the owner form's icon, flash and user menu.

#include "contracts/PluginPlatform.h"

#include <windows.h>

#include <array>
#include <exception>
#include <functional>
#include <memory>

namespace penta {

// An error a window handler raised while handling a sent message. Errors must not
// unwind through the system's frames: the handler keeps it here and the sender
// raises it again once SendMessage has returned.
std::exception_ptr& PendingWindowError();

class PluginPlatformWin32 final : public IPluginPlatform {
public:
    PluginPlatformWin32() = default;
    ~PluginPlatformWin32() override;
    PluginPlatformWin32(const PluginPlatformWin32&) = delete;
    PluginPlatformWin32& operator=(const PluginPlatformWin32&) = delete;

    // The form that owns the hub: the icon, the flash and the menu belong to it.
    void SetOwnerWindow(HWND owner) { owner_ = owner; }
    // Called with the index of the user menu item the user clicked.
    void SetUserMenuHandler(std::function<void(int)> handler) { onUserMenu_ = std::move(handler); }
    // Shows the user menu in the owner's own way and answers the chosen item's index
    // (-1 for none); without one the menu is a plain system menu.
    using UserMenuRunner = std::function<int(const TUserMenu& items)>;
    void SetUserMenuRunner(UserMenuRunner runner) { menuRunner_ = std::move(runner); }

    std::uint32_t TickCount() override;
    std::string ModuleVersionString(std::string_view name) override;
    std::string PluginDirectory() override;
    bool FileExists(const std::string& path) override;
    std::unique_ptr<IIniFile> OpenIniFile(const std::string& path) override;
    void PlayMedia(const std::string& path) override;
    bool MarkerWindowExists(const std::string& caption) override;
    std::unique_ptr<IMarkerWindow> CreateMarkerWindow(const std::string& caption) override;
    void SendDispatchMessage(std::int64_t windowHandle) override;
    void SetOwnerIconFromBitmap(const std::string& path) override;
    void FlashOwnerIfInactive() override;
    void PopupUserMenu(const TUserMenu& items) override;

private:
    HWND owner_ = nullptr;
    std::shared_ptr<const void> ownerIcon_; // the icon the owner shows, shared with other tables
    std::function<void(int)> onUserMenu_;
    UserMenuRunner menuRunner_;
};

} // namespace penta
