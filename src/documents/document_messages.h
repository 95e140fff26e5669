#pragma once
// The messages every document window shares around its save and line delete.
#include "kinds/posting_state.h"

namespace morvantis::documents {

using kinds::kPostedNoDeleteMessage;
using kinds::kPostedNoSaveMessage;
inline constexpr const char* kSavedMessage = "保存成功!";
// The save with no document on the window (none opened yet, or the one shown
// was removed by the tidy).
inline constexpr const char* kNoDocumentToSaveMessage = "没有可保存的单据,请先新增单据!";
inline constexpr const char* kDeleteLineQuestion = "确定要删除吗？";

}  // namespace morvantis::documents
