// Progress in kilobytes and the size and speed read-out, alone and in a dialog, in two locales.
#include "download/transfer_readout.h"

#include "download/download_fixture.h"

namespace qf::test {
namespace {

// One progress case: the bytes received so far, the maximum of the progress value in kilobytes,
// and the kilobyte value ProgressKilobytes must return for them.
struct ProgressCase {
    qint64 bytes;
    int maximum;
    int expected;
};
// Case names read as their values, not as the bytes of the struct.
void PrintTo(const ProgressCase& c, std::ostream* out) {
    *out << c.bytes << " bytes of " << c.maximum << " KB";
}

class ProgressTest : public ::testing::TestWithParam<ProgressCase> {};

// 512 bytes is exactly 0.5 KB and gives 0, 2560 (2.5 KB) gives 2, while 1536 (1.5) and 3584 (3.5)
// give 2 and 4, so halves go to the even neighbour. Above the maximum the value clamps: 52428800
// bytes (51200 KB) gives 1024, and 5120 bytes with a maximum of 3 gives 3.
TEST_P(ProgressTest, RoundsHalvesToEvenAndHoldsAtTheMaximum) {
    const ProgressCase& c = GetParam();
    EXPECT_EQ(ProgressKilobytes(c.bytes, c.maximum), c.expected) << c.bytes << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Kilobytes, ProgressTest,
                         ::testing::Values(ProgressCase{256, 1024, 0}, ProgressCase{512, 1024, 0},
                                           ProgressCase{513, 1024, 1}, ProgressCase{1535, 1024, 1},
                                           ProgressCase{1536, 1024, 2}, ProgressCase{2560, 1024, 2},
                                           ProgressCase{2561, 1024, 3}, ProgressCase{3584, 1024, 4},
                                           ProgressCase{1048576, 1024, 1024},
                                           ProgressCase{1049088, 1024, 1024},
                                           ProgressCase{52428800, 1024, 1024},
                                           ProgressCase{5120, 3, 3}));

struct GroupingCase {
    double value;
    const char* expected;
};

// Separators go between groups of three digits from the point leftwards, never before the
// first digit, and the two decimals are rounded from the value as it is stored.
TEST(FormatKilobytesTest, GroupsThousandsWithTheGivenSeparators) {
    // An apostrophe between groups and a dot before the decimals, so these separators differ from
    // any default locale's pair. In 999999.999 the rounding carries into a new group, giving
    // 1'000'000.00, so grouping follows rounding; 999.994 stays below 1000 and gets no separator.
    const NumberFormat swiss{"'", "."};
    const GroupingCase cases[] = {
        {0.0, "0.00"},         {0.004, "0.00"},         {12.345, "12.35"},
        {999.994, "999.99"},   {1000.0, "1'000.00"},    {123456.0, "123'456.00"},
        {999999.999, "1'000'000.00"}, {1234567.891, "1'234'567.89"},
    };
    for (const GroupingCase& c : cases) {
        EXPECT_EQ(FormatKilobytes(c.value, swiss), c.expected) << c.value;
    }
    // U+202F is three bytes in UTF-8; the expected text has it copied whole between the 1 and the
    // 234, with a comma as the decimal point.
    EXPECT_EQ(FormatReadout(1234.5, 87.25, NumberFormat{"\u202f", ","}),
              "1\u202f234,50 KB @ 87,25 KB/s")
        << "a separator of several bytes is written whole";
}

struct LocaleCase {
    const char* locale;
    const char* large;    // 1234.5 KB at 87.25 KB/s
    const char* million;  // 1234567.891 KB at 0 KB/s
    const char* dialog;   // 1234.5 KB received within 2 s
};

// Each parameter sets the default QLocale for one test; saved_ is built with the fixture, before
// SetUp runs, so it holds the earlier default that TearDown puts back for later tests.
class ReadoutLocaleTest : public DownloadFixture, public ::testing::WithParamInterface<LocaleCase> {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLatin1String(GetParam().locale))); }
    void TearDown() override { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

// Without a format argument FormatReadout follows the default locale: German swaps the two
// separators, and the C locale is expected to read like en_US.
TEST_P(ReadoutLocaleTest, FormatsWithSeparatorsAndTwoDecimals) {
    EXPECT_EQ(FormatReadout(1234.5, 87.25), GetParam().large);
    EXPECT_EQ(FormatReadout(1234567.891, 0.0), GetParam().million);
}

TEST_P(ReadoutLocaleTest, DialogShowsZeroFirstThenSizeAndSpeedThenZeroAfterTheSave) {
    DownloadDialog& dialog = Dialog("UpdateDungeon");
    const QByteArray body = RandomBytes(1264128, 71);  // 1234.5 KB
    Serve(dialog, server, QStringLiteral("/dungeon.apk"), Response::Ok(body));
    services.fakeClock.seconds = 36000.0;
    dialog.Show();
    // Built through the same formatter, so the zero text follows whichever locale is the default.
    const QString zero = ToQString(FormatReadout(0, 0));
    FireReadout(dialog);
    // The first tick measures from midnight: no speed yet.
    EXPECT_EQ(Text(dialog, "Label2"), zero);

    QString whileAcknowledging;
    // The callback runs while the save's message box is open: it moves the clock 2 s on and reads
    // the label before answering OK, so the expected 617.25 KB/s is 1234.5 KB over 2 s.
    services.fakeMessages.onShow = [&](const ShownMessage&) {
        services.fakeClock.seconds = 36002.0;
        FireReadout(dialog);
        whileAcknowledging = Text(dialog, "Label2");
        return int{vbOK};
    };
    ASSERT_TRUE(DownloadUntilTheFirstBox(dialog));
    EXPECT_EQ(whileAcknowledging, GetParam().dialog);

    services.fakeClock.seconds = 36003.0;
    FireReadout(dialog);
    EXPECT_EQ(Text(dialog, "Label2"), zero) << "no negative speed once the buffer is emptied";
}

INSTANTIATE_TEST_SUITE_P(
    Locales, ReadoutLocaleTest,
    ::testing::Values(LocaleCase{"en_US", "1,234.50 KB @ 87.25 KB/s", "1,234,567.89 KB @ 0.00 KB/s",
                                 "1,234.50 KB @ 617.25 KB/s"},
                      LocaleCase{"de_DE", "1.234,50 KB @ 87,25 KB/s", "1.234.567,89 KB @ 0,00 KB/s",
                                 "1.234,50 KB @ 617,25 KB/s"},
                      LocaleCase{"C", "1,234.50 KB @ 87.25 KB/s", "1,234,567.89 KB @ 0.00 KB/s",
                                 "1,234.50 KB @ 617.25 KB/s"}),
    [](const auto& info) { return std::string(info.param.locale); });

TEST_F(DownloadFixture, ReadoutLateInTheDayMeasuresMillisecondsExactly) {
    // Late in the day a single-precision clock steps in 1/128 s: 1.003 s would count as 1 s.
    DownloadDialog& dialog = Dialog("UpdateBuild");
    Serve(dialog, server, QStringLiteral("/build.apk"),
          Response{.body = RandomBytes(204800, 72),
                   .fault = Response::Fault::StallBody,
                   .faultAt = 102400});
    services.fakeClock.seconds = 80000.0;
    dialog.Show();
    FireReadout(dialog);
    Click(dialog, "btnStartDL");
    QString readout;
    // The body stalls at 102400 bytes, so exactly 100 KB is counted when the clock is moved and
    // the label read; only then is the server released.
    When([&] { return dialog.Session().BytesReceived() == 102400; },
         [&] {
             services.fakeClock.seconds = 80001.003;
             FireReadout(dialog);
             readout = Text(dialog, "Label2");
             server.Release();
         });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.fakeMessages.shown.empty(); }, kWaitMs));
    ASSERT_TRUE(WaitIdle(dialog.Session()));
    EXPECT_EQ(readout, "100.00 KB @ 99.70 KB/s");
}

// Two readouts at the same instant give zero elapsed time; the label must still show the zero
// text.
TEST_F(DownloadFixture, ReadoutAtMidnightShowsNoSpeedInsteadOfDividingByZero) {
    DownloadDialog& dialog = Dialog("Updatew2k");
    services.fakeClock.seconds = 0.0;
    dialog.Show();
    FireReadout(dialog);
    FireReadout(dialog);
    EXPECT_EQ(Text(dialog, "Label2"), ToQString(FormatReadout(0, 0)));
}

}  // namespace
}  // namespace qf::test
