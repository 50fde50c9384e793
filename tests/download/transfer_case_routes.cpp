/*
 * Builds the fault server's side of the transfer cases. The constructor runs the openssl
 * command-line tool to make a test authority, a server certificate it signs and a self-signed
 * rogue one, then reads two of them back as identities. It starts three LocalHttpServer instances
 * (plain, trusted, untrusted) and gives each the same router through Install. That router appends
 * one line per request to the log file, then maps the path to a canned Response through
 * CaseAnswer. If anything fails, the servers are left unset, so Listening() reports false.
 */
#include "download/transfer_case_routes.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslKey>

#include "download/transfer_cases.h"

namespace qf::test {
namespace {

// The explicit size keeps embedded zero bytes: CaseBody's bytes can include '\0', and a QByteArray
// built from a bare char pointer would stop at the first one.
QByteArray Bytes(const std::string& text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

// True only if the tool started, finished within 30 s, exited normally and returned 0. If openssl
// cannot be started, waitForFinished returns false, so a missing tool counts as a failed step.
bool Run(const QStringList& arguments) {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), arguments);
    return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit &&
           openssl.exitCode() == 0;
}

// A test authority, a server certificate it signs for 127.0.0.1 and localhost, and a
// self-signed one of the same names that nobody vouches for.
bool MakeCertificates(const QString& folder) {
    // Every key is an unencrypted P-256 EC key ("-nodes"), which is why ReadIdentity can load them
    // as QSsl::Ec with no passphrase.
    const QString ec = QStringLiteral("ec_paramgen_curve:prime256v1");
    const QString names = QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost");
    // The extension file has to exist before the signing step reads it; it gives the signed
    // certificate its names and marks it as a server certificate that is not an authority.
    QFile extensions(folder + QStringLiteral("/server.ext"));
    if (!extensions.open(QIODevice::WriteOnly)) return false;
    extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                     "extendedKeyUsage=serverAuth\n");
    extensions.close();
    const auto file = [&folder](const char* name) { return folder + u'/' + QLatin1String(name); };
    // The && chain stops at the first failing step. The order is required: the authority before
    // the request, and the request before signing. The rogue certificate carries the same subject
    // and names through -addext but is signed by nobody the client trusts.
    return Run({"req", "-x509", "-newkey", "ec", "-pkeyopt", ec, "-nodes", "-keyout", file("ca.key"),
                "-out", file("ca.pem"), "-days", "2", "-subj", "/CN=Quillfern Test Authority"}) &&
           Run({"req", "-newkey", "ec", "-pkeyopt", ec, "-nodes", "-keyout", file("server.key"), "-out",
                file("server.csr"), "-subj", "/CN=127.0.0.1"}) &&
           Run({"x509", "-req", "-in", file("server.csr"), "-CA", file("ca.pem"), "-CAkey", file("ca.key"),
                "-CAcreateserial", "-out", file("server.pem"), "-days", "2", "-extfile",
                file("server.ext")}) &&
           Run({"req", "-x509", "-newkey", "ec", "-pkeyopt", ec, "-nodes", "-keyout", file("rogue.key"),
                "-out", file("rogue.pem"), "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", names});
}

std::optional<TlsIdentity> ReadIdentity(const QString& certificate, const QString& key) {
    QFile certificateFile(certificate);
    QFile keyFile(key);
    // Both files must open, and both must parse, below. A null certificate or key from unreadable
    // PEM gives nullopt just as a missing file does.
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) return std::nullopt;
    TlsIdentity identity{QSslCertificate(certificateFile.readAll(), QSsl::Pem),
                         QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem)};
    if (identity.certificate.isNull() || identity.key.isNull()) return std::nullopt;
    return identity;
}

// The answer each case's path gets (see the table in transfer_cases.cpp).
std::optional<Response> CaseAnswer(const QString& path, quint16 plainPort) {
    // n is the default body size, 300000 bytes, which the examples below use.
    const QByteArray body = Bytes(CaseBody());
    const qint64 n = body.size();
    const QByteArray kept = QByteArray::number(kCaseKept);
    // The only answers that set an ETag together with honoured ranges, so a client holding kept
    // bytes under kCaseEtag can continue them.
    const auto resumable = [&body] {
        return Response{.body = body, .etag = kCaseEtag, .ranges = Ranges::Honoured};
    };
    // Example: /hop/3/case redirects to /hop/2/case, then to /hop/1/case, then to /hop/0/case,
    // which serves the body. So /hop/10/case takes ten redirects and /hop/11/case eleven.
    static const QRegularExpression hop(QStringLiteral("^/hop/(\\d+)/case$"));
    if (const QRegularExpressionMatch match = hop.match(path); match.hasMatch()) {
        const int left = match.captured(1).toInt();
        if (left == 0) return resumable();
        // A path without scheme or host: the client resolves it against the address it asked.
        return Response::Redirect(302, "/hop/" + QByteArray::number(left - 1) + "/case");
    }
    if (path == u"/case/whole" || path == u"/case/whole-tls" || path == u"/case/resume" ||
        path == u"/case/resume-tls" || path == u"/case/resume-416") {
        return resumable();
    }
    // Declares gzip while sending the raw bytes, so a client that decodes anyway would not save
    // the body byte for byte.
    if (path == u"/case/gzip") return Response{.body = body, .contentEncoding = "gzip"};
    if (path == u"/case/past-length") {
        // Sends 301000 bytes under a length of 300000, so the client must stop at the announced
        // length.
        return Response{.body = body + QByteArray(1000, 'x'), .contentLength = n};
    }
    // Sends 150000 of the 300000 announced bytes.
    if (path == u"/case/short") return Response{.body = body.left(n / 2), .contentLength = n};
    // Lengths no client can frame a body by: the body is sent whole, then the connection
    // closes, so only the header is wrong.
    if (path == u"/case/length-negative") {
        // The header reads "-300000".
        return Response{.body = body, .fault = Response::Fault::EndBody, .faultAt = n,
                        .contentLengthText = "-" + QByteArray::number(n)};
    }
    if (path == u"/case/length-words") {
        return Response{.body = body, .fault = Response::Fault::EndBody, .faultAt = n,
                        .contentLengthText = "lots"};
    }
    if (path == u"/case/length-two") {
        // The header reads "300000, 150000".
        return Response{.body = body, .fault = Response::Fault::EndBody, .faultAt = n,
                        .contentLengthText = QByteArray::number(n) + ", " + QByteArray::number(n / 2)};
    }
    if (path == u"/case/drop") {
        // The connection drops after 100000 bytes. The ETag lets the bytes that arrived be kept
        // for a later resume.
        return Response{.body = body, .fault = Response::Fault::DropBody, .faultAt = n / 3,
                        .etag = kCaseEtag};
    }
    if (path == u"/case/missing") return Response{.status = 404, .body = "<html>Not Found</html>"};
    if (path == u"/case/to-http") {
        return Response::Redirect(302, "http://127.0.0.1:" + QByteArray::number(plainPort) + "/case/whole");
    }
    if (path == u"/case/resume-elsewhere") {
        Response answer = resumable();
        // "bytes 100001-299999/300000": the range starts one byte past the 100000 the client kept.
        answer.contentRange = "bytes " + QByteArray::number(kCaseKept + 1) + '-' +
                              QByteArray::number(n - 1) + '/' + QByteArray::number(n);
        return answer;
    }
    if (path == u"/case/resume-no-range") {
        // A 206 carrying the remaining 200000 bytes with no Content-Range, so the client cannot
        // tell where the part belongs.
        return Response{.status = 206, .body = body.mid(kCaseKept), .etag = kCaseEtag};
    }
    if (path == u"/case/resume-total") {
        Response answer = resumable();
        answer.contentLength = Response::kUnannounced;
        // "bytes 100000-300099/300100": the range starts where asked, but the total no longer
        // matches the 300000 the client recorded.
        answer.contentRange = "bytes " + kept + '-' + QByteArray::number(n + 99) + '/' +
                              QByteArray::number(n + 100);
        return answer;
    }
    if (path == u"/case/resume-longer") {
        Response answer = resumable();
        answer.contentLength = Response::kUnannounced;
        // "bytes 100000-299998/299999" announces 199999 bytes, one fewer than the 200000 of the
        // body that follow the kept part.
        answer.contentRange = "bytes " + kept + '-' + QByteArray::number(n - 2) + '/' +
                              QByteArray::number(n - 1);
        return answer;
    }
    if (path == u"/case/unasked-part") {
        // A 206 with bytes 0-99 even when the request asked for no range.
        return Response{.status = 206, .body = body.left(100),
                        .contentRange = "bytes 0-99/" + QByteArray::number(n)};
    }
    if (path == u"/case/held") {
        return Response{.body = body, .fault = Response::Fault::HoldHeaders};
    }
    if (path == u"/case/stall") {
        // Stalls after 75000 bytes. CancelledBodyIsContinuedLater relies on exactly this count.
        return Response{.body = body, .fault = Response::Fault::StallBody, .faultAt = n / 4,
                        .etag = kCaseEtag};
    }
    if (path == u"/case/large") {
        // Larger than what may wait unread between the network and the disk.
        return Response{.body = Bytes(CaseBody(kLargeBlock)), .repeat = kLargeRepeat};
    }
    if (path == u"/case/huge") {
        const QByteArray start = Bytes(CaseBody(1000));
        // Announces 5000000000 bytes, more than 2^32 (4294967296), then ends the body after its
        // first 1000 bytes.
        return Response{.body = start, .contentLength = 5000000000, .fault = Response::Fault::EndBody,
                        .faultAt = start.size()};
    }
    // Paths not listed here get no case answer.
    return std::nullopt;
}

}  // namespace

TransferCaseServers::TransferCaseServers(const QString& folder) : folder_(folder) {
    if (!MakeCertificates(folder)) return;
    std::optional<TlsIdentity> trusted =
        ReadIdentity(folder + QStringLiteral("/server.pem"), folder + QStringLiteral("/server.key"));
    std::optional<TlsIdentity> rogue =
        ReadIdentity(folder + QStringLiteral("/rogue.pem"), folder + QStringLiteral("/rogue.key"));
    // On any failure the unique_ptrs stay null. Listening() tests them before dereferencing.
    if (!trusted || !rogue) return;
    plain_ = std::make_unique<LocalHttpServer>();
    trusted_ = std::make_unique<LocalHttpServer>(std::move(trusted));
    untrusted_ = std::make_unique<LocalHttpServer>(std::move(rogue));
    // All three servers get the same routes, so any case path can be asked of any site. Only the
    // identity passed at construction tells the sites apart.
    Install(*plain_);
    Install(*trusted_);
    Install(*untrusted_);
}

bool TransferCaseServers::Listening() const {
    return plain_ && trusted_ && untrusted_ && plain_->Listening() && trusted_->Listening() &&
           untrusted_->Listening();
}

void TransferCaseServers::Install(LocalHttpServer& server) {
    server.SetRouter([this, &server](const QString& path) {
        QFile log(LogFile());
        // The log is opened in append mode and closed for each request, so every line is on disk
        // before the answer goes out. A reader in another process can then measure its size and
        // read it back. Logging comes before routing, so paths with no case answer are logged too.
        if (log.open(QIODevice::Append)) {
            log.write(path.toUtf8() + '\t' + server.LastHeader(path, "range") + '\t' +
                      server.LastHeader(path, "if-range") + '\t' +
                      server.LastHeader(path, "accept-encoding") + '\n');
        }
        // The plain port is read at request time. It is always set here, because Install runs only
        // after all three servers exist.
        return CaseAnswer(path, plain_->Port());
    });
}

}  // namespace qf::test
