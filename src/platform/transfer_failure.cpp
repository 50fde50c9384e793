#include "platform/transfer_failure.h"

#include <cerrno>
#include <system_error>

namespace qf {

QString DiskErrorReason(int error) {
    if (error == ENOSPC) return QStringLiteral("the disk is full");
    return QString::fromLocal8Bit(std::generic_category().message(error));
}

QString NoAnswerReason(QNetworkReply::NetworkError error, bool certificateRefused) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
            return QStringLiteral("the server refused the connection");
        case QNetworkReply::HostNotFoundError:
            return QStringLiteral("the server could not be found");
        case QNetworkReply::SslHandshakeFailedError:
            return certificateRefused
                       ? QStringLiteral("the server's certificate is not trusted")
                       : QStringLiteral("a secure connection to the server could not be made");
        case QNetworkReply::InsecureRedirectError:
            return QStringLiteral("the server redirected the request to an insecure address");
        case QNetworkReply::TooManyRedirectsError:
            return QStringLiteral("the server redirected the request too many times");
        case QNetworkReply::RemoteHostClosedError:
            return QStringLiteral("the server closed the connection without answering");
        case QNetworkReply::TimeoutError:
            return QString::fromLatin1(kNoAnswerInTime);
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::ProxyAuthenticationRequiredError:
            return QStringLiteral("the proxy server could not be used");
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
            return QStringLiteral("the network is not available");
        default:
            return QStringLiteral("the server could not be reached");
    }
}

}  // namespace qf
