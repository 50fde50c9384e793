// Where the ADB client is not built, no phone is ever found.
#include "download/background_call.h"
#include "download/phone_install.h"

namespace qf {

PhoneInstaller::PhoneInstaller(Form& form, Services& services, TransferSession& session)
    : form_(form), services_(services), session_(session), calls_(std::make_unique<BackgroundCall>()) {}

PhoneInstaller::~PhoneInstaller() = default;

void PhoneInstaller::Offer(const QString&, const QString&) {}

}  // namespace qf
