#pragma once
// The controls that the shared procedures reach on a window by name: the
// caption labels `Label1()`, the value boxes `Text1()` and the lookup
// buttons `Command1()`, each a vector indexed from 0. A window of the
// document, add/modify, single-record or list role implements this so that
// the pick list and the rule engine can fill its boxes. Setting a box's text
// raises the same change handling as typing (windows listen to textChanged).
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace morvantis::forms {

class FieldArrays {
public:
    virtual ~FieldArrays() = default;
    virtual std::vector<QLabel*>& Label1() = 0;
    virtual std::vector<QLineEdit*>& Text1() = 0;
    virtual std::vector<QPushButton*>& Command1() {
        static std::vector<QPushButton*> none;
        return none;
    }
};

}  // namespace morvantis::forms
