#include "platform/answer_head.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "platform/content_range.h"

namespace qf {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text, std::string_view blanks = kBlanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// One number of digits only; nullopt for anything else.
std::optional<std::int64_t> Digits(std::string_view text) {
    text = Trimmed(text);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool IsWeak(std::string_view etag) { return etag.substr(0, 2) == "W/"; }

// The validator a later request may name in If-Range: a strong ETag, else Last-Modified. A
// client that holds an entity tag must not send a date instead (If-Range compares strongly),
// so with only a weak tag there is none, and nothing may be continued.
std::string ValidatorOf(const AnswerHead& head) {
    const std::string_view etag = Trimmed(head.etag, " \t\r\n");
    if (!etag.empty()) return IsWeak(etag) ? std::string() : std::string(etag);
    return std::string(Trimmed(head.lastModified, " \t\r\n"));
}

// A part continues the kept bytes only when it starts exactly where they end, runs to the end
// of the body, belongs to a body of the length first announced, and says of its own length
// (when it does) what its range says.
bool PartContinuesKept(const AnswerHead& head, const KeptBytes& kept) {
    const std::optional<ContentRange> range = ParseContentRange(head.contentRange);
    if (!range || range->first != kept.end || !range->RunsToTheEnd()) return false;
    if (kept.total >= 0 && range->total != kept.total) return false;
    const std::int64_t length = ContentLengthOf(head);
    if (length != kLengthNotTold && length != range->Length()) return false;
    // A server that ignores If-Range may send a part of another version; its validator tells.
    const bool etag = !kept.validator.empty() && kept.validator.front() == '"';
    const std::string_view current = Trimmed(etag ? head.etag : head.lastModified, " \t\r\n");
    return current.empty() || current == kept.validator;
}

// Content-Range means nothing on an answer other than a part, but one that describes less than
// the whole body tells that the body is not the whole.
bool AnswerIsWhole(const AnswerHead& head) {
    const std::optional<ContentRange> range = ParseContentRange(head.contentRange);
    if (!range) return true;
    const std::int64_t length = ContentLengthOf(head);
    return range->first == 0 && range->RunsToTheEnd() && (length < 0 || length == range->total);
}

}  // namespace

std::int64_t ContentLengthOf(const AnswerHead& head) {
    if (!head.hasContentLength) return kLengthNotTold;
    // Several headers reach us joined by commas; the same number repeated is still that number.
    std::optional<std::int64_t> length;
    std::string_view rest = head.contentLength;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::optional<std::int64_t> value = Digits(rest.substr(0, comma));
        if (!value || (length && *length != *value)) return kLengthMalformed;
        length = value;
        if (comma == std::string_view::npos) return *length;
        rest.remove_prefix(comma + 1);
    }
}

HeadVerdict Judge(const AnswerHead& head, const KeptBytes& kept) {
    if (kept.end > 0 && (head.status == 416 || (head.status == 206 && !PartContinuesKept(head, kept)))) {
        return HeadVerdict::StartOver;
    }
    if (head.status >= 400) return HeadVerdict::ErrorAnswer;
    if (ContentLengthOf(head) == kLengthMalformed) return HeadVerdict::Malformed;
    // A part is only ever the rest of kept bytes asked for by a range.
    if (head.status == 206 ? kept.end <= 0 : !AnswerIsWhole(head)) return HeadVerdict::OnlyAPart;
    return HeadVerdict::Body;
}

BodyPlan PlanBody(const AnswerHead& head, const KeptBytes& kept) {
    BodyPlan plan;
    const std::int64_t length = ContentLengthOf(head);
    plan.contentLength = length;
    plan.expected = length;
    plan.validator = ValidatorOf(head);
    // A part reaches this point only when it continues the kept bytes.
    if (head.status == 206) {
        const std::optional<ContentRange> range = ParseContentRange(head.contentRange);
        if (!range) return plan;
        plan.resumedFrom = kept.end;
        plan.contentLength = range->total;
        // The range tells how many bytes must come, whether or not Content-Length does.
        plan.expected = range->Length();
        // A part that names no entity tag of its own was sent under the validator asked for.
        if (Trimmed(head.etag, " \t\r\n").empty()) plan.validator = kept.validator;
    }
    return plan;
}

}  // namespace qf
