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
#include <memory>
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
    bool watch = false;  // join the table as a watcher, never taking a seat
    std::string plugin;
    int timeLimit = 600;
    // The plug-in refuses a second copy of one table on one computer: two hosts on one
    // machine need different keys.
    std::int64_t tableKey = 0x5A0001;
    TableRules rules;  // of the table in this process
    std::string capture;  // a PNG file for the table window once the seats show
    std::string edition = "auto";  // of the plug-in: current, earlier, or by its class ID
    bool levelTable = false;  // install a level table beside the plug-in when it has none
    int computerLevel = kDefaultLevel;  // of the computer opponents in this process
    std::string engine;  // a Gomocup brain program that takes the computer's seat
    int engineSeconds = 10;  // how long an answer of the engine is awaited
    std::string say;          // a chat line typed once somebody else is at the table
    int untilChat = 0;        // quit after this many chat lines of others, with a report
    bool autoplay = false;    // the seat's moves picked by the computer and clicked on the board
};

// Whether the plug-in is of the earlier edition: as the option says, or by the class ID
// its version block names.
bool isEarlierEdition(const Options& o, const CLSID& classId) {
    if (o.edition != "auto") return o.edition == "earlier";
    std::wstring text(penta::edition::kEarlierClassID, penta::edition::kEarlierClassID +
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
    std::printf("pentahost: game over: result type %d, seat %d, win kind %d, forbidden kind %d; %d stones, %d score packets\n",
                log.resultType ? *log.resultType : 0, log.resultSeat, log.winKind, log.forbiddenKind, log.stones,
                log.scorePackets);
    std::fflush(stdout);
}

// The engine program of --engine, started and told the rule; nothing (and a message) when
// it does not start or answer.
std::unique_ptr<EngineProcess> startEngine(const Options& o) {
    auto engine = std::make_unique<EngineProcess>();
    std::string error;
    if (engine->start(penta::WideFromGbk(o.engine), o.rules.forbiddenRule,
                      static_cast<DWORD>(o.engineSeconds) * 1000, error))
        return engine;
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

int run(const Options& o) {
    std::string error;
    std::wstring pluginPath = findPlugin(o);
    auto classId = registerPlugin(pluginPath, error);
    if (!classId) {
        std::fprintf(stderr, "pentahost: %s\n", error.c_str());
        return 2;
    }
    if (o.levelTable && !ensureLevelTable(pluginPath, *classId))
        std::fprintf(stderr, "pentahost: could not write the level table\n");
    const std::wstring hallFolder = programFolder() + L"hall\\";
    CreateDirectoryW(hallFolder.c_str(), nullptr);
    const std::string hostDirectory = penta::GbkFromWide(hallFolder);
    if (!ensureFacePictures(hostDirectory)) std::fprintf(stderr, "pentahost: could not write the face pictures\n");
    HIMAGELIST icons = createUserIcons();

    HallUser me;
    me.id = o.userId;
    me.userName = o.nick;
    me.nickName = o.nick;
    me.faceNo = o.face;
    me.iconIndex = 0;

    std::unique_ptr<LocalHall> hall;
    std::unique_ptr<TableLink> link;
    std::unique_ptr<EngineProcess> engine;
    if (!o.engine.empty() && !o.server.empty()) {
        std::fprintf(stderr, "pentahost: --engine seats the engine at a table in this process; leave out --server\n");
        ImageList_Destroy(icons);
        return 8;
    }
    if (o.autoplay && (o.server.empty() || o.watch || o.selfPlay)) {
        std::fprintf(stderr, "pentahost: --autoplay plays a seat at a table server: give --server, not --watch or --self-play\n");
        ImageList_Destroy(icons);
        return 9;
    }
    // The presses land where this build's edition of the board has its cells and buttons.
    if (o.autoplay && isEarlierEdition(o, *classId) != penta::edition::kEarlier) {
        std::fprintf(stderr, "pentahost: --autoplay needs the plug-in of the edition pentahost was built with\n");
        ImageList_Destroy(icons);
        return 9;
    }
    if (!o.engine.empty() && !(engine = startEngine(o))) {
        ImageList_Destroy(icons);
        return 8;
    }
    if (o.server.empty()) {
        hall = std::make_unique<LocalHall>(o.rules);
        link = std::make_unique<LocalHallLink>(*hall, me, !o.selfPlay && !o.watch);
        if (!o.selfPlay) seatComputer(*hall, kComputerId, engine ? "引擎" : "电脑", true, o, engine.get());
    } else {
        auto client = std::make_unique<TableClient>();
        if (!client->connect(o.server, me, error, !o.selfPlay && !o.watch)) {
            std::fprintf(stderr, "pentahost: %s\n", error.c_str());
            ImageList_Destroy(icons);
            return 3;
        }
        link = std::move(client);
    }

    IOrbOpenInterface* plugin = createPlugin(*classId, error);
    if (!plugin) {
        std::fprintf(stderr, "pentahost: %s\n", error.c_str());
        ImageList_Destroy(icons);
        return 2;
    }
    int exitCode = 0;
    {
        std::unique_ptr<AutoPlayer> hands;
        if (o.autoplay) hands = std::make_unique<AutoPlayer>(o.userId, o.computerLevel);
        HostSession session(plugin, *link, hostDirectory, icons, isEarlierEdition(o, *classId));
        plugin->Release();
        if (hands) session.onDelivered([&hands](const Bytes& packet) { hands->observe(packet); });
        HRESULT hr = session.open(o.tableKey, "五子棋", o.userId, o.nick, o.face);
        if (FAILED(hr)) {
            std::fprintf(stderr, "pentahost: OpenTable failed with 0x%08lX\n", static_cast<unsigned long>(hr));
            exitCode = 2;
        }
        if (o.selfPlay && hall) {
            seatComputer(*hall, kComputerId, engine ? "引擎" : "电脑一", false, o, engine.get());
            seatComputer(*hall, kSecondComputerId, "电脑二", false, o, nullptr);
        }
        ULONGLONG started = GetTickCount64();
        bool lostReported = false;
        std::int64_t captureAt = -1;
        std::int64_t chatSettledAt = -1;
        bool chatDone = o.untilChat == 0;
        bool gameDone = !o.autoplay;
        std::string toSay = o.say;
        while (exitCode == 0 && !session.closed()) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            std::int64_t now = static_cast<std::int64_t>(GetTickCount64() - started);
            session.pump(now, o.selfPlay);
            if (session.serverLost() && !lostReported) {
                lostReported = true;
                std::fprintf(stderr, "pentahost: the table server has gone away\n");
            }
            if (!o.capture.empty()) {
                if (captureAt < 0 && session.log().delivered > 0) captureAt = now + kCaptureSettleMs;
                if (now > std::int64_t{o.timeLimit} * 1000) {
                    std::fprintf(stderr, "pentahost: no table window to capture within %d s\n", o.timeLimit);
                    exitCode = 7;
                    break;
                }
                // The window shows once the plug-in has its seats; until then the wait goes on.
                HWND table = captureAt >= 0 && now >= captureAt ? findTableWindow() : nullptr;
                if (table) {
                    if (!captureWindowPng(table, o.capture)) {
                        std::fprintf(stderr, "pentahost: could not write %s\n", o.capture.c_str());
                        exitCode = 7;
                    }
                    break;
                }
            }
            if (!toSay.empty() && session.log().usersPresent >= 2) {
                HWND table = findTableWindow();
                if (table && sayInChat(table, toSay)) toSay.clear();
            }
            if (hands) {
                hands->act(findTableWindow(), now, session.log());
                if (!hands->problem().empty()) {
                    std::fprintf(stderr, "pentahost: %s\n", hands->problem().c_str());
                    exitCode = 4;
                    break;
                }
                if (!gameDone && session.log().gamesOver > 0) {
                    printResult(session.log());
                    gameDone = true;
                }
                if (!gameDone && now > std::int64_t{o.timeLimit} * 1000) {
                    std::fprintf(stderr, "pentahost: no result within %d s\n", o.timeLimit);
                    exitCode = 4;
                }
            }
            if (!chatDone) {
                if (chatSettledAt < 0 && session.log().chatFromOthers >= o.untilChat) chatSettledAt = now + kCaptureSettleMs;
                if (chatSettledAt >= 0 && now >= chatSettledAt) {
                    for (const std::string& line : chatViewLines(findTableWindow())) std::printf("pentahost: chat: %s\n", line.c_str());
                    std::fflush(stdout);
                    chatDone = true;
                }
                if (!chatDone && now > std::int64_t{o.timeLimit} * 1000) {
                    std::fprintf(stderr, "pentahost: %d chat lines did not come within %d s\n", o.untilChat, o.timeLimit);
                    exitCode = 8;
                }
            }
            if ((o.untilChat > 0 || o.autoplay) && chatDone && gameDone) break;
            if (o.selfPlay && session.log().gamesOver > 0) {
                printResult(session.log());
                break;
            }
            if (o.selfPlay && now > std::int64_t{o.timeLimit} * 1000) {
                std::fprintf(stderr, "pentahost: no result within %d s\n", o.timeLimit);
                exitCode = 4;
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        if (o.selfPlay && exitCode == 0 && session.log().gamesOver == 0) {
            std::fprintf(stderr, "pentahost: the plug-in closed the table before the game ended\n");
            exitCode = 6;
        }
        if (session.log().refused > 0) {
            std::fprintf(stderr, "pentahost: the plug-in refused %d packets\n", session.log().refused);
            if (o.selfPlay) exitCode = 5;
        }
        session.close();
    }
    ImageList_Destroy(icons);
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
    app.add_option("--user-id", o.userId, "user ID");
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
                   "the computer's strength (also of --autoplay's moves): 1 window count, 2 plays and stops VCFs, 3 also wins by threes")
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
