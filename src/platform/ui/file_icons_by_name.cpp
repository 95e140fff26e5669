/*
 * Tells an entry's icon and kind from its file information, through one provider shared by the
 * process.
 */
#include "platform/ui/file_icons_by_name.h"

#include <QFileInfo>

namespace morvantis::ui {

QIcon FileIconsByName::icon(const QFileInfo& info) const {
    // A root is a directory too, so it is tested first.
    if (info.isRoot()) return icon(Drive);
    return icon(info.isDir() ? Folder : File);
}

QString FileIconsByName::type(const QFileInfo& info) const {
    if (info.isDir()) return QStringLiteral("文件夹");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("文件") : suffix + QStringLiteral(" 文件");
}

QAbstractFileIconProvider* file_icons_by_name() {
    static FileIconsByName provider;
    return &provider;
}

}  // namespace morvantis::ui
