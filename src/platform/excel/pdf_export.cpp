#include "platform/excel/pdf_export.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace morvantis::excel {

std::string find_office_program() {
    for (const char* name : {"soffice", "libreoffice"}) {
        QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty()) return found.toStdString();
    }
    return {};
}

std::string PdfExporter::convert(const std::string& workbook_path, const std::string& output_folder) const {
    std::string office = program.empty() ? find_office_program() : program;
    if (office.empty() || !QFileInfo(QString::fromStdString(office)).isExecutable())
        throw PdfExportError(PdfExportError::Kind::OfficeMissing, "没有安装 LibreOffice");

    QFileInfo workbook(QString::fromStdString(workbook_path));
    if (!workbook.isFile())
        throw PdfExportError(PdfExportError::Kind::Failed, "找不到工作簿文件：" + workbook_path);
    QDir().mkpath(QString::fromStdString(output_folder));

    QTemporaryDir profile(QDir::tempPath() + "/morvantis-office-XXXXXX");
    if (!profile.isValid())
        throw PdfExportError(PdfExportError::Kind::Failed, "无法建立临时文件夹");

    QStringList arguments = {
        "-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(),
        "--headless", "--norestore", "--nologo", "--nodefault", "--nolockcheck",
        "--convert-to", "pdf", "--outdir", QString::fromStdString(output_folder),
        workbook.absoluteFilePath()};
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromStdString(office), arguments);
    if (!process.waitForStarted(15000))
        throw PdfExportError(PdfExportError::Kind::OfficeMissing, "无法启动 LibreOffice：" + office);
    if (!process.waitForFinished(timeout_seconds * 1000)) {
        process.kill();
        process.waitForFinished(5000);
        throw PdfExportError(PdfExportError::Kind::TimedOut, "LibreOffice 转换超时");
    }
    QString pdf = QDir(QString::fromStdString(output_folder)).filePath(workbook.completeBaseName() + ".pdf");
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !QFileInfo(pdf).isFile()) {
        QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
        throw PdfExportError(PdfExportError::Kind::Failed,
                             "LibreOffice 无法转换工作簿" + (output.isEmpty() ? std::string() : "：" + output.toStdString()));
    }
    return pdf.toStdString();
}

}  // namespace morvantis::excel
