/*
 * Settles the folder in order: the override if set, the running Qt application's folder, or the
 * current directory when no application object exists.
 */
#include "common/program_folder.h"

#include <QCoreApplication>

namespace morvantis {
namespace {
std::string& override_folder() {
    static std::string folder;
    return folder;
}
}  // namespace

std::string program_folder() {
    if (!override_folder().empty()) return override_folder();
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath().toStdString();
    return ".";
}

std::string template_backup_path() { return program_folder() + "/maindata/morvantisbak"; }

// An empty string takes the override away again.
void set_program_folder(const std::string& folder) { override_folder() = folder; }

}  // namespace morvantis
