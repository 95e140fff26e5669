#pragma once
// A window whose fields are slots: per field a caption label, a value box and
// a lookup button, in the arrays `Label1()`, `Text1()` and `Command1()`. The
// rules reach a field through its slot: its text, enabled and visible state
// and focus are the value box's, its caption is the label's. Setting a box's
// text raises textChanged, so the window's change handling runs as on typing.
//
// `Roles` is the interface the window plays, FieldArrays and RuleHost
// together (SlotRoles, or DocumentForm for a document window); the window
// fills the arrays as it builds its slots.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "forms/form_roles.h"
#include "rules/rule_host.h"

namespace morvantis::forms {

class SlotRoles : public FieldArrays, public rules::RuleHost {};

template <class Roles = SlotRoles>
class FieldSlots : public Roles {
public:
    // --- FieldArrays ---
    std::vector<QLabel*>& Label1() override { return labels_; }
    std::vector<QLineEdit*>& Text1() override { return texts_; }
    std::vector<QPushButton*>& Command1() override { return buttons_; }

    // --- RuleHost: the fields ---
    int field_count() const override { return static_cast<int>(texts_.size()); }
    std::string field_text(int index) const override { return texts_.at(index)->text().toStdString(); }
    void set_field_text(int index, const std::string& text) override {
        texts_.at(index)->setText(QString::fromStdString(text));
    }
    std::string field_caption(int index) const override { return labels_.at(index)->text().toStdString(); }
    bool field_enabled(int index) const override { return texts_.at(index)->isEnabled(); }
    void set_field_enabled(int index, bool enabled) override { texts_.at(index)->setEnabled(enabled); }
    bool field_visible(int index) const override { return !texts_.at(index)->isHidden(); }
    void focus_field(int index) override { texts_.at(index)->setFocus(); }

protected:
    std::vector<QLabel*> labels_;
    std::vector<QLineEdit*> texts_;
    std::vector<QPushButton*> buttons_;
};

}  // namespace morvantis::forms
