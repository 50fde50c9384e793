/*
 * Lists the shared transfer cases as data. Each entry names a site and a path that CaseAnswer in
 * transfer_case_routes.cpp answers, plus what the transfer must report and leave on disk. Fields
 * an entry leaves out keep the TransferCase defaults: status 200, the body saved, no resume, a
 * content length of 300000 and one logged request. The test instantiates one run per entry through
 * TransferCases(), so the whole table is rebuilt on each call and its order is the order of the
 * runs.
 */
#include "download/transfer_cases.h"

#include "platform/transfer_failure.h"

namespace qf::test {

// Designated initializers must follow the field order of TransferCase. contentLength -1 marks ends
// with no answer (status 0), and kUnchecked (-2) skips the length check. requests 0 skips the
// count, and the resume entries with 2 expect one ranged request from byte 100000 followed by one
// for the whole body. For example, ten_redirects succeeds after ten hops, while eleven_redirects
// fails and keeps the earlier file.
std::vector<TransferCase> TransferCases() {
    // Each name becomes a test name through the INSTANTIATE_TEST_SUITE_P name generator. Names
    // must therefore stay unique and use only letters, digits and underscores, or googletest
    // rejects the suite. A new entry needs a matching path in CaseAnswer. An unknown path gets no
    // case answer, and what the server then sends is up to LocalHttpServer.
    return {
        {.name = "whole_body", .site = Site::Plain, .path = "/case/whole"},
        {.name = "whole_body_over_tls", .site = Site::Trusted, .path = "/case/whole-tls"},
        {.name = "encoding_nobody_asked_for_stays_raw", .site = Site::Plain, .path = "/case/gzip"},
        {.name = "body_past_its_length_ends_at_the_length", .site = Site::Plain,
         .path = "/case/past-length"},
        {.name = "body_shorter_than_announced", .site = Site::Plain, .path = "/case/short",
         .failed = true, .failure = kConnectionLost, .saved = Saved::Earlier},
        {.name = "negative_length", .site = Site::Plain, .path = "/case/length-negative",
         .failed = true, .failure = kMalformedAnswer, .saved = Saved::Earlier, .contentLength = kUnchecked},
        {.name = "length_in_words", .site = Site::Plain, .path = "/case/length-words",
         .failed = true, .failure = kMalformedAnswer, .saved = Saved::Earlier, .contentLength = kUnchecked},
        {.name = "two_lengths", .site = Site::Plain, .path = "/case/length-two",
         .failed = true, .failure = kMalformedAnswer, .saved = Saved::Earlier, .contentLength = kUnchecked},
        {.name = "connection_dropped_mid_body", .site = Site::Plain, .path = "/case/drop",
         .failed = true, .failure = kConnectionLost, .saved = Saved::Earlier, .keepsPart = true},
        {.name = "not_found", .site = Site::Plain, .path = "/case/missing", .status = 404,
         .saved = Saved::Earlier, .contentLength = kUnchecked},
        {.name = "untrusted_certificate", .site = Site::Untrusted, .path = "/case/whole",
         .failed = true, .failure = "the server's certificate is not trusted",
         // Wine's WinHTTP fails a refused certificate as a failed handshake
         // (ERROR_WINHTTP_SECURE_CHANNEL_ERROR) and sends no WINHTTP_CALLBACK_STATUS_SECURE_FAILURE
         // to tell why; Windows sends it.
         .failureUnderWine = "a secure connection to the server could not be made", .status = 0,
         .saved = Saved::Earlier, .contentLength = -1, .requests = 0},
        {.name = "https_redirected_to_http", .site = Site::Trusted, .path = "/case/to-http",
         .failed = true, .failure = "the server redirected the request to an insecure address",
         .status = 0, .saved = Saved::Earlier, .contentLength = -1},
        {.name = "ten_redirects", .site = Site::Plain, .path = "/hop/10/case", .requests = 0},
        {.name = "eleven_redirects", .site = Site::Plain, .path = "/hop/11/case", .failed = true,
         .failure = "the server redirected the request too many times", .status = 0,
         .saved = Saved::Earlier, .contentLength = -1, .requests = 0},
        {.name = "resume_continues_the_kept_part", .site = Site::Plain, .path = "/case/resume",
         .kept = Kept::Part, .status = 206, .resumedFrom = kCaseKept},
        {.name = "resume_over_tls", .site = Site::Trusted, .path = "/case/resume-tls",
         .kept = Kept::Part, .status = 206, .resumedFrom = kCaseKept},
        {.name = "resume_part_starting_elsewhere_starts_over", .site = Site::Plain,
         .path = "/case/resume-elsewhere", .kept = Kept::Part, .requests = 2},
        {.name = "resume_part_without_content_range_fails", .site = Site::Plain,
         .path = "/case/resume-no-range", .kept = Kept::Part, .failed = true,
         .failure = kOnlyAPart, .status = 206, .saved = Saved::Earlier,
         .contentLength = kUnchecked, .requests = 2},
        {.name = "resume_total_changed_starts_over", .site = Site::Plain,
         .path = "/case/resume-total", .kept = Kept::Part, .contentLength = -1, .requests = 2},
        {.name = "resume_part_longer_than_its_range_fails", .site = Site::Plain,
         .path = "/case/resume-longer", .kept = Kept::PartNoTotal, .failed = true,
         .failure = kMoreThanAnnounced, .status = 206, .saved = Saved::Earlier,
         .resumedFrom = kCaseKept, .contentLength = kUnchecked},
        {.name = "resume_past_the_end_starts_over", .site = Site::Plain, .path = "/case/resume-416",
         .kept = Kept::PastTheEnd, .requests = 2},
        {.name = "part_where_the_whole_was_asked_for", .site = Site::Plain,
         .path = "/case/unasked-part", .failed = true, .failure = kOnlyAPart, .status = 206,
         .saved = Saved::Earlier, .contentLength = kUnchecked},
        {.name = "no_answer_in_time", .site = Site::Plain, .path = "/case/held",
         .timeoutMilliseconds = 1500, .failed = true, .failure = kNoAnswerInTime, .status = 0,
         .saved = Saved::Earlier, .contentLength = -1},
        {.name = "body_stalls", .site = Site::Plain, .path = "/case/stall",
         .timeoutMilliseconds = 1500, .failed = true, .failure = kStoppedAnswering,
         .saved = Saved::Earlier, .keepsPart = true},
        {.name = "length_past_32_bits", .site = Site::Plain, .path = "/case/huge", .failed = true,
         .failure = kConnectionLost, .saved = Saved::Earlier, .contentLength = 5000000000},
    };
}

}  // namespace qf::test
