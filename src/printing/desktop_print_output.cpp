#include "printing/desktop_print_output.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPdfDocument>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QUrl>

#include "common/own_temp_folder.h"
#include "platform/ui/messages.h"
#include "platform/ui/work_progress.h"
#include "printing/pdf_preview_window.h"
#include "printing/pdf_printing.h"
#include "printing/printout_copy.h"
#include "printing/report_workbook.h"

namespace morvantis::printing {

namespace {

constexpr const char* kConvertingText = "正在生成打印页面，请稍候……";
constexpr const char* kCancelText = "取消";

// The printout saved at a path as this client shows and names it: its own
// copy, else the saved file.
struct OwnPrintout {
    std::shared_ptr<const PrintoutCopy> copy;
    std::string path;
};

OwnPrintout own_printout(const std::string& saved_path) {
    std::shared_ptr<const PrintoutCopy> copy = printout_copy(saved_path);
    return {copy, copy ? copy->path() : saved_path};
}

}  // namespace

void report_output_failure(const std::string& reason, const std::string& action,
                           const std::string& workbook_path) {
    keep_printout(workbook_path);
    ui::messages().info(reason + "，无法" + action + "。打印结果已保存在：" + workbook_path);
}

DesktopPrintOutput::DesktopPrintOutput(excel::PdfExporter exporter) : exporter_(std::move(exporter)) {}
DesktopPrintOutput::~DesktopPrintOutput() = default;

std::unique_ptr<QTemporaryDir> DesktopPrintOutput::convert(const std::string& workbook_path,
                                                           const std::string& action,
                                                           std::string& pdf_path) const {
    // The pages go with the preview that shows them, and at the latest with
    // the process's own temporary folder.
    std::unique_ptr<QTemporaryDir> folder;
    try {
        folder = std::make_unique<QTemporaryDir>(QString::fromStdString(own_temp_folder()) + "/print-XXXXXX");
    } catch (const std::runtime_error&) {
    }
    if (!folder || !folder->isValid()) {
        report_output_failure("无法建立临时文件夹", action, workbook_path);
        return nullptr;
    }
    try {
        // The office suite takes its time, most of all for the first print
        // that starts it: the window that asked shows that the work goes on
        // until the pages are there. Its 取消 (Esc, Enter) ends the wait at
        // once, an office that hangs with it; meanwhile no other window
        // takes a key or a click.
        ui::WorkProgressDialog busy(nullptr, action, kConvertingText, kCancelText, Qt::ApplicationModal);
        excel::WaitCancel cancel;
        QObject::connect(&busy, &QProgressDialog::canceled, &busy, [&cancel] { cancel.cancel(); });
        // Pressed while the box came up.
        if (busy.wasCanceled()) cancel.cancel();
        pdf_path = exporter_.convert(workbook_path, folder->path().toStdString(), &cancel);
    } catch (const excel::PdfExportError& e) {
        if (e.kind() == excel::PdfExportError::Kind::Cancelled) {
            keep_printout(workbook_path);
            ui::messages().info(action + "已取消。打印结果已保存在：" + workbook_path);
        } else {
            report_output_failure(e.what(), action, workbook_path);
        }
        return nullptr;
    }
    return folder;
}

void DesktopPrintOutput::preview(const std::string& workbook_path, const std::string& caption,
                                 const std::string& report_name) {
    const OwnPrintout printout = own_printout(workbook_path);
    std::string pdf;
    auto folder = convert(printout.path, "打印预览", pdf);
    if (!folder) return;
    // Started from a modal window (a query's result, a dialog), the preview
    // is modal over it and goes with it: a free window would stand behind
    // it, taking no key nor click until every modal window had closed.
    QWidget* opener = QApplication::activeModalWidget();
    if (opener && !opener->isVisible()) opener = nullptr;
    auto* window = new PdfPreviewWindow(std::move(folder), QString::fromStdString(pdf),
                                        QString::fromStdString(workbook_path), QString::fromStdString(caption),
                                        QString::fromStdString(report_name), opener);
    window->hold_printout_copy(printout.copy);
    if (window->page_count() <= 0) {
        delete window;
        report_output_failure("打印预览文件无法读取", "打印预览", printout.path);
        return;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (opener) window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
}

void DesktopPrintOutput::print(const std::string& workbook_path) {
    const OwnPrintout printout = own_printout(workbook_path);
    QPrinterInfo printer_info = QPrinterInfo::defaultPrinter();
    if (printer_info.isNull()) {
        report_output_failure("没有找到打印机", "打印", printout.path);
        return;
    }
    std::string pdf;
    auto folder = convert(printout.path, "打印", pdf);
    if (!folder) return;
    QPdfDocument document;
    if (document.load(QString::fromStdString(pdf)) != QPdfDocument::Error::None) {
        report_output_failure("打印文件无法读取", "打印", printout.path);
        return;
    }
    QPrinter printer(printer_info, QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(workbook_path));
    if (!print_pdf_document(document, printer)) report_output_failure("打印机无法打印", "打印", printout.path);
}

void DesktopPrintOutput::open_for_editing(const std::string& workbook_path) {
    // The spreadsheet program may keep the file for as long as the clerk
    // works on it.
    const OwnPrintout printout = own_printout(workbook_path);
    keep_printout(printout.path);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(printout.path))))
        report_output_failure("没有找到电子表格程序", "打开打印结果", printout.path);
}

}  // namespace morvantis::printing
