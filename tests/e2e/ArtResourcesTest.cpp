// The pictures, cursors and icon compiled into Pentaclient.dll: every name the
// board and the window load is there, in its kind and at its size.
#include <windows.h>

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace {

// Widens the path byte by byte and turns each '/' into '\\'. A path that then starts with a
// backslash gets "Z:" in front, so "/build/p.dll" becomes "Z:\build\p.dll".
std::wstring WindowsPath(const char* path) {
    std::wstring wide;
    for (const char* p = path; *p; ++p) wide += static_cast<wchar_t>(*p == '/' ? '\\' : *p);
    return wide.starts_with(L"\\") ? L"Z:" + wide : wide;
}

// Selects which check the main test runs on a resource and which resource type it looks the
// resource up under.
enum class Kind { Bitmap, Jpeg, Png, Cursor, Icon };

struct Expected {
    const wchar_t* name;
    Kind kind;
    int width;
    int height;
};

// Names as the loaders spell them (resource names are looked up without regard to case).
constexpr Expected kResources[] = {
    {L"VIVUvAded_Big_BackGround01", Kind::Jpeg, 1024, 734},
    {L"VIVUVADED_BIG_BACKGROUND11", Kind::Jpeg, 1024, 734},
    {L"VIVUvAded_Middle_BackGround01", Kind::Jpeg, 800, 566},
    {L"VIVUVADED_MIDDLE_BACKGROUND11", Kind::Jpeg, 800, 566},
    {L"VIVUVADED_BTIMAPBIGBACK", Kind::Jpeg, 1024, 734},
    {L"VIVUVADED_BTIMAPSMALLBACK", Kind::Jpeg, 800, 566},
    {L"VIVUvAded_Win", Kind::Bitmap, 32, 32},
    {L"VIVUvAded_Lose", Kind::Bitmap, 32, 32},
    {L"VIVUvAded_Peace", Kind::Bitmap, 32, 32},
    {L"VIVUvAded_Hui", Kind::Bitmap, 49, 30},
    {L"VIVUvAded_Ready", Kind::Bitmap, 65, 31},
    {L"VIVUvAded_Big_Sblack", Kind::Bitmap, 31, 31},
    {L"VIVUvAded_Big_Swhite", Kind::Bitmap, 31, 31},
    {L"GoBang_Big_Winblack", Kind::Bitmap, 31, 31},
    {L"GoBang_Big_Winwhite", Kind::Bitmap, 31, 31},
    {L"GoBang_Big_Lossblack", Kind::Bitmap, 31, 31},
    {L"GoBang_Big_Losswhite", Kind::Bitmap, 31, 31},
    {L"VIVUvAded_Middle_Sblack", Kind::Bitmap, 25, 25},
    {L"VIVUvAded_Middle_Swhite", Kind::Bitmap, 25, 25},
    {L"GoBang_Middle_Winblack", Kind::Bitmap, 25, 25},
    {L"GoBang_Middle_Winwhite", Kind::Bitmap, 25, 25},
    {L"GoBang_Middle_Lossblack", Kind::Bitmap, 25, 25},
    {L"GoBang_Middle_Losswhite", Kind::Bitmap, 25, 25},
    {L"GoBang_Big_Forbidden", Kind::Bitmap, 13, 13},
    {L"GoBang_Middle_Forbidden", Kind::Bitmap, 11, 11},
    {L"VIVUvAded_Big_ShowStep2", Kind::Bitmap, 137, 42},
    {L"VIVUvAded_Big_NotShowStep1", Kind::Bitmap, 137, 42},
    {L"VIVUvAded_Middle_ShowStep2", Kind::Bitmap, 110, 34},
    {L"VIVUvAded_Middle_NotShowStep1", Kind::Bitmap, 110, 34},
    {L"VIVUvAded_Big_Mumber1", Kind::Bitmap, 132, 19},
    {L"VIVUvAded_Middle_Mumber1", Kind::Bitmap, 99, 15},
    {L"GoBang_Big_BlackCursor", Kind::Cursor, 32, 32},
    {L"GOBANG_BIG_WHITECURSOR", Kind::Cursor, 32, 32},
    {L"VIVUVADED_BTIMAPBUSERLIST", Kind::Png, 188, 113},
    {L"VIVUVADED_BTIMAPBUSERCHAT", Kind::Png, 200, 474},
    {L"VIVUVADED_BTIMAPSUSERLIST", Kind::Png, 188, 113},
    {L"VIVUVADED_BTIMAPSUSERCHAT", Kind::Png, 200, 330},
    {L"VIVUVADED_BIGRIGHTIMAGE", Kind::Png, 200, 651},
    {L"VIVUVADED_SMALLRIGHTIMAGE", Kind::Png, 200, 498},
    {L"VIVUVADED_DIALOGSKIN", Kind::Png, 273, 129},
    {L"VIVUVADED_PANELSKIN", Kind::Png, 250, 200},
    {L"VIVUVADED_MENUSKIN", Kind::Png, 96, 64},
    {L"VIVUVADED_IMAGELISTBUTTONS", Kind::Png, 84, 21},
    {L"VIVUVADED_IMAGELISTCLOSE", Kind::Png, 84, 20},
    {L"VIVUVADED_IMAGELISTCHAT", Kind::Png, 216, 19},
    {L"VIVUVADED_IMAGELISTSAY", Kind::Png, 148, 21},
    {L"VIVUVADED_IMAGELISTEMOTION", Kind::Png, 24 * 90, 24},
    {L"VIVUVADED_COMBOXGLYPH", Kind::Png, 18, 20},
    {L"VIVUVADED_HEADERBACK", Kind::Png, 16, 20},
    {L"VIVUVADED_HEADERSPLITTER", Kind::Png, 2, 20},
    {L"MAINICON", Kind::Icon, 32, 32},
};

// The game buttons' faces, digit 1 normal, 2 pressed, 3 disabled, 4 pointer over it.
constexpr const wchar_t* kGameButtons[] = {L"KaiShi", L"HeQi", L"JiaoHuan", L"RenShu", L"LiKai", L"HuiQi"};
// The window's title-area buttons, four faces each, named after the component.
struct TitleButton {
    const wchar_t* name;
    int width;
    int height;
};
// All four faces of each title button, named with digits 1 to 4, must have the listed size.
constexpr TitleButton kTitleButtons[] = {
    {L"PICBUTTONLOGO", 32, 30},    {L"PICBUTTONMAIN", 36, 14},   {L"PICBUTTONSETUP", 72, 26},
    {L"PICBUTTONTOPIC", 72, 26},   {L"PICBUTTONSCREEN", 72, 26}, {L"PICBUTTONADVICE", 72, 26},
    {L"PICBUTTONHELP", 26, 22},    {L"PICBUTTONMIN", 26, 22},    {L"PICBUTTONMAX", 26, 22},
    {L"PICBUTTONRESTORE", 26, 22}, {L"PICBUTTONCLOSE", 26, 22},  {L"PICBUTTONTIP", 26, 22},
};

// Converts each wide character to a char. This is only meant for the ASCII resource names shown in
// failure traces.
std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Defaults to -1 so that a header that fails to parse never matches an expected size.
struct Size {
    int width = -1;
    int height = -1;
};

// A PNG must start with the 8-byte signature, a 4-byte chunk length and "IHDR". The width and
// height are then big-endian at bytes 16 and 20, which is why 24 bytes are needed.
Size PngSize(std::string_view data) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto* p = reinterpret_cast<const uint8_t*>(data.data());
    if (data.size() < 24 || std::memcmp(p, kSignature, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) return {};
    return {int(BigEndian32(p + 16)), int(BigEndian32(p + 20))};
}

// Walks the JPEG markers up to the first start-of-frame.
Size JpegSize(std::string_view data) {
    auto* p = reinterpret_cast<const uint8_t*>(data.data());
    // Starts at index 2, just past the start-of-image marker FF D8.
    size_t n = data.size(), i = 2;
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return {};
    while (i + 4 <= n) {
        // Each segment must begin with 0xFF. Anything else ends the parse with an unknown size.
        if (p[i] != 0xFF) return {};
        uint8_t marker = p[i + 1];
        // The big-endian segment length counts its own two bytes but not the two marker bytes,
        // which is why i advances by 2 + length.
        size_t length = size_t(p[i + 2]) << 8 | p[i + 3];
        // The start-of-frame markers are C0 to CF, except C4 (Huffman tables), C8 (reserved) and
        // CC (arithmetic conditioning).
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 9 > n) return {};
            // The frame header after the marker is length (2), precision (1), height (2) and width
            // (2), so the height is at i + 5 and the width at i + 7. The width is returned first.
            return {p[i + 7] << 8 | p[i + 8], p[i + 5] << 8 | p[i + 6]};
        }
        i += 2 + length;
    }
    return {};
}

struct Rgb {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // rows top down, three bytes a pixel
};

// manager must stay the first member. libjpeg passes back a pointer to it, and the error handler
// casts that pointer to the whole JpegError to reach jump.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg's default error_exit ends the process. This function installs a handler that longjmps
// back to the setjmp instead, where the decoder is destroyed and an Rgb with width 0 is returned;
// the caller's ASSERT_GT rejects that width. Empty input takes the same path.
Rgb DecodeJpeg(std::string_view data) {
    Rgb out;
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<JpegError*>(common->err)->jump, 1);
    };
    // setjmp returns 0 when first called and nonzero only after the handler jumps back.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // Forces RGB output so each pixel is three bytes whatever colour space the file uses.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.pixels.resize(size_t(out.width) * out.height * 3);
    while (info.output_scanline < info.output_height) {
        // Writes each scanline straight into its row of out.pixels, top row first.
        JSAMPROW row = out.pixels.data() + size_t(info.output_scanline) * out.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

// The distance the window's region function measures: mean absolute channel difference.
int DistanceFromFuchsia(const uint8_t* p) { return (std::abs(p[0] - 255) + p[1] + std::abs(p[2] - 255)) / 3; }

// Loads the DLL once for the whole suite. Every test shares module_ and first asserts that it
// loaded.
class ArtResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() { module_ = LoadLibraryW(WindowsPath(PENTA_DLL).c_str()); }
    static void TearDownTestSuite() {
        if (module_) FreeLibrary(module_);
        module_ = nullptr;
    }

    // Returns a view of the resource's bytes inside the loaded module. The view is valid only
    // while module_ stays loaded. It is empty when the name is not found under that type, so
    // lookup depends on the type as well as the name.
    static std::string_view Data(const wchar_t* name, const wchar_t* type) {
        HRSRC info = FindResourceW(module_, name, type);
        if (!info) return {};
        HGLOBAL handle = LoadResource(module_, info);
        if (!handle) return {};
        return {static_cast<const char*>(LockResource(handle)), SizeofResource(module_, info)};
    }

    static HMODULE module_;
};
HMODULE ArtResources::module_ = nullptr;

namespace {

void ExpectSize(Size s, const Expected& e) {
    EXPECT_EQ(s.width, e.width);
    EXPECT_EQ(s.height, e.height);
}

// A bitmap resource is the DIB without its file header; every one is drawn keyed on its
// bottom-left pixel, which must therefore be the key colour.
void ExpectKeyedBitmap(HMODULE module, const Expected& e, std::string_view data) {
    // Needs the header plus the three bytes of the first pixel.
    ASSERT_GE(data.size(), sizeof(BITMAPINFOHEADER) + 3);
    BITMAPINFOHEADER header;
    std::memcpy(&header, data.data(), sizeof header);
    EXPECT_EQ(header.biWidth, e.width);
    EXPECT_EQ(header.biHeight, e.height); // positive: bottom-up, first row is the bottom one
    EXPECT_EQ(header.biBitCount, 24);
    // The first pixel is read biSize bytes in. For a bottom-up bitmap that pixel is the
    // bottom-left one. Its bytes are stored blue, green, red.
    auto* pixel = reinterpret_cast<const uint8_t*>(data.data()) + header.biSize;
    EXPECT_EQ(pixel[0], 0xFF); // blue
    EXPECT_EQ(pixel[1], 0x00); // green
    EXPECT_EQ(pixel[2], 0xFF); // red
    // Also loads the bitmap the way the loaders do, to check that Windows accepts it and reports
    // the same size.
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(module, e.name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    GetObjectW(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, e.width);
    EXPECT_EQ(bm.bmHeight, e.height);
    DeleteObject(bitmap);
}

// With a size of 0 x 0 and no flags, LoadImageW keeps the cursor's own size. GetIconInfo creates
// bitmaps that the caller must delete, hence the DeleteObject calls below.
void ExpectCursor(HMODULE module, const Expected& e) {
    HCURSOR cursor = static_cast<HCURSOR>(LoadImageW(module, e.name, IMAGE_CURSOR, 0, 0, 0));
    ASSERT_NE(cursor, nullptr);
    ICONINFO icon{};
    ASSERT_TRUE(GetIconInfo(cursor, &icon));
    // fIcon is false for a cursor, and the hotspot must be (16, 14).
    EXPECT_FALSE(icon.fIcon);
    EXPECT_EQ(icon.xHotspot, 16u);
    EXPECT_EQ(icon.yHotspot, 14u);
    BITMAP bm{};
    // A monochrome cursor has no colour bitmap. Its mask is as wide as the cursor, so only the
    // width is compared.
    GetObjectW(icon.hbmColor ? icon.hbmColor : icon.hbmMask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, e.width);
    if (icon.hbmColor) DeleteObject(icon.hbmColor);
    if (icon.hbmMask) DeleteObject(icon.hbmMask);
    DestroyCursor(cursor);
}

void ExpectIcon(HMODULE module, const Expected& e) {
    // Asks for the icon at the expected size; the check passes only if an icon loads at that size.
    HICON icon = static_cast<HICON>(LoadImageW(module, e.name, IMAGE_ICON, e.width, e.height, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

} // namespace

// JPEGs are stored under the custom type "JPEG", PNGs as RCDATA (10) and bitmaps as RT_BITMAP (2).
// A missing resource gives an empty view, whose size of -1 fails the comparison.
TEST_F(ArtResources, EveryPictureIsThereInItsKindAndSize) {
    ASSERT_NE(module_, nullptr);
    for (const Expected& e : kResources) {
        SCOPED_TRACE(Narrow(e.name));
        switch (e.kind) {
        case Kind::Jpeg: ExpectSize(JpegSize(Data(e.name, L"JPEG")), e); break;
        case Kind::Png: ExpectSize(PngSize(Data(e.name, MAKEINTRESOURCEW(10))), e); break;
        case Kind::Bitmap: ExpectKeyedBitmap(module_, e, Data(e.name, MAKEINTRESOURCEW(2))); break;
        case Kind::Cursor: ExpectCursor(module_, e); break;
        case Kind::Icon: ExpectIcon(module_, e); break;
        }
    }
}

TEST_F(ArtResources, ButtonsHaveFourDistinctFaces) {
    ASSERT_NE(module_, nullptr);
    // Checks the faces with digits 1 to 4 for size. The set compares bytes, so identical faces
    // collapse into one entry and only four different faces bring its size to 4. Missing faces
    // also collapse, as empty views.
    auto check = [](const std::wstring& stem, int width, int height) {
        std::set<std::string_view> faces;
        for (int digit = 1; digit <= 4; ++digit) {
            std::wstring name = stem + std::to_wstring(digit);
            SCOPED_TRACE(Narrow(name));
            std::string_view data = Data(name.c_str(), MAKEINTRESOURCEW(10));
            Size s = PngSize(data);
            EXPECT_EQ(s.width, width);
            EXPECT_EQ(s.height, height);
            faces.insert(data);
        }
        EXPECT_EQ(faces.size(), 4u) << Narrow(stem);
    };
    // Every game button face is 65 x 31 under the "VIVUvAded_Big_Button_" prefix.
    for (const wchar_t* name : kGameButtons) check(std::wstring(L"VIVUvAded_Big_Button_") + name, 65, 31);
    for (const TitleButton& b : kTitleButtons) check(std::wstring(L"VIVUVADED_") + b.name, b.width, b.height);
}

// The window's shape is cut from its JPEG background by distance from fuchsia. A clean
// cut leaves no pixel in between: each is within 10 of fuchsia or at least 60 away, so
// the window region does not depend on compression noise or the tolerance chosen.
TEST_F(ArtResources, WindowBackgroundsCutCleanlyAtTheirCorners) {
    ASSERT_NE(module_, nullptr);
    for (const wchar_t* name : {L"VIVUVADED_BTIMAPBIGBACK", L"VIVUVADED_BTIMAPSMALLBACK"}) {
        SCOPED_TRACE(Narrow(name));
        Rgb picture = DecodeJpeg(Data(name, L"JPEG"));
        ASSERT_GT(picture.width, 0);
        int cut = 0, unclear = 0;
        // Steps three bytes at a time, one RGB pixel per step. The bool results add 0 or 1 to the
        // counts.
        for (size_t i = 0; i < picture.pixels.size(); i += 3) {
            int d = DistanceFromFuchsia(&picture.pixels[i]);
            cut += d <= 10;
            unclear += d > 10 && d < 60;
        }
        EXPECT_EQ(unclear, 0);
        // Between 40 and 160 cut pixels are expected over the four corners.
        EXPECT_GT(cut, 4 * 10); // the four rounded corners, a few dozen pixels
        EXPECT_LT(cut, 4 * 40);
        const int w = picture.width, h = picture.height;
        // All four corner pixels must be cut, and the centre pixel must be kept.
        for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
            EXPECT_LE(DistanceFromFuchsia(&picture.pixels[(size_t(y) * w + x) * 3]), 10) << x << "," << y;
        EXPECT_GE(DistanceFromFuchsia(&picture.pixels[(size_t(h / 2) * w + w / 2) * 3]), 60);
    }
}

TEST_F(ArtResources, MissingNamesAreNotFound) {
    ASSERT_NE(module_, nullptr);
    EXPECT_TRUE(Data(L"VIVUvAded_Big_Button_KaiShi5", MAKEINTRESOURCEW(10)).empty());
    // This name exists as a bitmap, but the lookup here is under type "JPEG", so it must come back
    // empty.
    EXPECT_TRUE(Data(L"VIVUvAded_Big_Sblack", L"JPEG").empty()); // a bitmap, not a JPEG
}

} // namespace
