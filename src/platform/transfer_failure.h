#pragma once
// What a player reads when a transfer fails, in plain words.
#include <string>

namespace qf {

// Why a file could not be written, from the system's error number: "the disk is full" for a
// full disk, else the system's own words for the error.
std::string DiskErrorReason(int error);

inline constexpr const char* kNoAnswerInTime = "the server did not answer";
inline constexpr const char* kStoppedAnswering = "the server stopped answering";
inline constexpr const char* kConnectionLost =
    "the connection was lost before the whole file arrived";
// A part of the file where the whole was asked for, or a part that does not fit the bytes
// kept from an earlier request.
inline constexpr const char* kOnlyAPart = "the server sent only part of the file";
inline constexpr const char* kMoreThanAnnounced = "the server sent more than the file's size";
// An answer whose head no body can be read by (a length that is not a number).
inline constexpr const char* kMalformedAnswer = "the server sent a malformed answer";

}  // namespace qf
