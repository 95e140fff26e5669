#pragma once
// The print preview: the pages of a printout as the printer will receive
// them, with zoom, printing through the print dialog and opening the
// workbook in the spreadsheet program for changes.
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QPdfDocument;
class QPdfView;
class QTemporaryDir;

namespace morvantis::printing {

class PdfPreviewWindow : public QWidget {
    Q_OBJECT
public:
    // `folder` holds the PDF and goes with the window.
    PdfPreviewWindow(std::unique_ptr<QTemporaryDir> folder, const QString& pdf_path,
                     const QString& workbook_path, const QString& caption, QWidget* parent = nullptr);
    ~PdfPreviewWindow() override;

    int page_count() const;
    QPdfView* view() const { return view_; }
    const QString& workbook_path() const { return workbook_path_; }

    void zoom_in();
    void zoom_out();
    void fit_width();
    void fit_page();
    // The print dialog, then the printer it names.
    void print_with_dialog();

private:
    void update_page_label();

    std::unique_ptr<QTemporaryDir> folder_;
    QString workbook_path_;
    QPdfDocument* document_;
    QPdfView* view_;
    QLabel* page_label_;
};

}  // namespace morvantis::printing
