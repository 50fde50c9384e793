#include "platform/partial_body.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/transfer_failure.h"

#ifdef Q_OS_WIN
#define NOMINMAX
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace qf {
namespace {

// Dot files are hidden on Unix; Windows also wants the attribute, which a rename keeps, so
// the file is shown again before it becomes the package.
void SetHidden([[maybe_unused]] const QString& path, [[maybe_unused]] bool hidden) {
#ifdef Q_OS_WIN
    SetFileAttributesW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                       hidden ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL);
#endif
}

// Past the operating system's caches onto the disk, so a rename never publishes a file whose
// bytes a power cut could still lose.
bool SyncToDisk(QFile& file) {
    if (!file.flush()) return false;
#ifdef Q_OS_WIN
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))) != 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

std::filesystem::path FileSystemPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

qint64 WriteSome(int descriptor, const char* data, qint64 size) {
#ifdef Q_OS_WIN
    return _write(descriptor, data, static_cast<unsigned>(std::min<qint64>(size, 1 << 30)));
#else
    return ::write(descriptor, data, static_cast<size_t>(size));
#endif
}

// Written beside itself and renamed over the old one in one step: a full disk leaves the old
// record or none, never an empty or a cut one.
bool WriteRecord(const QString& path, const QByteArray& content) {
    const QString temporary = path + QStringLiteral(".new");
    QFile file(temporary);
    bool done = file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) &&
                file.write(content) == content.size() && SyncToDisk(file);
    file.close();
    if (done) {
        SetHidden(temporary, true);
        std::error_code failure;
        std::filesystem::rename(FileSystemPath(temporary), FileSystemPath(path), failure);
        done = !failure;
    }
    if (!done) QFile::remove(temporary);
    return done;
}

// The whole body's length on the record's second line; -1 when it is missing or unreadable.
qint64 RecordedTotal(const QList<QByteArray>& lines) {
    if (lines.size() < 2) return -1;
    bool ok = false;
    const qint64 total = lines[1].trimmed().toLongLong(&ok);
    return ok && total >= 0 ? total : -1;
}

}  // namespace

PartialBody::PartialBody(QString target) : target_(std::move(target)) {
    const QFileInfo info(target_);
    if (!target_.isEmpty() && QDir().mkpath(info.absolutePath())) {
        const QString folder = info.absolutePath() + u'/';
        path_ = folder + u'.' + info.fileName() + QStringLiteral(".part");
        recordPath_ = path_ + QStringLiteral(".validator");
        hasValidator_ = QFileInfo(recordPath_).size() > 0;
    } else {
        temporary_ = true;
        path_ = QDir::temp().filePath(QStringLiteral(".quillfern-%1.part")
                                          .arg(QUuid::createUuid().toString(QUuid::Id128)));
    }
}

PartialBody::~PartialBody() {
    CloseFiles();
    if (temporary_ || (began_ && !hasValidator_)) Discard();
}

PartialBody::Kept PartialBody::Resumable() const {
    if (!Continuable()) return {};
    QFile record(recordPath_);
    if (!record.open(QIODevice::ReadOnly)) return {};
    const QList<QByteArray> lines = record.readAll().split('\n');
    const QByteArray validator = lines.front().trimmed();
    const qint64 total = RecordedTotal(lines);
    const qint64 size = QFileInfo(path_).size();
    if (validator.isEmpty() || size <= 0) return {};
    // Bytes up to the whole length leave nothing to ask for.
    if (total >= 0 && size >= total) return {};
    return {size, validator, total};
}

bool PartialBody::Begin(qint64 offset, const QByteArray& validator, qint64 total) {
    CloseFiles();
    began_ = true;
    writer_ = std::make_unique<QFile>(path_);
    errno = 0;
    if (!writer_->open(QIODevice::ReadWrite | QIODevice::Unbuffered) ||
        !writer_->resize(offset) || !writer_->seek(offset)) {
        const int error = errno;
        error_ = error != 0 ? DiskErrorReason(error) : writer_->errorString();
        writer_.reset();
        return false;
    }
    SetHidden(path_, true);
    size_ = offset;
    // The bytes are cut back before the record changes: a record never vouches for bytes of
    // another version.
    hasValidator_ = false;
    if (temporary_) return true;
    if (validator.isEmpty()) {
        QFile::remove(recordPath_);
        return true;
    }
    QByteArray record = validator + '\n';
    if (total >= 0) record += QByteArray::number(total) + '\n';
    if (WriteRecord(recordPath_, record)) {
        SetHidden(recordPath_, true);
        hasValidator_ = true;
    } else {
        // An older record must not vouch for the bytes now written.
        QFile::remove(recordPath_);
    }
    return true;
}

bool PartialBody::Append(const char* data, qint64 size) {
    if (!writer_) return false;
    // Straight to the descriptor: a disk that fills up takes part of a block, and only the
    // next write tells why it takes no more (QFile reports such a short write without a
    // reason).
    const int descriptor = writer_->handle();
    while (size > 0) {
        const qint64 written = WriteSome(descriptor, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error_ = DiskErrorReason(written < 0 ? errno : EIO);
            return false;
        }
        data += written;
        size -= written;
        size_ += written;
    }
    return true;
}

void PartialBody::EndWriting() { writer_.reset(); }

QByteArray PartialBody::Read(qint64 size) {
    if (!reader_) {
        reader_ = std::make_unique<QFile>(path_);
        if (!reader_->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return {};
        readBuffer_.clear();
        readOffset_ = 0;
    }
    // A drain asks for a few hundred bytes at a time: the file is read in large blocks and the
    // chunks are cut from them.
    if (readOffset_ == readBuffer_.size()) {
        readBuffer_.resize(kReadBlock);
        const qint64 got = reader_->read(readBuffer_.data(), kReadBlock);
        readBuffer_.resize(std::max<qint64>(got, 0));
        readOffset_ = 0;
    }
    const qint64 take = std::min<qint64>(size, readBuffer_.size() - readOffset_);
    QByteArray chunk(readBuffer_.constData() + readOffset_, take);
    readOffset_ += take;
    return chunk;
}

qint64 PartialBody::SizeOnDisk() const {
    const QFileInfo info(path_);
    return info.exists() ? info.size() : -1;
}

QString PartialBody::MoveIntoPlace(qint64 length, const QString& target) {
    CloseFiles();
    QFile file(path_);
    if (!file.open(QIODevice::ReadWrite) || !SyncToDisk(file)) {
        const QString error = file.errorString();
        Discard();
        return error;
    }
    // Another length than the one that arrived is not this body: neither cut nor padded.
    if (file.size() != length) {
        Discard();
        return QStringLiteral("the received file has changed on disk");
    }
    file.close();
    SetHidden(path_, false);
    std::error_code failure;
    std::filesystem::rename(FileSystemPath(path_), FileSystemPath(target), failure);
    if (failure) {
        Discard();
        return QString::fromLocal8Bit(failure.message());
    }
    if (!recordPath_.isEmpty()) QFile::remove(recordPath_);
    hasValidator_ = false;
    began_ = false;
    return {};
}

void PartialBody::Discard() {
    CloseFiles();
    QFile::remove(path_);
    if (!recordPath_.isEmpty()) QFile::remove(recordPath_);
    hasValidator_ = false;
    size_ = 0;
}

void PartialBody::CloseFiles() {
    writer_.reset();
    reader_.reset();
    readBuffer_ = QByteArray();
    readOffset_ = 0;
}

}  // namespace qf
