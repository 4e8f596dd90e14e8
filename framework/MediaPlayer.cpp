/*
 * Hands sound file names from the calling thread to one worker thread that turns them into media
 * command strings and sends them. Play checks the file, appends it to queued_ and wakes the
 * worker. Run takes one name at a time, gets its commands from the shared alias rotation under
 * MediaRotationLock, and sends them through Send, which tracks the aliases opened and closed. On
 * stop, the worker drains the queue before closing what is still open.
 */
#include "framework/MediaPlayer.h"

#include "framework/GbkText.h"

#include <windows.h>

#include <mmsystem.h>

#include <string_view>
#include <utility>
#include <vector>

namespace penta {

MediaPlayer::MediaPlayer(Sender send, MediaAliasRotation& rotation, FileCheck check)
    : send_(std::move(send)), rotation_(rotation), check_(std::move(check)) {
    worker_ = std::thread(&MediaPlayer::Run, this);
}

MediaPlayer::~MediaPlayer() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
}

bool MediaPlayer::Playable(const std::string& FileName) {
    std::lock_guard<std::mutex> guard(lock_);
    if (auto known = known_.find(FileName); known != known_.end()) return known->second;
    const bool playable = check_(FileName);
    // The check runs under lock_, so a slow check holds up other callers and the worker; once 256
    // names are kept, new names are no longer cached.
    if (known_.size() < kMaxKnownFiles) known_.emplace(FileName, playable);
    return playable;
}

bool MediaPlayer::Play(const std::string& FileName) {
    if (!Playable(FileName)) return false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // A full queue drops the sound but still answers true, since the file itself is playable.
        if (queued_.size() >= kMaxQueued) return true;
        queued_.push_back(FileName);
    }
    wake_.notify_one();
    return true;
}

void MediaPlayer::Run() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        wake_.wait(guard, [this] { return stopping_ || !queued_.empty(); });
        // What was queued before the stop is still sent: a closing table's last sound.
        if (queued_.empty()) break;
        const std::string file = std::move(queued_.front());
        queued_.pop_front();
        // Unlocked while the commands go out, so Play can keep queuing during a slow driver call.
        guard.unlock();
        std::vector<std::string> commands;
        {
            std::lock_guard<std::mutex> rotation(MediaRotationLock());
            commands = rotation_.CommandsToPlay(file);
        }
        for (const std::string& command : commands) Send(command);
        guard.lock();
    }
    guard.unlock();
    CloseOpenAliases();
}

// Sends a command and keeps the aliases this thread opened: "open "<file>" alias N"
// opens N, "close N" closes it.
void MediaPlayer::Send(const std::string& command) {
    send_(command);
    static constexpr std::string_view kAlias = " alias ", kClose = "close ";
    if (command.starts_with("open ")) {
        // The last " alias " is taken, so a path containing those words still yields the alias:
        // open "a alias b.wav" alias 3 records 3.
        if (const std::size_t at = command.rfind(kAlias); at != std::string::npos)
            openAliases_.insert(command.substr(at + kAlias.size()));
    } else if (command.starts_with(kClose)) {
        openAliases_.erase(command.substr(kClose.size()));
    }
}

void MediaPlayer::CloseOpenAliases() {
    const DWORD start = GetTickCount();
    // Iterates a copy, because Send erases each closed alias from openAliases_.
    for (const std::string& alias : std::set<std::string>(openAliases_)) {
        while (send_("status " + alias + " mode") == "playing" && GetTickCount() - start < kPlayOutMs) Sleep(20);
        Send("close " + alias);
    }
}

namespace {

std::mutex& PlayerLock() {
    static std::mutex lock;
    return lock;
}

std::weak_ptr<MediaPlayer>& ProcessPlayer() {
    static std::weak_ptr<MediaPlayer> player;
    return player;
}

} // namespace

std::shared_ptr<MediaPlayer> UseMediaPlayer() {
    std::lock_guard<std::mutex> guard(PlayerLock());
    std::shared_ptr<MediaPlayer> player = ProcessPlayer().lock();
    // Created under PlayerLock, so two tables opening together get the same player; the weak
    // pointer lets it go when the last holder releases it.
    if (!player) {
        player = std::make_shared<MediaPlayer>(SendMediaCommand, ProcessMediaRotation(), IsMediaFile);
        ProcessPlayer() = player;
    }
    return player;
}

std::shared_ptr<MediaPlayer> RunningMediaPlayer() {
    std::lock_guard<std::mutex> guard(PlayerLock());
    return ProcessPlayer().lock();
}

std::string SendMediaCommand(const std::string& command) {
    wchar_t answer[64] = {};
    // An error gives the empty answer; the last character is zeroed so the answer always ends
    // within the 64-character buffer.
    if (mciSendStringW(WideFromGbk(command).c_str(), answer, 64, nullptr) != 0) return {};
    answer[63] = L'\0';
    return GbkFromWide(answer);
}

bool IsMediaFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WideFromGbk(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

MediaAliasRotation& ProcessMediaRotation() {
    static MediaAliasRotation rotation;
    return rotation;
}

std::mutex& MediaRotationLock() {
    static std::mutex lock;
    return lock;
}

} // namespace penta
