#pragma once
// The header field a refusal of an operation on a document names: the
// header table column of the field the operator is to fill or correct
// before trying again (a warehouse or a document type left empty, an
// amount that is no number). A refusal that names one carries it beside
// its message, so that the window, once it has told the refusal, puts the
// focus on that field (forms/refusal_at_field.h), as it does after a failed
// field check. The field goes by its column, never by its caption: a
// caption is the operator's to rename.
#include <exception>
#include <string>
#include <utility>

namespace morvantis::kinds {

// What a refusal (an exception) carries when it names a field.
class NamesField {
public:
    // The header table column of the field; empty when the refusal names none.
    const std::string& field_column() const { return field_column_; }

protected:
    explicit NamesField(std::string column) : field_column_(std::move(column)) {}
    NamesField(const NamesField&) = default;
    NamesField& operator=(const NamesField&) = default;
    ~NamesField() = default;

private:
    std::string field_column_;
};

// The column `error` names, when it is a refusal that names a field; empty
// otherwise.
inline std::string field_column_of(const std::exception& error) {
    const auto* names = dynamic_cast<const NamesField*>(&error);
    return names ? names->field_column() : std::string();
}

}  // namespace morvantis::kinds
