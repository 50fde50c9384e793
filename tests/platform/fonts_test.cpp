// Design fonts as the user sees them: what font matching resolves each design family to.
#include "platform/ui_qt/fonts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <memory>

#include "platform/services.h"

namespace qf {
namespace {

// Each design family and the installed family chosen for it (the set-up installs the
// Liberation and URW fonts). Anything else, DejaVu above all, is a fallback gone wrong.
struct FamilyCase {
    const char* design;
    const char* shown;
};

class DesignFamily : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(DesignFamily, ResolvesToItsChosenReplacement) {
    const QFontInfo shown(DesignFont(QLatin1String(GetParam().design), 12));
    EXPECT_EQ(PlainFamily(shown.family()), QLatin1String(GetParam().shown))
        << "resolved to " << shown.family().toStdString();
    EXPECT_EQ(shown.pixelSize(), 16);  // 12 points at 96 dpi
}

INSTANTIATE_TEST_SUITE_P(Table, DesignFamily,
                         ::testing::Values(FamilyCase{"MS Sans Serif", "Liberation Sans"},
                                           FamilyCase{"Arial", "Liberation Sans"},
                                           FamilyCase{"BankGothic Md BT", "URW Gothic"},
                                           FamilyCase{"Palatino Linotype", "P052"}));

TEST(PlainFamily, DropsTheFoundryTagOnly) {
    EXPECT_EQ(PlainFamily(QStringLiteral("URW Gothic [urw]")), QStringLiteral("URW Gothic"));
    EXPECT_EQ(PlainFamily(QStringLiteral("P052 [UKWN]")), QStringLiteral("P052"));
    EXPECT_EQ(PlainFamily(QStringLiteral("Liberation Sans")), QStringLiteral("Liberation Sans"));
}

TEST(ScaledDesignFont, WritesTheTextAtTheWindowsScale) {
    const Font news{"Palatino Linotype", 20.25, true};  // 27 px
    const QFontInfo shown(DesignFont(news, 2.0 / 3.0));
    EXPECT_EQ(shown.pixelSize(), 18);
    EXPECT_EQ(PlainFamily(shown.family()), QStringLiteral("P052"));
    EXPECT_TRUE(shown.bold());
    EXPECT_FALSE(shown.italic());
    // At the design's own scale the font is the design's.
    EXPECT_EQ(DesignFont(news, 1.0), DesignFont(QStringLiteral("Palatino Linotype"), 20.25, true));
    // Italic and underline go along; a tiny scale still writes something.
    const QFont styled = DesignFont(Font{"Arial", 8.25, false, true, true}, 0.01);
    EXPECT_TRUE(styled.italic());
    EXPECT_TRUE(styled.underline());
    EXPECT_EQ(styled.pixelSize(), 1);
}

TEST(MessageBox, SpeaksInTheReplacementOfTheSystemFont) {
    const auto services = CreateRealServices({});
    QString family;
    int pixels = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text() != u"Download failed") continue;
            const QFontInfo shown(label->font());
            family = PlainFamily(shown.family());
            pixels = shown.pixelSize();
        }
        box->accept();
    });
    services->messages->Show(nullptr, "Download failed", 0);
    EXPECT_EQ(family, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(pixels, 11);  // 8.25 points at 96 dpi
}

}  // namespace
}  // namespace qf
