#pragma once
// The sound player of the open tables: the window's thread hands it a file name and
// goes on at once; one worker thread of its own sends the media control command
// strings of each sound, in the order the sounds were handed in, under the process's
// alias rotation (common/MediaCommands.h). Opening a sound can take the media driver
// milliseconds, which a table's window never waits for.
//
// A table holds the process's player (UseMediaPlayer) while it is open; the worker
// starts with the first table and is stopped and joined when the last one lets go, so
// a process that opens and closes tables keeps no thread of ours between them. A media
// device belongs to the thread that opened it (only that thread can close it), so the
// worker closes the aliases it still has open before it ends, once their sounds have
// played out (for at most kPlayOutMs).

#include "common/MediaCommands.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace penta {

class MediaPlayer {
public:
    // Sends one command string (GBK) and returns its answer text (empty on an error).
    using Sender = std::function<std::string(const std::string& command)>;
    // Whether a file (GBK path) is a file that may be played.
    using FileCheck = std::function<bool(const std::string& path)>;

    // Sounds queued and not yet sent beyond this many are left out: more could not be
    // heard together, since every alias is closed again within 21 sounds.
    static constexpr std::size_t kMaxQueued = 21;
    // File names whose check is kept; names beyond these are checked on every play.
    static constexpr std::size_t kMaxKnownFiles = 256;
    // How long a stopping worker lets its sounds play out before it closes them.
    static constexpr unsigned kPlayOutMs = 2000;

    // The player of the commands through send, with the aliases of rotation (which
    // must outlive the player), files checked by check.
    MediaPlayer(Sender send, MediaAliasRotation& rotation, FileCheck check);
    // Sends what is still queued, lets the sounds play out and closes them, then stops
    // and joins the worker.
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // Queues the sound of FileName and returns true at once; false, with nothing
    // queued, when the file is not there (checked once per name and remembered).
    bool Play(const std::string& FileName);

private:
    bool Playable(const std::string& FileName);
    void Run();
    void Send(const std::string& command);
    void CloseOpenAliases();

    const Sender send_;
    MediaAliasRotation& rotation_;
    const FileCheck check_;
    std::map<std::string, bool> known_; // file name -> playable, on the callers' side
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::string> queued_;
    std::set<std::string> openAliases_; // opened by the worker and not closed since; its own
    bool stopping_ = false;
    std::thread worker_;
};

// The process's player, started for the first holder and stopped when the last holder
// lets go of it. Held by every open table.
std::shared_ptr<MediaPlayer> UseMediaPlayer();
// The process's player while some table holds it; null otherwise.
std::shared_ptr<MediaPlayer> RunningMediaPlayer();

// The media control interface's command sender (answering the command's return text)
// and file check that the process's player uses.
std::string SendMediaCommand(const std::string& command);
bool IsMediaFile(const std::string& path);
// The alias rotation of the process, shared by its player and by sounds played on the
// caller's thread while no table is open. Used under MediaRotationLock().
MediaAliasRotation& ProcessMediaRotation();
std::mutex& MediaRotationLock();

} // namespace penta
