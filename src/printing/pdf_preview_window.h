#pragma once
// The print preview: the pages of a printout as the printer will receive
// them, with zoom, printing through the print dialog and opening the
// workbook in the spreadsheet program for changes (用电子表格修改: the
// client's own copy of the printout the window shows, which stays while
// the window is open). The page has the
// keyboard from the start (PageDown, PageUp, the arrows, Home, End). Printing to a file
// proposes a file named after the report in a folder that can be written
// (print_file_proposal).
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QPdfDocument;
class QPdfView;
class QPrinter;
class QTemporaryDir;

namespace morvantis::printing {

class PrintoutCopy;

// The file a print to file proposes: the report's name (without the
// characters a file name cannot hold; "打印" when nothing is left) and
// ".pdf", in the first of these folders that exists and can be written:
// the user's documents folder, the workbook's folder, the home folder, the
// temporary folder.
QString print_file_proposal(const QString& report_name, const QString& workbook_path);

class PdfPreviewWindow : public QWidget {
    Q_OBJECT
public:
    // `folder` holds the PDF and goes with the window.
    PdfPreviewWindow(std::unique_ptr<QTemporaryDir> folder, const QString& pdf_path,
                     const QString& workbook_path, const QString& caption, const QString& report_name,
                     QWidget* parent = nullptr);
    ~PdfPreviewWindow() override;

    // The client's own copy of the printout shown, held while the window
    // is open: what 用电子表格修改 opens and a message names.
    void hold_printout_copy(std::shared_ptr<const PrintoutCopy> copy);

    int page_count() const;
    QPdfView* view() const { return view_; }
    // The printout as saved (report.xlsx in the program folder).
    const QString& workbook_path() const { return workbook_path_; }
    // The file the window opens and names: the client's own copy, else the
    // saved printout.
    QString printout_path() const;

    void zoom_in();
    void zoom_out();
    void fit_width();
    void fit_page();
    // The print dialog, then the printer it names.
    void print_with_dialog();
    // The printer as the print dialog receives it: the job named after the
    // report and, where no printer is installed and a file is the only way
    // out, the proposed file.
    void prepare_printer(QPrinter& printer) const;

private:
    void update_page_label();

    std::unique_ptr<QTemporaryDir> folder_;
    QString workbook_path_;
    std::shared_ptr<const PrintoutCopy> copy_;
    QString report_name_;
    QPdfDocument* document_;
    QPdfView* view_;
    QLabel* page_label_;
};

}  // namespace morvantis::printing
