// The 27 catalog entries, each tied to its texts, save path, kinds of link and window
// attributes, and each dialog built from its entry.
#include <QRegularExpression>
#include <QSet>
#include <array>

#include "download/download_fixture.h"
#include "platform/ui_qt/units.h"

namespace qf::test {
namespace {

// Each kind stands for one URL shape that Pattern() turns into a regular expression; None marks an
// entry with no fallback link, so its link text must be empty.
enum class Link { ShareLink, SharePage, DownloadPage, DirectServer, GamePortal, None };

// Where a value is the program's own choice the row holds nullptr, and the test checks the
// form the value must have.
struct ExpectedEntry {
    // The form's name. It is also the key that FindCatalogEntry must resolve, and the name given
    // to each parameterised test case, so no two rows may share it.
    const char* dialog;
    int page;
    const char* caption;
    const char* heading;
    // Shown word for word in Label3 of the dialog.
    const char* size;
    // When nullptr, the exact path is left to the program, and the test only checks that it is one
    // file name ending in ".apk" directly under "File Download\".
    const char* savePath;
    // The kind of URL that the entry's directLink must match in full.
    Link direct;
    // Besides the URL shape, this decides three things in the dialog test: None expects
    // HasFallbackLink() to be false, an arrow cursor on Label5, and nothing opened when Label5 is
    // clicked. Any other kind expects a hand cursor and exactly that one link opened.
    Link fallback;
    // Picks the style of the message box that "See Feature" opens. Information expects vbOKOnly |
    // vbInformation; any other style expects vbOKOnly | vbMsgBoxHelpButton.
    FeatureBoxStyle box;
    // A nullptr here still means the dialog has a "See Feature" label; only the empty string
    // removes it. With nullptr the text is checked only for its form: it starts with "Game
    // Feature" and holds " | ".
    const char* feature;  // "": no "See Feature"
    // Width and height are in twips. They are compared once with the entry's clientWidth and
    // clientHeight and once with the size measured on the shown window.
    int width;
    int height;
    // False expects the top-level window to be of type Qt::Tool; true expects any other type.
    bool taskbar;
    // Compared with the Qt::WindowMaximizeButtonHint flag of the shown window.
    bool maximize;
    // Only false is checked on the window: it must have a null icon. True is checked against the
    // entry alone.
    bool icon;
    // True when the entry's start position is StartPosition::Stored. The dialog test then expects
    // the window at 120 by 450 twips, converted to pixels.
    bool stored;
};

// Row i is compared with Catalog()[i], so the rows must follow the catalog's order. The count of
// 27 must agree with the Range(0, 27) instantiations below and with the size checks on Catalog()
// and the fixture's forms.
constexpr std::array<ExpectedEntry, 27> kExpected{{
    {"Updategta", 1, "Download Grand Theft Auto 3", "Download Grand Theft Auto 3", "Size : 8.93 MB",
     "File Download\\2_grand_theft_auto_iii(KTZ).apk", Link::ShareLink, Link::SharePage,
     FeatureBoxStyle::Information, "", 4605, 2355, true, false, true, false},
    {"ApdateRise", 1, "Rise And Destroy Apk", "Download Rise And Destroy Apk", "Size : 22.4 MB",
     "File Download\\1_rise_and_destroy(KTZ).apk", Link::ShareLink, Link::DownloadPage,
     FeatureBoxStyle::Information,
     "Game Feature:-Unique monsters -Chaos and destruction -90 levels -Many bonuses | Need Android "
     "V.4.0.2 Or Higher To Install This Apk",
     4680, 2445, false, false, true, false},
    {"UpdateInjustice", 1, "Download Injustice Gods Among Us ",
     "Download Injustice Gods Among Us Apk ", "Size : 20.8 MB",
     "File Download\\1_injustice_gods_among_us(KTZ).apk", Link::ShareLink, Link::DownloadPage,
     FeatureBoxStyle::Information,
     "Game Feature : -Huge choice of characters -Feature of heroes -Improve your team -Beautiful "
     "graphics | Need Android V.4.0.0 Or Higher To Instal This Apk",
     4605, 2400, false, false, true, false},
    {"Casino", 1, "FullHouse Casino Apk", "Download Full House Casino Apk (Online)",
     "Size : 11.1MB", "File Download\\full_house_casino_lucky_slots(KTZ).apk", Link::DirectServer,
     Link::DownloadPage, FeatureBoxStyle::Information,
     "Game Feature: -Comprehensive casino game with slots and all kinds of table game you like! "
     "-The essence of social Casino. -Invite and interact with friends on facebook -Amazing "
     "Jackpot Rewards! Social Points Rewards, Big Win, Level & Jackpots -Various bonuses that give "
     "you loads of free chip to play daily! -Honor Titles like MVP and Hot player titles & of "
     "course ranking rewards | Need Android V.2.3.0 Or Higher To Install This Apk",
     4665, 2415, false, false, true, false},
    {"Cyberlord", 2, "Download Cyberlords: Arcology", "Download Cyberlords: Arcology Apk",
     "Size : 13.5 MB", "File Download\\cyberlords_arcology(KTZ).apk", Link::ShareLink,
     Link::DownloadPage, FeatureBoxStyle::Information,
     "Game Feature:-Unique characters -Interesting story -4 difficulty levels -Over 20 types of "
     "weapons -Many dangerous enemies | Need Android V.1.0.4 Or Higher To Instal This Apk",
     4695, 2415, false, false, true, true},
    {"Leos", 2, "Download Leos Fortune ", "Download Leos Fortune Apk", "Size : 46.2 MB",
     "File Download\\1_leos_fortune(KTZ).apk", Link::SharePage, Link::DownloadPage,
     FeatureBoxStyle::Help,
     "Game Feature : -Colorful graphics -Different levels -Simple controls -Absorbing gameplay | "
     "Need Android V.4.0.4 Or Higher To Instal This Apk",
     4605, 2385, false, false, true, false},
    {"UpdateMotor", 2, "Download Top motorcycle climb racing 3D",
     "Download Top Motorcycle Climb Racing 3D Apk", "Size : 24.7 MB",
     "File Download\\1_top_motorcycle_climb_racing_3d(KTZ).apk", Link::ShareLink,
     Link::DownloadPage, FeatureBoxStyle::Information,
     "Game Feature: -Blocky graphics -4 different bikes -Many levels -Realistic physics -Fun music "
     "| Need Android V.2.3.3 Or Higher To Install This Apk",
     4575, 2400, false, false, true, false},
    {"UpdateReal", 2, "Download Real Steel HD Apk", "Download Real Steel HD Apk", "Size : 15.40 MB",
     "File Download\\2_real_steel_hd(KTZ).apk", Link::ShareLink, Link::SharePage,
     FeatureBoxStyle::Information, nullptr, 4590, 2460, true, true, true, false},
    {"UpdateLegacy", 3, "Download Legacy Quest Apk", "Download Legcy Quest Apk", "Size : 21 MB",
     "File Download\\1_legacy_quest(KTZ).apk", Link::ShareLink, Link::DownloadPage,
     FeatureBoxStyle::Information,
     "Game Feature:-Brave hero -Over 60 dungeons -Character progression -Powerful bosses | Need "
     "Android V.4.0.3 Or Higher To Install This Apk",
     4560, 2400, true, false, true, false},
    {"UpdateMinecraft", 3, "Minecraft PE Apk", "Download Minecraft Pocket Editor Apk",
     "Size : 15.9 MB", "File Download\\Minecraft - Pocket Edition v0.12.2(KTZ).apk",
     Link::DirectServer, Link::DownloadPage, FeatureBoxStyle::Information, nullptr, 4575, 2460,
     true, false, true, false},
    {"UpdateBuild", 3, "Download Anno: Build An Empire ",
     "DownloadAnno: Build An Empire Apk (Online)", "Size : 27.7 MB",
     "1_anno_build_an_empire(KTZ).apk", Link::ShareLink, Link::SharePage, FeatureBoxStyle::Help,
     "Game Feature: -Good graphics -150 different buildings -Over 60 types of resources -Play with "
     "friends | You Need Android V.4.0.1 Or Higher To Install This Game",
     4560, 2415, false, false, true, false},
    {"UpdateGenesis", 3, "Download Eve Of The Genesis Apk", "Download Eve Of The Ganesis Apk",
     "Size : 27.7 MB", "File Download\\1_rpg_eve_of_the_genesis_hd(KTZ).apk", Link::ShareLink,
     Link::SharePage, FeatureBoxStyle::Help,
     "Game Feature: -Fascinating fights -Development of characters -Set of achievements -Retro "
     "graphics | You Need Android V.1.0.6 Or Higher To Install This Apk",
     4560, 2460, false, false, false, false},
    {"UpdateCrhono", 4, "Download Crhono Saga Apk", "Download Crhono Saga Apk (Online)",
     "Size : 43.76 MB", "File Download\\1_chrono_saga(KTZ).apk", Link::ShareLink, Link::SharePage,
     FeatureBoxStyle::Help,
     "Game Feature:-Many different characters -Interesting tasks -Strong opponents -Dynamic fights "
     "-Hero upgrades | You Need Android V.2.0.1 Or Higher To Install This Apk",
     4620, 2475, false, false, true, false},
    {"UpdateSpeed", 4, "NFS : No Limit Apk", "Download Need For Speed : No Limit Apk",
     "Size : 14.7 MB", "File Download\\1_need_for_speed_no_limits(KTZ).apk", Link::ShareLink,
     Link::SharePage, FeatureBoxStyle::Information,
     "Game Feature:-Great graphics -Good controls -Different cars -Many missions -Absorbing "
     "gameplay | You Need Android V.4.0.0 To Install This Apk",
     4560, 2415, false, false, true, false},
    {"UpdateAdventure", 4, "Download Knights Quest Amazing Adventure Apk",
     "Download Knights Quest Amazing Adventure Apk", "Size : 9.70 MB",
     "File Download\\1_knights_quest_amazing_adventure(KTZ).apk", Link::ShareLink, Link::SharePage,
     FeatureBoxStyle::Help,
     "Game Feature:-Retro graphics -Simple controls -Character progression -Endless gameplay | You "
     "Need Android V.4.0.1 To Install This Apk",
     4590, 2400, true, false, true, false},
    {"UpdateCoc", 4, "Download Clash Of Clans Apk", "Download Clash Of Clans Apk (Online)",
     "Size : 46.57 MB", "File Download\\Clash.of.Clans.v7.200.19(KTZ).apk", Link::ShareLink,
     Link::SharePage, FeatureBoxStyle::Help,
     "Game Feature:-Build your village into an unbeatable fortress -Raise your own army of "
     "Barbarians, Archers, Hog Riders, Wizards, Dragons and other mighty fighters -Battle with "
     "players worldwide and take their Trophies -Join together with other players to form the "
     "ultimate Clan -Fight against rival Clans in epic Clan Wars  -Build 18 unique units with "
     "multiple levels of upgrades -Discover your favorite attacking army from countless "
     "combinations of troops, spells, Heroes and Clan reinforcements  -Defend your village with a "
     "multitude of Cannons, Towers, Mortars, Bombs, Traps and Walls -Fight against the Goblin King "
     "in a campaign through the realm | You Need Android V.4.0.0 Or Higher To Install This Apk",
     4560, 2445, false, false, false, false},
    {"Updateguns", 5, "Download Gun's And Glory Apk", "Download Gun's And Glory Apk",
     "Size : 18.39 MB", "File Download\\2_grand_theft_auto_iii.apk", Link::GamePortal, Link::None,
     FeatureBoxStyle::Information,
     "Game Feature :-60 absorbing levels -Many characters -15 types of enemies -Various weapons | "
     "You Need Android V.1.5.0 Or Higher To Instll This Apk",
     4560, 2445, false, false, false, false},
    {"UpdateSeven", 5, "Download Seven Knight Apk", "Download Seven Knight Apk (Online)",
     "Size : 36.1 MB", nullptr, Link::ShareLink, Link::SharePage, FeatureBoxStyle::Information,
     "Game Feature:-Over 200 heroes -Absorbing tasks -Different game modes -Play with friends "
     "-Character progression | You Need Android V.4.0.0 To Install This Apk",
     4770, 2400, false, false, false, false},
    {"UpdateTraffic", 5, "Download Real Race Crash Traffic 3D Apk",
     "Download Real Race Crash Traffic 3D Apk", "Size : 41.8 MB",
     "File Download\\1_real_racer_crash_traffic_3d(KTZ).apk", Link::ShareLink, Link::SharePage,
     FeatureBoxStyle::Information,
     "Game Feature:-Great graphics -Different cars -3 game modes -Different times of day| You Need "
     "Android V.4.0.0 To Install This Apk",
     4560, 2460, false, false, true, false},
    {"UpdateGeometry", 5, "Download Geometry Dash Apk", "Download Geometry Dash Apk",
     "Size : 47.59 MB", nullptr, Link::ShareLink, Link::SharePage, FeatureBoxStyle::Help,
     "Game Feature: -Excellent graphics -Fascinating levels -Set of achievements and awards "
     "-Unique soundtracks -Editor of levels | You Need Android V.2.2.0 Or Higher To Install This "
     "Apk",
     4560, 2430, false, false, true, false},
    {"UpdateKingdom", 6, "Download Kingdom In Chaos Apk", "Download Kingdom In Chaos Apk ",
     "Size : 28.5 MB", "File Download\\1_kingdom_in_chaos(KTZ).apk", Link::ShareLink,
     Link::SharePage, FeatureBoxStyle::Information,
     "Game Feature :-6 classes of enemies -Over 500 types of equipment -Unique hero skills "
     "-Interesting missions | You Need Android V.2.3.0 Or Higher To Install This Apk",
     4560, 2445, false, false, true, false},
    {"UpdateDungeon", 6, "Download Dungeon Village Apk", "Download Dungeon Village Apk",
     "Size : 5.16 MB", "File Download\\1_dungeon_village(KTZ).apk", Link::ShareLink,
     Link::SharePage, FeatureBoxStyle::Help, nullptr, 4590, 2430, false, false, true, false},
    {"UpdateNinjas", 6, "Download World Of Ninjas Apk", "Download World Of Ninjas Apk",
     "Size : 13.43 MB", "File Download\\1_world_of_ninjas(KTZ).apk", Link::ShareLink,
     Link::SharePage, FeatureBoxStyle::Information,
     "Game Feature:-Over 50 heroes -Absorbing tasks -Amazing skills -Character progression "
     "-Different equipment | You Need Android V.2.3.0 Or Higher To Install This Apk",
     4590, 2490, true, false, true, false},
    {"UpdateTavrel", 6, "Download Tavrel Apk", "Download Tavrel Legend Of The Brofist Apk",
     "Size : 19.1 MB", "File Download\\1_tavrel_legend_of_the_brofist(KTZ).apk", Link::ShareLink,
     Link::SharePage, FeatureBoxStyle::Information,
     "Game Feature:-Many levels -Different enemies -Simple and good controls -Pixel graphics | You "
     "Need Android V.2.2.2 Or Higher To Install This Apk",
     4575, 2445, true, false, true, false},
    {"Updatew2k", 7, "Download WWE 2K Online Apk", "DownloadWWE 2K Apk (Online)", "Size : 25.5  MB",
     "File Download\\1_wwe_2k(KTZ).apk", Link::ShareLink, Link::SharePage,
     FeatureBoxStyle::Information,
     "Game Feature:-Great graphics -Good controls -Many characters -Several game modes -Absorbing "
     "gameplay| You Need Android V.4.0.0 To Install This Apk",
     4560, 2385, false, false, true, false},
    {"UpdateStory", 7, "Download Minecraft Story Apk", "Download Minecraft Story Apk",
     "Size : 16.20 MB", "File Download\\1_minecraft_story_mode(KTZ).apk", Link::ShareLink,
     Link::SharePage, FeatureBoxStyle::Information,
     "Game Feature:-Absorbing story -Many endings -Great comedy -Stylized graphics | You Need "
     "Android V.2.2.3 Or Higher To Install This apk",
     4590, 2475, false, false, true, false},
    {"UpdateMarvel", 7, "Download Marvel: Super Heroes", "Download Marvel: Super Heroes Apk",
     "Size : 7.62 MB", nullptr, Link::ShareLink, Link::SharePage, FeatureBoxStyle::Information,
     "Game Feature:-Great graphics -45 tasks -More than 91 characters -Absorbing gameplay | Need "
     "Android V.4.0.3 Or Higher To Install This Apk",
     4560, 2460, false, false, true, false},
}};

// Every pattern is anchored at both ends, so the contains() calls that use it demand a match of
// the whole link. For None, "^$" accepts only an empty text.
QString Pattern(Link kind) {
    switch (kind) {
        case Link::ShareLink:
            return R"(^https://www\.example\.com/s/[a-z0-9]+/[^/?]+\?dl=1$)";
        case Link::SharePage:
            return R"(^https://www\.example\.com/s/[a-z0-9]+/[^/?]+\?dl=0$)";
        case Link::DownloadPage:
            return R"(^https://www\.example\.net/download/[a-z0-9]+/[^/?]+$)";
        case Link::DirectServer:
            return R"(^https://dl[0-9]*\.example\.net/[a-z0-9]+/[a-z0-9]+/[^/?]+$)";
        case Link::GamePortal:
            return R"(^https://games\.example\.org/dl/[a-z0-9]+/[0-9]+/[a-z_]+/[^/?]+$)";
        case Link::None:
            return "^$";
    }
    return {};
}

// The parameter indexes both kExpected and Catalog() at once.
class CatalogEntryTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(CatalogEntryTest, HoldsItsTextsPathAndLinks) {
    // Both lookups use the same index, so an entry moved within the catalog fails the dialog-name
    // check first, tagged "catalog order".
    const ExpectedEntry& want = kExpected[GetParam()];
    const CatalogEntry& entry = Catalog()[GetParam()];
    EXPECT_EQ(entry.dialogName, want.dialog) << "catalog order";
    // The lowercased dialog name must lead back to this very entry object, not merely to an equal
    // one. So lookup by a lowercase name has to find a mixed-case name.
    EXPECT_EQ(FindCatalogEntry(QString::fromLatin1(want.dialog).toLower().toStdString()), &entry);
    EXPECT_EQ(entry.caption, want.caption);
    EXPECT_EQ(entry.heading, want.heading);
    EXPECT_EQ(entry.sizeText, want.size);
    // Rows with a fixed path need an exact match. For a nullptr row, "[^\\]+" lets the path hold
    // one segment only after the folder name.
    if (want.savePath) {
        EXPECT_EQ(entry.savePath, want.savePath);
    } else {
        EXPECT_TRUE(QCatalogText(entry.savePath)
                        .contains(QRegularExpression(R"(^File Download\\[^\\]+\.apk$)")))
            << entry.savePath;
    }
    // QCatalogText converts the entry's text to a QString so that QRegularExpression can test it;
    // the raw link is streamed as the failure message.
    EXPECT_TRUE(QCatalogText(entry.directLink).contains(QRegularExpression(Pattern(want.direct))))
        << entry.directLink;
    EXPECT_TRUE(
        QCatalogText(entry.fallbackLink).contains(QRegularExpression(Pattern(want.fallback))))
        << entry.fallbackLink;
    // The flag must agree with the expected kind, so an entry whose fallback text is empty, which
    // is what the None pattern demands, reports no fallback link.
    EXPECT_EQ(entry.HasFallbackLink(), want.fallback != Link::None);
    EXPECT_EQ(entry.featureBox, want.box);
    if (want.feature) {
        EXPECT_EQ(entry.featureText, want.feature);
    } else {
        EXPECT_TRUE(QCatalogText(entry.featureText).startsWith("Game Feature"));
        EXPECT_TRUE(QCatalogText(entry.featureText).contains(" | "));
    }
    EXPECT_EQ(entry.clientWidth, want.width);
    EXPECT_EQ(entry.clientHeight, want.height);
    EXPECT_EQ(entry.taskbarButton, want.taskbar);
    EXPECT_EQ(entry.maximizeButton, want.maximize);
    EXPECT_EQ(entry.programIcon, want.icon);
    // Compared as a bool, so start positions other than Stored are only checked to be not Stored.
    EXPECT_EQ(entry.startPosition == StartPosition::Stored, want.stored);
    // Exactly one entry has its heading at 360; every other entry has it at 300. The dialog test
    // checks the same rule again on Label1's top.
    EXPECT_EQ(entry.headingTop, entry.dialogName == "UpdateMarvel" ? 360 : 300);
}

// The name generator uses each row's dialog name, so a failure is reported under that name. gtest
// requires these names to be unique and to be valid identifiers, which the dialog names are.
INSTANTIATE_TEST_SUITE_P(Entries, CatalogEntryTest, ::testing::Range<std::size_t>(0, 27),
                         [](const auto& info) {
                             return std::string(kExpected[info.param].dialog);
                         });

// The name a phone's install box gives the game: the caption without "Download" before it,
// "Apk" after it and the blanks around.
TEST(CatalogTest, GameNamesAreTheCaptionsWithoutDownloadAndApk) {
    // Each pair holds a dialog name and the game name expected from its caption. A caption of the
    // form "Download X Apk" gives "X". A caption that ends in a blank, or lacks "Download" or
    // "Apk", still gives the bare name, and blanks inside the name, such as those around a colon,
    // stay.
    const std::pair<const char*, const char*> cases[] = {
        {"Updategta", "Grand Theft Auto 3"},  // "Download Grand Theft Auto 3"
        {"ApdateRise", "Rise And Destroy"},   // "Rise And Destroy Apk"
        {"UpdateInjustice", "Injustice Gods Among Us"},  // a blank at the end
        {"UpdateLegacy", "Legacy Quest"},     // "Download Legacy Quest Apk"
        {"UpdateSpeed", "NFS : No Limit"},
    };
    for (const auto& [dialog, name] : cases) {
        // Looked up here by the exact mixed-case name, the other way round from the lowercase
        // lookup in the entry test.
        const CatalogEntry* entry = FindCatalogEntry(dialog);
        // ASSERT stops this test at a missing entry, so GameName is never called through a null
        // pointer.
        ASSERT_NE(entry, nullptr) << dialog;
        EXPECT_EQ(GameName(*entry), name) << dialog;
    }
}

// Fails on two entries that would write to the same file, or on any link leaving the example
// domains.
TEST(CatalogTest, SavePathsAreDistinctAndLinksStayOnReservedDomains) {
    ASSERT_EQ(Catalog().size(), 27u);
    // Paths go in lowercased, so two paths that differ only in letter case count as one. The final
    // size of 27 then proves that no two entries share a file, even where file names ignore case.
    QSet<QString> paths;
    // The host is any run of lowercase letters, digits and dots that ends in the example
    // second-level name under com, net or org, followed by the first slash of the path.
    const QRegularExpression reserved(R"(^https://[a-z0-9.]*example\.(com|net|org)/)");
    for (const CatalogEntry& entry : Catalog()) {
        paths.insert(QCatalogText(entry.savePath).toLower());
        EXPECT_TRUE(QCatalogText(entry.directLink).contains(reserved)) << entry.directLink;
        // Only a present fallback is checked, because an entry without one holds an empty text
        // that could never match.
        if (entry.HasFallbackLink()) {
            EXPECT_TRUE(QCatalogText(entry.fallbackLink).contains(reserved)) << entry.fallbackLink;
        }
    }
    EXPECT_EQ(paths.size(), 27);
    // An unknown name gives nullptr rather than some other entry.
    EXPECT_EQ(FindCatalogEntry("NoSuchDialog"), nullptr);
}

class DialogOfEntryTest : public DownloadFixture,
                          public ::testing::WithParamInterface<std::size_t> {};

TEST_P(DialogOfEntryTest, ShowsTheEntryAndActsOnItsLabels) {
    const ExpectedEntry& want = kExpected[GetParam()];
    // Fetched from the fixture before the window is opened, so the same object is checked after
    // both Open calls.
    DownloadDialog& dialog = Dialog(want.dialog);
    windows.Open(want.dialog);
    // Opening an already open dialog must show the same window again, not create a second one; the
    // count of one below proves it.
    windows.Open(want.dialog);  // the one dialog is shown again
    ASSERT_EQ(windows.OpenWindows().size(), 1u);
    // The properties below are read from the top-level native widget, not from the dialog object.
    QWidget* top = NativeWindow(dialog);
    EXPECT_EQ(top->windowTitle(), want.caption);
    EXPECT_EQ(WidthTwips(top), want.width);
    EXPECT_EQ(HeightTwips(top), want.height);
    EXPECT_EQ(top->windowType() == Qt::Tool, !want.taskbar);
    EXPECT_EQ(top->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), want.maximize);
    // No entry has a minimize button, so this is checked without reference to the row.
    EXPECT_FALSE(top->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    if (!want.icon) {
        EXPECT_TRUE(top->windowIcon().isNull()) << "the window system's default icon";
    }
    if (want.stored) {
        // The stored position is given in twips and converted with TwipsToPixels, so the check
        // holds at any screen density the units helper supports.
        EXPECT_EQ(top->pos(), QPoint(TwipsToPixels(120), TwipsToPixels(450)));
    }
    EXPECT_EQ(Text(dialog, "Label1"), want.heading);
    // The same 360-or-300 rule as the entry test, measured here on the shown label in twips.
    EXPECT_EQ(TopTwips(Control<QLabel>(dialog, "Label1")),
              QLatin1String(want.dialog) == QLatin1String("UpdateMarvel") ? 360 : 300);
    EXPECT_EQ(Text(dialog, "Label3"), want.size);
    // The heading and the read-out start at their tops; the one-line labels below the bar
    // have their text centred in their height.
    for (const auto& [label, alignment] :
         {std::pair{"Label1", Qt::AlignLeft | Qt::AlignTop},
          std::pair{"Label2", Qt::AlignRight | Qt::AlignTop},
          std::pair{"Label3", Qt::AlignLeft | Qt::AlignVCenter},
          std::pair{"Label5", Qt::AlignLeft | Qt::AlignVCenter}}) {
        EXPECT_EQ(Control<QLabel>(dialog, label)->alignment(), alignment) << label;
    }
    EXPECT_EQ(Control<QPushButton>(dialog, "btnStartDL")->text(), "Download!");
    EXPECT_FALSE(Control<QProgressBar>(dialog, "ProgressBar1")->isTextVisible());
    EXPECT_EQ(Text(dialog, "Label5"), "Error Download? Click Here.");

    // A nullptr feature means the program supplies the text, so the label is present. Only an
    // empty string means no label.
    const bool hasFeature = want.feature == nullptr || *want.feature != '\0';
    // ASSERT keeps the later lookups and clicks on Label4 from running against a control that was
    // expected to be missing.
    ASSERT_EQ(Control<QLabel>(dialog, "Label4") != nullptr, hasFeature);
    if (hasFeature) {
        EXPECT_EQ(Text(dialog, "Label4"), "See Feature");
        // One click must raise exactly one message, whose prompt is the entry's feature text, read
        // back through the dialog rather than from the row, so rows with a nullptr feature are
        // covered too.
        ClickLabel(dialog, "Label4");
        ASSERT_EQ(services.fakeMessages.shown.size(), 1u);
        EXPECT_EQ(Prompt(0), QCatalogText(dialog.Entry().featureText));
        // The row's box style selects between the two button sets. The Information style adds the
        // information icon; any other style adds the help button instead.
        EXPECT_EQ(services.fakeMessages.shown[0].style, want.box == FeatureBoxStyle::Information
                                                            ? vbOKOnly | vbInformation
                                                            : vbOKOnly | vbMsgBoxHelpButton);
    }
    // The hand shows only where a click does something.
    EXPECT_EQ(Control<QLabel>(dialog, "Label5")->cursor().shape(),
              want.fallback == Link::None ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // Label4's cursor is checked only where the label exists.
    if (hasFeature) {
        EXPECT_EQ(Control<QLabel>(dialog, "Label4")->cursor().shape(), Qt::PointingHandCursor);
    }
    // Opened() lists each link handed to the system opener. Without a fallback nothing may be
    // opened; with one, exactly that link is opened, once.
    ClickLabel(dialog, "Label5");
    if (want.fallback == Link::None) {
        EXPECT_TRUE(Opened().isEmpty());
    } else {
        EXPECT_EQ(Opened(), QStringList{QCatalogText(dialog.Entry().fallbackLink)});
    }
}

// Same indices and naming as the entry test, so one dialog name ties both test cases to a single
// catalog row.
INSTANTIATE_TEST_SUITE_P(Entries, DialogOfEntryTest, ::testing::Range<std::size_t>(0, 27),
                         [](const auto& info) {
                             return std::string(kExpected[info.param].dialog);
                         });

// Expects 28 forms: one per catalog entry, in catalog order, with the updater last. Each must be
// registered under its own name in windows and be a secondary window.
TEST_F(DownloadFixture, CreatesOneWindowPerEntryAndTheUpdater) {
    ASSERT_EQ(forms.size(), 28u);
    for (std::size_t i = 0; i < Catalog().size(); ++i) {
        EXPECT_EQ(forms[i]->Name(), Catalog()[i].dialogName);
        EXPECT_EQ(windows.Find(forms[i]->Name()), forms[i].get());
        EXPECT_EQ(forms[i]->WindowKind(), Form::Kind::Secondary);
    }
    EXPECT_EQ(forms.back()->Name(), "UpdateProgram");
}

TEST_F(DownloadFixture, SeveralDialogsOpenTogether) {
    windows.Open("Casino");
    windows.Open("Leos");
    // Opening a dialog that is already open neither adds a window nor moves it. The list stays in
    // the order in which the windows were first opened.
    windows.Open("Casino");
    ASSERT_EQ(windows.OpenWindows().size(), 2u);
    EXPECT_EQ(windows.OpenWindows()[0]->Name(), "Casino");
    EXPECT_EQ(windows.OpenWindows()[1]->Name(), "Leos");
}

}  // namespace
}  // namespace qf::test
