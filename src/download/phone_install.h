#pragma once
// The last step of a verified download: when a phone is connected to this computer (through
// the ADB server of the Android platform tools), the player is asked whether to install the
// game on it, and the package is streamed to it with the dialog's bar and read-out following
// the bytes sent. Without a server, adb or a phone, nothing is asked.
#include <filesystem>
#include <memory>
#include <string>

namespace qf {

class BackgroundCall;
class Form;
class TransferSession;
struct Services;

class PhoneInstaller {
public:
    PhoneInstaller(Form& form, Services& services, TransferSession& session);
    // Stops an install that a closed window left running, and waits for it.
    ~PhoneInstaller();
    PhoneInstaller(const PhoneInstaller&) = delete;
    PhoneInstaller& operator=(const PhoneInstaller&) = delete;

    // Offers |package|, the game |game| saved verified, to the connected phones. Returns once
    // the player has answered and the install has ended, or as soon as the window closes
    // (which stops the install).
    void Offer(const std::string& game, const std::filesystem::path& package);

private:
    Form& form_;
    Services& services_;
    TransferSession& session_;
    std::unique_ptr<BackgroundCall> calls_;
};

}  // namespace qf
