#pragma once
// Windows by name: a window exists at most once. Opening an open window
// brings it to the front without creating it again; a closed window is
// created anew at its next opening. Later windows only register a factory.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

namespace morvantis::ui {

class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;
    // Shows a newly created window (as an MDI child, a dialog, ...).
    using Presenter = std::function<void(QWidget*)>;

    void register_factory(const std::string& name, Factory factory);
    bool has_factory(const std::string& name) const;

    // The open window of that name, or nullptr.
    QWidget* find(const std::string& name) const;
    // Brings the open window to the front, or creates it with its factory
    // and presents it. Returns the window, nullptr without factory.
    QWidget* open(const std::string& name, const Presenter& present);
    // Closes every open window (a re-login into another account set).
    void close_all();
    int open_count() const;

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, QPointer<QWidget>> open_;
};

}  // namespace morvantis::ui
