#pragma once
// The seven catalog pages on one window set with fake services, stand-ins for the windows
// they lead to (the main menu and the 27 download dialogs), and a program folder of small
// screenshots whose size tells which folder and which picture a tile shows. The pages are
// driven through their control handles; what the screen shows is read from the Qt widgets
// behind them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catalog_page.h"
#include "catalog/catalog_windows.h"
#include "platform/form.h"
#include "platform/ui/design_fit.h"
#include "platform/ui_qt/fonts.h"
#include "platform/ui_qt/qt_access.h"
#include "platform/window_set.h"
#include "support/fake_services.h"
#include "support/window_test_helpers.h"

namespace qf::catalog_test {

// Every tile folder of the seven pages, in page and place order.
inline const std::vector<std::string>& TileFolders() {
    static const std::vector<std::string> folders{
        "gta",       "rise",   "injustice", "casino", "Cyberlord", "leos",         "motor",
        "realsteel", "Legacy", "minecraft", "build",  "genesis",   "chrono",       "needforspeed",
        "adventure", "coc",    "guns",      "seven",  "Traffic",   "Geometry",     "Kingdom",
        "Dungeon",   "Ninja",  "Tavrel",    "W2K",    "McStory",   "WinterRacing", "Marvel"};
    return folders;
}

inline int FolderIndex(std::string_view folder) {
    const auto& folders = TileFolders();
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (folders[i] == folder) return static_cast<int>(i);
    }
    return -1;
}

// Screenshot |number| of the folder at |folderIndex| is this large: the width names the
// folder, the height the picture.
inline QSize ShotSize(int folderIndex, int number) {
    return {40 + 2 * folderIndex, 10 + number};
}

// Which screenshot a tile shows, by its own size: the tile's design takes that size with the
// border around it. The pixels themselves are at the size the screen shows them.
inline QSize ShownShotSize(const Image& tile) {
    return QSize(tile.Width(), tile.Height()) / kTwipsPerPixel - QSize(2, 2);
}

inline bool WriteShot(const QString& path, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30 * (size.height() % 8), 90, 200));
    return image.save(path, "JPG");
}

// Writes Image\<folder>\gbr1.jpg ... gbr4.jpg for every tile. The folders are written in
// lower case, as a program folder copied from another system may have them: the pages name
// several of them with capitals.
inline void WriteScreenshots(const QString& programFolder) {
    QDir root(programFolder);
    for (std::size_t index = 0; index < TileFolders().size(); ++index) {
        const QString folder =
            QStringLiteral("Image/") + QString::fromStdString(TileFolders()[index]).toLower();
        ASSERT_TRUE(root.mkpath(folder));
        for (int number = 1; number <= 4; ++number) {
            ASSERT_TRUE(WriteShot(root.filePath(folder + QStringLiteral("/gbr%1.jpg").arg(number)),
                                  ShotSize(static_cast<int>(index), number)));
        }
    }
}

inline const std::vector<std::string>& DialogNames() {
    static const std::vector<std::string> names{
        "Updategta",     "ApdateRise",    "UpdateInjustice", "Casino",        "Cyberlord",
        "Leos",          "UpdateMotor",   "UpdateReal",      "UpdateLegacy",  "UpdateMinecraft",
        "UpdateBuild",   "UpdateGenesis", "UpdateCrhono",    "UpdateSpeed",   "UpdateAdventure",
        "UpdateCoc",     "Updateguns",    "UpdateSeven",     "UpdateTraffic", "UpdateGeometry",
        "UpdateKingdom", "UpdateDungeon", "UpdateNinjas",    "UpdateTavrel",  "Updatew2k",
        "UpdateStory",   "UpdateMarvel"};
    return names;
}

using Names = std::vector<std::string>;

using test::Click;
using test::DesignRect;
using test::ExpectShownFont;
using test::LetTheNewScreenPaint;
using test::RedrawnImage;
using test::ShownImage;

inline QString WidgetText(const Control& control) {
    if (const auto* label = Native<QLabel>(control)) return label->text();
    if (const auto* button = Native<QAbstractButton>(control)) return button->text();
    return {};
}

// The colour a label writes its text in on the screen.
inline QColor TextColour(const Label& label) {
    QWidget* widget = NativeWidget(label);
    return widget ? widget->palette().color(QPalette::WindowText) : QColor();
}

inline double ScaleOf(const Form& form) {
    return form.Peer() ? form.Peer()->DesignScale() : 0.0;
}

// What a control shows on the screen, drawn afresh.
inline QImage Grab(const Control& control) {
    QWidget* widget = NativeWidget(control);
    return widget ? widget->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

// A tile's inside: what it shows within its one-pixel box line.
inline QImage TileInside(const Image& tile) {
    const QImage whole = Grab(tile);
    if (whole.width() <= 2 || whole.height() <= 2) return {};
    return whole.copy(1, 1, whole.width() - 2, whole.height() - 2);
}

// The pixels a tile's inside has on the screen, within its one-pixel box line.
inline QSize InsideSize(const Image& tile) {
    QWidget* widget = NativeWidget(tile);
    return widget ? widget->size() - QSize(2, 2) : QSize();
}

// A small window that shows a picture at its own size, to read back the pixels a picture
// holds as the screen gets them. Its window set and services are made before the window.
struct PictureWindowWorld {
    WindowSet ownWindows;
    test::FakeServices ownServices;
};
class PictureWindow final : private PictureWindowWorld, public Form {
public:
    PictureWindow() : Form(ownWindows, ownServices, "PictureWindow", Kind::Secondary) {}
    ~PictureWindow() override { Close(); }

    QImage Pixels(const Picture& picture) {
        Close();
        picture_ = picture;
        Show();
        const QImage pixels = Grab(image_);
        Close();
        DeleteClosedWindows();
        return pixels;
    }

protected:
    void CreateControls() override {
        const int width = picture_.Width() * kTwipsPerPixel;
        const int height = picture_.Height() * kTwipsPerPixel;
        SetClientSize(width, height);
        image_ = AddImage("Image1");
        image_.Move(0, 0, width, height);
        image_.SetPicture(picture_);
    }

private:
    Picture picture_;
    Image image_;
};

class CatalogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder_->isValid());
        WriteScreenshots(folder_->path());
    }
    static void TearDownTestSuite() { folder_.reset(); }

    CatalogTest() {
        services.programFolder = folder_->path().toStdString();
        for (const std::string& name : DialogNames()) {
            dialogs.push_back(std::make_unique<test::StandInForm>(windows, services, name,
                                                                  Form::Kind::Secondary));
        }
        for (auto& form : CreateCatalogWindows(windows, services)) {
            pages.push_back(static_cast<CatalogPage*>(form.get()));
            forms.push_back(std::move(form));
        }
    }
    ~CatalogTest() override {
        windows.CloseAllWindows();
        DeleteClosedWindows();
    }

    CatalogPage& Page(int number) { return *pages.at(static_cast<std::size_t>(number - 1)); }

    // Opens page |number| as the main menu does: everything else closes first.
    CatalogPage& OpenPage(int number) {
        CatalogPage& page = Page(number);
        windows.Navigate(page.Name());
        return page;
    }

    Names OpenNames() const {
        Names names;
        for (const Form* form : windows.OpenWindows()) names.push_back(form->Name());
        return names;
    }

    // Names of the windows in the order their top-level widgets are destroyed.
    void RecordDestruction(Names& order) {
        for (Form* form : windows.OpenWindows()) {
            QWidget* top = NativeWindow(*form);
            ASSERT_NE(top, nullptr);
            QObject::connect(top, &QObject::destroyed,
                             [&order, name = form->Name()] { order.push_back(name); });
        }
    }

    static inline std::unique_ptr<QTemporaryDir> folder_;

    test::FakeServices services;
    WindowSet windows;
    test::StandInForm menu{windows, services, "Quillfern", Form::Kind::FullScreen};
    std::vector<std::unique_ptr<test::StandInForm>> dialogs;
    std::vector<std::unique_ptr<Form>> forms;
    std::vector<CatalogPage*> pages;
};

}  // namespace qf::catalog_test
