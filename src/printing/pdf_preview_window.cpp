/*
 * Shows a PDF's pages in their own window, to be read, zoomed, printed or passed to the
 * spreadsheet program. The constructor loads document_ and wires the tool bar and view_ to it;
 * print_with_dialog later hands the same document_ to print_pdf_document, so screen and paper
 * share one source. printout_path picks the workbook that is opened or named in a message.
 * print_file_proposal supplies both the job's name and the file used without a printer. The
 * destructor releases the PDF before folder_ takes it away.
 */
#include "platform/ui/window_action.h"
#include "printing/pdf_preview_window.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfPageRenderer>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/messages.h"
#include "printing/pdf_printing.h"
#include "printing/print_output.h"
#include "printing/printout_copy.h"

namespace morvantis::printing {

namespace pdf_preview_detail {

// An empty path stands for a candidate print_file_proposal does not have, such as the folder of an
// empty workbook path, and is refused. A folder that does not exist fails isDir().
bool writable_folder(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo folder(path);
    return folder.isDir() && folder.isWritable();
}

// Drops the characters a file name cannot hold instead of replacing them: " 日报/2024: A " becomes
// "日报2024 A.pdf".
QString file_name_of(const QString& report_name) {
    QString name;
    for (QChar c : report_name.trimmed())
        if (!QStringLiteral("/\\:*?\"<>|").contains(c) && c.isPrint()) name += c;
    // Dropping characters can leave a blank at either end, so the name is trimmed again: "A /"
    // becomes "A " and then "A". A name of nothing but dropped characters ends up empty and takes
    // the default.
    name = name.trimmed();
    return (name.isEmpty() ? QStringLiteral("打印") : name) + QStringLiteral(".pdf");
}

}  // namespace pdf_preview_detail

QString print_file_proposal(const QString& report_name, const QString& workbook_path) {
    using namespace pdf_preview_detail;
    const QStringList folders = {
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        workbook_path.isEmpty() ? QString() : QFileInfo(workbook_path).absolutePath(),
        QDir::homePath(),
        QDir::tempPath(),
    };
    // Stands when no candidate passes, so the caller gets a full path in every case. It is then a
    // folder that failed the check or was never found writable.
    QString chosen = QDir::tempPath();
    for (const QString& folder : folders)
        if (writable_folder(folder)) {
            // The first match wins, so the order of the list is the order of preference.
            chosen = folder;
            break;
        }
    return QDir(chosen).filePath(file_name_of(report_name));
}

PdfPreviewWindow::PdfPreviewWindow(std::unique_ptr<QTemporaryDir> folder, const QString& pdf_path,
                                   const QString& workbook_path, const QString& caption,
                                   const QString& report_name, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(std::move(folder)), workbook_path_(workbook_path),
      report_name_(report_name) {
    setWindowTitle(caption);
    document_ = new QPdfDocument(this);
    document_->load(pdf_path);

    auto* toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(toolbar->addAction("打印..."), &QAction::triggered, this,
            ui::window_action(this, &PdfPreviewWindow::print_with_dialog));
    toolbar->addSeparator();
    connect(toolbar->addAction("放大"), &QAction::triggered, this, &PdfPreviewWindow::zoom_in);
    connect(toolbar->addAction("缩小"), &QAction::triggered, this, &PdfPreviewWindow::zoom_out);
    connect(toolbar->addAction("适合页宽"), &QAction::triggered, this, &PdfPreviewWindow::fit_width);
    connect(toolbar->addAction("整页"), &QAction::triggered, this, &PdfPreviewWindow::fit_page);
    toolbar->addSeparator();
    // The path is asked for at the click, not here: hold_printout_copy can only be called once the
    // window is built, and its copy must be the one opened.
    connect(toolbar->addAction("用电子表格修改"), &QAction::triggered, this,
            ui::window_action([this] { print_output().open_for_editing(printout_path().toStdString()); }));
    toolbar->addSeparator();
    page_label_ = new QLabel(this);
    page_label_->setContentsMargins(8, 0, 8, 0);
    toolbar->addWidget(page_label_);
    // Takes the free width of the tool bar, which pushes 关闭 to its far end.
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    connect(toolbar->addAction("关闭"), &QAction::triggered, this, &QWidget::close);
    // The tool bar's buttons are reached by Tab and pressed by Enter as any
    // other window's buttons; Esc closes the preview as 关闭 does.
    for (auto* button : toolbar->findChildren<QToolButton*>()) button->setFocusPolicy(Qt::TabFocus);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    view_ = new QPdfView(this);
    view_->setDocument(document_);
    view_->setPageMode(QPdfView::PageMode::MultiPage);
    view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    view_->setPageSpacing(12);
    view_->setBackgroundRole(QPalette::Dark);
    // Keeps the page number right while the clerk scrolls; the first text is set at the end of the
    // constructor.
    connect(view_->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            [this](int) { update_page_label(); });

    // The page has the keyboard as the preview opens, and keeps it when a
    // tool bar button is clicked: PageDown, PageUp and the arrows scroll it
    // as they scroll any page, Home and End go to its start and its end.
    view_->setFocus();
    for (const auto& [key, to_end] : {std::pair{Qt::Key_Home, false}, std::pair{Qt::Key_End, true}}) {
        auto* shortcut = new QShortcut(QKeySequence(key), view_);
        // Home and End act only while the focus is in the page view or a child of it.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, to_end] {
            // The range is read at the key press, because zooming and resizing change the bar's
            // maximum.
            QScrollBar* bar = view_->verticalScrollBar();
            bar->setValue(to_end ? bar->maximum() : bar->minimum());
        });
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(view_, 1);

    // At most nine tenths of the screen in each direction: with 1024 x 768 available the limit is
    // 922 x 691, so the window opens at 900 x 691.
    QSize size(900, 760);
    if (auto* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    resize(size);
    update_page_label();
}

// The order matters: this body runs first, then folder_ is destroyed with the members, and the
// child objects view_ and document_ are deleted last, by the base class. Without the body the
// document would still have the PDF open as its folder is removed.
PdfPreviewWindow::~PdfPreviewWindow() {
    // The document must let go of the file before its folder goes.
    view_->setDocument(nullptr);
    document_->close();
    // The view renders its pages in a thread that it never deletes; turned
    // back to rendering in this thread, the renderer ends and deletes it.
    if (auto* renderer = view_->findChild<QPdfPageRenderer*>())
        renderer->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
}

// Sharing the copy keeps its file on disk while the window lives, even after a later print has
// replaced it as the latest one.
void PdfPreviewWindow::hold_printout_copy(std::shared_ptr<const PrintoutCopy> copy) { copy_ = std::move(copy); }

QString PdfPreviewWindow::printout_path() const {
    return copy_ ? QString::fromStdString(copy_->path()) : workbook_path_;
}

// 0 when no document is loaded, which print_pdf_document answers with false.
int PdfPreviewWindow::page_count() const { return document_->pageCount(); }

// The navigator counts pages from 0, so page 0 of 3 reads "第 1 页，共 3 页".
void PdfPreviewWindow::update_page_label() {
    int current = view_->pageNavigator()->currentPage() + 1;
    page_label_->setText(QString("第 %1 页，共 %2 页").arg(current).arg(page_count()));
}

// The factor takes effect only in Custom mode, so the mode is switched as well. Steps go 1.0,
// 1.25, 1.5625; from 7.0 the step would give 8.75 and is held at 8.0.
void PdfPreviewWindow::zoom_in() {
    view_->setZoomMode(QPdfView::ZoomMode::Custom);
    view_->setZoomFactor(std::min(view_->zoomFactor() * 1.25, 8.0));
}

void PdfPreviewWindow::zoom_out() {
    view_->setZoomMode(QPdfView::ZoomMode::Custom);
    view_->setZoomFactor(std::max(view_->zoomFactor() / 1.25, 0.1));
}

// Both fit modes follow the window as it is resized, until a zoom step switches to Custom.
void PdfPreviewWindow::fit_width() { view_->setZoomMode(QPdfView::ZoomMode::FitToWidth); }
void PdfPreviewWindow::fit_page() { view_->setZoomMode(QPdfView::ZoomMode::FitInView); }

void PdfPreviewWindow::prepare_printer(QPrinter& printer) const {
    // The dialog makes its own proposal from the job's name, which must
    // therefore be no path.
    printer.setDocName(QFileInfo(print_file_proposal(report_name_, workbook_path_)).completeBaseName());
    // With an output file name set, QPrinter writes a file instead of looking for a device.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        printer.setOutputFileName(print_file_proposal(report_name_, workbook_path_));
}

void PdfPreviewWindow::print_with_dialog() {
    QPrinter printer(QPrinter::HighResolution);
    // Must come before the dialog is built, which starts from the printer's settings.
    prepare_printer(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle("打印");
    if (dialog.exec() != QDialog::Accepted) return;
    if (!print_pdf_document(*document_, printer)) {
        // The message names this file, so it is marked as kept first; otherwise the copy could be
        // removed once the window and later prints let go of it.
        keep_printout(printout_path().toStdString());
        ui::messages().info("打印机无法打印。打印结果已保存在：" + printout_path().toStdString());
    }
}

}  // namespace morvantis::printing
