#pragma once
// THubPaths: the folders and files of an open table: the host's folder and the faces'
// below it, the plug-in's folder with the game's sounds and pictures below it, the
// option and level files, and the file each sound was first found in.

#include <string>
#include <unordered_map>
#include <utility>

#include "contracts/PluginPlatform.h"

namespace penta {

class THubPaths {
public:
    // GameFolder names the game's sounds' and pictures' folders and its files.
    explicit THubPaths(std::string GameFolder) : GameFolder_(std::move(GameFolder)) {}

    // The host's folder as the host names it.
    void SetHostDir(const std::string& Dir);
    // The faces' folders below the host's folder, the plug-in's folder and the folders of
    // the game's sounds and pictures below it; the sounds are looked for again.
    void Resolve(const std::string& PluginDirectory);

    const std::string& HostDir() const { return HostDir_; }
    // The single face folder of the earlier edition.
    const std::string& FaceDir() const { return FaceDir_; }
    const std::string& FaceSmallDir() const { return FaceSmallDir_; }
    const std::string& FaceBigDir() const { return FaceBigDir_; }
    const std::string& PluginDir() const { return PluginDir_; }
    const std::string& SoundDir() const { return SoundDir_; }
    const std::string& ImageDir() const { return ImageDir_; }
    // The table's options, and the level table, both named after the game.
    std::string OptionFile() const { return PluginDir_ + "\\" + GameFolder_ + ".ini"; }
    std::string LevelFile() const { return PluginDir_ + GameFolder_ + ".ini"; }
    // A sound's file as first looked for (the .wav, or else the .mp3 beside it): a stone
    // plays its sound without asking the file system again.
    const std::string& SoundFile(const std::string& FileName, IPluginPlatform& Platform);

private:
    std::string HostDir_, FaceDir_, FaceSmallDir_, FaceBigDir_, PluginDir_, SoundDir_, ImageDir_;
    std::string GameFolder_;
    std::unordered_map<std::string, std::string> SoundFiles_;
};

} // namespace penta
