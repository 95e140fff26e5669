/*
 * Keeps an office running between conversions and drives it through a Python bridge process.
 * convert starts the bridge when there is none, writes one JSON request per line to its input, and
 * waits while read_events collects the answers in replies_ by request id. stop lets the bridge end
 * by itself first, kill ends it by force, and both finish in forget, which removes the files and
 * clears the state so that the next convert can start afresh. Once unavailable_ is set, convert
 * returns false from then on. kept_office hands out one instance per program path.
 */
#include "platform/excel/office_instance.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "common/own_temp_folder.h"
#include "common/proc_file.h"
#include "office_bridge_script.h"
#include "platform/excel/pdf_export.h"

namespace morvantis::excel {

namespace fs = std::filesystem;

namespace {

// Asked to terminate, an office is gone in well under a second.
constexpr int kEndMilliseconds = 8000;

std::string make_office_folder() {
    std::string pattern = own_temp_folder() + "/office-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable buffer that ends in a
    // null character.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) throw PdfExportError(PdfExportError::Kind::Failed, "无法建立临时文件夹");
    return name.data();
}

void remove_socket(const std::string& path) {
    struct stat status {};
    // lstat does not follow a symbolic link, and only a socket is removed: the paths lie in a
    // folder shared with other programs, where the name may belong to something else.
    if (::lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) ::unlink(path.c_str());
}

}  // namespace

// Returns an empty string when there is no Python at all, which start turns into unavailable_.
std::string bridge_python() {
    if (QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable()) return "/usr/bin/python3";
    return QStandardPaths::findExecutable(QStringLiteral("python3")).toStdString();
}

OfficeInstance::OfficeInstance(OfficeInstallation installation) : installation_(std::move(installation)) {}

OfficeInstance::~OfficeInstance() { stop(); }

// Order matters: the profile is prepared before anything runs on it, and the socket paths are
// worked out and registered for removal before an office can create them.
void OfficeInstance::start() {
    folder_ = make_office_folder();
    const std::string profile = folder_ + "/profile";
    prepare_office_profile(profile, installation_);
    profile_url_ = office_profile_url(profile);
    const std::string& profile_url = profile_url_;
    // The folder's name is unique among this user's temporary folders.
    const std::string pipe = "morvantis-" + fs::path(own_temp_folder()).filename().string() + "-" +
                             fs::path(folder_).filename().string();
    sockets_ = office_socket_paths(profile_url, pipe);
    for (const std::string& socket : sockets_) remove_with_own_temp_folder(socket);
    const std::string script = folder_ + "/office_bridge.py";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before Python opens it.
    std::ofstream(script) << kOfficeBridgeScript;

    bridge_ = std::make_unique<QProcess>();
    bridge_->setStandardErrorFile(QProcess::nullDevice());
    const std::string python = bridge_python();
    // -I runs Python isolated from the user's environment variables and own packages. The profile
    // URL given here is also what office_kilobytes looks for in command lines.
    bridge_->start(QString::fromStdString(python),
                   {"-I", QString::fromStdString(script), QString::fromStdString(installation_.program),
                    QString::fromStdString(profile_url), QString::fromStdString(pipe),
                    QString::fromStdString(folder_ + "/tmp"), QString::fromStdString(folder_)});
    // A missing Python is decided without waiting; otherwise the process has 15 seconds to start.
    if (python.empty() || !bridge_->waitForStarted(15000)) unavailable_ = true;
}

void OfficeInstance::read_events() {
    if (!bridge_) return;
    // Output arrives in pieces that may end inside a line. The unfinished rest stays in pending_
    // until its newline comes: after "{..}\n{.." one message is handled and "{.." waits.
    pending_ += bridge_->readAllStandardOutput();
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
        const QJsonObject message = QJsonDocument::fromJson(pending_.left(end)).object();
        pending_.remove(0, end + 1);
        const std::string event = message.value("event").toString().toStdString();
        if (event == "unavailable") unavailable_ = true;
        if (event == "ready") ready_ = true;
        // Only messages with an id are answers to a request; the others just set the flags above.
        // A line that is not JSON gives an empty object and changes nothing.
        if (message.contains("id"))
            replies_[message.value("id").toInt()] = {event, message.value("message").toString().toStdString()};
    }
}

// Searches for the process once and remembers its id until forget resets it. While no office is
// found the result is 0, which counts as no memory use.
std::int64_t OfficeInstance::office_kilobytes() {
    if (office_pid_ == 0) {
        // The suite's own program, started with this office's profile.
        for (const ProcessCommand& process : running_processes()) {
            // The arguments are separated by null characters, so this takes the first one, the
            // program. The profile URL then tells this office from others that are running.
            const fs::path program = process.command.substr(0, process.command.find('\0'));
            if (program.filename() == "soffice.bin" && process.command.find(profile_url_) != std::string::npos) {
                office_pid_ = process.pid;
                break;
            }
        }
    }
    return office_pid_ == 0 ? 0 : resident_kilobytes(office_pid_);
}

// Returns true once a non-empty PDF exists and false when this office cannot be used or is already
// converting; a failed conversion throws PdfExportError.
bool OfficeInstance::convert(const std::string& workbook_path, const std::string& pdf_path, Deadline deadline,
                             WaitCancel* cancel, std::int64_t memory_bound_kilobytes) {
    if (unavailable_ || busy_) return false;
    busy_ = true;
    // Clears busy_ on every way out, exceptions included; otherwise one failure would make all
    // later calls return false.
    struct Idle {
        bool& busy;
        ~Idle() { busy = false; }
    } idle{busy_};

    // Its profile thrown away with it, an office grown past the bound has
    // nothing to lose: it is killed, not asked to end.
    if (bridge_ && ready_ && office_kilobytes() > memory_bound_kilobytes) kill();

    // An office lost during the print is started anew for it, once; one
    // that twice ends before it accepts is no office to keep.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!bridge_) start();
        // forget does not reset the counter, so a request after a restart never reuses an earlier
        // id.
        const int id = ++last_id_;
        // start may just have set unavailable_; then nothing is written and the wait loop ends at
        // its first check.
        if (!unavailable_) {
            QJsonObject request{{"command", "convert"},
                                {"id", id},
                                {"workbook", QString::fromStdString(workbook_path)},
                                {"pdf", QString::fromStdString(pdf_path)}};
            bridge_->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + "\n");
        }
        WaitEnd end = WaitEnd::Heard;
        for (;;) {
            // Reads before waiting, since the answer may already be there and no further output
            // would come to end the wait.
            read_events();
            if (unavailable_ || replies_.count(id) || bridge_->state() == QProcess::NotRunning) break;
            end = wait_for_process(*bridge_, deadline, cancel);
            if (end != WaitEnd::Heard) break;
        }
        // Picks up output that came after the last read, as when the bridge answers and exits at
        // once. An answer found now also wins over a timeout or cancellation.
        read_events();
        if (unavailable_) {
            stop();
            return false;
        }
        if (auto reply = replies_.find(id); reply != replies_.end()) {
            const Reply answer = reply->second;
            replies_.erase(reply);
            std::error_code ec;
            // On an error file_size returns the largest possible value, which is above 0, so ec
            // has to be checked as well.
            if (answer.event == "done" && fs::file_size(pdf_path, ec) > 0 && !ec) return true;
            if (answer.event == "done") throw PdfExportError(PdfExportError::Kind::Failed, "LibreOffice 无法转换工作簿");
            if (answer.event == "failed")
                throw PdfExportError(PdfExportError::Kind::Failed, "LibreOffice 无法转换工作簿：" + answer.message);
        } else if (end != WaitEnd::Heard) {
            // The office may still be working on this workbook, so it is ended by force and not
            // kept for the next request.
            kill();
            throw_wait_end(end);
        }
        // Read before stop, because forget clears ready_.
        const bool accepted = ready_;
        stop();
        // If the second office was never ready, the instance is given up for good. If it was ready
        // and then got lost, the loop ends and the error below is thrown.
        if (!accepted && attempt == 1) {
            unavailable_ = true;
            return false;
        }
    }
    throw PdfExportError(PdfExportError::Kind::Failed, "LibreOffice 无法转换工作簿：LibreOffice 意外退出");
}

void OfficeInstance::stop() {
    if (!bridge_) return;
    if (bridge_->state() != QProcess::NotRunning) {
        // Closing its input tells the bridge that no more requests will come; it then has up to
        // kEndMilliseconds to finish.
        bridge_->closeWriteChannel();
        bridge_->waitForFinished(kEndMilliseconds);
    }
    // Also runs after an orderly end, to catch processes left over from the folder and to reach
    // forget.
    kill();
}

// Does nothing without a bridge, so repeated calls and the destructor after a stop are harmless.
// folder_ must still be set when the processes are looked up, so forget comes last.
void OfficeInstance::kill() {
    if (!bridge_) return;
    // The bridge, the office and whatever else runs from the folder.
    end_processes_started_from(folder_);
    if (bridge_->state() != QProcess::NotRunning) {
        bridge_->kill();
        bridge_->waitForFinished(2000);
    }
    forget();
}

// Removes the sockets and the folder before clearing the members that name them. unavailable_ and
// last_id_ are kept on purpose across restarts.
void OfficeInstance::forget() {
    for (const std::string& socket : sockets_) remove_socket(socket);
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
    bridge_.reset();
    ready_ = false;
    office_pid_ = 0;
    folder_.clear();
    profile_url_.clear();
    sockets_.clear();
    pending_.clear();
    replies_.clear();
}

// The map owns the office and no entry is erased here, so callers must not delete the pointer. The
// key is the path as given, and the office itself starts only with the first convert.
OfficeInstance* kept_office(const std::string& program) {
    struct Kept {
        std::mutex mutex;
        std::map<std::string, std::unique_ptr<OfficeInstance>> offices;
        std::set<std::string> not_installations;
        bool ending_registered = false;
    };
    // Never deleted, so the function registered below can still use it while the process is
    // ending.
    static auto* kept = new Kept;
    std::lock_guard<std::mutex> guard(kept->mutex);
    if (kept->not_installations.count(program)) return nullptr;
    auto found = kept->offices.find(program);
    if (found != kept->offices.end()) return found->second.get();
    auto installation = office_installation(program);
    if (!installation) {
        // The refusal is remembered as well: an installation that appears later at this path is
        // not noticed until the program restarts.
        kept->not_installations.insert(program);
        return nullptr;
    }
    if (!kept->ending_registered) {
        // Registered once for all offices, since the function goes through whatever the map holds
        // when it runs.
        kept->ending_registered = true;
        before_own_temp_folder_goes([] {
            std::lock_guard<std::mutex> ending(kept->mutex);
            for (auto& [name, office] : kept->offices) office->stop();
        });
    }
    return kept->offices.emplace(program, std::make_unique<OfficeInstance>(std::move(*installation)))
        .first->second.get();
}

}  // namespace morvantis::excel
