#pragma once
// How a transfer judges the head of an answer before it writes a byte of its body: whether
// the body is the file, continues bytes kept from an earlier request, must be asked for again
// whole, or cannot be trusted. The same rules on every platform, whatever the network library.
#include <cstdint>
#include <string>

namespace qf {

// The parts of an answer's head that decide what its body is, as the server sent them.
struct AnswerHead {
    int status = 0;
    bool hasContentLength = false;
    std::string contentLength{};  // the header's text, when it was sent
    std::string contentRange{};
    std::string etag{};
    std::string lastModified{};
};

// Bytes kept from an earlier request, of which the request asked for the rest.
struct KeptBytes {
    std::int64_t end = 0;     // where they end; 0: nothing kept, no range asked for
    std::int64_t total = -1;  // the whole length announced with them; -1: not known
    std::string validator{};  // the ETag or Last-Modified they were fetched under
};

inline constexpr std::int64_t kLengthNotTold = -1;
inline constexpr std::int64_t kLengthMalformed = -2;
// The Content-Length: its value; kLengthNotTold without one; kLengthMalformed when it is not
// one number of digits (a sign, words, a number past 64 bits, several different values), so
// that no body can be framed by it. A list of one value repeated is that value.
std::int64_t ContentLengthOf(const AnswerHead& head);

enum class HeadVerdict {
    StartOver,    // the kept bytes are of no use: the whole body again, without a range
    OnlyAPart,    // a part where the whole was asked for, however it is labelled
    Malformed,    // a length no body can be framed by
    ErrorAnswer,  // 400 and above: the status tells what went wrong; the body is not the file
    Body,         // the body is the file, or (206) continues the kept bytes
};
HeadVerdict Judge(const AnswerHead& head, const KeptBytes& kept);

// How the body of an answer judged Body is written.
struct BodyPlan {
    std::int64_t resumedFrom = 0;     // where the body starts in the file
    std::int64_t contentLength = -1;  // the whole file's length; -1: not told
    std::int64_t expected = -1;       // the bytes this answer must bring; -1: until it ends
    std::string validator;            // what a later request may name in If-Range
};
BodyPlan PlanBody(const AnswerHead& head, const KeptBytes& kept);

}  // namespace qf
