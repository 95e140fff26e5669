/*
 * Diverts file URLs to a slot that Qt looks up by its name as text, so renaming it still compiles
 * but records nothing.
 */
#include "support/windows/recorded_file_opens.h"

#include <QDesktopServices>

namespace morvantis::testing {

RecordedFileOpens::RecordedFileOpens() { QDesktopServices::setUrlHandler("file", this, "open"); }

RecordedFileOpens::~RecordedFileOpens() { QDesktopServices::unsetUrlHandler("file"); }

void RecordedFileOpens::open(const QUrl& url) { paths.push_back(url.toLocalFile().toStdString()); }

}  // namespace morvantis::testing
