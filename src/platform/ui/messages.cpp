/*
 * Shows message and input boxes through one replaceable service. Callers ask messages() for it and
 * get the installed one, or else the desktop one, which builds a dialog, blocks in its own event
 * loop until it is answered and turns the result back into an Answer or a text. The helpers
 * info(), plain() and ask_yes_no() all go through the virtual show(), so a replacement catches
 * them as well. The scripted service opens nothing: it records each request and takes its reply
 * from a queue.
 */
#include "platform/ui/messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QPointer>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

#include "platform/ui/focus_return.h"

namespace morvantis::ui {
namespace {

QMessageBox::StandardButton to_button(Answer a) {
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// The reverse of to_button(). Ok has no case of its own: it comes out of the default branch, with
// any number not listed above it.
Answer from_button(int b) {
    switch (b) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: return Answer::Ok;
    }
}

class DesktopMessages final : public Messages {
public:
    Answer show(const Message& m) override {
        // In front of the window it is about, which the box covers until it
        // is answered; owned by that window, which may go meanwhile and
        // take the box along.
        QPointer<QMessageBox> box = new QMessageBox(opening_window());
        box->setWindowTitle(QString::fromStdString(m.title));
        box->setText(QString::fromStdString(m.text));
        switch (m.icon) {
        case Icon::None: box->setIcon(QMessageBox::NoIcon); break;
        case Icon::Information: box->setIcon(QMessageBox::Information); break;
        case Icon::Question: box->setIcon(QMessageBox::Question); break;
        case Icon::Warning: box->setIcon(QMessageBox::Warning); break;
        case Icon::Critical: box->setIcon(QMessageBox::Critical); break;
        }
        switch (m.buttons) {
        case Buttons::Ok: box->setStandardButtons(QMessageBox::Ok); break;
        case Buttons::YesNo: box->setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case Buttons::YesNoCancel:
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case Buttons::AbortRetryIgnore:
            box->setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
            break;
        }
        // The operators read Chinese: the standard buttons say so too.
        const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
            {QMessageBox::Ok, "确定"},       {QMessageBox::Yes, "是(&Y)"},    {QMessageBox::No, "否(&N)"},
            {QMessageBox::Cancel, "取消"},   {QMessageBox::Abort, "终止(&A)"}, {QMessageBox::Retry, "重试(&R)"},
            {QMessageBox::Ignore, "忽略(&I)"}};
        // button() gives null for a button the box does not have, so a Yes/No box takes two of the
        // seven captions and skips the rest. This has to follow setStandardButtons(), which
        // creates the buttons.
        for (auto& [button, caption] : captions)
            if (auto* b = box->button(button)) b->setText(QString::fromUtf8(caption));
        // The default can only be set on a button that already exists, hence after the choice of
        // buttons.
        if (m.default_answer) box->setDefaultButton(to_button(*m.default_answer));
        const int result = box->exec();
        // Had the owning window taken the box along, the pointer would be null by now and the
        // delete would do nothing. Otherwise the box would stay a child of that window until the
        // window itself goes.
        delete box.data();
        if (result == QMessageBox::Ok && m.buttons == Buttons::YesNo) return Answer::No;
        return from_button(result);
    }

    std::optional<std::string> input(const std::string& title, const std::string& prompt,
                                     const std::string& default_text) override {
        QPointer<QInputDialog> dialog = new QInputDialog(opening_window());
        dialog->setWindowTitle(QString::fromStdString(title));
        dialog->setLabelText(QString::fromStdString(prompt));
        dialog->setTextValue(QString::fromStdString(default_text));
        dialog->setOkButtonText("确定");
        dialog->setCancelButtonText("取消");
        // exec() runs an event loop in which the owning window may go and take the dialog along,
        // so the pointer is tested before the text is read from it.
        const bool accepted = dialog->exec() == QDialog::Accepted && !dialog.isNull();
        // Copied before the dialog is deleted. An empty text that was accepted comes back as an
        // empty string, which is not the same as nullopt.
        const std::optional<std::string> text =
            accepted ? std::optional<std::string>(dialog->textValue().toStdString()) : std::nullopt;
        delete dialog.data();
        return text;
    }
};

// Looked up on each messages() call, so a change takes effect at the next one. The installer must
// keep its service alive until it is replaced.
Messages* installed = nullptr;

}  // namespace

void Messages::info(const std::string& text, const std::string& title) {
    show({title, text, Icon::Information, Buttons::Ok, std::nullopt});
}

std::string application_title() { return QCoreApplication::applicationName().toStdString(); }

void Messages::plain(const std::string& text, const std::string& title) {
    show({title, text, Icon::None, Buttons::Ok, std::nullopt});
}

// Only Yes counts as true; whatever else show() returns reads as false.
bool Messages::ask_yes_no(const std::string& text, const std::string& title, Icon icon, Answer default_answer) {
    return show({title, text, icon, Buttons::YesNo, default_answer}) == Answer::Yes;
}

Messages& messages() {
    static DesktopMessages desktop;
    return installed ? *installed : desktop;
}

void install_messages(Messages* service) { installed = service; }

// A queued answer is returned as it stands, without a look at the message's buttons; the queue is
// used up from the front, one answer a call.
Answer ScriptedMessages::show(const Message& message) {
    shown.push_back(message);
    if (!answers.empty()) {
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    if (message.default_answer) return *message.default_answer;
    switch (message.buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return Answer::Yes;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    }
    return Answer::Ok;
}

// The prompt is recorded as the message's text, so texts() and saw() find input boxes too. A
// queued nullopt plays the operator's cancel.
std::optional<std::string> ScriptedMessages::input(const std::string& title, const std::string& prompt,
                                                   const std::string& default_text) {
    shown.push_back({title, prompt, Icon::None, Buttons::Ok, std::nullopt});
    if (!inputs.empty()) {
        auto v = inputs.front();
        inputs.pop_front();
        return v;
    }
    return default_text;
}

std::vector<std::string> ScriptedMessages::texts() const {
    std::vector<std::string> out;
    for (auto& m : shown) out.push_back(m.text);
    return out;
}

// Compares the whole text; a part of a message does not match.
bool ScriptedMessages::saw(const std::string& text) const {
    for (auto& m : shown)
        if (m.text == text) return true;
    return false;
}

}  // namespace morvantis::ui
