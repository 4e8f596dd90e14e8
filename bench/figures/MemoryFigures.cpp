// Where the committed private memory of an open table goes, per table of ten open:
//  - pictures: bitmaps the plug-in makes in the size of one of its picture resources
//    (decoded pictures, plain copies of them, and the board picture with its stones),
//    with the part the first table made for all (shared once per process) on a line
//    of its own;
//  - surfaces: every other bitmap it makes (composed skins, the board with its stones,
//    double buffers still alive);
//  - rich view, list view: bare system controls of the chat view's and the user
//    list's size (RichEdit20A, SysListView32 with four columns), what the system's
//    controls take without us;
//  - media driver: what the media driver keeps for the media commands the tables sent
//    while opening, taken as the same commands sent bare, after the tables are closed
//    (a table sends the music's OPEN whether or not the file is there, and Wine's
//    driver keeps a player thread, with its stacks, for each OPEN that finds no file);
//  - other: the rest of the table's memory (windows, fonts, our objects, heaps).
// Bitmaps are counted through the plug-in's imports of the bitmap functions of gdi32.

#include "bench/figures/Figures.h"
#include "drawing/ImageCodec.h"
#include "tests/e2e/HandleCounter.h"
#include "tests/e2e/TableDriver.h"

#include <commctrl.h>
#include <mmsystem.h>
#include <richedit.h>

#include <cstdlib>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace penta::e2e;

namespace {

constexpr int kTables = 10;
constexpr double kMegabyte = 1024.0 * 1024.0;

using PictureSizeSet = std::set<std::pair<int, int>>;

// Adds the size of a PNG or JPEG resource.
BOOL CALLBACK AddEncodedSize(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR sizes) {
    HRSRC found = FindResourceW(module, name, type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* bytes = loaded ? static_cast<const std::uint8_t*>(LockResource(loaded)) : nullptr;
    if (!bytes) return TRUE;
    const std::span<const std::uint8_t> data(bytes, SizeofResource(module, found));
    std::optional<penta::PixelImage> image;
    if (penta::detectImageFormat(data) == penta::ImageFormat::Png) image = penta::decodePng(data);
    if (penta::detectImageFormat(data) == penta::ImageFormat::Jpeg) image = penta::decodeJpeg(data);
    if (image) reinterpret_cast<PictureSizeSet*>(sizes)->insert({image->width, image->height});
    return TRUE;
}

// Adds the size of a BITMAP resource.
BOOL CALLBACK AddBitmapSize(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR sizes) {
    if (HANDLE h = LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)) {
        BITMAP b{};
        if (GetObjectW(h, sizeof b, &b))
            reinterpret_cast<PictureSizeSet*>(sizes)->insert({b.bmWidth, std::abs(b.bmHeight)});
        DeleteObject(h);
    }
    return TRUE;
}

// The sizes of the plug-in's picture resources (PNG, JPEG, BMP).
PictureSizeSet PictureSizes(HMODULE module) {
    PictureSizeSet sizes;
    const auto param = reinterpret_cast<LONG_PTR>(&sizes);
    EnumResourceNamesW(module, MAKEINTRESOURCEW(10), AddEncodedSize, param); // RT_RCDATA
    EnumResourceNamesW(module, L"JPEG", AddEncodedSize, param);
    EnumResourceNamesW(module, MAKEINTRESOURCEW(2), AddBitmapSize, param); // RT_BITMAP
    return sizes;
}

// Bitmaps alive that the plug-in made, by kind.
struct BitmapLedger {
    PictureSizeSet pictureSizes;
    std::map<HGDIOBJ, std::pair<bool, std::size_t>> live; // handle -> picture?, bytes
    std::size_t pictures = 0, surfaces = 0;

    void Add(HBITMAP bitmap) {
        BITMAP b{};
        if (!bitmap || !GetObjectW(bitmap, sizeof b, &b)) return;
        const std::size_t bytes = static_cast<std::size_t>(b.bmWidthBytes) * std::abs(b.bmHeight);
        const bool picture = pictureSizes.count({b.bmWidth, std::abs(b.bmHeight)}) != 0;
        live[bitmap] = {picture, bytes};
        (picture ? pictures : surfaces) += bytes;
    }
    void Remove(HGDIOBJ object) {
        auto it = live.find(object);
        if (it == live.end()) return;
        (it->second.first ? pictures : surfaces) -= it->second.second;
        live.erase(it);
    }
};

BitmapLedger* gLedger = nullptr;
decltype(&CreateDIBSection) gCreateDIBSection = nullptr;
decltype(&CreateCompatibleBitmap) gCreateCompatibleBitmap = nullptr;
decltype(&DeleteObject) gDeleteObject = nullptr;

HBITMAP WINAPI CountedCreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                       DWORD offset) {
    HBITMAP bitmap = gCreateDIBSection(dc, info, usage, bits, section, offset);
    if (gLedger) gLedger->Add(bitmap);
    return bitmap;
}

HBITMAP WINAPI CountedCreateCompatibleBitmap(HDC dc, int width, int height) {
    HBITMAP bitmap = gCreateCompatibleBitmap(dc, width, height);
    if (gLedger) gLedger->Add(bitmap);
    return bitmap;
}

BOOL WINAPI CountedDeleteObject(HGDIOBJ object) {
    if (gLedger) gLedger->Remove(object);
    return gDeleteObject(object);
}

// The plug-in's bitmap functions counted while it lives.
class CountedBitmaps {
public:
    explicit CountedBitmaps(BitmapLedger& ledger) {
        HMODULE dll = Plugin().module();
        gLedger = &ledger;
        gCreateDIBSection = reinterpret_cast<decltype(gCreateDIBSection)>(
            PatchImport(dll, "gdi32.dll", "CreateDIBSection", reinterpret_cast<void*>(CountedCreateDIBSection)));
        gCreateCompatibleBitmap = reinterpret_cast<decltype(gCreateCompatibleBitmap)>(PatchImport(
            dll, "gdi32.dll", "CreateCompatibleBitmap", reinterpret_cast<void*>(CountedCreateCompatibleBitmap)));
        gDeleteObject = reinterpret_cast<decltype(gDeleteObject)>(
            PatchImport(dll, "gdi32.dll", "DeleteObject", reinterpret_cast<void*>(CountedDeleteObject)));
    }
    ~CountedBitmaps() {
        HMODULE dll = Plugin().module();
        if (gCreateDIBSection)
            PatchImport(dll, "gdi32.dll", "CreateDIBSection", reinterpret_cast<void*>(gCreateDIBSection));
        if (gCreateCompatibleBitmap)
            PatchImport(dll, "gdi32.dll", "CreateCompatibleBitmap", reinterpret_cast<void*>(gCreateCompatibleBitmap));
        if (gDeleteObject) PatchImport(dll, "gdi32.dll", "DeleteObject", reinterpret_cast<void*>(gDeleteObject));
        gLedger = nullptr;
    }
    CountedBitmaps(const CountedBitmaps&) = delete;
    CountedBitmaps& operator=(const CountedBitmaps&) = delete;
};

// The memory bare controls of a class take, per control, in a shown window.
double BareControlsMegabytes(const wchar_t* className, DWORD style, int width, int height) {
    constexpr int kControls = 50; // enough that the heaps' slack does not hide them
    LoadLibraryW(L"riched20.dll");
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 734, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    // A first one loads what the process keeps for any number of them.
    DestroyWindow(CreateWindowExW(0, className, L"", WS_CHILD | style, 0, 0, width, height, host, nullptr,
                                  GetModuleHandleW(nullptr), nullptr));
    const std::size_t before = CommittedPrivateBytes();
    std::vector<HWND> made;
    for (int i = 0; i < kControls; ++i) {
        HWND control = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, width, height, host,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
        if (style & LVS_REPORT)
            for (int c = 0; c < 4; ++c) {
                LVCOLUMNW column{};
                column.mask = LVCF_TEXT | LVCF_WIDTH;
                column.cx = 48;
                column.pszText = const_cast<wchar_t*>(L"caption");
                SendMessageW(control, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
            }
        UpdateWindow(control);
        made.push_back(control);
    }
    const double megabytes = static_cast<double>(CommittedPrivateBytes() - before) / kControls / kMegabyte;
    DestroyWindow(host);
    return megabytes;
}

// The media command strings the plug-in sends while this lives, passed on to the driver.
std::vector<std::wstring>* gMediaCommands = nullptr;
std::mutex gMediaCommandsLock;
decltype(&mciSendStringW) gMciSendString = nullptr;

MCIERROR WINAPI CountedMciSendString(LPCWSTR command, LPWSTR answer, UINT size, HWND callback) {
    {
        std::lock_guard<std::mutex> guard(gMediaCommandsLock);
        if (gMediaCommands && command) gMediaCommands->emplace_back(command);
    }
    return gMciSendString(command, answer, size, callback);
}

class CountedMediaCommands {
public:
    explicit CountedMediaCommands(std::vector<std::wstring>& commands) {
        gMediaCommands = &commands;
        gMciSendString = reinterpret_cast<decltype(gMciSendString)>(PatchImport(
            Plugin().module(), "winmm.dll", "mciSendStringW", reinterpret_cast<void*>(CountedMciSendString)));
    }
    ~CountedMediaCommands() {
        if (gMciSendString)
            PatchImport(Plugin().module(), "winmm.dll", "mciSendStringW", reinterpret_cast<void*>(gMciSendString));
        std::lock_guard<std::mutex> guard(gMediaCommandsLock);
        gMediaCommands = nullptr;
    }
    CountedMediaCommands(const CountedMediaCommands&) = delete;
    CountedMediaCommands& operator=(const CountedMediaCommands&) = delete;
};

// The memory the media driver keeps after the commands are sent again, bare, in order.
double BareMediaCommandsMegabytes(const std::vector<std::wstring>& commands) {
    const std::size_t before = CommittedPrivateBytes();
    for (const std::wstring& command : commands) mciSendStringW(command.c_str(), nullptr, 0, nullptr);
    PumpMessages(50);
    return static_cast<double>(CommittedPrivateBytes() - before) / kMegabyte;
}

struct Breakdown {
    double total = 0, pictures = 0, surfaces = 0, richView = 0, listView = 0, mediaDriver = 0;
    double picturesOnce = 0; // picture-sized bitmaps the first table made beyond what each later one did
};

const std::optional<Breakdown>& TenTables() {
    static const std::optional<Breakdown> breakdown = []() -> std::optional<Breakdown> {
        Breakdown out;
        out.richView = BareControlsMegabytes(L"RichEdit20A", WS_VSCROLL | ES_MULTILINE | ES_READONLY, 180, 379);
        out.listView = BareControlsMegabytes(WC_LISTVIEWW, LVS_REPORT, 194, 105);
        BitmapLedger ledger;
        ledger.pictureSizes = PictureSizes(Plugin().module());
        CountedBitmaps counting(ledger);
        std::vector<std::wstring> mediaCommands;
        std::optional<CountedMediaCommands> countingMedia(std::in_place, mediaCommands);
        std::vector<std::unique_ptr<PluginTable>> tables;
        const std::size_t before = CommittedPrivateBytes();
        const std::size_t picturesBefore = ledger.pictures, surfacesBefore = ledger.surfaces;
        std::size_t picturesOfFirst = 0;
        for (int i = 0; i < kTables; ++i) {
            auto table = std::make_unique<PluginTable>();
            if (table->Open(0xA000 + i, "figures", 6000 + i, "me") != S_OK) return std::nullopt;
            tables.push_back(std::move(table));
            if (i == 0) picturesOfFirst = ledger.pictures - picturesBefore;
        }
        PumpMessages(50);
        countingMedia.reset();
        out.total = static_cast<double>(CommittedPrivateBytes() - before) / kTables / kMegabyte;
        out.pictures = static_cast<double>(ledger.pictures - picturesBefore) / kTables / kMegabyte;
        out.surfaces = static_cast<double>(ledger.surfaces - surfacesBefore) / kTables / kMegabyte;
        const double picturesOfLater =
            static_cast<double>(ledger.pictures - picturesBefore - picturesOfFirst) / (kTables - 1);
        out.picturesOnce = (static_cast<double>(picturesOfFirst) - picturesOfLater) / kMegabyte;
        for (auto& table : tables) table->plugin->CloseTable(0);
        tables.clear();
        PumpMessages(50);
        out.mediaDriver = BareMediaCommandsMegabytes(mediaCommands) / kTables;
        return out;
    }();
    return breakdown;
}

std::vector<double> Part(double Breakdown::*part) {
    return TenTables() ? std::vector<double>{(*TenTables()).*part} : std::vector<double>{};
}

} // namespace

PENTA_FIGURE(table_memory_breakdown_total, "MB") { return Part(&Breakdown::total); }
PENTA_FIGURE(table_memory_breakdown_pictures, "MB") { return Part(&Breakdown::pictures); }
PENTA_FIGURE(table_memory_breakdown_pictures_shared_once_per_process, "MB") { return Part(&Breakdown::picturesOnce); }
PENTA_FIGURE(table_memory_breakdown_surfaces, "MB") { return Part(&Breakdown::surfaces); }
PENTA_FIGURE(table_memory_breakdown_rich_view, "MB") { return Part(&Breakdown::richView); }
PENTA_FIGURE(table_memory_breakdown_list_view, "MB") { return Part(&Breakdown::listView); }
PENTA_FIGURE(table_memory_breakdown_media_driver, "MB") { return Part(&Breakdown::mediaDriver); }
PENTA_FIGURE(table_memory_breakdown_other, "MB") {
    if (!TenTables()) return {};
    const Breakdown& b = *TenTables();
    return {b.total - b.pictures - b.surfaces - b.richView - b.listView - b.mediaDriver};
}
