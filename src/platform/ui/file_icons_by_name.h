#pragma once
// The icons and kinds of the entries of a file list (QFileSystemModel,
// QFileDialog), told by the entry alone, never by reading the file. Qt's
// own provider reads a file's first bytes to tell its kind: it opens and
// closes a descriptor of every file listed, and a client that lists the
// embedded engine's data folder would so drop the engine's own locks on a
// database it has open (platform/db/sqlite/database_lock_file.h).
#include <QAbstractFileIconProvider>

namespace morvantis::ui {

class FileIconsByName final : public QAbstractFileIconProvider {
public:
    using QAbstractFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

// The one provider of the process, for every file list; made on first use.
QAbstractFileIconProvider* file_icons_by_name();

}  // namespace morvantis::ui
