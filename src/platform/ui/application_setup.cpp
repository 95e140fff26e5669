#include "platform/ui/application_setup.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>

#include "common/own_temp_folder.h"
#include "platform/ui/focus_return.h"
#include "platform/ui/keyboard_rules.h"

namespace morvantis::ui {

void setup_application(QApplication& app, const char* name) {
    QApplication::setApplicationName(name);
    // What a program that was killed left running or lying in the
    // temporary folder (an office suite, its profile, a printout's pages).
    clear_abandoned_temp_folders();
    new ActivationReturn(&app);
    new KeyboardRules(&app);
    QApplication::setOrganizationName("Morvantis");
    auto* translator = new QTranslator(&app);
    if (translator->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    for (const char* family : {"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Micro Hei"}) {
        if (QFontDatabase::hasFamily(family)) {
            QFont font(family);
            font.setPointSize(QApplication::font().pointSize());
            QApplication::setFont(font);
            break;
        }
    }
}

}  // namespace morvantis::ui
