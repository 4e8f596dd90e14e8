// The window framework under Wine: windowless controls painted on and routed by
// their parent, alignment, timers, picture loading, ownership.

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include <jpeglib.h>

#include <cstdio>
#include <string>

#include "framework/Form.h"
#include "framework/Graphics.h"
#include "framework/ImageList.h"
#include "framework/StdControls.h"
#include "framework/Timer.h"
#include "framework/WinControl.h"
#include "tests/e2e/HandleCounter.h"
#include "tests/framework/WindowTestSupport.h"

using namespace penta;
using penta::test::captureClient;
using penta::test::pump;

namespace {

// Exercises the control framework end to end under a real window system: windowless controls are
// painted onto their parent's window and receive its mouse input, children are laid out by
// alignment, timers start and stop, pictures are decoded and shared, and owners free what they
// own. Control tests build on FormFixture, which hangs a fixed-size form with a client-filling
// green panel on the shared test form, and read results back with captureClient pixel captures.
// Picture-sharing tests compare pixel buffer addresses through std::as_const, so that reading
// never asks for writable pixels. A final loop checks that building, painting and deleting
// controls leaves no window or GDI handles behind.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;

class Swatch : public GraphicControl {
public:
    using GraphicControl::GraphicControl;
    // Red on a green panel, so any pixel read back tells whether the swatch or its parent painted
    // there.
    TColor fillColor = kRed;
    // Coordinates of the last press as this control received them; -1 until the first press, so a
    // test sees both whether a press arrived and how the parent translated it.
    int downX = -1, downY = -1;

protected:
    void paint(Canvas& canvas) override {
        canvas.setBrushColor(fillColor);
        canvas.fillRect(clientRect());
    }
    void mouseDown(MouseButton button, unsigned shift, int x, int y) override {
        downX = x;
        downY = y;
        // Passing the press on to the base class keeps the framework's own handling in place; the
        // click tests depend on it to raise onClick.
        GraphicControl::mouseDown(button, shift, x, y);
    }
};

struct FormFixture : ::testing::Test {
    // The host of each test's controls: deleting it deletes them.
    CustomPanel* form = nullptr;
    CustomPanel* panel = nullptr;

    // The form is 200 x 150 and the panel aligned Client fills it, so panel coordinates equal form
    // coordinates in every test; pump() lets pending messages run before a test starts.
    void SetUp() override {
        form = new CustomPanel();
        form->setBounds(0, 0, 200, 150);
        form->setParent(&penta::test::sharedForm());
        panel = new CustomPanel(form);
        panel->setParent(form);
        panel->setColor(kGreen);
        panel->setAlign(Align::Client);
        pump();
    }
    void TearDown() override { delete form; }

    // Press and release at the same point, sent synchronously to the window, so the click has been
    // handled by the time this returns.
    void click(WinControl* target, int x, int y) {
        SendMessageW(target->handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(target->handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
};

TEST_F(FormFixture, GraphicControlIsPaintedOnItsParentAtItsPlace) {
    auto* swatch = new Swatch(form);
    swatch->setParent(panel);
    // The swatch covers x 20 to 29 and y 30 to 37: (29, 37) is its last pixel, while (30, 37) and
    // (19, 30) lie just outside it.
    swatch->setBounds(20, 30, 10, 8);
    auto shot = captureClient(panel->handle());
    EXPECT_EQ(shot->pixelColor(20, 30), kRed);
    EXPECT_EQ(shot->pixelColor(29, 37), kRed);
    EXPECT_EQ(shot->pixelColor(30, 37), kGreen);
    EXPECT_EQ(shot->pixelColor(19, 30), kGreen);

    // Hiding must make the parent repaint the swatch's area with its own colour.
    swatch->hide();
    shot = captureClient(panel->handle());
    EXPECT_EQ(shot->pixelColor(20, 30), kGreen);
}

TEST_F(FormFixture, ParentRoutesTheMouseToTheGraphicControlUnderIt) {
    auto* swatch = new Swatch(form);
    swatch->setParent(panel);
    swatch->setBounds(20, 30, 10, 8);
    int clicks = 0, panelClicks = 0;
    swatch->onClick = [&] { ++clicks; };
    panel->onClick = [&] { ++panelClicks; };

    // Panel point (25, 33) lies inside the swatch, whose left and top are 20 and 30, so it should
    // see the press at (5, 3); the parent's own onClick must not fire.
    click(panel, 25, 33);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(panelClicks, 0);
    EXPECT_EQ(swatch->downX, 5);
    EXPECT_EQ(swatch->downY, 3);

    // (5, 5) misses the swatch, so the click goes to the panel itself.
    click(panel, 5, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(panelClicks, 1);

    // A press on the control released outside it is no click.
    SendMessageW(panel->handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 33));
    SendMessageW(panel->handle(), WM_LBUTTONUP, 0, MAKELPARAM(80, 80));
    EXPECT_EQ(clicks, 1);

    // A disabled control takes no mouse input: the same click falls through to the panel, which
    // brings panelClicks to 2. That count also shows the press released at (80, 80) raised no
    // panel click.
    swatch->setEnabled(false);
    click(panel, 25, 33);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(panelClicks, 2);
}

TEST_F(FormFixture, ChildrenAlignToTheClientArea) {
    EXPECT_EQ(panel->width(), 200);
    EXPECT_EQ(panel->height(), 150);
    auto* top = new CustomPanel(form);
    // Top-aligned, the 20-pixel strip takes the full 200-pixel width; the Client-aligned child
    // gets what is left, from y 20 down to 150, a height of 130.
    top->setHeight(20);
    top->setAlign(Align::Top);
    top->setParent(panel);
    auto* rest = new CustomPanel(form);
    rest->setAlign(Align::Client);
    rest->setParent(panel);
    EXPECT_EQ(top->boundsRect().bottom, 20);
    EXPECT_EQ(top->width(), 200);
    EXPECT_EQ(rest->top(), 20);
    EXPECT_EQ(rest->height(), 130);

    // Resizing the form carries the panel with it: rest becomes 300 wide and 100 - 20 = 80 tall.
    // GetWindowRect confirms the native window moved too, not only the stored bounds.
    form->setBounds(0, 0, 300, 100);
    EXPECT_EQ(rest->width(), 300);
    EXPECT_EQ(rest->height(), 80);
    RECT r;
    GetWindowRect(rest->handle(), &r);
    EXPECT_EQ(r.right - r.left, 300);
}

TEST_F(FormFixture, LabelAndImagePaintOnTheirParent) {
    auto* image = new Image(form);
    image->setParent(panel);
    image->setBounds(10, 10, 20, 20);
    Bitmap picture(4, 4);
    picture.fill(kRed);
    // Unstretched, the 4 x 4 picture covers only x and y 10 to 13 of the 20 x 20 box; stretched,
    // it reaches the box's far corner at (29, 29).
    image->picture().assign(picture);
    auto shot = captureClient(panel->handle());
    EXPECT_EQ(shot->pixelColor(13, 13), kRed);
    EXPECT_EQ(shot->pixelColor(14, 14), kGreen); // natural size
    image->setStretch(true);
    shot = captureClient(panel->handle());
    EXPECT_EQ(shot->pixelColor(29, 29), kRed);

    auto* label = new Label(form);
    label->setParent(panel);
    label->setBounds(50, 50, 80, 20);
    // A non-ASCII caption; the loop below counts every pixel of the label's 80 x 20 box that is
    // not the panel's green.
    label->setCaption("标签");
    shot = captureClient(panel->handle());
    int ink = 0;
    for (int y = 50; y < 70; ++y)
        for (int x = 50; x < 130; ++x) ink += shot->pixelColor(x, y) != kGreen;
    EXPECT_GT(ink, 10); // text drawn, background left clear
    // The box's lower-right corner stays green, because the short caption leaves it unpainted.
    EXPECT_EQ(shot->pixelColor(128, 68), kGreen);
}

TEST(Timer, FiresWhileEnabledAndNeverAfterDeletion) {
    using namespace std::chrono_literals;
    int ticks = 0;
    auto* timer = new Timer();
    // 20 ms ticks; waitUntil runs the pump step until the condition holds or 10 s pass.
    timer->setInterval(20);
    timer->onTimer = [&] { ++ticks; };
    timer->start();
    ASSERT_TRUE(penta::test::waitUntil(
        10s, [&] { return ticks >= 3; }, [] { penta::test::pump(); }));
    // A second timer of the same interval is the witness: while it fires three times, the
    // stopped and the deleted one fire never.
    int witnessed = 0;
    Timer witness;
    witness.setInterval(20);
    witness.onTimer = [&] { ++witnessed; };
    // Resets the witness count, runs the witness until it fires three times, then stops it, so it
    // never keeps ticking into the next check; returns whether the three ticks came in time.
    auto witnessFiresThrice = [&] {
        witnessed = 0;
        witness.start();
        const bool fired = penta::test::waitUntil(
            10s, [&] { return witnessed >= 3; }, [] { penta::test::pump(); });
        witness.stop();
        return fired;
    };
    timer->stop();
    const int stopped = ticks;
    ASSERT_TRUE(witnessFiresThrice());
    EXPECT_EQ(ticks, stopped);
    // The timer is deleted while running, so the check that follows shows deletion alone ends its
    // ticks.
    timer->start();
    delete timer;
    ASSERT_TRUE(witnessFiresThrice());
    EXPECT_EQ(ticks, stopped);
}

TEST(Component, OwnerFreesOwnedAndLinksAreNotified) {
    // The watcher lives on the stack and outlives the owner, so it can still be notified while the
    // owned component is destroyed.
    struct Watcher : Component {
        Component* watched = nullptr;
        void notification(Component* c, Operation op) override {
            if (op == Operation::Remove && c == watched) watched = nullptr;
        }
    } watcher;
    auto* owner = new Component();
    auto* child = new Component(owner);
    auto alive = child->aliveToken();
    watcher.watched = child;
    // Registers the watcher for the child's removal notice; deleting the owner must destroy the
    // child, clear its alive token and send Operation::Remove, which empties watched.
    child->freeNotification(&watcher);
    delete owner;
    EXPECT_FALSE(*alive);
    EXPECT_EQ(watcher.watched, nullptr);
}

// Encodes a solid w x h colour as a baseline JPEG held in memory. Quality 100 keeps the decoded
// colour close to the input, within the tolerance of 3 that the Picture test allows.
std::vector<std::uint8_t> encodeJpeg(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer itself and sets out and size; the bytes are copied into
    // the returned vector before the buffer is freed.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(w * 3);
    for (int x = 0; x < w; ++x) row[3 * x] = r, row[3 * x + 1] = g, row[3 * x + 2] = b;
    // Every scanline is the same row, so the whole image is one colour.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    free(out);
    return bytes;
}

TEST(Bitmap, BlendLeavesOutTheTransparentColourAndMixesByOpacity) {
    Bitmap board(4, 1);
    board.fill(rgb(0xFF, 0xFF, 0xFF));
    Bitmap stone(2, 1);
    stone.pixels()[0] = 0xFF00FFu; // the transparent colour, fuchsia
    stone.pixels()[1] = 0x000000u;
    stone.setTransparent(true);

    // Drawn at x 1, the stone covers board pixels 1 and 2; the returned rectangle is that span.
    // Pixel 1 gets the transparent colour and stays white, while pixel 2 gets black at opacity 128
    // and lands near 127, about half of 255.
    const RECT half = board.blend(stone, 1, 0, 128);
    EXPECT_EQ(half.left, 1);
    EXPECT_EQ(half.right, 3);
    EXPECT_EQ(board.pixelColor(1, 0), rgb(0xFF, 0xFF, 0xFF));
    EXPECT_NEAR(redOf(board.pixelColor(2, 0)), 127, 1);
    EXPECT_EQ(board.pixelColor(3, 0), rgb(0xFF, 0xFF, 0xFF));

    board.blend(stone, 2, 0, 255);
    EXPECT_EQ(board.pixelColor(3, 0), rgb(0, 0, 0));
    // At x 4 the stone lies wholly past the 4-wide board: nothing is drawn and the returned
    // rectangle is empty.
    const RECT outside = board.blend(stone, 4, 0, 255);
    EXPECT_TRUE(IsRectEmpty(&outside));
}

TEST(Picture, LoadsPngJpegAndBmpAndRefusesBrokenData) {
    Picture picture;
    int changes = 0;
    picture.onChange = [&](Picture&) { ++changes; };

    // Each pixel has 0xFF in its top byte, and the decoded graphic is expected to report no alpha;
    // the corner pixel differs so orientation can be checked.
    std::vector<std::uint32_t> pixels(6 * 4, 0xFF112233u);
    pixels[0] = 0xFFFF00FFu;
    ASSERT_TRUE(picture.loadFromMemory(penta::test::encodePng(6, 4, pixels)));
    EXPECT_EQ(picture.width(), 6);
    EXPECT_EQ(picture.height(), 4);
    EXPECT_EQ(picture.graphic()->pixelColor(0, 0), clFuchsia);
    EXPECT_EQ(picture.graphic()->pixelColor(5, 3), rgb(0x11, 0x22, 0x33));
    EXPECT_FALSE(picture.graphic()->hasAlpha());

    ASSERT_TRUE(picture.loadFromMemory(encodeJpeg(9, 7, 200, 40, 10)));
    EXPECT_EQ(picture.width(), 9);
    TColor c = picture.graphic()->pixelColor(4, 4);
    EXPECT_NEAR(redOf(c), 200, 3);
    EXPECT_NEAR(greenOf(c), 40, 3);
    EXPECT_NEAR(blueOf(c), 10, 3);

    // A BMP file: 2 x 2, 24 bits, bottom-up.
    std::vector<std::uint8_t> bmp = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0,  0,
                                     2,   0,   0,  0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 16, 0,
                                     0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0,  0};
    for (std::uint8_t v : {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0})
        bmp.push_back(v);
    ASSERT_TRUE(picture.loadFromMemory(bmp));
    EXPECT_EQ(picture.graphic()->pixelColor(0, 1), rgb(0xFF, 0, 0)); // first stored row is the bottom
    EXPECT_EQ(picture.graphic()->pixelColor(1, 0), rgb(0xFF, 0xFF, 0xFF));
    // One onChange per successful load: PNG, JPEG and BMP make 3.
    const int loaded = changes;
    EXPECT_EQ(loaded, 3);

    auto png = penta::test::encodePng(6, 4, pixels);
    std::vector<std::uint8_t> cut(png.begin(), png.begin() + png.size() / 2);
    auto jpeg = encodeJpeg(9, 7, 1, 2, 3);
    std::vector<std::uint8_t> cutJpeg(jpeg.begin(), jpeg.begin() + 40);
    std::vector<std::uint8_t> shortBmp(bmp.begin(), bmp.begin() + 60);
    // Half a PNG, the first 40 bytes of a JPEG, a BMP cut to 60 bytes, three random bytes and no
    // bytes at all: each is refused. The picture keeps the 2-wide BMP and raises no onChange.
    for (const auto& broken :
         {cut, cutJpeg, shortBmp, std::vector<std::uint8_t>{1, 2, 3}, std::vector<std::uint8_t>{}}) {
        EXPECT_FALSE(picture.loadFromMemory(broken));
        EXPECT_EQ(picture.width(), 2);
    }
    EXPECT_EQ(changes, loaded);
    EXPECT_FALSE(picture.loadFromResource(L"NO_SUCH_PICTURE"));
    EXPECT_FALSE(picture.loadFromFile(L"C:\\no\\such\\file.png"));
}

// A V5 header with masks of its own order and an embedded colour profile said to lie
// far past the end of the file: the system gets the masks, never the profile.
TEST(Picture, AV5BmpIsReadWithItsMasksAndWithoutItsProfile) {
    // Room for the 14-byte file header, the 124-byte V5 header and two 32-bit pixels.
    std::vector<std::uint8_t> bmp(14 + 124 + 8, 0);
    // Writes v little-endian at byte offset at.
    auto u32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = std::uint8_t(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    u32(2, static_cast<std::uint32_t>(bmp.size()));
    u32(10, 14 + 124);
    u32(14, 124);
    u32(18, 2);
    u32(22, 1);
    bmp[26] = 1;
    bmp[28] = 32;
    u32(30, 3);
    u32(34, 8);
    u32(54, 0x000000FF), u32(58, 0x0000FF00), u32(62, 0x00FF0000); // red, green, blue
    u32(70, 0x4D424544);                                           // colour space: an embedded profile
    u32(14 + 112, 0x7FFFFFF0), u32(14 + 116, 0x00100000);          // its offset and size
    u32(138, 0x000000FF), u32(142, 0x00FF0000);                    // a red pixel, a blue one
    // Loading must succeed although the profile's stated offset lies far outside the buffer, and
    // the pixels must follow the custom masks.
    Picture picture;
    ASSERT_TRUE(picture.loadFromMemory(bmp));
    EXPECT_EQ(picture.graphic()->pixelColor(0, 0), rgb(0xFF, 0, 0));
    EXPECT_EQ(picture.graphic()->pixelColor(1, 0), rgb(0, 0, 0xFF));
}

TEST(Picture, LoadsFromFile) {
    wchar_t dir[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    // With 0 as its third argument, GetTempFileNameW creates an empty file under a unique name;
    // writePng then writes the PNG into it.
    GetTempFileNameW(dir, L"pic", 0, path);
    Bitmap source(3, 5);
    source.fill(rgb(1, 2, 3));
    ASSERT_TRUE(penta::test::writePng(path, source));
    Picture picture;
    EXPECT_TRUE(picture.loadFromFile(path));
    EXPECT_EQ(picture.height(), 5);
    EXPECT_EQ(picture.graphic()->pixelColor(2, 4), rgb(1, 2, 3));
    DeleteFileW(path);
}

namespace {

// A 2 x 2 picture as decoders leave it: pixels never handed out for writing.
void Decoded(Bitmap& target, std::uint32_t pixel) {
    // The pixels are assigned whole from a PixelImage, so the bitmap has never handed out its
    // pixels for writing.
    PixelImage image;
    image.width = image.height = 2;
    image.pixels.assign(4, pixel);
    target.assign(image);
}

} // namespace

TEST(Bitmap, CopiesSharePixelsUntilOneOfThemWrites) {
    Bitmap decoded;
    Decoded(decoded, 0x00102030);
    Bitmap copy;
    // Assigning from a picture that was never written shares its buffer: both return the same
    // pixel pointer.
    copy.assign(decoded);
    EXPECT_EQ(std::as_const(copy).pixels(), std::as_const(decoded).pixels());
    const TColor blue = rgb(0, 0, 0xFF);
    // Drawing through the canvas detaches copy onto a buffer of its own; GdiFlush finishes any
    // batched drawing before the pixels are read back.
    copy.canvas().setBrushColor(blue); // a writer gets pixels of its own
    copy.canvas().fillRect(RECT{0, 0, 2, 2});
    GdiFlush();
    EXPECT_NE(std::as_const(copy).pixels(), std::as_const(decoded).pixels());
    EXPECT_EQ(copy.pixelColor(1, 1), blue);
    EXPECT_EQ(decoded.pixelColor(1, 1), rgb(0x10, 0x20, 0x30));
    // Pixels once handed out for writing are copied, not shared: the writer may go on.
    Bitmap later;
    // copy's pixels were handed out for writing, so later gets its own copy; writing copy
    // afterwards leaves later blue.
    later.assign(copy);
    EXPECT_NE(std::as_const(later).pixels(), std::as_const(copy).pixels());
    copy.pixels()[0] = 0;
    EXPECT_EQ(later.pixelColor(0, 0), blue);
}

TEST(DecodedPictures, SharesAPictureWhileABitmapHoldsIt) {
    const std::wstring key = DecodedPictures::key(L"test", L"Board");
    // Keys built from names that differ only in case are equal.
    EXPECT_EQ(key, DecodedPictures::key(L"test", L"BOARD")); // resource names ignore case
    Bitmap found;
    {
        auto decoded = std::make_unique<Bitmap>();
        Decoded(*decoded, 0x00445566);
        // The cache keeps no holder of its own: find succeeds only while some Bitmap still shares
        // the kept pixels.
        DecodedPictures::keep(key, *decoded);
        ASSERT_TRUE(DecodedPictures::find(key, found));
        EXPECT_EQ(std::as_const(found).pixels(), std::as_const(*decoded).pixels());
    }
    Bitmap again; // the first holder is gone; `found` still holds the pixels
    ASSERT_TRUE(DecodedPictures::find(key, again));
    EXPECT_EQ(again.pixelColor(0, 0), rgb(0x44, 0x55, 0x66));
    // Releasing the last two holders empties the entry, so find fails.
    found.setSize(0, 0);
    again.setSize(0, 0);
    EXPECT_FALSE(DecodedPictures::find(key, again)); // gone with the last holder
}

TEST(DecodedPictures, ShareNoPicturesWrittenInPlace) {
    const std::wstring key = DecodedPictures::key(L"test", L"Written");
    Bitmap decoded;
    Decoded(decoded, 0x00445566);
    DecodedPictures::keep(key, decoded);
    // Non-const pixels() hands the buffer out for writing, and from then on the cache no longer
    // offers it.
    decoded.pixels()[0] = 0; // its only holder writes it
    Bitmap found;
    EXPECT_FALSE(DecodedPictures::find(key, found));
}

// A picture made from another (a skin rendered at a size) is shared with the next maker
// of the same from the same pixels, and not once either of them was written in place.
TEST(DerivedPictures, ShareWhatWasMadeFromTheSamePixelsTheSameWay) {
    Bitmap source;
    Decoded(source, 0x00102030);
    Bitmap sourceCopy;
    sourceCopy.assign(source); // another table's copy of the decoded picture
    auto made = std::make_unique<Bitmap>(3, 3);
    made->fill(rgb(7, 8, 9));
    // Entries are keyed by the identity of the source's pixel buffer plus a descriptor string,
    // here "3x3".
    made->settle();
    DerivedPictures::keep(source, L"3x3", *made);

    Bitmap shared, other;
    // sourceCopy shares source's buffer, so the lookup hits; a different descriptor misses.
    ASSERT_TRUE(DerivedPictures::find(sourceCopy, L"3x3", shared));
    EXPECT_EQ(std::as_const(shared).pixels(), std::as_const(*made).pixels());
    EXPECT_FALSE(DerivedPictures::find(sourceCopy, L"4x4", other));
    Bitmap unrelated;
    Decoded(unrelated, 0x00102030); // equal pixels, but not the same ones
    // Equal content in a separate buffer is a miss: identity, not equality, decides.
    EXPECT_FALSE(DerivedPictures::find(unrelated, L"3x3", other));

    made.reset(); // `shared` still holds the pixels
    ASSERT_TRUE(DerivedPictures::find(source, L"3x3", other));
    EXPECT_EQ(other.pixelColor(2, 2), rgb(7, 8, 9));
    other.setSize(0, 0);
    // With other released, shared is the only holder of the made pixels; writing them withdraws
    // the entry.
    shared.pixels()[0] = 0; // its only holder writes it
    EXPECT_FALSE(DerivedPictures::find(source, L"3x3", other));

    Bitmap remade(3, 3);
    remade.settle();
    DerivedPictures::keep(source, L"3x3", remade);
    // Releasing sourceCopy leaves source as the only holder of its buffer, so the write below
    // reaches it in place.
    sourceCopy.setSize(0, 0);
    source.pixels()[0] = 0; // the source's only holder writes it: what was made from it is stale
    EXPECT_FALSE(DerivedPictures::find(source, L"3x3", other));
}

TEST(ImageList, DrawsFramesWithoutTheTransparentColour) {
    Bitmap strip(8, 4);
    strip.fill(clFuchsia);
    strip.pixels()[5] = 0x00123456; // frame 1, column 1, row 0
    ImageList list;
    // An 8 x 4 strip cut into 4 x 4 frames gives 2 frames; pixel index 5 is x 5 of row 0, which is
    // column 1 of frame 1.
    ASSERT_TRUE(list.setFrames(strip, 4, 4));
    EXPECT_EQ(list.count(), 2);
    Bitmap target(4, 4);
    target.fill(clWhite);
    // Frame 1's fuchsia pixels are skipped, so column 0 stays white and only column 1 takes the
    // colour.
    list.drawInto(target, 0, 0, 1);
    EXPECT_EQ(target.pixelColor(1, 0), rgb(0x12, 0x34, 0x56));
    EXPECT_EQ(target.pixelColor(0, 0), clWhite);
    list.drawInto(target, 0, 0, 7); // no such frame: nothing drawn
    EXPECT_EQ(target.pixelColor(0, 0), clWhite);
}

TEST(Leaks, FormsControlsAndPaintingLeaveNoHandles) {
    // Each cycle builds a double-buffered panel holding an aligned child panel and a swatch,
    // paints it through a capture, then deletes it; the owner deletes the inner controls with it.
    auto cycle = [] {
        auto* panel = new CustomPanel();
        panel->setBounds(0, 0, 120, 80);
        panel->setParent(&penta::test::sharedForm());
        panel->setDoubleBuffered(true);
        auto* inner = new CustomPanel(panel);
        inner->setParent(panel);
        inner->setAlign(Align::Client);
        auto* swatch = new Swatch(panel);
        swatch->setParent(inner);
        swatch->setBounds(1, 1, 5, 5);
        captureClient(panel->handle());
        delete panel;
    };
    // Warm up: the system keeps a few device contexts cached once they were needed.
    for (int i = 0; i < 50; ++i) cycle();
    const penta::e2e::HandleCounts before = penta::e2e::CountHandles();
    // One new brush must raise the GDI count by exactly one, so a counter that sees nothing cannot
    // pass the comparison below.
    HBRUSH probe = CreateSolidBrush(0); // the counters see what they count
    EXPECT_EQ(penta::e2e::CountHandles().Gdi, before.Gdi + 1);
    DeleteObject(probe);
    // Live windows already exist, so a window count stuck at zero cannot pass either.
    EXPECT_GE(before.Windows, 3);
    // After 1000 cycles, a leak of even one handle per cycle would leave the counts far apart.
    for (int i = 0; i < 1000; ++i) cycle();
    const penta::e2e::HandleCounts after = penta::e2e::CountHandles();
    EXPECT_EQ(after.Gdi, before.Gdi);
    EXPECT_EQ(after.Windows, before.Windows);
}

} // namespace
