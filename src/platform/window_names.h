#pragma once
// The names of the program's windows. Windows reach each other by these names through the
// window set, so no window folder needs another's headers. The download dialogs are named by
// their catalog entries.
namespace qf::window_names {

inline constexpr const char* kStartup = "frmSampleViewer";
inline constexpr const char* kMainMenu = "Quillfern";
inline constexpr const char* kComingSoon = "ComingSoon";
inline constexpr const char* kCheckInternet = "CheckInternet";
inline constexpr const char* kCredits = "Form1";
inline constexpr const char* kUpdater = "UpdateProgram";
// Catalog pages 1 ... 7.
inline constexpr const char* kCatalogPages[] = {"GameAndroid",  "GameAndroid2", "GameAndroid3",
                                                "GameAndroid4", "GameAndroid5", "GameAndroid6",
                                                "GameAndroid7"};

}  // namespace qf::window_names
