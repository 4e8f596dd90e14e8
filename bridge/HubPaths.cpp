/*
 * Builds and keeps a table's folder and file paths from the host's folder, the plug-in's folder
 * and the game's folder name, and caches each sound's file once looked up. SetHostDir should come
 * before Resolve, which derives the face folders from the host's folder.
 */
#include "bridge/HubPaths.h"

#include "common/Edition.h"

namespace penta {

namespace {

// A path gets exactly one trailing backslash; an empty one stays empty.
std::string WithBackslash(std::string path) {
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path;
}

// A dot before the last separator belongs to a folder name, so the extension is appended: "a.b\c"
// gives "a.b\c.mp3", while "x\s.wav" gives "x\s.mp3".
std::string ChangeExtension(const std::string& path, std::string_view ext) {
    std::size_t dot = path.find_last_of('.');
    std::size_t sep = path.find_last_of("\\/");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return path + std::string(ext);
    return path.substr(0, dot) + std::string(ext);
}

} // namespace

void THubPaths::SetHostDir(const std::string& Dir) { HostDir_ = WithBackslash(Dir); }

void THubPaths::Resolve(const std::string& PluginDirectory) {
    if constexpr (edition::kSingleFaceFolder) {
        FaceDir_ = HostDir_ + "\\Face\\";
    } else {
        FaceSmallDir_ = HostDir_ + "\\Face\\Small\\";
        FaceBigDir_ = HostDir_ + "\\Face\\Big\\";
    }
    const std::string& G = GameFolder_;
    PluginDir_ = WithBackslash(PluginDirectory);
    // Cached sound files are built on PluginDir_ and would otherwise name the old folder.
    SoundFiles_.clear(); // found again below the plug-in's folder
    SoundDir_ = PluginDir_ + "\\Sound\\" + G + "\\";
    ImageDir_ = PluginDir_ + "\\Image\\" + G + "\\";
}

const std::string& THubPaths::SoundFile(const std::string& FileName, IPluginPlatform& Platform) {
    // Only the first request for a name touches the file system; later ones return the cached path
    // even if the files change.
    auto [known, added] = SoundFiles_.try_emplace(FileName);
    if (added) {
        known->second = PluginDir_ + "Sound\\" + GameFolder_ + "\\" + FileName;
        // The .mp3 path is kept without checking that it exists.
        if (!Platform.FileExists(known->second)) known->second = ChangeExtension(known->second, ".mp3");
    }
    return known->second;
}

} // namespace penta
