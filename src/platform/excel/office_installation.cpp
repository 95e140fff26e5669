/*
 * Reads what an installed LibreOffice says about itself and uses it to prepare a profile and to
 * predict the socket paths an office will create. office_installation finds the real program
 * folder and takes the version and build from files there; prepare_office_profile writes those two
 * values into a new profile. office_profile_url gives the URL from which office_socket_paths
 * derives a name, so the office must be started with the very same string. Details that cannot be
 * read become empty strings, not errors.
 */
#include "platform/excel/office_installation.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QUrl>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace morvantis::excel {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a missing configuration ends as an empty
// version.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text of the first <value> after `after` in `text`; empty when none.
std::string value_after(const std::string& text, const std::string& after) {
    // The search goes forward from the marker: with "<value>7.4</value>" after it the result is
    // "7.4". The 7 added to open below is the length of "<value>".
    const auto at = text.find(after);
    if (at == std::string::npos) return {};
    const auto open = text.find("<value>", at);
    // A missing opening tag is passed on as npos, so the one check below covers both tags.
    const auto close = open == std::string::npos ? open : text.find("</value>", open);
    if (close == std::string::npos) return {};
    return text.substr(open + 7, close - open - 7);
}

// The installation's own product version, as its configuration states it.
std::string product_version(const fs::path& program_folder) {
    const std::string registry = read_file(program_folder / ".." / "share" / "registry" / "main.xcd");
    return value_after(registry, "oor:name=\"ooSetupVersion\">");
}

std::string build_id(const fs::path& program_folder) {
    std::ifstream versions(program_folder / "versionrc");
    for (std::string line; std::getline(versions, line);) {
        // Only the first line that starts with the key counts; the 8 cut off next is the length of
        // "buildid=".
        if (line.rfind("buildid=", 0) != 0) continue;
        line = line.substr(8);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        return line;
    }
    return {};
}

// The version is later written into XML without escaping. Digits and dots need none, so anything
// else is refused here and the caller clears it.
bool plain_version(const std::string& version) {
    if (version.empty() || version.size() > 16) return false;
    for (char c : version)
        if (!(c == '.' || (c >= '0' && c <= '9'))) return false;
    return true;
}

}  // namespace

std::optional<OfficeInstallation> office_installation(const std::string& program) {
    // The path is resolved first because the program is often a link from another folder, and
    // soffice.bin lies beside the link's target. The result is empty when the file does not exist.
    const QString real = QFileInfo(QString::fromStdString(program)).canonicalFilePath();
    if (real.isEmpty()) return std::nullopt;
    const fs::path folder = fs::path(real.toStdString()).parent_path();
    std::error_code ec;
    if (!fs::is_regular_file(folder / "soffice.bin", ec)) return std::nullopt;
    OfficeInstallation installation;
    // The path is kept as the caller gave it; only program_folder has the links resolved.
    installation.program = program;
    installation.program_folder = folder.string();
    installation.version = product_version(folder);
    if (!plain_version(installation.version)) installation.version.clear();
    installation.build_id = build_id(folder);
    return installation;
}

void prepare_office_profile(const std::string& profile_folder, const OfficeInstallation& installation) {
    const fs::path user = fs::path(profile_folder) / "user";
    std::error_code ec;
    // Creates "user" on the way to "extensions", so both files below have their folder. Errors are
    // not reported.
    fs::create_directories(user / "extensions", ec);
    if (!installation.version.empty()) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before an office can be started on the profile.
        std::ofstream(user / "registrymodifications.xcu")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
               "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
               "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" "
               "oor:op=\"fuse\"><value>"
            << installation.version << "</value></prop></item>\n</oor:items>\n";
    }
    // The extension cache counts as made by this build when it names it.
    if (!installation.build_id.empty()) std::ofstream(user / "extensions" / "buildid") << installation.build_id;
}

std::string office_profile_url(const std::string& profile_folder) {
    return QUrl::fromLocalFile(QString::fromStdString(profile_folder)).toEncoded().toStdString();
}

std::vector<std::string> office_socket_paths(const std::string& profile_url, const std::string& accept_pipe) {
    // The suite's pipes live in /tmp (in /var/tmp where /tmp cannot be
    // written), named after the user; the hand-over pipe after an MD5 of
    // the profile's URL in UTF-16, each byte in hex without leading zeros.
    const std::string folder = ::access("/tmp", W_OK) == 0 ? "/tmp" : "/var/tmp";
    const std::string prefix = folder + "/OSL_PIPE_" + std::to_string(::getuid()) + "_";
    const QString url = QString::fromStdString(profile_url);
    // The hash covers the UTF-16 code units as they lie in memory, two bytes each, so the length
    // is doubled.
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray(reinterpret_cast<const char*>(url.utf16()), url.size() * 2), QCryptographicHash::Md5);
    std::string hash;
    for (unsigned char byte : digest) {
        char text[3];
        // Without padding the bytes 05 a3 become "5a3", so the hash text can be shorter than 32
        // characters. Padding it would give a different path from the one the office uses.
        std::snprintf(text, sizeof text, "%x", byte);
        hash += text;
    }
    std::vector<std::string> paths = {prefix + "SingleOfficeIPC_" + hash};
    if (!accept_pipe.empty()) paths.push_back(prefix + accept_pipe);
    return paths;
}

}  // namespace morvantis::excel
