/*
 * Finds the module that holds this code, and reads that module's resources and cursors.
 */
#include "framework/Module.h"

namespace penta {

HINSTANCE moduleInstance() {
    HMODULE module = nullptr;
    // Looking up this function's own address gives the module it is linked into, not the host
    // program; the unchanged reference count means the handle needs no freeing.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&moduleInstance), &module);
    return module;
}

std::span<const std::uint8_t> moduleResource(const wchar_t* name, const wchar_t* type) {
    HINSTANCE instance = moduleInstance();
    HRSRC info = FindResourceW(instance, name, type);
    if (!info) return {};
    HGLOBAL loaded = LoadResource(instance, info);
    DWORD size = SizeofResource(instance, info);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    // A failed load or lock, or a resource of zero size, gives an empty span.
    if (!data || size == 0) return {};
    return {static_cast<const std::uint8_t*>(data), size};
}

HCURSOR moduleCursor(const wchar_t* name) {
    HCURSOR cursor = LoadCursorW(moduleInstance(), name);
    return cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW);
}

} // namespace penta
