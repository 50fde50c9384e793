#pragma once
// The artwork files of the program folder, relative to it. The build's artwork generator
// writes them; the windows read them. Sizes are in pixels.
namespace qf::artwork {

inline constexpr const char* kStartupBackground = "Artwork\\Startup.png";  // 840 x 400: picBkg
inline constexpr const char* kMenuArtwork = "Artwork\\MainMenu.png";      // 1572 x 780: Image1
inline constexpr const char* kMenuWindow = "Artwork\\MenuWindow.png";     // menu window picture
inline constexpr const char* kPageWindow = "Artwork\\PageWindow.png";     // pages 1-3 and 5-7
inline constexpr const char* kPage4Window = "Artwork\\Page4Window.png";   // page 4
inline constexpr const char* kPageButton = "Artwork\\PageButton.png";     // NEXT/BACK/HOME picture
inline constexpr const char* kProgramIcon = "Artwork\\QuillfernGames.png";  // 64 x 64 icon
inline constexpr const char* kStartupGif = "Gif\\Giffile.gif";

// Tile screenshots: Image\<tile folder>\gbr1.jpg ... gbr4.jpg.
inline constexpr const char* kImageFolder = "Image";
inline constexpr int kShotsPerTile = 4;

}  // namespace qf::artwork
