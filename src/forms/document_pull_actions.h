#pragma once
// The pull of orders as a document window runs it, around the service of
// forms/records/document_pull.h: the pull label's hand-over and list, the pull of the
// chosen order with its messages, the header fields written through the
// window's change handling, the lines shown again and the completion
// question.
#include <optional>
#include <string>

#include "forms/records/document_pull.h"

namespace morvantis::forms {

class DocumentForm;

// Whether the document on `form` is stored as posted; false without a
// document or for a kind that keeps no posting state. Throws db::DbError
// when the header cannot be read.
bool document_is_posted(DocumentForm& form);

// The pull label of a document window: checks the pull field
// (`field_name` of the window's header table, its row's lookup mask
// character 4 being "3") and returns the list to show, which names the
// order table pulled from.
// nullopt (nothing shown) when the field is no pull field or the mask has no
// pull variant; a posted receiving document is refused with "该单据已入帐,
// 不能新增！". Failures to build the list are shown and give nullopt.
std::optional<PullList> prepare_pull_list(DocumentForm& form, const std::string& field_name,
                                          const std::string& rule_mask = kPullRuleMask);

// prepare_pull_list, then the pick list `FrmLoadForm` modal over it; returns
// when it has closed. False when nothing was shown.
bool show_pull_document_list(DocumentForm& form, const std::string& field_name,
                             const std::string& rule_mask = kPullRuleMask);

// The pull of order `source_number` (prefix `source_prefix`) into the
// document on `form`, after the operator confirmed it: pull_order_lines
// into the window's kind, then the header values written into the window's
// header fields in `xh` order, through its change handling; the lines are
// shown again; and the completion question follows: Yes marks the order
// complete. Each refusal is told. The form is busy while copying and
// cleared on every path.
PullOutcome import_source_document(DocumentForm& form, const std::string& source_prefix,
                                   const std::string& source_number);

}  // namespace morvantis::forms
