/*
 * Bare system controls (a rich edit, a report list view, and a plain window that paints pictures)
 * do the work the plug-in's figures measure, each timed with TimesMs. A thread-local list of
 * decoded pictures tells the bare window class's procedure what to blit on WM_PAINT. The picture
 * figures fill that list before they create windows and clear it afterwards. BareWindow and
 * DecodedPicture own their handles and release them in their destructors. Pump drains the messages
 * that window creation leaves behind, so they are handled before the timed step.
 */
#include "bench/figures/Baselines.h"

#include "bench/figures/Figures.h"
#include "drawing/ImageCodec.h"
#include "tests/e2e/PluginFixture.h"

#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <climits>
#include <memory>
#include <string>
#include <thread>

namespace penta::figures {

namespace {

// A decoded picture as a DIB section with a memory context, for blitting.
class DecodedPicture {
public:
    DecodedPicture() = default;
    explicit DecodedPicture(const PixelImage& image) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = image.width;
        // A negative height makes the DIB top-down, so row 0 of the decoded image is the top row
        // of the bitmap.
        info.bmiHeader.biHeight = -image.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap_) return;
        // The decoded pixels go in as they are, one 32-bit word per pixel, row after row from the
        // top.
        std::copy(image.pixels.begin(), image.pixels.end(), static_cast<std::uint32_t*>(bits));
        dc_ = CreateCompatibleDC(nullptr);
        // The context's first bitmap is kept so the destructor can select it back before DeleteDC;
        // otherwise the bitmap would be deleted while still selected.
        saved_ = SelectObject(dc_, bitmap_);
        width_ = image.width;
        height_ = image.height;
    }
    ~DecodedPicture() {
        if (dc_) {
            SelectObject(dc_, saved_);
            DeleteDC(dc_);
        }
        if (bitmap_) DeleteObject(bitmap_);
    }
    DecodedPicture(const DecodedPicture&) = delete;
    DecodedPicture& operator=(const DecodedPicture&) = delete;

    void Blit(HDC target) const {
        // A default-made picture, or one whose DIB section failed, has no context, so Blit draws
        // nothing.
        if (dc_) BitBlt(target, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
    }

private:
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ saved_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// A JPEG picture of the loaded plug-in, decoded.
std::unique_ptr<DecodedPicture> PluginJpeg(const wchar_t* name) {
    // The resource is looked up in the loaded plug-in's module as type "JPEG". Any failure to
    // find, load, lock or decode it gives an empty picture rather than null, so callers can blit
    // it without a check.
    HMODULE module = e2e::Plugin().module();
    HRSRC found = FindResourceW(module, name, L"JPEG");
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* bytes = loaded ? static_cast<const std::uint8_t*>(LockResource(loaded)) : nullptr;
    if (!bytes) return std::make_unique<DecodedPicture>();
    std::optional<PixelImage> image = decodeJpeg({bytes, SizeofResource(module, found)});
    return image ? std::make_unique<DecodedPicture>(*image) : std::make_unique<DecodedPicture>();
}

// The pictures a bare window paints, back to front; one set per thread.
thread_local std::vector<const DecodedPicture*> tPainted;

LRESULT CALLBACK BareWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        // Pictures are blitted in list order at the origin, so each later picture is drawn over
        // the earlier ones.
        for (const DecodedPicture* picture : tPainted) picture->Blit(dc);
        EndPaint(window, &paint);
        return 0;
    }
    // Returning 1 reports the background as erased, so the window is not cleared before the
    // pictures cover it. With no pictures, the default procedure erases it.
    if (message == WM_ERASEBKGND && !tPainted.empty()) return 1;
    return DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t* BareClass() {
    // The class is registered once per process through the function-local static. If registration
    // fails, windows fall back to the system STATIC class, which paints none of the pictures.
    static const ATOM atom = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = BareWindowProc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        c.lpszClassName = L"PentaFiguresBareWindow";
        return RegisterClassW(&c);
    }();
    return atom ? L"PentaFiguresBareWindow" : L"STATIC";
}

// A shown top-level window of the table's size, destroyed on every path.
class BareWindow {
public:
    BareWindow() : BareWindow(1024, 734) {}
    BareWindow(int width, int height)
        : window_(CreateWindowExW(0, BareClass(), L"bare", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr)) {
        // UpdateWindow sends the first WM_PAINT at once, so later timings start from a window that
        // has already painted.
        UpdateWindow(window_);
    }
    ~BareWindow() {
        if (window_) DestroyWindow(window_);
    }
    BareWindow(const BareWindow&) = delete;
    BareWindow& operator=(const BareWindow&) = delete;
    HWND get() const { return window_; }

private:
    HWND window_;
};

void Pump() {
    MSG msg;
    // With PM_REMOVE, PeekMessageW never waits; the loop ends as soon as the queue is empty, so
    // only the messages already pending are handled.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The user list's view: report style, four columns, at its size in the column.
HWND BareListView(HWND parent) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    // The view is placed at x 819, y 137 and sized 194 x 105 inside the 1024-wide host, matching
    // the user list's place in a table.
    HWND view = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 819, 137, 194,
                                105, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    const wchar_t* captions[4] = {L"nick", L"level", L"money", L"score"};
    for (int c = 0; c < 4; ++c) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 48;
        column.pszText = const_cast<wchar_t*>(captions[c]);
        SendMessageW(view, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    return view;
}

// Row i of the figures' users: nick, level, money, score; its score is its item data.
void AddRow(HWND view, int i) {
    // The score is (i * 7919) % 1000; for example, i = 3 gives 23757 % 1000 = 757. The same value
    // goes into the item data that CompareScores sorts on.
    const std::wstring cells[4] = {L"watcher" + std::to_wstring(i), L"level", std::to_wstring(i),
                                   std::to_wstring((i * 7919) % 1000)};
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = i;
    item.pszText = const_cast<wchar_t*>(cells[0].c_str());
    item.lParam = (i * 7919) % 1000;
    // LVM_INSERTITEMW returns the row actually used, and the three sub-item texts are set on that
    // row.
    const int row = static_cast<int>(SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    for (int c = 1; c < 4; ++c) {
        LVITEMW cell{};
        cell.iSubItem = c;
        cell.pszText = const_cast<wchar_t*>(cells[c].c_str());
        SendMessageW(view, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&cell));
    }
}

int CALLBACK CompareScores(LPARAM a, LPARAM b, LPARAM descending) {
    // The values compared are the items' data, that is, the scores. A nonzero descending argument
    // (the sort message's wParam) flips the sign.
    const int order = a < b ? -1 : a > b ? 1 : 0;
    return descending ? -order : order;
}

} // namespace

std::vector<double> InOwnThread(const std::function<std::vector<double>()>& work) {
    std::vector<double> samples;
    // The thread writes into samples by reference; joining before the return ensures the write has
    // finished.
    std::thread thread([&] { samples = work(); });
    thread.join();
    return samples;
}

std::vector<double> BareChatLines() {
    // Loading riched20.dll registers the RichEdit20A class. If the view still cannot be made, the
    // empty result is what the baseline printer reports as no samples.
    LoadLibraryW(L"riched20.dll");
    BareWindow host;
    HWND view = CreateWindowExW(0, L"RichEdit20A", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 827,
                                289, 180, 379, host.get(), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!view) return {};
    std::vector<double> samples;
    for (int i = 0; i < Runs(1000); ++i) {
        if (SendMessageW(view, EM_GETLINECOUNT, 0, 0) >= 120) {
            const LRESULT end = SendMessageW(view, EM_LINEINDEX, 81, 0);
            SendMessageA(view, EM_SETSEL, 0, end);
            SendMessageA(view, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
        }
        std::string text = "line " + std::to_string(i) + " of the figure, a few words long";
        // Every third line carries codes; for example, i = 3 appends " /013 and /000", since 10 +
        // 3 % 80 = 13.
        if (i % 3 == 0) text += " /0" + std::to_string(10 + i % 80) + " and /000";
        text += "\r";
        CHARFORMAT2A format{};
        format.cbSize = sizeof format;
        format.dwMask = CFM_COLOR;
        // The blue component is (i * 40) % 256; for example, i = 7 gives 280 % 256 = 24.
        format.crTextColor = RGB(0, 0, (i * 40) % 256);
        // Drawn once the line is in, as the chat view is: the repaint waits for the next
        // paint message.
        samples.push_back(TimesMs(
                              1, [] {},
                              [&] {
                                  SendMessageA(view, WM_SETREDRAW, FALSE, 0);
                                  // A selection of INT_MAX to INT_MAX puts the caret at the end,
                                  // so the colour and the new text both apply there.
                                  CHARRANGE end{INT_MAX, INT_MAX};
                                  SendMessageA(view, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
                                  SendMessageA(view, EM_SETCHARFORMAT, SCF_SELECTION,
                                               reinterpret_cast<LPARAM>(&format));
                                  SendMessageA(view, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
                                  SendMessageA(view, EM_SCROLLCARET, 0, 0);
                                  SendMessageA(view, WM_SETREDRAW, TRUE, 0);
                                  InvalidateRect(view, nullptr, TRUE);
                              })
                              .front());
    }
    DestroyWindow(view);
    return samples;
}

std::vector<double> BareListFill200() {
    BareWindow host;
    HWND view = nullptr;
    return TimesMs(
        10,
        [&] {
            // Untimed, this destroys the previous run's view and builds a fresh empty one, so each
            // of the 10 runs fills 200 rows from nothing.
            if (view) DestroyWindow(view);
            view = BareListView(host.get());
            Pump();
        },
        [&] {
            SendMessageW(view, WM_SETREDRAW, FALSE, 0);
            for (int i = 0; i < 200; ++i) AddRow(view, i);
            SendMessageW(view, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(view, nullptr, TRUE);
        });
}

std::vector<double> BareRowInsertAndRepaint() {
    BareWindow host;
    HWND view = BareListView(host.get());
    Pump();
    int next = 0;
    return TimesMs(
        200, [] {},
        [&] {
            // next keeps growing, so the list reaches 200 rows; each timed run includes that row's
            // repaint through UpdateWindow.
            AddRow(view, next++);
            UpdateWindow(view);
        });
}

std::vector<double> BareListSort200() {
    BareWindow host;
    HWND view = BareListView(host.get());
    for (int i = 0; i < 200; ++i) AddRow(view, i);
    Pump();
    bool descending = false;
    return TimesMs(
        20, [] {},
        [&] {
            // The direction flips every run, so each sort reverses the order rather than sorting
            // rows that are already sorted.
            descending = !descending;
            SendMessageW(view, LVM_SORTITEMS, descending, reinterpret_cast<LPARAM>(CompareScores));
        });
}

std::vector<double> BarePictureWindowShown() {
    const auto back = PluginJpeg(L"VIVUVADED_BTIMAPBIGBACK");
    const auto board = PluginJpeg(L"VIVUvAded_Big_BackGround01");
    // The back picture is listed first, so the board is painted over it.
    tPainted = {back.get(), board.get()};
    HWND window = nullptr;
    auto close = [&] {
        if (window) DestroyWindow(window);
        window = nullptr;
        Pump();
    };
    // close runs untimed before each run, destroying the previous window, so every timed run
    // creates, shows and paints a new one; the last window is closed after the loop.
    std::vector<double> samples = TimesMs(10, close, [&] {
        window = CreateWindowExW(0, BareClass(), L"bare", WS_POPUP, 0, 0, 1024, 734, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
    });
    close();
    tPainted.clear();
    return samples;
}

std::vector<double> BareBoardBlit() {
    const auto board = PluginJpeg(L"VIVUvAded_Big_BackGround01");
    tPainted = {board.get()};
    std::vector<double> samples;
    {
        BareWindow window(830, 734);
        Pump();
        samples = TimesMs(
            100, [] {},
            [&] {
                // FALSE skips the background erase; UpdateWindow paints synchronously, so the
                // timed step includes the blit.
                InvalidateRect(window.get(), nullptr, FALSE);
                UpdateWindow(window.get());
            });
    }
    // The list is cleared after the window is gone but before the decoded picture it points to is
    // freed.
    tPainted.clear();
    return samples;
}

} // namespace penta::figures
