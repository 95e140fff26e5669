#pragma once
// The signature line the report printouts (the statements, the day reports)
// carry under their rows: the five labels 地区经理：, 财务主管：, 会计员：,
// 制表： and 审计员：, followed by 8, 6, 7, 9 and 12 blanks; 63 characters.
namespace morvantis::printing {

inline constexpr const char* kReportSignatureLine =
    "地区经理：        财务主管：      会计员：       制表：         审计员：            ";

}  // namespace morvantis::printing
