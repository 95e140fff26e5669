#pragma once
// The office suite kept running for this process's prints. Starting the
// suite takes seconds, converting a workbook a fraction of one: kept
// running, it makes a print cost the conversion alone once the first print
// has started it.
//
// The office runs headless in a profile of its own (made ready so that its
// start skips the suite's self-test and its first-start restart),
// accepting on a pipe of its own, both in a folder of this process's own
// temporary folder: two clients, or two programs on one machine, never
// share an office nor wait for one another. The go-between is a small
// Python program (office_bridge.py, run with the suite's Python binding,
// python3-uno) that starts the office, converts each workbook as the
// suite's own --convert-to does, and ends the office when this process
// closes its input: at the process's end, or when the process is killed.
// Whatever still runs from the folder after that is ended with the
// process's temporary folder (own_temp_folder.h).
//
// An office that crashes or is killed is started anew for the print that
// met it; one that does not answer by the print's deadline, or whose print
// the operator cancels, is killed, and the print fails with the time-out
// or the cancel. An office grown past a bound (its resident size) is ended
// before a print and a new one started for it. Where no office can be kept (the
// Python binding missing, an office that twice ends before it accepts) the
// instance says so, and the caller runs the suite once per print instead.
#include <sys/types.h>

#include <QByteArray>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/excel/office_installation.h"
#include "platform/excel/process_wait.h"

class QProcess;

namespace morvantis::excel {

class OfficeInstance {
public:
    explicit OfficeInstance(OfficeInstallation installation);
    ~OfficeInstance();
    OfficeInstance(const OfficeInstance&) = delete;
    OfficeInstance& operator=(const OfficeInstance&) = delete;

    // Writes `pdf_path` from the workbook, starting the office first when
    // none runs, or when the one running has grown past
    // `memory_bound_kilobytes`. False, having converted nothing, where no
    // office can be kept, or while another conversion of this instance
    // waits. Throws PdfExportError: Failed when the office cannot convert
    // the workbook, TimedOut when the deadline comes first, Cancelled when
    // `cancel` ends the wait (the office is killed then).
    bool convert(const std::string& workbook_path, const std::string& pdf_path, Deadline deadline,
                 WaitCancel* cancel, std::int64_t memory_bound_kilobytes);

    // Ends the office: asked to terminate, killed after seconds; its
    // folder goes. The next conversion starts a new one.
    void stop();

    // The office's folder while one runs (its profile, its temporary
    // files, the bridge); empty otherwise.
    const std::string& folder() const { return folder_; }

private:
    struct Reply {
        std::string event;
        std::string message;
    };

    void start();
    void read_events();
    // The running office's resident size; 0 when it is not found.
    std::int64_t office_kilobytes();
    void kill();
    void forget();

    OfficeInstallation installation_;
    std::unique_ptr<QProcess> bridge_;
    std::string folder_;
    std::string profile_url_;
    pid_t office_pid_ = 0;  // soffice.bin, once looked for
    std::vector<std::string> sockets_;
    QByteArray pending_;
    std::map<int, Reply> replies_;
    int last_id_ = 0;
    bool ready_ = false;  // the running office accepted
    bool unavailable_ = false;
    bool busy_ = false;
};

// This process's kept office for the office program `program`, made at
// first use and stopped before the process's temporary folder goes;
// nullptr when `program` is no program of a LibreOffice installation.
OfficeInstance* kept_office(const std::string& program);

// The Python program that runs the bridge: the system's python3, for which
// the suite's binding is built.
std::string bridge_python();

}  // namespace morvantis::excel
