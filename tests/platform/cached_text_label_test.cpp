// A label that keeps its text laid out draws what a plain label draws, and follows changes of
// colour, text and width.
#include "platform/ui_qt/cached_text_label.h"

#include <gtest/gtest.h>

#include <QImage>

#include "platform/ui_qt/fonts.h"

namespace qf {
namespace {

QImage Drawn(QLabel& label) {
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Dress(QLabel& label, const QString& text, Qt::Alignment alignment, bool wrap) {
    label.setText(text);
    label.setFont(DesignFont(QStringLiteral("Palatino Linotype"), 20.25, true));
    label.setAlignment(alignment);
    label.setWordWrap(wrap);
    label.resize(wrap ? 260 : 420, 80);
    QPalette colours = label.palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::red);
    label.setPalette(colours);
    label.setAutoFillBackground(true);
}

int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    }
    return differing;
}

struct LookCase {
    Qt::Alignment alignment;
    bool wrap;
};

class CachedTextLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(CachedTextLook, DrawsWhatAPlainLabelDraws) {
    const QString text = QStringLiteral("New Update : -WWE 2K,-Winter Racing");
    QLabel plain;
    CachedTextLabel cached;
    Dress(plain, text, GetParam().alignment, GetParam().wrap);
    Dress(cached, text, GetParam().alignment, GetParam().wrap);
    const QImage expected = Drawn(plain);
    const QImage shown = Drawn(cached);
    // Glyph positions may differ by a fraction of a pixel between the two ways of drawing.
    EXPECT_LT(Differing(expected, shown), expected.width() * expected.height() / 50);
    EXPECT_GT(Differing(expected, QImage(expected.size(), QImage::Format_RGB32)), 0);
}

INSTANTIATE_TEST_SUITE_P(Alignments, CachedTextLook,
                         ::testing::Values(LookCase{Qt::AlignLeft | Qt::AlignTop, false},
                                           LookCase{Qt::AlignHCenter | Qt::AlignTop, false},
                                           LookCase{Qt::AlignLeft | Qt::AlignTop, true}));

TEST(CachedTextLabel, FollowsNewColourTextAndWidth) {
    CachedTextLabel label;
    Dress(label, QStringLiteral("Credits"), Qt::AlignLeft | Qt::AlignTop, true);
    const QImage red = Drawn(label);

    QPalette colours = label.palette();
    colours.setColor(QPalette::WindowText, Qt::blue);
    label.setPalette(colours);
    const QImage blue = Drawn(label);
    int redPixels = 0, bluePixels = 0;
    for (int y = 0; y < blue.height(); ++y) {
        for (int x = 0; x < blue.width(); ++x) {
            redPixels += blue.pixel(x, y) == qRgb(255, 0, 0);
            bluePixels += blue.pixel(x, y) == qRgb(0, 0, 255);
        }
    }
    EXPECT_EQ(redPixels, 0);
    EXPECT_GT(bluePixels, 0);

    label.setText(QStringLiteral("Special Thanks"));
    EXPECT_GT(Differing(blue, Drawn(label)), 0);

    // Narrower than one word per line: the wrapped text takes a second line.
    label.setText(QStringLiteral("Special Thanks"));
    label.resize(90, 80);
    const QImage narrow = Drawn(label);
    bool secondLine = false;
    for (int x = 0; x < narrow.width(); ++x) secondLine |= narrow.pixel(x, 50) != qRgb(255, 255, 255);
    EXPECT_TRUE(secondLine);
}

// Sized to its text, it takes the size a plain label takes, through texts and fonts it had
// before (kept) and new ones, whatever size it has in between: a line of the credits going
// through its four sizes twice, then a new text, wrapping, and a smallest size.
TEST(CachedTextLabelSize, FitsItsTextAsAPlainLabelDoes) {
    QLabel plain;
    CachedTextLabel cached;
    struct Step {
        const char* text;
        double points;
        bool wrap;
        int minimumWidth;
    };
    const Step steps[] = {
        {"Nadia Brightwater", 18, false, 0}, {"Nadia Brightwater", 15, false, 0},
        {"Nadia Brightwater", 12, false, 0}, {"Nadia Brightwater", 10, false, 0},
        {"Nadia Brightwater", 18, false, 0}, {"Nadia Brightwater", 15, false, 0},
        {"Nadia Brightwater", 12, false, 0}, {"Nadia Brightwater", 10, false, 0},
        {"Tomas Elderberry", 12, false, 0},  {"Tomas Elderberry", 12, true, 0},
        {"Tomas Elderberry", 12, false, 0},  {"Tomas Elderberry", 12, false, 400},
    };
    int step = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(++step);
        for (QLabel* label : {&plain, static_cast<QLabel*>(&cached)}) {
            label->setText(QString::fromLatin1(s.text));
            label->setFont(DesignFont(QStringLiteral("Arial"), s.points, false));
            label->setWordWrap(s.wrap);
            label->setMinimumWidth(s.minimumWidth);
        }
        cached.resize(7 * step, 5 * step);  // what it had in between does not count
        plain.adjustSize();
        cached.AdjustSize();
        EXPECT_EQ(cached.size(), plain.size());
    }
}

}  // namespace
}  // namespace qf
