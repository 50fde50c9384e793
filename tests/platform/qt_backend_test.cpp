// The Qt backend of the control layer, as the windows rely on it: handles that go dead with
// their window, design places on a scaled full screen, clicks and the hand cursor, a text
// box's change, closes from the user and from a window's own handlers, colours and pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>

#include "platform/form.h"
#include "platform/ui/design_fit.h"
#include "platform/ui_qt/click_controls.h"
#include "platform/ui_qt/command_button.h"
#include "platform/ui_qt/qt_access.h"
#include "platform/ui_qt/qt_peers.h"
#include "platform/ui_qt/qt_picture.h"
#include "platform/window_set.h"
#include "support/fake_services.h"
#include "support/temp_folder.h"
#include "support/window_test_helpers.h"

namespace qf {
namespace {

// A window with one control of each kind; each test adds what it does in its load step.
class KindsForm final : public Form {
public:
    // Design width and height in twips, 0 unless a test passes them, reach the window through
    // Style.
    KindsForm(WindowSet& windows, Services& services, Kind kind, int designWidth = 0,
              int designHeight = 0)
        : Form(windows, services, "Kinds", kind), designWidth_(designWidth),
          designHeight_(designHeight) {}

    Label label;
    Image image;
    PictureBox box;
    CommandButton button;
    Shape shape;
    TextBox text;
    ProgressBar bar;
    // Run from Load, so a test can set up controls before the window first shows; it must be set
    // before Show.
    std::function<void(KindsForm&)> onLoad;
    // Decides each close. The closes count goes up on every QueryClose, whether the close is
    // refused or not.
    std::function<bool()> onQueryClose;
    int closes = 0;

    using Form::AddTimer;
    using Form::OuterWidthTwips;
    // SetPicture is protected in Form; this lets a test's load step give the window a picture.
    void SetPictureForTest(const Picture& picture) { SetPicture(picture); }

protected:
    // Each Add call's handle is kept in a public member, and the names given are what the tests
    // look for on the native widgets.
    void CreateControls() override {
        label = AddLabel("Label1");
        image = AddImage("Image1");
        box = AddPictureBox("Picture1");
        button = AddCommandButton("Command1");
        shape = AddShape("Shape1");
        text = AddTextBox("Text1");
        bar = AddProgressBar("ProgressBar1");
    }
    void Load() override {
        if (onLoad) onLoad(*this);
    }
    bool QueryClose() override {
        ++closes;
        // With no callback, every close is allowed.
        return onQueryClose ? onQueryClose() : true;
    }
    FormStyle Style() const override {
        // Starts from Form's style and changes only the design size.
        FormStyle style = Form::Style();
        style.designWidthTwips = designWidth_;
        style.designHeightTwips = designHeight_;
        return style;
    }

private:
    int designWidth_;
    int designHeight_;
};

class QtBackend : public ::testing::Test {
protected:
    // Closes whatever a test left open, then deletes the widgets kept after their windows closed,
    // so the next test starts with none.
    void TearDown() override {
        windows.CloseAllWindows();
        test::DeleteClosedControls();
        test::LetTheNewScreenPaint();
    }
    test::FakeServices services;
    WindowSet windows;
    // Constructed but not shown; each test sets its callbacks before calling Show.
    KindsForm form{windows, services, Form::Kind::Secondary};
};

TEST_F(QtBackend, ControlsAreNamedAndDeadHandlesAfterCloseDoNothing) {
    form.Show();
    // Handles are copied here, so the same copies can be checked for going dead after Close.
    const Control controls[] = {form.label, form.image, form.box, form.button,
                                form.shape, form.text,  form.bar};
    const char* names[] = {"Label1", "Image1",  "Picture1",    "Command1",
                           "Shape1", "Text1", "ProgressBar1"};
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_TRUE(controls[i]);
        EXPECT_EQ(controls[i].Name(), names[i]);
        ASSERT_NE(NativeWidget(controls[i]), nullptr);
        EXPECT_EQ(NativeWidget(controls[i])->objectName(), QLatin1String(names[i]));
        EXPECT_EQ(NativeWidget(controls[i])->window(), NativeWindow(form));
    }
    form.label.Move(120, 240, 4095, 375);
    form.label.SetCaption("Please Wait...");
    form.text.SetText("7");
    form.bar.SetRange(0, 100);
    form.bar.SetValue(40);
    // A QPointer turns null when its widget is deleted, which shows below exactly when that
    // happens.
    QPointer<QWidget> label = NativeWidget(form.label);
    int clicks = 0;
    form.label.OnClick([&] { ++clicks; });

    ASSERT_TRUE(form.Close());

    // After Close, every copied handle reads false and reports empty values instead of reaching a
    // widget.
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_FALSE(controls[i]);
        EXPECT_EQ(NativeWidget(controls[i]), nullptr);
        EXPECT_EQ(controls[i].Name(), "");
        EXPECT_EQ(controls[i].Place(), TwipRect{});
        EXPECT_FALSE(controls[i].Visible());
        EXPECT_FALSE(controls[i].Enabled());
    }
    EXPECT_EQ(NativeWindow(form), nullptr);
    // The widget is still there (a handler of it may be running) but no call reaches it.
    ASSERT_TRUE(label);
    // Setters on a dead handle must not reach the surviving widget, so its text stays as it was
    // before the close.
    form.label.SetCaption("after close");
    form.label.Move(0, 0, 15, 15);
    form.text.SetText("8");
    form.bar.SetValue(90);
    EXPECT_EQ(static_cast<QLabel*>(label.data())->text(), QStringLiteral("Please Wait..."));
    EXPECT_EQ(form.label.Caption(), "");
    EXPECT_EQ(form.text.Text(), "");
    EXPECT_EQ(form.bar.Value(), 0);
    EXPECT_EQ(form.box.Handle(), win32::HWND{});
    EXPECT_EQ(form.box.Hdc(), win32::HDC{});
    form.box.Refresh();
    // Nor does a click on what is left of it.
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    // Only this call deletes the widget left from the closed window.
    test::DeleteClosedControls();
    EXPECT_FALSE(label);
}

TEST_F(QtBackend, ControlsTakeTheirDesignValues) {
    form.Show();
    form.label.SetCaption("Préférences — 100%");
    EXPECT_EQ(form.label.Caption(), "Préférences — 100%");
    EXPECT_EQ(Native<QLabel>(form.label)->text(), QStringLiteral("Préférences — 100%"));
    form.label.SetAlignment(Alignment::Right);
    // Right alignment maps to right and top, so the text also sits at the top.
    EXPECT_EQ(Native<QLabel>(form.label)->alignment(), Qt::AlignRight | Qt::AlignTop);
    form.label.SetWordWrap(true);
    EXPECT_TRUE(Native<QLabel>(form.label)->wordWrap());
    // Markup is the caption's text, not formatting.
    form.label.SetCaption("<b>5</b>");
    EXPECT_EQ(Native<QLabel>(form.label)->textFormat(), Qt::PlainText);

    form.button.SetCaption("NEXT");
    EXPECT_EQ(form.button.Caption(), "NEXT");
    EXPECT_EQ(Native<QPushButton>(form.button)->text(), QStringLiteral("NEXT"));

    form.bar.SetRange(0, 250);
    form.bar.SetValue(125);
    EXPECT_EQ(form.bar.Value(), 125);
    EXPECT_EQ(Native<QProgressBar>(form.bar)->maximum(), 250);

    form.label.SetVisible(false);
    EXPECT_FALSE(form.label.Visible());
    form.label.SetVisible(true);
    EXPECT_TRUE(form.label.Visible());
    form.button.SetEnabled(false);
    EXPECT_FALSE(form.button.Enabled());
    EXPECT_FALSE(NativeWidget(form.button)->isEnabled());

    form.label.SetFont(Font{"Arial", 12, true});
    // The font is checked as it appears on the widget, including the family actually used.
    test::ExpectShownFont(form.label, "Liberation Sans", 16, true);
}

TEST_F(QtBackend, ControlsOfAWindowNotShownYetAreVisibleAndPlaced) {
    // Runs before the window is shown: the label must already count as visible and take its place.
    form.onLoad = [](KindsForm& f) {
        EXPECT_TRUE(f.label.Visible());
        f.label.Move(240, 60, 3795, 3735);
    };
    form.Show();
    // On this unscaled window, 240, 60, 3795 and 3735 twips divide by 15 into 16, 4, 253 and 249
    // pixels.
    EXPECT_EQ(NativeWidget(form.label)->geometry(), QRect(16, 4, 253, 249));
    EXPECT_TRUE(NativeWidget(form.label)->isVisible());
}

TEST_F(QtBackend, APlaceInTwipsRoundTripsOnAScaledFullScreen) {
    KindsForm page{windows, services, Form::Kind::FullScreen, 28800, 16200};
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // FitDesign gives the scale and origin the window should use to fit a 28800 x 16200 twip
    // design on this screen.
    const DesignFit fit = FitDesign(28800, 16200, screen.width(), screen.height());
    // A scale of 1 would leave the scaled path untested.
    ASSERT_NE(fit.scale, 1.0) << "the offscreen screen is the design's size";
    page.Show();
    EXPECT_DOUBLE_EQ(page.Peer()->DesignScale(), fit.scale);

    const TwipRect places[] = {{11760, 1560, 2055, 375}, {7, 13, 1001, 29}, {-300, 16000, 300, 255}};
    for (const TwipRect& place : places) {
        page.label.Move(place.left, place.top, place.width, place.height);
        // Each place reads back in the twips it was given, even where the pixel geometry had to
        // round. A left of -300, and a top whose height runs past 16200, put places partly off the
        // design.
        EXPECT_EQ(page.label.Place(), place);
        const PixelRect pixels = ToPixelRect(fit, place.left, place.top, place.width, place.height);
        EXPECT_EQ(NativeWidget(page.label)->geometry(),
                  QRect(pixels.x, pixels.y, pixels.width, pixels.height));
    }
    // Steps of a few twips add up exactly instead of drifting with each rounding to pixels.
    page.label.Move(0, 0, 1000, 255);
    // 37 steps of 7 twips land exactly on 259, where rounding each step to pixels would drift.
    for (int step = 0; step < 37; ++step) page.label.SetLeft(page.label.Left() + 7);
    EXPECT_EQ(page.label.Left(), 259);
    page.label.Resize(1234, 567);
    EXPECT_EQ(page.label.Place(), (TwipRect{259, 0, 1234, 567}));
    // The whole width from the design's left edge to the screen's right edge.
    EXPECT_EQ(page.OuterWidthTwips(), ToTwips(screen.width() - fit.originX, fit.scale));
    // Fonts are written at the window's scale.
    page.label.SetFont(Font{"Arial", 12, true});
    test::ExpectShownFont(page.label, "Liberation Sans", 16, true);
}

struct ClickCase {
    const char* name;
    // Picks the control under test from the form.
    std::function<Control(KindsForm&)> control;
    // Sets that control's click handler; an empty function removes it.
    std::function<void(KindsForm&, std::function<void()>)> onClick;
};

class ClickableControls : public QtBackend, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickableControls, ActOnAClickAndShowTheHandOnlyWhileTheyHaveAnAction) {
    form.Show();
    // Clicks need the window on screen, so the test waits until it is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(NativeWindow(form)));
    const Control control = GetParam().control(form);
    // Sized directly through its peer so the click lands inside it.
    control.Peer()->Move({0, 0, 1500, 600});
    QWidget* widget = NativeWidget(control);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);

    int clicks = 0;
    GetParam().onClick(form, [&] { ++clicks; });
    // Setting a handler alone turns the cursor into the hand.
    EXPECT_EQ(widget->cursor().shape(), Qt::PointingHandCursor);
    test::Click(control);
    EXPECT_EQ(clicks, 1);
    // Only the left button acts.
    QTest::mouseClick(widget, Qt::RightButton);
    EXPECT_EQ(clicks, 1);

    // Clearing the handler brings the arrow back, and a click then does nothing.
    GetParam().onClick(form, {});
    EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
    test::Click(control);
    EXPECT_EQ(clicks, 1);
}

// Labels and images are the controls here that take a click action.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ClickableControls,
    ::testing::Values(
        ClickCase{"Label", [](KindsForm& f) -> Control { return f.label; },
                  [](KindsForm& f, std::function<void()> a) { f.label.OnClick(std::move(a)); }},
        ClickCase{"Image", [](KindsForm& f) -> Control { return f.image; },
                  [](KindsForm& f, std::function<void()> a) { f.image.OnClick(std::move(a)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QtBackend, AClickHandlerThatClosesItsWindowLeavesItsWidgetUntilItReturns) {
    QPointer<QWidget> button;
    bool aliveInHandler = false;
    form.onLoad = [&](KindsForm& f) {
        f.button.Move(0, 0, 1500, 450);
        // The handler closes its own window, then checks that the button widget still exists and
        // calls a setter on the dead handle.
        f.button.OnClick([&] {
            form.Close();
            aliveInHandler = button != nullptr;
            form.button.SetCaption("after close");  // does nothing
        });
    };
    form.Show();
    button = NativeWidget(form.button);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(NativeWindow(form)));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(aliveInHandler);
    // The widget is kept until DeleteClosedControls rather than deleted while its handler ran.
    EXPECT_FALSE(form.IsOpen());
    test::DeleteClosedControls();
    EXPECT_FALSE(button);
}

TEST_F(QtBackend, AButtonActsOnTheKeyboardToo) {
    int clicks = 0;
    form.onLoad = [&](KindsForm& f) { f.button.OnClick([&] { ++clicks; }); };
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(NativeWindow(form)));
    // With focus on the button, the space key acts as a click.
    NativeWidget(form.button)->setFocus();
    QTest::keyClick(NativeWidget(form.button), Qt::Key_Space);
    EXPECT_EQ(clicks, 1);
}

TEST_F(QtBackend, ATextBoxReportsEveryChangeOfItsText) {
    std::vector<std::string> seen;
    form.onLoad = [&](KindsForm& f) {
        f.text.OnChange([&] { seen.push_back(form.text.Text()); });
    };
    form.Show();
    form.text.SetText("12");
    EXPECT_EQ(seen, (std::vector<std::string>{"12"}));
    // Setting the same text again changes nothing, so nothing is reported.
    form.text.SetText("12");  // no change, no report
    EXPECT_EQ(seen.size(), 1u);
    auto* edit = Native<QLineEdit>(form.text);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Moves the cursor to the end without selecting, so the typed 3 is appended.
    edit->end(false);
    QTest::keyClicks(edit, "3");
    EXPECT_EQ(seen, (std::vector<std::string>{"12", "123"}));
    EXPECT_EQ(form.text.Text(), "123");
}

TEST_F(QtBackend, AWindowTimerWhoseHandlerClosesItsWindowTicksNoMore) {
    int ticks = 0;
    std::string captionAfterClose = "unset";
    form.onLoad = [&](KindsForm& f) {
        // A timer with an interval of 1 whose handler closes the window; a second tick would raise
        // ticks past 1.
        f.AddTimer(1, [&] {
            ++ticks;
            form.Close();
            form.label.SetCaption("gone");
            captionAfterClose = form.label.Caption();
        });
    };
    form.Show();
    // Waits up to 5000 ms for the close, then 100 ms more for any further tick to arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsOpen(); }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(ticks, 1);
    // The setter on the closed window did nothing, so Caption read back empty.
    EXPECT_EQ(captionAfterClose, "");
    test::DeleteClosedControls();
}

TEST_F(QtBackend, AUserCloseRunsTheCloseHandlingAndMayBeRefused) {
    bool refuse = true;
    form.onQueryClose = [&] { return !refuse; };
    form.Show();
    QPointer<QWidget> top = NativeWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));

    // QWidget::close returns false when the close is refused; QueryClose was asked once, and the
    // window stays open and visible.
    EXPECT_FALSE(top->close());
    EXPECT_EQ(form.closes, 1);
    EXPECT_TRUE(form.IsOpen());
    EXPECT_TRUE(top->isVisible());

    refuse = false;
    // The second close is allowed and leaves the window set empty.
    EXPECT_TRUE(top->close());
    EXPECT_EQ(form.closes, 2);
    EXPECT_FALSE(form.IsOpen());
    EXPECT_TRUE(windows.OpenWindows().empty());
    test::DeleteClosedControls();
    // Closed windows' widgets are deleted by DeleteClosedControls, so the QPointer turns null only
    // now.
    EXPECT_FALSE(top);
}

TEST_F(QtBackend, WindowsAreFramedByTheirKind) {
    struct Case {
        const char* name;
        Form::Kind kind;
        bool inTaskbar;
        Qt::WindowType type;
        bool frameless;
    };
    // A window with no controls whose style sets only whether it appears in the taskbar.
    class Framed final : public Form {
    public:
        Framed(WindowSet& w, Services& s, Kind kind, bool inTaskbar)
            : Form(w, s, "Framed", kind), inTaskbar_(inTaskbar) {}

    protected:
        void CreateControls() override {}
        FormStyle Style() const override {
            FormStyle style = Form::Style();
            style.inTaskbar = inTaskbar_;
            return style;
        }

    private:
        bool inTaskbar_;
    };
    // Full screen is frameless, and becomes a tool window when it has no taskbar button; a
    // secondary window is a framed tool window with a close button.
    const Case cases[] = {
        {"full screen", Form::Kind::FullScreen, true, Qt::Window, true},
        {"full screen without a taskbar button", Form::Kind::FullScreen, false, Qt::Tool, true},
        {"secondary", Form::Kind::Secondary, true, Qt::Tool, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Framed framed(windows, services, c.kind, c.inTaskbar);
        framed.Show();
        const Qt::WindowFlags flags = NativeWindow(framed)->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, c.type);
        EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), c.frameless);
        if (!c.frameless) {
            EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        }
        EXPECT_EQ(NativeWindow(framed)->objectName(), QStringLiteral("Framed"));
        framed.Close();
        test::DeleteClosedControls();
    }
}

TEST_F(QtBackend, AFullScreensPictureIsScaledWithItsDesignUnderItsControls) {
    // Artwork of a single colour, so the window's fill can be compared with the picture's edges.
    QImage artwork(1920, 1080, QImage::Format_RGB32);
    artwork.fill(QColor(20, 40, 60));
    KindsForm page{windows, services, Form::Kind::FullScreen, 28800, 16200};
    page.onLoad = [&](KindsForm& f) {
        f.label.Move(1500, 1500, 3000, 600);
        f.label.SetCaption("over the picture");
        f.SetPictureForTest(PictureOf(QPixmap::fromImage(artwork)));
    };
    page.Show();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const DesignFit fit = FitDesign(28800, 16200, screen.width(), screen.height());
    QWidget* top = NativeWindow(page);
    QLabel* picture = nullptr;
    // The picture is found as the direct child label that carries a pixmap.
    for (QLabel* child : top->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!child->pixmap().isNull()) picture = child;
    }
    ASSERT_NE(picture, nullptr);
    const PixelRect design = ToPixelRect(fit, 0, 0, 28800, 16200);
    // It covers exactly the design's rectangle on screen, scaled like the controls.
    EXPECT_EQ(picture->geometry(), QRect(design.x, design.y, design.width, design.height));
    // Under every control, and it takes no click.
    EXPECT_LT(top->children().indexOf(picture), top->children().indexOf(NativeWidget(page.label)));
    EXPECT_TRUE(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Around the design, the window continues the picture's edges.
    EXPECT_EQ(top->palette().color(QPalette::Window), QColor(20, 40, 60));
    EXPECT_TRUE(top->autoFillBackground());
    page.Close();
}

TEST_F(QtBackend, AWindowShownOverAnOwnerNotOnTheScreenYetComesUpOnceTheOwnerIs) {
    test::StandInForm notice{windows, services, "Notice", Form::Kind::Secondary};
    bool shownBeforeOwner = true;
    form.onLoad = [&](KindsForm& owner) {
        notice.ShowOver(owner);  // from the owner's load step, before the owner is shown
        shownBeforeOwner = notice.IsVisible();
    };
    form.Show();
    // The notice waits while its owner is not yet shown and comes up once the owner is, its window
    // tied to the owner's as transient parent.
    EXPECT_FALSE(shownBeforeOwner);
    ASSERT_TRUE(notice.IsOpen());
    QWidget* top = NativeWindow(notice);
    ASSERT_NE(top->windowHandle(), nullptr);
    EXPECT_EQ(top->windowHandle()->transientParent(), NativeWindow(form)->windowHandle());
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice.IsVisible(); }, 5000));
}

TEST(QtColours, SystemColoursComeFromTheApplicationsPalette) {
    const QPalette palette = QApplication::palette();
    // Each named system colour paired with the palette role it must resolve to.
    const std::pair<Colour, QPalette::ColorRole> cases[] = {
        {kHighlight, QPalette::Highlight},   {kButtonText, QPalette::ButtonText},
        {kButtonFace, QPalette::Button},     {kWindowBackground, QPalette::Window},
        {kWindowText, QPalette::WindowText},
    };
    for (const auto& [colour, role] : cases) {
        SCOPED_TRACE(static_cast<int>(role));
        EXPECT_EQ(ResolveColour(colour), palette.color(role));
    }
    // Plain RGB colours pass through unchanged.
    EXPECT_EQ(ResolveColour(Rgb(255, 128, 0)), QColor(255, 128, 0));
    EXPECT_EQ(ResolveColour(Rgb(1, 2, 3)), QColor(1, 2, 3));
}

TEST_F(QtBackend, ColoursReachTheControlsPalettes) {
    form.Show();
    form.label.SetForeColour(Rgb(255, 0, 0));
    EXPECT_EQ(NativeWidget(form.label)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Without a back colour a label lets the window show through; with one it paints it,
    // unless it is told to stay transparent.
    EXPECT_FALSE(NativeWidget(form.label)->autoFillBackground());
    form.label.SetBackColour(kHighlight);
    EXPECT_TRUE(NativeWidget(form.label)->autoFillBackground());
    EXPECT_EQ(NativeWidget(form.label)->palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Highlight));
    form.label.SetOpaque(false);
    EXPECT_FALSE(NativeWidget(form.label)->autoFillBackground());
    // A button's back colour goes into its Button role rather than Window.
    form.button.SetBackColour(Rgb(255, 128, 0));
    EXPECT_EQ(NativeWidget(form.button)->palette().color(QPalette::Button), QColor(255, 128, 0));
}

TEST_F(QtBackend, AGraphicalButtonStaysLegibleWhenDisabled) {
    QPixmap face(60, 20);
    face.fill(QColor(255, 128, 0));
    form.onLoad = [&](KindsForm& f) {
        // 60 x 20 pixels given in twips, the size of the face pixmap.
        f.button.Move(0, 0, 60 * kTwipsPerPixel, 20 * kTwipsPerPixel);
        f.button.SetPicture(PictureOf(face));
        f.button.SetCaption("NEXT");
        f.button.SetFont(Font{"MS Sans Serif", 9.75});
    };
    form.Show();
    auto* button = Native<CommandButtonWidget>(form.button);
    ASSERT_NE(button, nullptr);
    const QImage enabled = button->grab().toImage();
    // Enabled, the face shows its orange at the corner.
    EXPECT_EQ(enabled.pixelColor(1, 1), QColor(255, 128, 0));
    form.button.SetEnabled(false);
    const QImage disabled = button->grab().toImage();
    const QColor background = disabled.pixelColor(1, 1);
    // A grey face: the orange is gone.
    EXPECT_LE(std::abs(background.red() - background.blue()), 10);
    // Counts dark pixels, taken as the caption over the grey face; more than 5 means it is still
    // there to read.
    int darkCaption = 0;
    for (int y = 0; y < disabled.height(); ++y) {
        for (int x = 0; x < disabled.width(); ++x) {
            darkCaption += disabled.pixelColor(x, y).lightness() < 100;
        }
    }
    EXPECT_GT(darkCaption, 5) << "the caption of a disabled button cannot be read";
}

TEST(LoadPictureFile, ReadsAtItsSizeOrDecodesToFitAndAnswersNullWhenUnreadable) {
    test::TempFolder folder;
    // The name holds a non-ASCII letter, so the path goes to Qt as UTF-16.
    const std::filesystem::path file = folder.path() / "shot é.png";
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    ASSERT_TRUE(image.save(QString::fromStdU16String(file.u16string())));

    const Picture whole = LoadPictureFile(file);
    EXPECT_EQ(whole.Width(), 400);
    EXPECT_EQ(whole.Height(), 200);
    EXPECT_EQ(PixmapOf(whole).toImage().pixelColor(5, 5), QColor(10, 200, 30));
    // A 100 x 100 fit keeps the 2:1 shape of the 400 x 200 image, giving 100 x 50.
    const Picture fitted = LoadPictureFile(file, 100, 100);
    EXPECT_EQ(fitted.Width(), 100);
    EXPECT_EQ(fitted.Height(), 50);
    // A fit larger than the picture leaves it at its size.
    EXPECT_EQ(LoadPictureFile(file, 800, 800).Width(), 400);
    // An unreadable file gives a null Picture rather than an error.
    EXPECT_TRUE(LoadPictureFile(folder.path() / "missing.png").IsNull());
    EXPECT_TRUE(PixmapOf(Picture()).isNull());
}

// A file decoded at a size worked out from its own: read on every call, and decoded again
// whenever its bytes or the size asked differ from the last decode of that file.
TEST(LoadPictureFile, AtTheShownSizeFollowsTheFileAndTheSizeAsked) {
    test::TempFolder folder;
    auto write = [](const std::filesystem::path& file, QColor colour) {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdU16String(file.u16string()), "PNG"));
    };
    // The callback receives the file's own size and returns the size to decode at; every call must
    // see 40 x 20.
    auto load = [](const std::filesystem::path& file, PictureSize shown) {
        PictureSize own;
        const Picture picture = LoadPictureFile(file, [&](PictureSize size) {
            own = size;
            return shown;
        });
        EXPECT_EQ(own, (PictureSize{40, 20}));
        return picture;
    };
    auto colour = [](const Picture& picture) {
        return PixmapOf(picture).toImage().pixelColor(3, 3);
    };
    const std::filesystem::path file = folder.path() / "gbr1.png";
    const std::filesystem::path twin = folder.path() / "gbr2.png";
    write(file, QColor(200, 0, 0));
    write(twin, QColor(200, 0, 0));

    const Picture first = load(file, {20, 10});
    EXPECT_EQ(first.Width(), 20);
    EXPECT_EQ(colour(first), QColor(200, 0, 0));
    // The same bytes at the same size: the same picture, not a new decode.
    EXPECT_EQ(load(file, {20, 10}).Data(), first.Data());
    // Another size of the same file.
    const Picture larger = load(file, {30, 15});
    EXPECT_EQ(larger.Width(), 30);
    EXPECT_EQ(larger.Height(), 15);
    // The same bytes under another name are that file's own picture.
    EXPECT_EQ(colour(load(twin, {30, 15})), QColor(200, 0, 0));
    // A file whose bytes changed is decoded again.
    write(file, QColor(0, 0, 200));
    // The changed file decodes to blue, while its twin, whose bytes did not change, stays red.
    EXPECT_EQ(colour(load(file, {30, 15})), QColor(0, 0, 200));
    EXPECT_EQ(colour(load(twin, {30, 15})), QColor(200, 0, 0));
    // Gone: nothing, even though it was decoded before.
    std::filesystem::remove(file);
    // This callback keeps the file's own size; with the file removed, the answer is still null.
    EXPECT_TRUE(LoadPictureFile(file, [](PictureSize own) { return own; }).IsNull());
}

}  // namespace
}  // namespace qf
