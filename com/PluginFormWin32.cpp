/*
 * Keeps one process-wide map from form class name to factory, filled by RegisterPluginForm and
 * read by FindPluginForm.
 */
#include "com/PluginFormWin32.h"

#include <map>
#include <string>

namespace penta {
namespace {

// A function-local static is built on first use, so registrations made while the library loads
// find the map ready. The transparent comparator lets find take a string_view without building a
// string.
std::map<std::string, PluginFormFactory, std::less<>>& Registry() {
    static std::map<std::string, PluginFormFactory, std::less<>> registry;
    return registry;
}

} // namespace

// operator[] inserts the name or overwrites its factory.
void RegisterPluginForm(std::string_view name, PluginFormFactory factory) { Registry()[std::string(name)] = factory; }

PluginFormFactory FindPluginForm(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

} // namespace penta
