// Pictures on Windows: files read through WIC at their size or fitted, and shown by the
// controls and windows that take a picture. The files are written by the test (WIC's own
// encoders), so their pixels are known.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/form.h"
#include "platform/services.h"
#include "platform/ui/design_fit.h"
#include "platform/ui/picture.h"
#include "platform/ui_win32/test_form.h"
#include "platform/ui_win32/win32_access.h"
#include "platform/window_set.h"
#include "support/temp_folder.h"

#include <windows.h>
#include <wincodec.h>

namespace qf::test {
namespace {

// Owns one COM interface pointer and releases it when the wrapper goes out of scope. Out() hands
// the creation call the slot to fill, and -> and Get() lend the pointer without giving up
// ownership.
template <class T>
class Com {
public:
    ~Com() {
        if (p_) p_->Release();
    }
    T** Out() { return &p_; }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }

private:
    T* p_ = nullptr;
};

// A picture of |width| x |height| whose left half is |left| and right half |right| (BGRA).
std::vector<std::uint32_t> Halves(int width, int height, std::uint32_t left, std::uint32_t right) {
    // Row-major, index y * width + x. For width 80, columns 0 to 39 take |left> and 40 to 79 take
    // |right|; with an odd width the extra middle column goes to |right|.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = x < width / 2 ? left : right;
    return pixels;
}

// Encodes |pixels| as 32-bit BGRA into |file| in the |container| format, using the encoder's
// default frame options. The && chain stops at the first failing call and returns false. The Com
// wrappers then release in reverse order of declaration. |pixels| is taken by value, so the memory
// WriteSource reads lives until the function returns. The frame must be committed before the
// encoder.
bool WriteImage(const std::filesystem::path& file, const GUID& container, int width, int height,
                std::vector<std::uint32_t> pixels) {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Com<IWICImagingFactory> factory;
    Com<IWICBitmap> bitmap;
    Com<IWICStream> stream;
    Com<IWICBitmapEncoder> encoder;
    Com<IWICBitmapFrameEncode> frame;
    Com<IPropertyBag2> options;
    return SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out()))) &&
           SUCCEEDED(factory->CreateBitmapFromMemory(
               width, height, GUID_WICPixelFormat32bppBGRA, width * 4, width * height * 4,
               reinterpret_cast<BYTE*>(pixels.data()), bitmap.Out())) &&
           SUCCEEDED(factory->CreateStream(stream.Out())) &&
           SUCCEEDED(stream->InitializeFromFilename(file.wstring().c_str(), GENERIC_WRITE)) &&
           SUCCEEDED(factory->CreateEncoder(container, nullptr, encoder.Out())) &&
           SUCCEEDED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) &&
           SUCCEEDED(encoder->CreateNewFrame(frame.Out(), options.Out())) &&
           SUCCEEDED(frame->Initialize(options.Get())) && SUCCEEDED(frame->SetSize(width, height)) &&
           SUCCEEDED(frame->WriteSource(bitmap.Get(), nullptr)) && SUCCEEDED(frame->Commit()) &&
           SUCCEEDED(encoder->Commit());
}

// Within a JPEG's rounding of a colour.
void ExpectNear(COLORREF actual, COLORREF expected, int tolerance) {
    // Each channel is compared on its own, so one channel off by more than |tolerance| fails even
    // when the others match.
    EXPECT_NEAR(GetRValue(actual), GetRValue(expected), tolerance);
    EXPECT_NEAR(GetGValue(actual), GetGValue(expected), tolerance);
    EXPECT_NEAR(GetBValue(actual), GetBValue(expected), tolerance);
}

class Win32Pictures : public ::testing::Test {
protected:
    // Writes both test files before each test. Each test therefore gets fresh files in its own
    // temporary folder.
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        // Red | blue, opaque; the PNG's top row is half transparent.
        std::vector<std::uint32_t> pixels = Halves(80, 40, 0xFFFF0000u, 0xFF0000FFu);
        // Row 0 is the first 80 entries. Zeroing them makes the PNG's top row fully transparent,
        // while rows 1 to 39 keep the opaque halves.
        for (int x = 0; x < 80; ++x) pixels[x] = 0x00000000u;
        ASSERT_TRUE(WriteImage(png, GUID_ContainerFormatPng, 80, 40, pixels));
        // The JPEG is 64 x 32, green on the left and white on the right. Its colours are only
        // approximate after compression, hence ExpectNear later.
        ASSERT_TRUE(WriteImage(jpeg, GUID_ContainerFormatJpeg, 64, 32, Halves(64, 32, 0xFF00C000u, 0xFFFFFFFFu)));
    }
    void TearDown() override {
        windows.CloseAllWindows();
        PumpUntil([] { return win32ui::ClosedWindowsLeft() == 0; });
    }

    // Declared before |png| and |jpeg| because their initializers join names onto it, and members
    // initialize in declaration order.
    TempFolder folder;
    std::filesystem::path png = folder / "picture.png";
    // The name holds a non-ASCII character given as UTF-8 bytes, so loading it checks that paths
    // beyond ASCII reach the file system intact.
    std::filesystem::path jpeg = folder / "photo \xC3\xA9.jpg";
    WindowSet windows;
    Services services;
};

// A fit of 0 x 0 means the file's own size. Otherwise the scale is the smaller of the two ratios,
// capped at 1. For example, 40 x 40 on 80 x 40 is min(0.5, 1) = 0.5, giving 40 x 20. 200 x 10 is
// min(2.5, 0.25), giving 20 x 10. 400 x 400 would be 5, capped to 1.
TEST_F(Win32Pictures, FilesAreReadAtTheirSizeOrFittedKeepingTheirProportions) {
    struct Case {
        const char* name;
        int fitWidth, fitHeight, width, height;
    };
    const Case cases[] = {
        {"png", 0, 0, 80, 40},    {"png", 40, 40, 40, 20}, {"png", 200, 10, 20, 10},
        {"png", 400, 400, 80, 40},  // never enlarged
        {"jpg", 0, 0, 64, 32},    {"jpg", 16, 16, 16, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.fitWidth) + "x" + std::to_string(c.fitHeight));
        const Picture picture = LoadPictureFile(std::string(c.name) == "png" ? png : jpeg, c.fitWidth, c.fitHeight);
        ASSERT_FALSE(picture.IsNull());
        EXPECT_EQ(picture.Width(), c.width);
        EXPECT_EQ(picture.Height(), c.height);
    }
}

TEST_F(Win32Pictures, AMissingOrUnreadableFileGivesNoPicture) {
    // A path that does not exist and a file whose contents are not an image both give a null
    // Picture rather than failing.
    EXPECT_TRUE(LoadPictureFile(folder / "missing.png").IsNull());
    std::ofstream(folder / "text.png") << "not a picture";
    EXPECT_TRUE(LoadPictureFile(folder / "text.png").IsNull());
}

TEST_F(Win32Pictures, PicturesShowInImagesPictureBoxesButtonsAndWindows) {
    const Picture photo = LoadPictureFile(jpeg);
    const Picture drawing = LoadPictureFile(png);
    ASSERT_FALSE(photo.IsNull());
    ASSERT_FALSE(drawing.IsNull());
    Image atSize;
    Image stretched;
    PictureBox box;
    CommandButton button;
    TestForm form(windows, services, "Box", Form::Kind::Secondary, [&](TestForm& f) {
        f.SetClientSize(9000, 3000);
        f.SetBackColour(Rgb(0, 0, 0));
        atSize = f.AddImage("Image1");
        // At 15 twips per pixel, Image1 spans pixels 0 to 199, Image2 200 to 359, and the picture
        // box 400 to 499. The button sits at (400, 120), 100 x 30.
        atSize.Move(0, 0, 3000, 3000);  // 200 x 200 pixels; the picture is 64 x 32
        atSize.SetPicture(photo);
        stretched = f.AddImage("Image2");
        stretched.Move(3000, 0, 2400, 2400);  // 160 x 160
        stretched.SetStretch(true);
        stretched.SetPicture(drawing);
        box = f.AddPictureBox("Picture1");
        box.Move(6000, 0, 1500, 1500);
        box.SetBackColour(Rgb(255, 255, 0));
        box.SetPicture(drawing);
        button = f.AddCommandButton("Command1");
        button.Move(6000, 1800, 1500, 450);
        button.SetCaption("Go");
        button.SetPicture(photo);
    });
    form.Show();

    RECT client{};
    ::GetClientRect(form.Handle(), &client);
    const HDC screen = ::GetDC(nullptr);
    const HDC dc = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    ::ReleaseDC(nullptr, screen);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::SendMessageW(form.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    // The window is printed into an off-screen bitmap through WM_PRINTCLIENT. The printed pixels
    // are read back with the stretched drawing's horizontal scale of 2 and vertical scale of 4.
    ExpectNear(::GetPixel(dc, 10, 10), RGB(0, 192, 0), 12);      // the photo at its size
    ExpectNear(::GetPixel(dc, 60, 10), RGB(255, 255, 255), 12);
    EXPECT_EQ(::GetPixel(dc, 100, 10), RGB(0, 0, 0));              // beyond it: the window
    // Column 220 is column 20 of the stretched 160-pixel image, so it maps into the drawing's red
    // left half. Column 340 maps into its blue right half.
    EXPECT_EQ(::GetPixel(dc, 220, 100), RGB(255, 0, 0));           // the drawing stretched
    EXPECT_EQ(::GetPixel(dc, 340, 100), RGB(0, 0, 255));
    // With a vertical scale of 4, screen rows 0 to 3 come from the drawing's transparent row 0.
    // The window's black shows there.
    EXPECT_EQ(::GetPixel(dc, 220, 1), RGB(0, 0, 0));               // its transparent row
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);

    // A window with a picture and no back colour of its own: around the picture, the mean
    // of the picture's top edge (green and white halves) and left edge (green).
    TestForm plain(windows, services, "Plain", Form::Kind::Secondary, [&](TestForm& f) {
        f.SetClientSize(3000, 1500);
        f.SetPicture(photo);
    });
    plain.Show();
    {
        const HDC screen2 = ::GetDC(nullptr);
        const HDC shown = ::CreateCompatibleDC(screen2);
        const HBITMAP surface = ::CreateCompatibleBitmap(screen2, 200, 100);
        ::ReleaseDC(nullptr, screen2);
        const HGDIOBJ before = ::SelectObject(shown, surface);
        ::SendMessageW(plain.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shown), PRF_CLIENT);
        ExpectNear(::GetPixel(shown, 10, 10), RGB(0, 192, 0), 12);
        // Each edge is averaged on its own. The top edge averages to about (128, 224, 128), and
        // the left edge is (0, 192, 0). Their mean is about (64, 208, 64). A mean over all 96 edge
        // pixels would instead give a red near 85.
        ExpectNear(::GetPixel(shown, 150, 80), RGB(64, 208, 64), 12);
        ::SelectObject(shown, before);
        ::DeleteObject(surface);
        ::DeleteDC(shown);
    }

    // The picture box: the picture at its size over the back colour, transparency blended.
    EXPECT_EQ(::GetPixel(box.Hdc(), 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(::GetPixel(box.Hdc(), 50, 10), RGB(0, 0, 255));
    // Row 0 of the drawing is transparent, so the yellow back colour shows. At (90, 50) the point
    // lies outside the 80 x 40 picture, where the yellow also shows.
    EXPECT_EQ(::GetPixel(box.Hdc(), 10, 0), RGB(255, 255, 0));
    EXPECT_EQ(::GetPixel(box.Hdc(), 90, 50), RGB(255, 255, 0));

    // The window's icon, made from a picture, and taken away again.
    form.SetIcon(drawing);
    // One picture gives both the small and the big icon. A null Picture clears them.
    EXPECT_NE(::SendMessageW(form.Handle(), WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_NE(::SendMessageW(form.Handle(), WM_GETICON, ICON_BIG, 0), 0);
    form.SetIcon(Picture());
    EXPECT_EQ(::SendMessageW(form.Handle(), WM_GETICON, ICON_SMALL, 0), 0);

    // A picture button draws its own face and keeps its caption.
    const HWND buttonWindow = win32ui::ControlWindow(button);
    // The style is switched to owner-draw while a picture is set, and back to a plain push button
    // once the picture is removed.
    EXPECT_EQ(::GetWindowLongPtrW(buttonWindow, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(button.Caption(), "Go");
    button.SetPicture(Picture());
    EXPECT_EQ(::GetWindowLongPtrW(buttonWindow, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
}

// A bitmap the size of a window's client area, filled with one colour.
class Canvas {
public:
    // Fills the whole client area with |fill| so that any pixel a later paint does not touch can
    // be recognised afterwards.
    Canvas(HWND window, COLORREF fill) {
        ::GetClientRect(window, &client);
        const HDC screen = ::GetDC(nullptr);
        dc = ::CreateCompatibleDC(screen);
        bitmap_ = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
        ::ReleaseDC(nullptr, screen);
        old_ = ::SelectObject(dc, bitmap_);
        const HBRUSH brush = ::CreateSolidBrush(fill);
        ::FillRect(dc, &client, brush);
        ::DeleteObject(brush);
    }
    ~Canvas() {
        ::SelectObject(dc, old_);
        ::DeleteObject(bitmap_);
        ::DeleteDC(dc);
    }
    // Public so that tests can hand |dc| to drawing calls and bound their pixel loops by |client|.
    RECT client{};
    HDC dc;

private:
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// Paints the whole full-screen window once, then repaints each listed rectangle into a fresh
// magenta canvas through PaintPart. Every pixel inside the rectangle must match the whole paint.
// Every pixel within 3 pixels outside it must remain magenta.
TEST_F(Win32Pictures, AScaledFullScreenRepaintsAnyPartAsItShowsThere) {
    const Picture photo = LoadPictureFile(jpeg);
    ASSERT_FALSE(photo.IsNull());
    TestForm screen(windows, services, "Screen", Form::Kind::FullScreen, [&](TestForm& f) {
        f.SetPicture(photo);
        Shape shape = f.AddShape("Shape1");
        shape.Move(1500, 750, 1500, 1500);
        shape.SetShape(ShapeKind::RoundedRectangle);
        shape.SetBorderWidth(2);
        shape.SetFill(Rgb(255, 0, 0), Rgb(0, 0, 255));
        Label label = f.AddLabel("Label1");
        label.Move(750, 1200, 1500, 600);
        label.SetOpaque(false);
        label.SetCaption("Over the corner");
    });
    // A design of 6000 x 3000 twips is 400 x 200 design pixels. WindowFit, read after Show, gives
    // the scale and origin that map this design onto the screen.
    screen.designWidth = 6000;
    screen.designHeight = 3000;
    screen.Show();
    const DesignFit fit = win32ui::WindowFit(screen);
    ASSERT_GT(fit.scale, 1.0);

    Canvas whole(screen.Handle(), RGB(255, 0, 255));
    ::SendMessageW(screen.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(whole.dc), PRF_CLIENT);
    // The picture at its size in design pixels, scaled with the design from its origin.
    const int pictureWidth = static_cast<int>(std::lround(64 * fit.scale));
    ExpectNear(::GetPixel(whole.dc, fit.originX + pictureWidth / 4, fit.originY + 10), RGB(0, 192, 0), 12);
    ExpectNear(::GetPixel(whole.dc, fit.originX + pictureWidth * 3 / 4, fit.originY + 10), RGB(255, 255, 255), 12);

    // Converts twips to screen pixels. At scale 2, 1500 twips becomes 100 design pixels, which
    // becomes 200 screen pixels.
    const auto px = [&](int twips) { return static_cast<int>(std::lround(twips * fit.scale / 15)); };
    const int shapeLeft = fit.originX + px(1500);
    const int shapeTop = fit.originY + px(750);
    // The rectangles cover a rounded corner with the background around it, a band across the
    // picture's top and right edges, a one-pixel column of the gradient, and the see-through label
    // lying over the shape's corner.
    const RECT parts[] = {
        {shapeLeft - 5, shapeTop - 5, shapeLeft + 30, shapeTop + 30},  // a rounded corner
        {fit.originX, fit.originY - 8, fit.originX + pictureWidth + 8, fit.originY + 8},  // the picture's edge
        {shapeLeft + 40, shapeTop, shapeLeft + 41, shapeTop + px(1500)},  // a strip of the gradient
        {fit.originX + px(750), fit.originY + px(1200), fit.originX + px(2250), fit.originY + px(1800)},
    };
    for (const RECT& part : parts) {
        SCOPED_TRACE(std::to_string(part.left) + "," + std::to_string(part.top));
        Canvas piece(screen.Handle(), RGB(255, 0, 255));
        win32ui::PaintPart(screen, piece.dc, part.left, part.top, part.right, part.bottom);
        int differences = 0;
        int outside = 0;
        // The 3-pixel margin is clipped to the canvas. 0L matches the LONG type of RECT's fields
        // so that std::max deduces a single type.
        for (int y = std::max(0L, part.top - 3); y < std::min(piece.client.bottom, part.bottom + 3); ++y) {
            for (int x = std::max(0L, part.left - 3); x < std::min(piece.client.right, part.right + 3); ++x) {
                const bool inside = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
                const COLORREF got = ::GetPixel(piece.dc, x, y);
                if (inside && got != ::GetPixel(whole.dc, x, y)) ++differences;
                if (!inside && got != RGB(255, 0, 255)) ++outside;
            }
        }
        EXPECT_EQ(differences, 0);
        EXPECT_EQ(outside, 0);
    }
}

}  // namespace
}  // namespace qf::test
