#pragma once
// The messages every document window shares around its save and line delete.
namespace morvantis::documents {

inline constexpr const char* kPostedNoSaveMessage = "该单据已入帐,不能修改！";
inline constexpr const char* kPostedNoDeleteMessage = "该单据已入帐,不能删除！";
inline constexpr const char* kSavedMessage = "保存成功!";
// The save with no document on the window (none opened yet, or the one shown
// was removed by the tidy).
inline constexpr const char* kNoDocumentToSaveMessage = "没有可保存的单据,请先新增单据!";
inline constexpr const char* kDeleteLineQuestion = "确定要删除吗？";

}  // namespace morvantis::documents
