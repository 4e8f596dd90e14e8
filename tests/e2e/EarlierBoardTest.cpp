// The earlier edition's board as a player sees it on screen: the level names under
// the players' names, the big layout's own places of the Start button and the clocks,
// and the second background picture of both layouts.

#include "tests/e2e/TableDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace penta::e2e;

namespace {

// The plug-in's option file (beside the library, named after the class ID); it holds
// the level table too. Written for the life of the object, then removed.
class OptionFile {
public:
    explicit OptionFile(const std::string& text) {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(Plugin().module(), path, MAX_PATH);
        path_ = path;
        path_.resize(path_.find_last_of("\\/") + 1);
        const std::wstring id(kPluginClassIDText);
        path_ += std::string(id.begin(), id.end()) + ".ini";
        if (FILE* f = std::fopen(path_.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
    ~OptionFile() { DeleteFileA(path_.c_str()); }
    OptionFile(const OptionFile&) = delete;
    OptionFile& operator=(const OptionFile&) = delete;

private:
    std::string path_;
};

STRU_PLUGIN_USERINFO Scored(std::int64_t id, const char* nick, std::uint8_t seat, std::int64_t score) {
    STRU_PLUGIN_USERINFO u = packets::User(id, nick, seat, true);
    u.Score = score;
    return u;
}

COLORREF PixelOf(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

// The columns of a rectangle that hold a pixel of the kind; {-1, -1} when none does.
template <typename Kind>
std::pair<int, int> InkColumns(HWND window, RECT r, Kind kind) {
    std::pair<int, int> ink{-1, -1};
    for (int x = r.left; x < r.right; ++x)
        for (int y = r.top; y < r.bottom; ++y)
            if (kind(PixelOf(window, x, y))) {
                if (ink.first < 0) ink.first = x;
                ink.second = x;
                break;
            }
    return ink;
}

// Level text: light gold, far redder than blue. Name text: white.
bool IsGold(COLORREF c) { return GetRValue(c) > 150 && GetRValue(c) > GetBValue(c) + 70; }
bool IsWhite(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200; }

// Width of a text in the seat labels' font ("宋体", 9 points).
// How far the ink of a text in 9-point SimSun reaches from where it is drawn: the board
// draws the level from x = 80, so its last inked column is 80 + this - 1.
int InkReach(const wchar_t* text) {
    constexpr int kWidth = 240, kHeight = 24;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    HFONT font = CreateFontW(-MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                             GB2312_CHARSET, 0, 0, DEFAULT_QUALITY, 0, L"宋体");
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutW(dc, 0, 0, text, static_cast<int>(wcslen(text)));
    int reach = 0;
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y)
            if (GetPixel(dc, x, y) != RGB(255, 255, 255)) reach = x + 1;
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return reach;
}

// Mean brightness (R + G + B) of a 10 x 10 block inside a cell's square, between the grid lines.
int WoodBrightness(const GameTable& t, const BoardLayout& layout, BoardCell cell) {
    const POINT s = CellSquare(layout, cell);
    int sum = 0;
    for (int dy = 2; dy < 12; ++dy)
        for (int dx = 2; dx < 12; ++dx) {
            const COLORREF c = t.Pixel(s.x + dx, s.y + dy);
            sum += GetRValue(c) + GetGValue(c) + GetBValue(c);
        }
    return sum / 100;
}

} // namespace

TEST(EarlierBoard, LevelNamesStandUnderThePlayersNames) {
    OptionFile levels("[Level]\r\nLevelCount=2\r\nLevel1Name=L1\r\nLevel2Score=100\r\nLevel2Name=Grandmaster\r\n");
    PluginTable table;
    ASSERT_EQ(S_OK, table.Open(0x6300, "table", kTableMe, "me"));
    ASSERT_EQ(S_OK, table.Receive(
                        packets::UserList({Scored(kTableMe, "me", 0, 0), Scored(kTableOpponent, "rival", 1, 500)})));
    HWND board = FindDescendant(table.window, L"TGobangClient");
    ASSERT_TRUE(board);
    SetWindowPos(table.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(table.window);
    PumpMessages(50);

    struct Case {
        const char* seat;
        int nameTop;
        const wchar_t* level;
    };
    const Case cases[] = {{"own", 506, L"L1"}, {"other", 214, L"Grandmaster"}};
    // During a game, with the clocks shown just below.
    ASSERT_EQ(S_OK, table.Receive(TableMessage(0, 18, RunningGame(0, {}).Packet())));
    PumpMessages(50);
    for (const Case& c : cases) {
        // The name in white on its line, the level in gold on the line below, from x = 80
        // (the rows above the clocks' gold digits).
        const auto name = InkColumns(board, RECT{78, c.nameTop, 170, c.nameTop + 12}, IsWhite);
        EXPECT_GE(name.first, 80) << c.seat;
        EXPECT_LE(name.first, 82) << c.seat;
        const auto level = InkColumns(board, RECT{78, c.nameTop + 12, 170, c.nameTop + 21}, IsGold);
        ASSERT_GE(level.first, 80) << c.seat;
        EXPECT_LE(level.first, 82) << c.seat;
        EXPECT_NEAR(level.second + 1 - 80, InkReach(c.level), 2) << c.seat;
        EXPECT_EQ(-1, InkColumns(board, RECT{78, c.nameTop, 170, c.nameTop + 12}, IsGold).first) << c.seat;
    }
    ASSERT_EQ(S_OK, table.plugin->CloseTable(0));
}

TEST(EarlierBoard, BigLayoutPlacesTheStartButtonAndTheClocks) {
    PluginTimers timers; // the clock's seconds are the test's
    ASSERT_TRUE(timers.patched());
    GameTable t;
    // The Start button at (335, 615); the current edition's place (377, 639) is off it.
    for (const POINT p : {POINT{377 + 32, 639 + 15}, POINT{335 + 32, 615 + 15}}) {
        const std::size_t mark = t.Mark();
        t.Click(p);
        const std::vector<Bytes> sent = t.table.host.PacketsFrom(mark);
        if (p.x == 335 + 32) EXPECT_EQ(std::vector<Bytes>{TableMessage(kTableMe, 3)}, sent);
        else EXPECT_TRUE(sent.empty());
    }

    // Each clock's face (60 x 19) counts at its place while its seat moves; the rows
    // between a game clock and its move clock never change.
    auto area = [&](int x, int y, int h) {
        std::vector<COLORREF> pixels;
        for (int dy = 0; dy < h; ++dy)
            for (int dx = 0; dx < 60; ++dx) pixels.push_back(t.Pixel(x + dx, y + dy));
        return pixels;
    };
    struct Clock {
        int y;
        bool own;
    };
    const Clock clocks[] = {{531, true}, {553, true}, {236, false}, {257, false}};
    struct Rows {
        int y, h;
    };
    const Rows gaps[] = {{550, 3}, {255, 2}};
    for (const std::uint8_t toMove : {0, 1}) {
        t.ServerState(RunningGame(toMove, toMove ? std::vector<BoardCell>{{7, 7}} : std::vector<BoardCell>{}));
        std::vector<std::vector<COLORREF>> before;
        for (const Clock& c : clocks) before.push_back(area(106, c.y, 19));
        std::vector<std::vector<COLORREF>> gapsBefore;
        for (const Rows& g : gaps) gapsBefore.push_back(area(106, g.y, g.h));
        ASSERT_EQ(1, timers.Fire(1000)) << "one clock timer";
        PaintNow(t.table.window);
        for (std::size_t i = 0; i < std::size(clocks); ++i) {
            const bool counting = clocks[i].own == (toMove == 0);
            EXPECT_EQ(counting, before[i] != area(106, clocks[i].y, 19))
                << "clock at y " << clocks[i].y << ", seat " << int(toMove);
        }
        for (std::size_t i = 0; i < std::size(gaps); ++i)
            EXPECT_EQ(gapsBefore[i], area(106, gaps[i].y, gaps[i].h)) << "rows from " << gaps[i].y;
    }
}

TEST(EarlierBoard, SecondBackgroundInBothLayouts) {
    int big[2] = {}, middle[2] = {};
    for (int type = 0; type < 2; ++type) {
        OptionFile option("[Option]\r\nBackGroundType=" + std::to_string(type) + "\r\n");
        GameTable t;
        big[type] = WoodBrightness(t, kBig, {2, 2});
        SetWindowPos(t.table.window, nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
        PumpMessages(50);
        middle[type] = WoodBrightness(t, kMiddle, {2, 2});
    }
    // The second board is a clearly darker wood than the first, in both layouts.
    EXPECT_LT(big[1] + 60, big[0]) << big[0] << " " << big[1];
    EXPECT_LT(middle[1] + 60, middle[0]) << middle[0] << " " << middle[1];
}
