#pragma once
// Our own module (the DLL, or the program when linked statically into a test) and
// its resources.

#include <windows.h>

#include <cstdint>
#include <span>

namespace penta {

// The instance handle of the module this code is linked into.
HINSTANCE moduleInstance();

// The bytes of a resource of our module; empty when it does not exist.
std::span<const std::uint8_t> moduleResource(const wchar_t* name, const wchar_t* type);

// A cursor resource of our module (shared, never destroyed); the arrow when missing.
HCURSOR moduleCursor(const wchar_t* name);
} // namespace penta
