/*
 * Draws each page of a loaded PDF as an image on its own sheet, centred and in proportion, and
 * returns false as soon as a step fails.
 */
#include "printing/pdf_printing.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>

#include <algorithm>

namespace morvantis::printing {

bool print_pdf_document(QPdfDocument& document, QPrinter& printer) {
    int pages = document.pageCount();
    if (pages <= 0) return false;
    // The first page decides the paper for the whole job. QPageLayout wants the upright size and
    // the orientation apart: a page of 842 x 595 points gives 595 x 842 and Landscape.
    QSizeF first = document.pagePointSize(0);
    bool landscape = first.width() > first.height();
    QSizeF portrait(std::min(first.width(), first.height()), std::max(first.width(), first.height()));
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Point),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // Enough for sharp text without pages of hundreds of megabytes.
    const double dpi = std::min(printer.resolution(), 300);
    for (int i = 0; i < pages; ++i) {
        // The painter starts on the first sheet, so a new one is asked for only between pages.
        if (i > 0 && !printer.newPage()) return false;
        QSizeF points = document.pagePointSize(i);
        QRect area = painter.viewport();
        QSizeF fitted = points.scaled(area.size(), Qt::KeepAspectRatio);
        QRect target(area.x() + static_cast<int>((area.width() - fitted.width()) / 2),
                     area.y() + static_cast<int>((area.height() - fitted.height()) / 2),
                     static_cast<int>(fitted.width()), static_cast<int>(fitted.height()));
        // A point is 1/72 inch: a page of 595 x 842 points at 300 dpi is rendered at 2479 x 3508
        // pixels.
        QSize pixels((points * dpi / 72.0).toSize());
        QImage image = document.render(i, pixels);
        if (image.isNull()) return false;
        painter.drawImage(target, image);
    }
    return painter.end();
}

}  // namespace morvantis::printing
