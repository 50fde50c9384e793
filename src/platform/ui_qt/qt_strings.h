#pragma once
// Between the control layer's strings (UTF-8 std::string, std::filesystem::path) and Qt's.
#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace qf {

inline QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
// A string or a literal would convert to a text and to a path alike: they are texts.
inline QString ToQString(const std::string& utf8) { return ToQString(std::string_view(utf8)); }
inline QString ToQString(const char* utf8) { return ToQString(std::string_view(utf8)); }
inline std::string ToUtf8(const QString& text) { return text.toStdString(); }
inline QString ToQString(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}
inline std::filesystem::path FileSystemPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

}  // namespace qf
