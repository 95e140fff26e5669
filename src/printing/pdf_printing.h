#pragma once
class QPdfDocument;
class QPrinter;

namespace morvantis::printing {

// Prints every page of the document, each page scaled to the paper with its
// own margins (the PDF carries the printout's margins). False when the
// printer cannot be used or the document has no page.
bool print_pdf_document(QPdfDocument& document, QPrinter& printer);

}  // namespace morvantis::printing
