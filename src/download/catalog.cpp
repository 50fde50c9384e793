/*
 * Keeps the download dialogs as one constant table of CatalogEntry rows, written with designated
 * initializers. Those initializers must name the fields in the order CatalogEntry declares them,
 * or the table does not compile. A field a row leaves out, such as headingTop on every row but the
 * last, is initialized as the struct's declaration defines. Catalog hands out the whole table,
 * FindCatalogEntry finds a row by dialog name without regard to ASCII case, and GameName cuts a
 * leading "Download" word and a trailing "Apk" word from a row's caption. Every pointer and view
 * these return refers to the static table, so it stays valid for the whole run.
 */
#include <algorithm>
#include <cctype>
#include <array>

#include "download/catalog_entry.h"

namespace qf {
namespace {

// The links point at the reserved example domains; a build for a real distribution replaces
// them with the label's own shares. Every package is fetched over HTTPS.
constexpr std::array<CatalogEntry, 27> kCatalog{{
    {
        .dialogName = "Updategta",
        .caption = "Download Grand Theft Auto 3",
        .heading = "Download Grand Theft Auto 3",
        .sizeText = "Size : 8.93 MB",
        .savePath = "File Download\\2_grand_theft_auto_iii(KTZ).apk",
        .directLink = "https://www.example.com/s/55lgxjjnrnw2kpy/2_grand_theft_auto_iii.apk?dl=1",
        .fallbackLink = "https://www.example.com/s/55lgxjjnrnw2kpy/2_grand_theft_auto_iii.apk?dl=0",
        .featureText = "",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4605,
        .clientHeight = 2355,
        .taskbarButton = true,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "ApdateRise",
        .caption = "Rise And Destroy Apk",
        .heading = "Download Rise And Destroy Apk",
        .sizeText = "Size : 22.4 MB",
        .savePath = "File Download\\1_rise_and_destroy(KTZ).apk",
        .directLink = "https://www.example.com/s/ik6v57i12tezat2/1_rise_and_destroy.apk?dl=1",
        .fallbackLink = "https://www.example.net/download/gioxzivpee4u/1_rise_and_destroy.apk",
        .featureText = "Game Feature:-Unique monsters -Chaos and destruction -90 levels -Many "
                       "bonuses | Need Android V.4.0.2 Or Higher To Install This Apk",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4680,
        .clientHeight = 2445,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateInjustice",
        .caption = "Download Injustice Gods Among Us ",
        .heading = "Download Injustice Gods Among Us Apk ",
        .sizeText = "Size : 20.8 MB",
        .savePath = "File Download\\1_injustice_gods_among_us(KTZ).apk",
        .directLink =
            "https://www.example.com/s/hgfegwgkggtak7c/1_injustice_gods_among_us.apk?dl=1",
        .fallbackLink =
            "https://www.example.net/download/p4g4ybt12c6q/1_injustice_gods_among_us.apk",
        .featureText = "Game Feature : -Huge choice of characters -Feature of heroes -Improve "
                       "your team -Beautiful graphics | Need Android V.4.0.0 Or Higher To Instal "
                       "This Apk",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4605,
        .clientHeight = 2400,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "Casino",
        .caption = "FullHouse Casino Apk",
        .heading = "Download Full House Casino Apk (Online)",
        .sizeText = "Size : 11.1MB",
        .savePath = "File Download\\full_house_casino_lucky_slots(KTZ).apk",
        .directLink = "https://dl4.example.net/g9eo32cb5hvd1j5xffsx2tm7yaar3343/mvb69dromzol/"
                      "full_house_casino_lucky_slots.apk",
        .fallbackLink =
            "https://www.example.net/download/mvb69dromzol/full_house_casino_lucky_slots.apk",
        .featureText = "Game Feature: -Comprehensive casino game with slots and all kinds of "
                       "table game you like! -The essence of social Casino. -Invite and interact "
                       "with friends on facebook -Amazing Jackpot Rewards! Social Points Rewards, "
                       "Big Win, Level & Jackpots -Various bonuses that give you loads of free "
                       "chip to play daily! -Honor Titles like MVP and Hot player titles & of "
                       "course ranking rewards | Need Android V.2.3.0 Or Higher To Install This "
                       "Apk",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4665,
        .clientHeight = 2415,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "Cyberlord",
        .caption = "Download Cyberlords: Arcology",
        .heading = "Download Cyberlords: Arcology Apk",
        .sizeText = "Size : 13.5 MB",
        .savePath = "File Download\\cyberlords_arcology(KTZ).apk",
        .directLink = "https://www.example.com/s/pbey091j4crkz8o/cyberlords_arcology.apk?dl=1",
        .fallbackLink = "https://www.example.net/download/viprbf6uov1b/cyberlords_arcology.apk",
        .featureText = "Game Feature:-Unique characters -Interesting story -4 difficulty levels "
                       "-Over 20 types of weapons -Many dangerous enemies | Need Android V.1.0.4 "
                       "Or Higher To Instal This Apk",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4695,
        .clientHeight = 2415,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::Stored,
    },
    {
        .dialogName = "Leos",
        .caption = "Download Leos Fortune ",
        .heading = "Download Leos Fortune Apk",
        .sizeText = "Size : 46.2 MB",
        .savePath = "File Download\\1_leos_fortune(KTZ).apk",
        .directLink = "https://www.example.com/s/unpqp8tx3blgb9d/1_leos_fortune.apk?dl=0",
        .fallbackLink = "https://www.example.net/download/mmuqytxj1hvv/1_leos_fortune.apk",
        .featureText = "Game Feature : -Colorful graphics -Different levels -Simple controls "
                       "-Absorbing gameplay | Need Android V.4.0.4 Or Higher To Instal This Apk",
        .featureBox = FeatureBoxStyle::Help,
        .clientWidth = 4605,
        .clientHeight = 2385,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateMotor",
        .caption = "Download Top motorcycle climb racing 3D",
        .heading = "Download Top Motorcycle Climb Racing 3D Apk",
        .sizeText = "Size : 24.7 MB",
        .savePath = "File Download\\1_top_motorcycle_climb_racing_3d(KTZ).apk",
        .directLink =
            "https://www.example.com/s/wgdo49kq6lz2rre/1_top_motorcycle_climb_racing_3d.apk?dl=1",
        .fallbackLink =
            "https://www.example.net/download/9i211xrq2w5s/1_top_motorcycle_climb_racing_3d.apk",
        .featureText = "Game Feature: -Blocky graphics -4 different bikes -Many levels -Realistic "
                       "physics -Fun music | Need Android V.2.3.3 Or Higher To Install This Apk",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4575,
        .clientHeight = 2400,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateReal",
        .caption = "Download Real Steel HD Apk",
        .heading = "Download Real Steel HD Apk",
        .sizeText = "Size : 15.40 MB",
        .savePath = "File Download\\2_real_steel_hd(KTZ).apk",
        .directLink = "https://www.example.com/s/90l5kayv0yp4xkf/2_real_steel_hd.apk?dl=1",
        .fallbackLink = "https://www.example.com/s/90l5kayv0yp4xkf/2_real_steel_hd.apk?dl=0",
        .featureText = "Game Feature:-Giant fighting robots -Over 20 robots to build -Career and "
                       "free fight modes -Good controls | Need Android V.2.3.0 Or Higher To "
                       "Install This Apk",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4590,
        .clientHeight = 2460,
        .taskbarButton = true,
        .maximizeButton = true,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateLegacy",
        .caption = "Download Legacy Quest Apk",
        .heading = "Download Legcy Quest Apk",
        .sizeText = "Size : 21 MB",
        .savePath = "File Download\\1_legacy_quest(KTZ).apk",
        .directLink = "https://www.example.com/s/mi227komwcjgajy/1_legacy_quest.apk?dl=1",
        .fallbackLink = "https://www.example.net/download/5kf69fl9yty1/1_legacy_quest.apk",
        .featureText = "Game Feature:-Brave hero -Over 60 dungeons -Character progression "
                       "-Powerful bosses | Need Android V.4.0.3 Or Higher To Install This Apk",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4560,
        .clientHeight = 2400,
        .taskbarButton = true,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateMinecraft",
        .caption = "Minecraft PE Apk",
        .heading = "Download Minecraft Pocket Editor Apk",
        .sizeText = "Size : 15.9 MB",
        .savePath = "File Download\\Minecraft - Pocket Edition v0.12.2(KTZ).apk",
        .directLink = "https://dl4.example.net/4uy1lmkcx30b68w7ovamnlb56ju47biw/roi94p0es6i9/"
                      "Minecraft_-_Pocket_Edition_v0.12.2.apk",
        .fallbackLink =
            "https://www.example.net/download/roi94p0es6i9/Minecraft_-_Pocket_Edition_v0.12.2.apk",
        .featureText = "Game Feature:-Endless worlds -Survival and creative modes -Build anything "
                       "you can imagine -Play with friends over the local network | You Need "
                       "Android V.2.3.0 Or Higher To Install This Apk",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4575,
        .clientHeight = 2460,
        .taskbarButton = true,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateBuild",
        .caption = "Download Anno: Build An Empire ",
        .heading = "DownloadAnno: Build An Empire Apk (Online)",
        .sizeText = "Size : 27.7 MB",
        .savePath = "1_anno_build_an_empire(KTZ).apk",
        .directLink = "https://www.example.com/s/tfb9gjyi0gpxmbf/1_anno_build_an_empire.apk?dl=1",
        .fallbackLink = "https://www.example.com/s/tfb9gjyi0gpxmbf/1_anno_build_an_empire.apk?dl=0",
        .featureText = "Game Feature: -Good graphics -150 different buildings -Over 60 types of "
                       "resources -Play with friends | You Need Android V.4.0.1 Or Higher To "
                       "Install This Game",
        .featureBox = FeatureBoxStyle::Help,
        .clientWidth = 4560,
        .clientHeight = 2415,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateGenesis",
        .caption = "Download Eve Of The Genesis Apk",
        .heading = "Download Eve Of The Ganesis Apk",
        .sizeText = "Size : 27.7 MB",
        .savePath = "File Download\\1_rpg_eve_of_the_genesis_hd(KTZ).apk",
        .directLink =
            "https://www.example.com/s/6qtgh59cns71oc1/1_rpg_eve_of_the_genesis_hd.apk?dl=1",
        .fallbackLink =
            "https://www.example.com/s/6qtgh59cns71oc1/1_rpg_eve_of_the_genesis_hd.apk?dl=0",
        .featureText = "Game Feature: -Fascinating fights -Development of characters -Set of "
                       "achievements -Retro graphics | You Need Android V.1.0.6 Or Higher To "
                       "Install This Apk",
        .featureBox = FeatureBoxStyle::Help,
        .clientWidth = 4560,
        .clientHeight = 2460,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = false,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateCrhono",
        .caption = "Download Crhono Saga Apk",
        .heading = "Download Crhono Saga Apk (Online)",
        .sizeText = "Size : 43.76 MB",
        .savePath = "File Download\\1_chrono_saga(KTZ).apk",
        .directLink = "https://www.example.com/s/2afrl7c5yu067mv/1_chrono_saga.apk?dl=1",
        .fallbackLink = "https://www.example.com/s/2afrl7c5yu067mv/1_chrono_saga.apk?dl=0",
        .featureText = "Game Feature:-Many different characters -Interesting tasks -Strong "
                       "opponents -Dynamic fights -Hero upgrades | You Need Android V.2.0.1 Or "
                       "Higher To Install This Apk",
        .featureBox = FeatureBoxStyle::Help,
        .clientWidth = 4620,
        .clientHeight = 2475,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateSpeed",
        .caption = "NFS : No Limit Apk",
        .heading = "Download Need For Speed : No Limit Apk",
        .sizeText = "Size : 14.7 MB",
        .savePath = "File Download\\1_need_for_speed_no_limits(KTZ).apk",
        .directLink =
            "https://www.example.com/s/w1u9j82q511iuke/1_need_for_speed_no_limits.apk?dl=1",
        .fallbackLink =
            "https://www.example.com/s/w1u9j82q511iuke/1_need_for_speed_no_limits.apk?dl=0",
        .featureText = "Game Feature:-Great graphics -Good controls -Different cars -Many "
                       "missions -Absorbing gameplay | You Need Android V.4.0.0 To Install This "
                       "Apk",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4560,
        .clientHeight = 2415,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateAdventure",
        .caption = "Download Knights Quest Amazing Adventure Apk",
        .heading = "Download Knights Quest Amazing Adventure Apk",
        .sizeText = "Size : 9.70 MB",
        .savePath = "File Download\\1_knights_quest_amazing_adventure(KTZ).apk",
        .directLink =
            "https://www.example.com/s/ixbjij2ldrswpxj/1_knights_quest_amazing_adventure.apk?dl=1",
        .fallbackLink =
            "https://www.example.com/s/ixbjij2ldrswpxj/1_knights_quest_amazing_adventure.apk?dl=0",
        .featureText = "Game Feature:-Retro graphics -Simple controls -Character progression "
                       "-Endless gameplay | You Need Android V.4.0.1 To Install This Apk",
        .featureBox = FeatureBoxStyle::Help,
        .clientWidth = 4590,
        .clientHeight = 2400,
        .taskbarButton = true,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateCoc",
        .caption = "Download Clash Of Clans Apk",
        .heading = "Download Clash Of Clans Apk (Online)",
        .sizeText = "Size : 46.57 MB",
        .savePath = "File Download\\Clash.of.Clans.v7.200.19(KTZ).apk",
        .directLink = "https://www.example.com/s/2tg62lfy1tyi6ka/Clash.of.Clans.v7.200.19.apk?dl=1",
        .fallbackLink =
            "https://www.example.com/s/2tg62lfy1tyi6ka/Clash.of.Clans.v7.200.19.apk?dl=0",
        .featureText = "Game Feature:-Build your village into an unbeatable fortress -Raise your "
                       "own army of Barbarians, Archers, Hog Riders, Wizards, Dragons and other "
                       "mighty fighters -Battle with players worldwide and take their Trophies "
                       "-Join together with other players to form the ultimate Clan -Fight "
                       "against rival Clans in epic Clan Wars  -Build 18 unique units with "
                       "multiple levels of upgrades -Discover your favorite attacking army from "
                       "countless combinations of troops, spells, Heroes and Clan reinforcements  "
                       "-Defend your village with a multitude of Cannons, Towers, Mortars, Bombs, "
                       "Traps and Walls -Fight against the Goblin King in a campaign through the "
                       "realm | You Need Android V.4.0.0 Or Higher To Install This Apk",
        .featureBox = FeatureBoxStyle::Help,
        .clientWidth = 4560,
        .clientHeight = 2445,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = false,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "Updateguns",
        .caption = "Download Gun's And Glory Apk",
        .heading = "Download Gun's And Glory Apk",
        .sizeText = "Size : 18.39 MB",
        .savePath = "File Download\\2_grand_theft_auto_iii.apk",
        .directLink = "https://games.example.org/dl/3k8tgg5c86k32fha650a7h26/1447286400/"
                      "guns_and_glory/2_grand_theft_auto_iii.apk",
        .fallbackLink = "",
        .featureText = "Game Feature :-60 absorbing levels -Many characters -15 types of enemies "
                       "-Various weapons | You Need Android V.1.5.0 Or Higher To Instll This Apk",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4560,
        .clientHeight = 2445,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = false,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateSeven",
        .caption = "Download Seven Knight Apk",
        .heading = "Download Seven Knight Apk (Online)",
        .sizeText = "Size : 36.1 MB",
        .savePath = "File Download\\1_seven_knights(KTZ).apk",
        .directLink = "https://www.example.com/s/5cxx4vjavjm9mst/1_seven_knights.apk?dl=1",
        .fallbackLink = "https://www.example.com/s/5cxx4vjavjm9mst/1_seven_knights.apk?dl=0",
        .featureText = "Game Feature:-Over 200 heroes -Absorbing tasks -Different game modes "
                       "-Play with friends -Character progression | You Need Android V.4.0.0 To "
                       "Install This Apk",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4770,
        .clientHeight = 2400,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = false,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateTraffic",
        .caption = "Download Real Race Crash Traffic 3D Apk",
        .heading = "Download Real Race Crash Traffic 3D Apk",
        .sizeText = "Size : 41.8 MB",
        .savePath = "File Download\\1_real_racer_crash_traffic_3d(KTZ).apk",
        .directLink =
            "https://www.example.com/s/0mz2busg1dvuhvf/1_real_racer_crash_traffic_3d.apk?dl=1",
        .fallbackLink =
            "https://www.example.com/s/0mz2busg1dvuhvf/1_real_racer_crash_traffic_3d.apk?dl=0",
        .featureText = "Game Feature:-Great graphics -Different cars -3 game modes -Different "
                       "times of day| You Need Android V.4.0.0 To Install This Apk",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4560,
        .clientHeight = 2460,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateGeometry",
        .caption = "Download Geometry Dash Apk",
        .heading = "Download Geometry Dash Apk",
        .sizeText = "Size : 47.59 MB",
        .savePath = "File Download\\1_geometry_dash(KTZ).apk",
        .directLink = "https://www.example.com/s/diewuyufnppuk3v/1_geometry_dash.apk?dl=1",
        .fallbackLink = "https://www.example.com/s/diewuyufnppuk3v/1_geometry_dash.apk?dl=0",
        .featureText = "Game Feature: -Excellent graphics -Fascinating levels -Set of "
                       "achievements and awards -Unique soundtracks -Editor of levels | You Need "
                       "Android V.2.2.0 Or Higher To Install This Apk",
        .featureBox = FeatureBoxStyle::Help,
        .clientWidth = 4560,
        .clientHeight = 2430,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateKingdom",
        .caption = "Download Kingdom In Chaos Apk",
        .heading = "Download Kingdom In Chaos Apk ",
        .sizeText = "Size : 28.5 MB",
        .savePath = "File Download\\1_kingdom_in_chaos(KTZ).apk",
        .directLink = "https://www.example.com/s/o3vjbeq2s3ec092/1_kingdom_in_chaos.apk?dl=1",
        .fallbackLink = "https://www.example.com/s/o3vjbeq2s3ec092/1_kingdom_in_chaos.apk?dl=0",
        .featureText = "Game Feature :-6 classes of enemies -Over 500 types of equipment -Unique "
                       "hero skills -Interesting missions | You Need Android V.2.3.0 Or Higher To "
                       "Install This Apk",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4560,
        .clientHeight = 2445,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateDungeon",
        .caption = "Download Dungeon Village Apk",
        .heading = "Download Dungeon Village Apk",
        .sizeText = "Size : 5.16 MB",
        .savePath = "File Download\\1_dungeon_village(KTZ).apk",
        .directLink = "https://www.example.com/s/nwd9x89hww9ducb/1_dungeon_village.apk?dl=1",
        .fallbackLink = "https://www.example.com/s/nwd9x89hww9ducb/1_dungeon_village.apk?dl=0",
        .featureText = "Game Feature:-Build your own village -Recruit adventurers -Explore deep "
                       "dungeons -Retro pixel graphics | You Need Android V.2.3.0 Or Higher To "
                       "Install This Apk",
        .featureBox = FeatureBoxStyle::Help,
        .clientWidth = 4590,
        .clientHeight = 2430,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateNinjas",
        .caption = "Download World Of Ninjas Apk",
        .heading = "Download World Of Ninjas Apk",
        .sizeText = "Size : 13.43 MB",
        .savePath = "File Download\\1_world_of_ninjas(KTZ).apk",
        .directLink = "https://www.example.com/s/cakml9yhu1sa6ui/1_world_of_ninjas.apk?dl=1",
        .fallbackLink = "https://www.example.com/s/cakml9yhu1sa6ui/1_world_of_ninjas.apk?dl=0",
        .featureText = "Game Feature:-Over 50 heroes -Absorbing tasks -Amazing skills -Character "
                       "progression -Different equipment | You Need Android V.2.3.0 Or Higher To "
                       "Install This Apk",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4590,
        .clientHeight = 2490,
        .taskbarButton = true,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateTavrel",
        .caption = "Download Tavrel Apk",
        .heading = "Download Tavrel Legend Of The Brofist Apk",
        .sizeText = "Size : 19.1 MB",
        .savePath = "File Download\\1_tavrel_legend_of_the_brofist(KTZ).apk",
        .directLink =
            "https://www.example.com/s/zt0fakfk14a4htt/1_tavrel_legend_of_the_brofist.apk?dl=1",
        .fallbackLink =
            "https://www.example.com/s/zt0fakfk14a4htt/1_tavrel_legend_of_the_brofist.apk?dl=0",
        .featureText = "Game Feature:-Many levels -Different enemies -Simple and good controls "
                       "-Pixel graphics | You Need Android V.2.2.2 Or Higher To Install This Apk",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4575,
        .clientHeight = 2445,
        .taskbarButton = true,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "Updatew2k",
        .caption = "Download WWE 2K Online Apk",
        .heading = "DownloadWWE 2K Apk (Online)",
        .sizeText = "Size : 25.5  MB",
        .savePath = "File Download\\1_wwe_2k(KTZ).apk",
        .directLink = "https://www.example.com/s/6abe50t1z2x7ali/1_wwe_2k.apk?dl=1",
        .fallbackLink = "https://www.example.com/s/6abe50t1z2x7ali/1_wwe_2k.apk?dl=0",
        .featureText = "Game Feature:-Great graphics -Good controls -Many characters -Several "
                       "game modes -Absorbing gameplay| You Need Android V.4.0.0 To Install This "
                       "Apk",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4560,
        .clientHeight = 2385,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateStory",
        .caption = "Download Minecraft Story Apk",
        .heading = "Download Minecraft Story Apk",
        .sizeText = "Size : 16.20 MB",
        .savePath = "File Download\\1_minecraft_story_mode(KTZ).apk",
        .directLink = "https://www.example.com/s/9ljbfui8rce35sb/1_minecraft_story_mode.apk?dl=1",
        .fallbackLink = "https://www.example.com/s/9ljbfui8rce35sb/1_minecraft_story_mode.apk?dl=0",
        .featureText = "Game Feature:-Absorbing story -Many endings -Great comedy -Stylized "
                       "graphics | You Need Android V.2.2.3 Or Higher To Install This apk",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4590,
        .clientHeight = 2475,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
    },
    {
        .dialogName = "UpdateMarvel",
        .caption = "Download Marvel: Super Heroes",
        .heading = "Download Marvel: Super Heroes Apk",
        .sizeText = "Size : 7.62 MB",
        .savePath = "File Download\\1_marvel_super_heroes(KTZ).apk",
        .directLink = "https://www.example.com/s/0iqmnsgponuugh6/1_marvel_super_heroes.apk?dl=1",
        .fallbackLink = "https://www.example.com/s/0iqmnsgponuugh6/1_marvel_super_heroes.apk?dl=0",
        .featureText = "Game Feature:-Great graphics -45 tasks -More than 91 characters "
                       "-Absorbing gameplay | Need Android V.4.0.3 Or Higher To Install This Apk",
        .featureBox = FeatureBoxStyle::Information,
        .clientWidth = 4560,
        .clientHeight = 2460,
        .taskbarButton = false,
        .maximizeButton = false,
        .programIcon = true,
        .startPosition = StartPosition::SystemDefault,
        .headingTop = 360,
    },
}};

// std::isspace takes an int that must be EOF or fit an unsigned char. Where char is signed, a
// plain char holding a byte of 0x80 or above is negative, so it is cast first. Which bytes count
// as space follows the current C locale; in the default locale they are space, tab, newline,
// vertical tab, form feed and carriage return.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Returns a narrower view into the same characters, never a copy, so the result is only good while
// the viewed text lives. Empty or all-space text gives an empty view.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Dialog names and the words around a game's name are ASCII; their case does not count.
bool SameLetters(std::string_view a, std::string_view b) {
    // The four-iterator std::equal returns false at once when the lengths differ. The shorter text
    // is therefore never read past, and a prefix does not count as a match: "abc" does not equal
    // "ABCD", while "updategta" equals "Updategta".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Each byte is lowered on its own, with the same unsigned char cast as IsSpace. Bytes
        // outside ASCII are compared one byte at a time as the locale lowers them, so multi-byte
        // UTF-8 letters are not folded as whole characters.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

// All 27 rows in table order, which follows the pages: page 1's top-left, top-right, bottom-left
// and bottom-right tiles first, and so on through page 7. Page 7's bottom-left tile has no dialog
// and so no row. The span views static storage and is valid for the whole run.
std::span<const CatalogEntry> Catalog() {
    return kCatalog;
}

// A straight scan from the top that returns the first row whose name matches without regard to
// case. No two rows' names match each other that way, so the order of the rows does not change the
// result. The name is not trimmed: " Casino" with a leading space finds nothing.
const CatalogEntry* FindCatalogEntry(std::string_view dialogName) {
    for (const CatalogEntry& entry : kCatalog) {
        if (SameLetters(dialogName, entry.dialogName)) return &entry;
    }
    // Null when nothing matches, including for an empty name, since no row's name is empty;
    // callers must check before using the row.
    return nullptr;
}

// A worked case: the caption "  Download Foo Bar Apk " is trimmed to "Download Foo Bar Apk", loses
// "Download" and the space after it to become "Foo Bar Apk", loses "Apk" to become "Foo Bar ", and
// is trimmed again to "Foo Bar". Only whole words are cut, each only at its own end of the
// caption. A caption without the word keeps what is there.
std::string GameName(const CatalogEntry& entry) {
    std::string_view caption = entry.caption;
    // The caption is viewed, not copied; every step below only narrows this view of the static
    // text.
    std::string_view name = Trimmed(caption);
    // "Download" and the space after it at the start, " Apk" at the end.
    constexpr std::string_view kDownload = "download";
    // The length must exceed the word's 8 letters so that the character after it can be read, and
    // that character must be white space. So "Downloader" and "DownloadFoo" keep their start, a
    // caption that is only "Download" stays whole, and "DOWNLOAD Foo" is cut like "Download Foo".
    if (name.size() > kDownload.size() && SameLetters(name.substr(0, kDownload.size()), kDownload) &&
        IsSpace(name[kDownload.size()])) {
        // Any run of white space after the word goes too, so a double space leaves no blank at the
        // front.
        name.remove_prefix(kDownload.size());
        while (!name.empty() && IsSpace(name.front())) name.remove_prefix(1);
    }
    // The same test at the end: more than 3 letters, with white space just before them. So "Foo
    // apk" loses "apk", while "Fooapk" keeps it. A caption "Download Apk" comes out as "Apk",
    // because after the first cut only 3 letters remain.
    constexpr std::string_view kApk = "apk";
    // Because the size is greater than 3, the index size - 4 read below is always in range.
    if (name.size() > kApk.size() &&
        SameLetters(name.substr(name.size() - kApk.size()), kApk) &&
        IsSpace(name[name.size() - kApk.size() - 1])) {
        // Removing the word leaves the white space before it, which the next trim takes away.
        name.remove_suffix(kApk.size());
    }
    name = Trimmed(name);
    // When nothing is left, the trimmed caption is returned instead, so only an empty or all-space
    // caption comes out empty. The std::string is built here, so the result does not depend on the
    // view after the call.
    return std::string(name.empty() ? Trimmed(caption) : name);
}

}  // namespace qf
