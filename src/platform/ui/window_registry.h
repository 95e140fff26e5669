#pragma once
// Windows by name: a window exists at most once. Opening an open window
// brings it to the front without creating it again; a closed window is
// created anew at its next opening. Later windows only register a factory.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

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
    // Closes every open window but those `keep` names (a re-login into
    // another account set); true when every one of them accepted to close.
    bool close_all(const std::function<bool(const std::string&)>& keep = {});
    int open_count() const;
    // The names of the open windows.
    std::vector<std::string> open_names() const;

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, QPointer<QWidget>> open_;
};

}  // namespace morvantis::ui
