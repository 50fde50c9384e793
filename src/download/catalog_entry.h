#pragma once
// The catalog: 27 downloadable games, built into the program and never changed at run time.
// Each entry carries what its download dialog shows, where the package is fetched from and
// where it is saved (relative to the program folder, with backslashes).
#include <span>
#include <string>
#include <string_view>

namespace qf {

enum class FeatureBoxStyle {
    Information,  // information icon, OK button
    Help,         // OK and Help buttons, no icon
};

enum class StartPosition {
    SystemDefault,  // where the window system places new windows
    Stored,         // 120, 450 twips from the screen's top left corner
};

struct CatalogEntry {
    std::string_view dialogName;
    std::string_view caption;
    std::string_view heading;
    std::string_view sizeText;
    std::string_view savePath;
    std::string_view directLink;
    std::string_view fallbackLink;  // empty: the fall-back label does nothing
    std::string_view featureText;   // empty: the dialog has no "See Feature" label
    FeatureBoxStyle featureBox;
    int clientWidth;   // twips
    int clientHeight;  // twips
    bool taskbarButton;
    bool maximizeButton;
    bool programIcon;
    StartPosition startPosition;
    int headingTop = 300;  // twips

    bool HasFallbackLink() const { return !fallbackLink.empty(); }
    bool HasFeature() const { return !featureText.empty(); }
};

// Every entry, in the order of the catalog pages and, within a page, of their tiles.
std::span<const CatalogEntry> Catalog();

// The entry whose dialog has this name (compared without regard to case), or null.
const CatalogEntry* FindCatalogEntry(std::string_view dialogName);

// Catalog texts are UTF-8, as every text of the windows.
inline std::string CatalogText(std::string_view text) { return std::string(text); }

// The game's name as the player knows it: the dialog's caption without its "Download" and
// "Apk" ("Download Legacy Quest Apk" names "Legacy Quest").
std::string GameName(const CatalogEntry& entry);

inline constexpr int kStoredLeftTwips = 120;
inline constexpr int kStoredTopTwips = 450;

}  // namespace qf
