#pragma once
// The seven catalog pages on one window set with fake services, stand-ins for the windows
// they lead to (the main menu and the 27 download dialogs), and a program folder of small
// screenshots whose size tells which folder and which picture a tile shows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "catalog/catalog_page.h"
#include "platform/units.h"
#include "catalog/catalog_windows.h"
#include "platform/form.h"
#include "platform/units.h"
#include "platform/window_set.h"
#include "support/fake_services.h"
#include "support/window_test_helpers.h"

namespace qf::test {

// Every tile folder of the seven pages, in page and place order.
inline const QStringList& TileFolders() {
    static const QStringList folders{
        "gta",       "rise",   "injustice", "casino", "Cyberlord", "leos",         "motor",
        "realsteel", "Legacy", "minecraft", "build",  "genesis",   "chrono",       "needforspeed",
        "adventure", "coc",    "guns",      "seven",  "Traffic",   "Geometry",     "Kingdom",
        "Dungeon",   "Ninja",  "Tavrel",    "W2K",    "McStory",   "WinterRacing", "Marvel"};
    return folders;
}

// Screenshot |number| of the folder at |folderIndex| is this large: the width names the
// folder, the height the picture.
inline QSize ShotSize(int folderIndex, int number) {
    return {40 + 2 * folderIndex, 10 + number};
}

// Which screenshot a tile shows, by its own size: the tile's design takes that size with the
// border around it. The pixels themselves are at the size the screen shows them.
inline QSize ShownShotSize(const QWidget* tile) {
    return QSize(WidthTwips(tile), HeightTwips(tile)) / kTwipsPerPixel - QSize(2, 2);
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
    for (int index = 0; index < TileFolders().size(); ++index) {
        const QString folder = QStringLiteral("Image/") + TileFolders()[index].toLower();
        ASSERT_TRUE(root.mkpath(folder));
        for (int number = 1; number <= 4; ++number) {
            ASSERT_TRUE(WriteShot(root.filePath(folder + QStringLiteral("/gbr%1.jpg").arg(number)),
                                  ShotSize(index, number)));
        }
    }
}

inline const QStringList& DialogNames() {
    static const QStringList names{
        "Updategta",     "ApdateRise",    "UpdateInjustice", "Casino",        "Cyberlord",
        "Leos",          "UpdateMotor",   "UpdateReal",      "UpdateLegacy",  "UpdateMinecraft",
        "UpdateBuild",   "UpdateGenesis", "UpdateCrhono",    "UpdateSpeed",   "UpdateAdventure",
        "UpdateCoc",     "Updateguns",    "UpdateSeven",     "UpdateTraffic", "UpdateGeometry",
        "UpdateKingdom", "UpdateDungeon", "UpdateNinjas",    "UpdateTavrel",  "Updatew2k",
        "UpdateStory",   "UpdateMarvel"};
    return names;
}

class CatalogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder_->isValid());
        WriteScreenshots(folder_->path());
    }
    static void TearDownTestSuite() { folder_.reset(); }

    CatalogTest() {
        services.programFolder = folder_->path();
        for (const QString& name : DialogNames()) {
            dialogs.push_back(
                std::make_unique<StandInForm>(windows, services, name, Form::Kind::Secondary));
        }
        for (auto& form : CreateCatalogWindows(windows, services)) {
            pages.push_back(static_cast<CatalogPage*>(form.get()));
            forms.push_back(std::move(form));
        }
    }
    ~CatalogTest() override {
        windows.CloseAllWindows();
        DeleteClosedControls();
    }

    CatalogPage& Page(int number) { return *pages.at(static_cast<std::size_t>(number - 1)); }

    // Opens page |number| as the main menu does: everything else closes first.
    CatalogPage& OpenPage(int number) {
        CatalogPage& page = Page(number);
        windows.Navigate(page.Name());
        return page;
    }

    QStringList OpenNames() const {
        QStringList names;
        for (const Form* form : windows.OpenWindows()) names << form->Name();
        return names;
    }

    // Names of the windows in the order their controls are destroyed.
    void RecordDestruction(QStringList& order) {
        for (Form* form : windows.OpenWindows()) {
            const QString name = form->Name();
            QObject::connect(form->Widget(), &QObject::destroyed,
                             [&order, name] { order << name; });
        }
    }

    static inline std::unique_ptr<QTemporaryDir> folder_;

    FakeServices services;
    WindowSet windows;
    StandInForm menu{windows, services, QStringLiteral("Quillfern"), Form::Kind::FullScreen};
    std::vector<std::unique_ptr<StandInForm>> dialogs;
    std::vector<std::unique_ptr<Form>> forms;
    std::vector<CatalogPage*> pages;
};

}  // namespace qf::test
