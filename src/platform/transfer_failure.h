#pragma once
// What a player reads when a transfer fails: the network's error codes told in plain words.
#include <QNetworkReply>
#include <QString>

namespace qf {

// Why a request got no answer, as the end of "Download failed: <reason>.".
// |certificateRefused|: the TLS peer's certificate did not pass verification.
QString NoAnswerReason(QNetworkReply::NetworkError error, bool certificateRefused);

inline constexpr const char* kNoAnswerInTime = "the server did not answer";
inline constexpr const char* kStoppedAnswering = "the server stopped answering";
inline constexpr const char* kConnectionLost =
    "the connection was lost before the whole file arrived";

}  // namespace qf
