#pragma once
// The client as a clerk meets it, on a display: logged in to an account set
// made from the template, its main window loaded as the program loads it
// (maximised, the navigation open in it), every window of the program in
// its catalogue, the keyboard's and the activation's rules of the program,
// and the real message boxes, answered through the display like any other
// window. Driven by input through the X server (display_input.h); a test
// of this fixture is skipped where the windows are not on a display.
//
// Its suites are named ...OnDisplay: the test run gives them a display of
// their own (tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "orvexa/program_windows.h"
#include "platform/ui/focus_return.h"
#include "platform/ui/messages.h"
#include "session/window_catalog.h"
#include "shell/main_window.h"
#include "shell/windows/shell_fixture.h"
#include "support/windows/display_input.h"

namespace morvantis::testing {

class ProgramOnDisplay : public ShellTest {
protected:
    void SetUp() override {
        if (!on_display()) GTEST_SKIP() << "input through the X server needs a display (the test run gives one)";
        ShellTest::SetUp();
        log_in();
        settings = std::make_unique<QSettings>(QString::fromStdString(program.path() + "/settings.ini"),
                                               QSettings::IniFormat);
        catalog = std::make_unique<session::WindowCatalog>(context);
        orvexa::register_program_windows(*catalog);
        // The real boxes, on the display.
        ui::install_messages(nullptr);
    }
    void TearDown() override {
        if (!on_display()) return;
        close_windows();
        ShellTest::TearDown();
    }
    // What the test left open goes without a question on the screen:
    // unsaved changes are let go.
    void close_windows() {
        ui::install_messages(&messages.service);
        for (int i = 0; i < 20; ++i) messages->answers.push_back(ui::Answer::No);
        for (int i = 0; i < 10; ++i)
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        if (catalog) catalog->registry().close_all();
        main_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        catalog.reset();
    }

    // The main window as the program shows it after the login; the
    // pointer rests on it, as a clerk's hand on the mouse does.
    void show_main_window(Driver& d) {
        d.gui([&] {
            main_window = std::make_unique<shell::MainWindow>(context, *catalog, settings.get());
            main_window->load();
            main_window->show();
            main_window->activateWindow();
        });
        d.settle();
        ASSERT_TRUE(d.wait_for([&] { return QApplication::activeWindow() == main_window.get(); }));
        d.move_to([&] { return main_window->mdi_area(); });
    }
    // Opens a window of the catalogue as its menu entry does.
    QWidget* open(Driver& d, const std::string& name) {
        QWidget* window = nullptr;
        d.gui([&] { window = catalog->open(name); });
        d.settle();
        return window;
    }
    // The child window in front, nullptr when none is.
    QWidget* active_child() const {
        QMdiSubWindow* sub = main_window ? main_window->mdi_area()->activeSubWindow() : nullptr;
        return sub ? sub->widget() : nullptr;
    }
    // The shown push button of `window` with this label (a picture button's
    // label is its tip).
    static QAbstractButton* button(QWidget* window, const QString& label) {
        if (!window) return nullptr;
        for (auto* b : window->findChildren<QAbstractButton*>())
            if ((b->text() == label || b->toolTip() == label) && b->isVisible()) return b;
        return nullptr;
    }

    // The header field captioned `caption` of a document window.
    static QLineEdit* header_field(QWidget* window, const QString& caption) {
        for (auto* label : window->findChildren<QLabel*>())
            if (label->objectName().startsWith("Label1_") && label->text().trimmed() == caption && label->isVisible())
                return window->findChild<QLineEdit*>("Text1_" + label->objectName().mid(7));
        return nullptr;
    }
    // A new document in the document window `name` (新增, then 否 to its
    // question), with "abc" typed into its 备注: a window with unsaved
    // changes.
    QWidget* document_with_changes(Driver& d, const std::string& name) {
        QWidget* window = open(d, name);
        EXPECT_TRUE(window) << name;
        if (!window) return nullptr;
        d.click([&] { return static_cast<QWidget*>(button(window, "新增")); });
        answer_box(d, "n");
        d.click([&] { return static_cast<QWidget*>(header_field(window, "备注")); });
        d.type("abc");
        return window;
    }

    // The text of the message box in front, once one is; empty when none
    // came within `limit`.
    static std::string box_text(Driver& d, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        std::string text;
        d.wait_for(
            [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box) text = box->text().toStdString();
                return box != nullptr;
            },
            limit);
        return text;
    }
    // Answers the message box in front with `key` ("Return", "Escape", a
    // button's letter) once it is there, and waits until it has gone;
    // returns its text, empty when no box came.
    static std::string answer_box(Driver& d, const std::string& key) {
        return answer_box_by(d, [&](QMessageBox*) { d.key(key); });
    }
    // The same, with a click on its button labelled `label`.
    static std::string click_box_button(Driver& d, const QString& label) {
        return answer_box_by(d, [&](QMessageBox* box) { d.click([&] { return static_cast<QWidget*>(button(box, label)); }); });
    }
    static std::string answer_box_by(Driver& d, const std::function<void(QMessageBox*)>& answer) {
        QPointer<QMessageBox> box;
        std::string text;
        // A key reaches the box once the display has given it the keyboard,
        // which its activation shows; before, the key goes to the window
        // that had it.
        d.wait_for([&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (shown) {
                box = shown;
                text = shown->text().toStdString();
            }
            return shown != nullptr && shown->isActiveWindow();
        });
        if (!box) return {};
        answer(box);
        EXPECT_TRUE(d.wait_for([&] { return !box || !box->isVisible(); })) << "the box stays: " << text;
        // The keys typed next go to the window the display gives the
        // keyboard back to, once it has.
        d.wait_for([] { return QApplication::activeWindow() != nullptr; });
        return text;
    }

    ui::ActivationReturn activation;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<session::WindowCatalog> catalog;
    std::unique_ptr<shell::MainWindow> main_window;
};

}  // namespace morvantis::testing
