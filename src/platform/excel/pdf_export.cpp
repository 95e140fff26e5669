/*
 * Converts one workbook to PDF and reports each failure it detects as a PdfExportError whose kind
 * tells the caller what happened. PdfExporter::convert checks the program and the workbook, fixes
 * the PDF's path and a single deadline, and offers the work to the kept office. Only when there is
 * none, or it declines by returning false, does the suite get a run of its own, under the same
 * deadline.
 */
#include "platform/excel/pdf_export.h"

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <chrono>
#include <filesystem>

#include "common/own_temp_folder.h"
#include "platform/excel/office_installation.h"
#include "platform/excel/office_instance.h"
#include "platform/excel/process_wait.h"

namespace morvantis::excel {

namespace {

// The profile the runs of their own share, made ready once per process.
std::string run_profile(const std::string& office) {
    const std::string profile = own_temp_folder() + "/office-runs";
    std::error_code ec;
    // A failed look at the folder sets `ec` and counts as absent, so the profile is then prepared.
    // Where the program belongs to no known installation, the path is returned unprepared.
    if (!std::filesystem::exists(profile, ec))
        if (auto installation = office_installation(office)) prepare_office_profile(profile, *installation);
    return profile;
}

// The suite started for this one conversion, as --convert-to runs it, in a
// process group of its own that a time-out or a cancel ends whole.
std::string convert_with_own_run(const std::string& office, const QFileInfo& workbook,
                                 const std::string& output_folder, const QString& pdf, Deadline deadline,
                                 WaitCancel* cancel) {
    const std::string profile = run_profile(office);
    QStringList arguments = {"-env:UserInstallation=" + QString::fromStdString(office_profile_url(profile)),
                             "--headless", "--norestore", "--nologo", "--nodefault", "--nolockcheck",
                             "--convert-to", "pdf", "--outdir", QString::fromStdString(output_folder),
                             workbook.absoluteFilePath()};
    QProcess process;
    // With both channels merged, the wait also wakes for error output, and readAll() below finds
    // it for the failure message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", QString::fromStdString(profile));
    process.setProcessEnvironment(environment);
    // Runs in the child before the program starts: as leader of a new session its group id equals
    // its process id, which is what the negative id passed to ::kill relies on.
    process.setChildProcessModifier([] { ::setsid(); });
    process.start(QString::fromStdString(office), arguments);
    if (!process.waitForStarted(15000))
        throw PdfExportError(PdfExportError::Kind::OfficeMissing, "无法启动 LibreOffice：" + office);
    // Heard may mean mere output, so the process state, not the wait's result, ends the loop.
    while (process.state() != QProcess::NotRunning) {
        const WaitEnd end = wait_for_process(process, deadline, cancel);
        if (end == WaitEnd::Heard) continue;
        ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
        process.kill();
        process.waitForFinished(5000);
        throw_wait_end(end);
    }
    // Exit code 0 alone is not taken as success: the PDF must be there as well.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !QFileInfo(pdf).isFile()) {
        QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
        throw PdfExportError(PdfExportError::Kind::Failed,
                             "LibreOffice 无法转换工作簿" + (output.isEmpty() ? std::string() : "：" + output.toStdString()));
    }
    return pdf.toStdString();
}

}  // namespace

// Whatever is not Cancelled becomes TimedOut, so callers must deal with Heard before calling.
void throw_wait_end(WaitEnd end) {
    if (end == WaitEnd::Cancelled) throw PdfExportError(PdfExportError::Kind::Cancelled, "已取消");
    throw PdfExportError(PdfExportError::Kind::TimedOut, "LibreOffice 转换超时");
}

std::string find_office_program() {
    for (const char* name : {"soffice", "libreoffice"}) {
        QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty()) return found.toStdString();
    }
    return {};
}

std::string PdfExporter::convert(const std::string& workbook_path, const std::string& output_folder,
                                 WaitCancel* cancel) const {
    std::string office = program.empty() ? find_office_program() : program;
    if (office.empty() || !QFileInfo(QString::fromStdString(office)).isExecutable())
        throw PdfExportError(PdfExportError::Kind::OfficeMissing, "没有安装 LibreOffice");

    QFileInfo workbook(QString::fromStdString(workbook_path));
    if (!workbook.isFile())
        throw PdfExportError(PdfExportError::Kind::Failed, "找不到工作簿文件：" + workbook_path);
    QDir().mkpath(QString::fromStdString(output_folder));
    // Only the last suffix is cut: "list.v2.xlsx" gives "list.v2.pdf". A run of its own is told
    // just the folder, so this must equal the name the suite chooses itself.
    const QString pdf = QDir(QString::fromStdString(output_folder)).filePath(workbook.completeBaseName() + ".pdf");
    const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);

    try {
        // The bound is passed in kilobytes: 384 MB becomes 393216.
        if (OfficeInstance* kept = kept_office(office);
            kept && kept->convert(workbook.absoluteFilePath().toStdString(), pdf.toStdString(), deadline, cancel,
                                  office_memory_bound_megabytes * 1024))
            return pdf.toStdString();
        return convert_with_own_run(office, workbook, output_folder, pdf, deadline, cancel);
    } catch (const std::runtime_error& e) {
        // PdfExportError is itself a runtime_error and lands here too; it is rethrown untouched to
        // keep its kind.
        if (dynamic_cast<const PdfExportError*>(&e)) throw;
        // No temporary folder could be made.
        throw PdfExportError(PdfExportError::Kind::Failed, e.what());
    }
}

}  // namespace morvantis::excel
