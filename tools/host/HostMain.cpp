// pentahost: a stand-in game hall. It registers Pentaclient.dll, creates one plug-in
// object through COM, opens a Gobang table with it and joins the table to a table
// server: one in this process with a computer opponent, or one on the network.

#include "framework/GbkText.h"
#include "tools/hall/LocalHall.h"
#include "tools/host/EngineProcess.h"
#include "tools/host/HostAutoplay.h"
#include "tools/host/HostChat.h"
#include "tools/host/HostLevels.h"
#include "tools/host/HostPictures.h"
#include "tools/host/HostSession.h"
#include "tools/host/PluginLoader.h"
#include "tools/server/TableClient.h"
#include "common/Edition.h"

#include <CLI/CLI.hpp>
#include <shellapi.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace penta::hall;

namespace {

constexpr UserId kComputerId = kFirstComputerId;
constexpr UserId kSecondComputerId = kFirstComputerId + 1;

struct Options {
    std::string nick = "Player";
    std::int64_t userId = 1001;
    int face = 0;
    std::string server;
    bool selfPlay = false;
    bool watch = false; // join the table as a watcher, never taking a seat
    std::string plugin;
    int timeLimit = 600;
    // The plug-in refuses a second copy of one table on one computer: two hosts on one
    // machine need different keys.
    std::int64_t tableKey = 0x5A0001;
    TableRules rules;                  // of the table in this process
    std::string capture;               // a PNG file for the table window once the seats show
    std::string edition = "auto";      // of the plug-in: current, earlier, or by its class ID
    bool levelTable = false;           // install a level table beside the plug-in when it has none
    int computerLevel = kDefaultLevel; // of the computer opponents in this process
    std::string engine;                // a Gomocup brain program that takes the computer's seat
    int engineSeconds = 10;            // how long an answer of the engine is awaited
    std::string say;                   // a chat line typed once somebody else is at the table
    int untilChat = 0;                 // quit after this many chat lines of others, with a report
    bool autoplay = false;             // the seat's moves picked by the computer and clicked on the board
};

// Whether the plug-in is of the earlier edition: as the option says, or by the class ID
// its version block names.
bool isEarlierEdition(const Options& o, const CLSID& classId) {
    if (o.edition != "auto") return o.edition == "earlier";
    std::wstring text(penta::edition::kEarlierClassID,
                      penta::edition::kEarlierClassID +
                          std::char_traits<char>::length(penta::edition::kEarlierClassID));
    CLSID earlier;
    return SUCCEEDED(CLSIDFromString(text.c_str(), &earlier)) && IsEqualCLSID(earlier, classId);
}

// How long the table runs after its first packets before the capture is taken.
constexpr std::int64_t kCaptureSettleMs = 800;

// The program's arguments in GBK, as the plug-in and the protocol take texts (the C
// runtime's argv holds them in the ANSI code page).
std::vector<std::string> gbkArguments() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; wide && i < count; ++i) arguments.push_back(penta::GbkFromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}

// The plug-in beside the program, or at the top of the build tree.
std::wstring findPlugin(const Options& o) {
    if (!o.plugin.empty()) return penta::WideFromGbk(o.plugin);
    std::wstring folder = programFolder();
    for (const wchar_t* candidate : {L"Pentaclient.dll", L"..\\..\\Pentaclient.dll"}) {
        std::wstring path = folder + candidate;
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return path;
    }
    return folder + L"Pentaclient.dll";
}

void printResult(const SessionLog& log) {
    std::printf(
        "pentahost: game over: result type %d, seat %d, win kind %d, forbidden kind %d; %d stones, %d score packets\n",
        log.resultType ? *log.resultType : 0, log.resultSeat, log.winKind, log.forbiddenKind, log.stones,
        log.scorePackets);
    std::fflush(stdout);
}

// The engine program of --engine, started and told the rule; nothing (and a message) when
// it does not start or answer.
std::unique_ptr<EngineProcess> startEngine(const Options& o) {
    auto engine = std::make_unique<EngineProcess>();
    std::string error;
    EngineLimits limits;
    limits.answerMs = static_cast<DWORD>(o.engineSeconds) * 1000;
    if (engine->start(penta::WideFromGbk(o.engine), o.rules.forbiddenRule, limits, error)) return engine;
    std::fprintf(stderr, "pentahost: the engine %s: %s\n", o.engine.c_str(), error.c_str());
    return nullptr;
}

// A computer player sits down; with an engine, the engine chooses its stones and says
// once why it stopped when it fails.
void seatComputer(LocalHall& hall, UserId id, const std::string& nick, bool playAgain, const Options& o,
                  EngineProcess* engine) {
    ComputerPlayer& player = hall.addComputer(id, nick, playAgain, o.computerLevel);
    if (!engine) return;
    player.setChooser([engine, path = o.engine, reported = false](const Board& b, std::int8_t color, bool) mutable {
        auto cell = engine->move(b, color);
        if (!cell && !reported) {
            reported = true;
            std::fprintf(stderr, "pentahost: the engine %s: %s; its seat plays no more\n", path.c_str(),
                         engine->error().c_str());
        }
        return cell;
    });
}

// A line on the error stream; returns the exit code it goes with.
int fail(int code, const std::string& why) {
    std::fprintf(stderr, "pentahost: %s\n", why.c_str());
    return code;
}

// Options that cannot run together, with the exit code; nothing when they can.
struct Refusal {
    int code;
    std::string why;
};
std::optional<Refusal> conflictingOptions(const Options& o) {
    if (!o.engine.empty() && !o.server.empty())
        return Refusal{8, "--engine seats the engine at a table in this process; leave out --server"};
    if (o.autoplay && (o.server.empty() || o.watch || o.selfPlay))
        return Refusal{9, "--autoplay plays a seat at a table server: give --server, not --watch or --self-play"};
    return std::nullopt;
}

// The hall's folder beside the program (GBK, ending in a backslash) with the face
// pictures the plug-in shows.
std::string prepareHostDirectory() {
    const std::wstring hallFolder = programFolder() + L"hall\\";
    CreateDirectoryW(hallFolder.c_str(), nullptr);
    const std::string hostDirectory = penta::GbkFromWide(hallFolder);
    if (!ensureFacePictures(hostDirectory)) std::fprintf(stderr, "pentahost: could not write the face pictures\n");
    return hostDirectory;
}

HallUser hostUser(const Options& o) {
    HallUser me;
    me.id = o.userId;
    me.userName = o.nick;
    me.nickName = o.nick;
    me.faceNo = o.face;
    me.iconIndex = 0;
    return me;
}

// The table the host's user joins: one in this process with a computer opponent (or the
// engine in its seat), or one of a table server on the network.
struct HostTable {
    std::unique_ptr<EngineProcess> engine;
    std::unique_ptr<LocalHall> hall; // null at a table server
    std::unique_ptr<TableLink> link;

    // 0 once joined, otherwise the exit code (the reason is printed).
    int join(const Options& o) {
        const bool takeSeat = !o.selfPlay && !o.watch;
        if (!o.engine.empty() && !(engine = startEngine(o))) return 8;
        if (!o.server.empty()) {
            auto client = std::make_unique<TableClient>();
            std::string error;
            if (!client->connect(o.server, hostUser(o), error, takeSeat)) return fail(3, error);
            link = std::move(client);
            return 0;
        }
        hall = std::make_unique<LocalHall>(o.rules);
        link = std::make_unique<LocalHallLink>(*hall, hostUser(o), takeSeat);
        if (!o.selfPlay) seatComputer(*hall, kComputerId, engine ? "引擎" : "电脑", true, o, engine.get());
        return 0;
    }

    // The two computers of --self-play sit down once the plug-in's table is open.
    void seatSelfPlayers(const Options& o) {
        if (!o.selfPlay || !hall) return;
        seatComputer(*hall, kComputerId, engine ? "引擎" : "电脑一", false, o, engine.get());
        seatComputer(*hall, kSecondComputerId, "电脑二", false, o, nullptr);
    }
};

// The plug-in object, released with its owner.
struct ReleasePlugin {
    void operator()(IOrbOpenInterface* plugin) const { plugin->Release(); }
};
using PluginObject = std::unique_ptr<IOrbOpenInterface, ReleasePlugin>;

// The open table's run: window messages and packets until what the options wait for has
// come (a capture, a game's result, others' chat lines), the time is up or the plug-in
// closes the table.
class TableRun {
public:
    TableRun(const Options& o, HostSession& session, AutoPlayer* hands)
        : o_(o), session_(session), hands_(hands), chatDone_(o.untilChat == 0), gameDone_(!o.autoplay), toSay_(o.say),
          started_(GetTickCount64()) {}

    // The exit code.
    int run() {
        while (exitCode_ == 0 && !session_.closed()) {
            dispatchMessages();
            const std::int64_t now = static_cast<std::int64_t>(GetTickCount64() - started_);
            session_.pump(now, o_.selfPlay);
            reportLostServer();
            if (captureTaken(now)) break;
            sayWhenOthersCome();
            if (!autoplay(now)) break;
            printChatWhenItCame(now);
            if ((o_.untilChat > 0 || o_.autoplay) && chatDone_ && gameDone_) break;
            if (selfPlayOver(now)) break;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        if (o_.selfPlay && exitCode_ == 0 && session_.log().gamesOver == 0)
            exitCode_ = fail(6, "the plug-in closed the table before the game ended");
        if (session_.log().refused > 0) {
            std::fprintf(stderr, "pentahost: the plug-in refused %d packets\n", session_.log().refused);
            if (o_.selfPlay) exitCode_ = 5;
        }
        return exitCode_;
    }

private:
    static void dispatchMessages() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    bool timeIsUp(std::int64_t now) const { return now > std::int64_t{o_.timeLimit} * 1000; }

    void reportLostServer() {
        if (!session_.serverLost() || lostReported_) return;
        lostReported_ = true;
        std::fprintf(stderr, "pentahost: the table server has gone away\n");
    }

    // --capture: the table window, a while after the first packets, once it shows; true
    // when the run ends here.
    bool captureTaken(std::int64_t now) {
        if (o_.capture.empty()) return false;
        if (captureAt_ < 0 && session_.log().delivered > 0) captureAt_ = now + kCaptureSettleMs;
        if (timeIsUp(now)) {
            std::fprintf(stderr, "pentahost: no table window to capture within %d s\n", o_.timeLimit);
            exitCode_ = 7;
            return true;
        }
        // The window shows once the plug-in has its seats; until then the wait goes on.
        HWND table = captureAt_ >= 0 && now >= captureAt_ ? findTableWindow() : nullptr;
        if (!table) return false;
        if (!captureWindowPng(table, o_.capture)) exitCode_ = fail(7, "could not write " + o_.capture);
        return true;
    }

    // --say: the line is typed once somebody else is at the table.
    void sayWhenOthersCome() {
        if (toSay_.empty() || session_.log().usersPresent < 2) return;
        HWND table = findTableWindow();
        if (table && sayInChat(table, toSay_)) toSay_.clear();
    }

    // --autoplay: presses what is due and prints the game's result; false when the run
    // ends here.
    bool autoplay(std::int64_t now) {
        if (!hands_) return true;
        hands_->act(findTableWindow(), now, session_.log());
        if (!hands_->problem().empty()) {
            exitCode_ = fail(4, hands_->problem());
            return false;
        }
        if (!gameDone_ && session_.log().gamesOver > 0) {
            printResult(session_.log());
            gameDone_ = true;
        }
        if (!gameDone_ && timeIsUp(now)) exitCode_ = fail(4, "no result within " + std::to_string(o_.timeLimit) + " s");
        return true;
    }

    // --until-chat: the chat view is printed a while after the lines came.
    void printChatWhenItCame(std::int64_t now) {
        if (chatDone_) return;
        if (chatSettledAt_ < 0 && session_.log().chatFromOthers >= o_.untilChat)
            chatSettledAt_ = now + kCaptureSettleMs;
        if (chatSettledAt_ >= 0 && now >= chatSettledAt_) {
            for (const std::string& line : chatViewLines(findTableWindow()))
                std::printf("pentahost: chat: %s\n", line.c_str());
            std::fflush(stdout);
            chatDone_ = true;
        }
        if (!chatDone_ && timeIsUp(now))
            exitCode_ = fail(8, std::to_string(o_.untilChat) + " chat lines did not come within " +
                                    std::to_string(o_.timeLimit) + " s");
    }

    // --self-play: one game to its result; true when it is over.
    bool selfPlayOver(std::int64_t now) {
        if (!o_.selfPlay) return false;
        if (session_.log().gamesOver > 0) {
            printResult(session_.log());
            return true;
        }
        if (timeIsUp(now)) exitCode_ = fail(4, "no result within " + std::to_string(o_.timeLimit) + " s");
        return false;
    }

    const Options& o_;
    HostSession& session_;
    AutoPlayer* hands_;
    int exitCode_ = 0;
    bool lostReported_ = false;
    std::int64_t captureAt_ = -1;
    std::int64_t chatSettledAt_ = -1;
    bool chatDone_;
    bool gameDone_;
    std::string toSay_;
    ULONGLONG started_;
};

// Registers the plug-in, joins the table the options name, opens the plug-in's table
// window on it and runs it; returns the exit code.
int run(const Options& o) {
    if (auto refusal = conflictingOptions(o)) return fail(refusal->code, refusal->why);
    std::string error;
    const std::wstring pluginPath = findPlugin(o);
    const auto classId = registerPlugin(pluginPath, error);
    if (!classId) return fail(2, error);
    const bool earlier = isEarlierEdition(o, *classId);
    // The presses land where this build's edition of the board has its cells and buttons.
    if (o.autoplay && earlier != penta::edition::kEarlier)
        return fail(9, "--autoplay needs the plug-in of the edition pentahost was built with");
    if (o.levelTable && !ensureLevelTable(pluginPath, *classId))
        std::fprintf(stderr, "pentahost: could not write the level table\n");
    const std::string hostDirectory = prepareHostDirectory();
    const UserIcons icons;

    HostTable table;
    if (int code = table.join(o)) return code;
    PluginObject plugin(createPlugin(*classId, error));
    if (!plugin) return fail(2, error);

    std::unique_ptr<AutoPlayer> hands;
    if (o.autoplay) hands = std::make_unique<AutoPlayer>(o.userId, o.computerLevel);
    HostSession session(plugin.get(), *table.link, hostDirectory, icons.get(), earlier);
    plugin.reset();
    if (hands) session.onDelivered([&hands](const Bytes& packet) { hands->observe(packet); });
    int exitCode = 0;
    if (HRESULT hr = session.open(o.tableKey, "五子棋", o.userId, o.nick, o.face); FAILED(hr)) {
        std::fprintf(stderr, "pentahost: OpenTable failed with 0x%08lX\n", static_cast<unsigned long>(hr));
        exitCode = 2;
    } else {
        table.seatSelfPlayers(o);
        exitCode = TableRun(o, session, hands.get()).run();
    }
    session.close();
    return exitCode;
}

} // namespace

int main() {
    const std::vector<std::string> arguments = gbkArguments();
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    const int argc = static_cast<int>(argv.size());
    Options o;
    CLI::App app{"pentahost: a stand-in game hall for the Pentaclient plug-in"};
    app.add_option("--nick", o.nick, "nickname at the table");
    // IDs 0 to 11 are the chat's kinds of line (system, host, result, ...), never users.
    app.add_option("--user-id", o.userId, "user ID, 12 or more")
        ->check(CLI::Range(std::int64_t{12}, std::numeric_limits<std::int64_t>::max()));
    app.add_option("--face", o.face, "face picture number")->check(CLI::Range(0, kFaceCount - 1));
    app.add_option("--server", o.server, "table server host:port (default: a table in this process)");
    app.add_flag("--self-play", o.selfPlay, "watch two computer players and exit after one game");
    app.add_flag("--watch", o.watch, "join the table as a watcher");
    app.add_option("--plugin", o.plugin, "path of Pentaclient.dll");
    app.add_option("--time-limit", o.timeLimit, "seconds a self-play or --autoplay game (or --until-chat) may take");
    app.add_option("--say", o.say, "a chat line to send once somebody else is at the table");
    app.add_option("--until-chat", o.untilChat, "quit after this many chat lines of others, printing the chat view");
    app.add_flag("--autoplay", o.autoplay,
                 "play the seat at --server as its player would, with the computer's moves at --level: press Start, "
                 "click each picked cell on the board, and quit after one game, printing its result");
    app.add_flag("--fifth-move", o.rules.fifthChoiceRule,
                 "table in this process: black offers two fifth moves and white keeps one");
    app.add_option("--level", o.computerLevel,
                   "the computer's strength (also of --autoplay's moves): 1 window count, 2 plays and stops VCFs, 3 "
                   "also wins by threes")
        ->check(CLI::Range(kLowestLevel, kHighestLevel));
    app.add_option("--engine", o.engine,
                   "a Gomocup (Piskvork) brain program that takes the computer's seat at the table in this process");
    app.add_option("--engine-wait", o.engineSeconds, "seconds an answer of the engine is awaited")
        ->check(CLI::Range(1, 600));
    app.add_option("--table-key", o.tableKey, "the table's key (differs per host on one computer)");
    app.add_option("--edition", o.edition, "edition of the plug-in (default: by its class ID)")
        ->check(CLI::IsMember({"auto", "current", "earlier"}));
    app.add_option("--capture", o.capture, "write the table window as a PNG file once the seats show, then close");
    app.add_flag("--level-table", o.levelTable,
                 "write a level table into the plug-in's option file when it has none, as a game package brings");
    CLI11_PARSE(app, argc, argv.data());

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
    int code = run(o);
    CoFreeUnusedLibraries();
    CoUninitialize();
    return code;
}
