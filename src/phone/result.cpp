/*
 * Gives each Failure the short fixed token used in tests and logs, so a failure can be compared or
 * logged without its detail text.
 */
#include "phone/result.h"

namespace qf::phone {

// Each enumerator has its own case, and no default is given; a value outside the enumeration, such
// as one cast from an integer, falls through to "unknown".
const char* Token(Failure failure)
{
    switch (failure) {
    case Failure::None: return "ok";
    case Failure::NoServer: return "no-server";
    case Failure::ServerDidNotStart: return "server-did-not-start";
    case Failure::NotListening: return "not-listening";
    case Failure::TimedOut: return "timed-out";
    case Failure::ConnectionLost: return "connection-lost";
    case Failure::ProtocolError: return "protocol-error";
    case Failure::ServerRefused: return "server-refused";
    case Failure::NoDevice: return "no-device";
    case Failure::DeviceUnauthorized: return "device-unauthorized";
    case Failure::DeviceOffline: return "device-offline";
    case Failure::InstallRefused: return "install-refused";
    case Failure::FileUnreadable: return "file-unreadable";
    case Failure::Cancelled: return "cancelled";
    case Failure::InvalidArgument: return "invalid-argument";
    }
    return "unknown";
}

}  // namespace qf::phone
