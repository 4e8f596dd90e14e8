#pragma once
// Top-level plug-in forms created by their registered class name. The window unit
// registers its form class when the library loads; the plug-in object creates the form
// by that name and takes the hub from it.

#include <windows.h>

#include <memory>
#include <string_view>

class TCustomPluginShare;

namespace penta {

class TPluginForm {
public:
    virtual ~TPluginForm() = default;
    // The native window, created hidden on the first call.
    virtual HWND Handle() = 0;
    // The last hub among the form's components; nullptr when it has none.
    virtual TCustomPluginShare* FindPluginShare() = 0;
};

using PluginFormFactory = std::unique_ptr<TPluginForm> (*)();

// Registers a form class under name; a later registration of the same name replaces it.
void RegisterPluginForm(std::string_view name, PluginFormFactory factory);
// nullptr when no form class of that name is registered.
PluginFormFactory FindPluginForm(std::string_view name);

// Registers a form class while the library loads: a namespace-scope instance per class.
struct PluginFormRegistration {
    PluginFormRegistration(std::string_view name, PluginFormFactory factory) { RegisterPluginForm(name, factory); }
};

} // namespace penta
