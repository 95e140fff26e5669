#pragma once
// The messages every document window shares around its save and line delete.
namespace morvantis::documents {

inline constexpr const char* kPostedNoSaveMessage = "该单据已入帐,不能修改！";
inline constexpr const char* kPostedNoDeleteMessage = "该单据已入帐,不能删除！";
inline constexpr const char* kSavedMessage = "保存成功!";
inline constexpr const char* kDeleteLineQuestion = "确定要删除吗？";

}  // namespace morvantis::documents
