#pragma once
// Every message box and input box of the system goes through this service.
// The desktop shows real dialogs; tests install a scripted service that
// records each message and answers from a queue, so nothing ever blocks.
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace morvantis::ui {

enum class Icon { None, Information, Question, Warning, Critical };
enum class Buttons { Ok, YesNo, YesNoCancel, AbortRetryIgnore };
enum class Answer { Ok, Yes, No, Cancel, Abort, Retry, Ignore };

inline constexpr const char* kSoftwareTitle = "软件信息";
// The program's own title ("orvexa"): what a box with no title of its own
// shows.
std::string application_title();

struct Message {
    std::string title;
    std::string text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    std::optional<Answer> default_answer;  // the default button
};

class Messages {
public:
    virtual ~Messages() = default;
    virtual Answer show(const Message& message) = 0;
    // nullopt when the operator cancels.
    virtual std::optional<std::string> input(const std::string& title, const std::string& prompt,
                                             const std::string& default_text) = 0;

    // OK box with the information icon.
    void info(const std::string& text, const std::string& title = kSoftwareTitle);
    // OK box without icon.
    void plain(const std::string& text, const std::string& title = kSoftwareTitle);
    // Yes/No question; true on Yes.
    bool ask_yes_no(const std::string& text, const std::string& title = kSoftwareTitle,
                    Icon icon = Icon::Question, Answer default_answer = Answer::Yes);
};

// The process-wide service: the desktop one unless a test installed another.
Messages& messages();
// Installs a service (not owned); nullptr restores the desktop one.
void install_messages(Messages* service);

// Records every message; answers from the queues, then with the default
// button (or OK / Yes / Abort / the default text when there is none).
class ScriptedMessages final : public Messages {
public:
    Answer show(const Message& message) override;
    std::optional<std::string> input(const std::string& title, const std::string& prompt,
                                     const std::string& default_text) override;

    std::vector<Message> shown;
    std::deque<Answer> answers;
    std::deque<std::optional<std::string>> inputs;

    std::vector<std::string> texts() const;
    bool saw(const std::string& text) const;
    void clear() { shown.clear(); }
};

// Installs a scripted service for the life of the object.
class ScopedScriptedMessages {
public:
    ScopedScriptedMessages() { install_messages(&service); }
    ~ScopedScriptedMessages() { install_messages(nullptr); }
    ScriptedMessages service;
    ScriptedMessages* operator->() { return &service; }
};

}  // namespace morvantis::ui
