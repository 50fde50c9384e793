#pragma once
// The program updater "Auto Update.": downloads the update archive into the Update folder
// beside the program and tells the user to open it. It installs nothing; that is the user's
// work. The transfer, progress and read-out are those of the download dialogs.
#include "download/transfer_session.h"
#include "platform/form.h"
#include "platform/window_names.h"

namespace qf {

class UpdateProgram final : public Form {
public:
    static constexpr const char* kName = window_names::kUpdater;
    static constexpr const char* kUpdateLink =
        "https://www.example.com/s/x2q8m4v7k1c9p3z/File_Update.rar?dl=1";
    static constexpr const char* kVersionLink =
        "https://www.example.com/s/h5w1n8r3t6y0b2d/Version.txt?dl=0";
    static constexpr const char* kManualLink =
        "https://www.example.com/s/x2q8m4v7k1c9p3z/File_Update.rar?dl=0";
    static constexpr const char* kSavePath = "Update\\File Update.rar";
    static constexpr const char* kCompletionPrompt =
        "Update Completed Please Open File \\QuillfernGames\\Update";
    static constexpr const char* kScheduleNote =
        "Program Ini Akan DiUpdate Setiap Hari Kamis,Sabtu,Dan Minggu | This program will be "
        "updated every Thursday , Saturday and Sunday";

    UpdateProgram(WindowSet& windows, Services& services);

    TransferSession& Session() { return session_; }
    // The timers of the current opening: the one-second read-out (Timer1) and the 100 ms
    // marquee of the schedule note (Timer2); null before the first opening.
    WindowTimer* ReadoutTimer() const { return readoutTimer_; }
    WindowTimer* MarqueeTimer() const { return marqueeTimer_; }

protected:
    void CreateControls() override;
    bool QueryClose() override;
    FormStyle Style() const override;

private:
    TransferSession session_;
    WindowTimer* readoutTimer_ = nullptr;
    WindowTimer* marqueeTimer_ = nullptr;
};

}  // namespace qf
