#pragma once
// The saves of the add and modify windows around the writes of
// add_modify.h: the names of codes typed without their lookup
// (rules::fill_names_of_typed_codes), the field rules over every visible
// field ("11100011" adding, "11200011" modifying; every failing field
// reports), then the
// composite key ("001", "002"), their messages shown in that order, then
// the write, whose message is told. True when stored.
#include "forms/add_modify.h"

namespace morvantis::forms {

// `form` is the window (slot i is its field i); `caller` the opening list's
// data control; `writer` the list's own add, when it has one; `variant` the
// add's own mask and whether it checks the composite key; `list`, when
// given, is asked whether it refuses the store (ListCaller::refuse_store)
// after the rules and before the write.
bool save_add_form(session::LoginContext& context, rules::RuleHost& form, const AddModifyLayout& layout,
                   ui::DataControl& caller, const AddWriter& writer = {}, const AddVariant& variant = {},
                   const ListCaller* list = nullptr);
bool save_modify_form(session::LoginContext& context, rules::RuleHost& form, const AddModifyLayout& layout,
                      ui::DataControl& caller, const ListCaller* list = nullptr);

}  // namespace morvantis::forms
