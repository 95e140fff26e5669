#pragma once
// The configuration file morvantis.ini in the program folder:
//
//   [DataBase]
//   ServerType=SQLSERVER
//   DataBaseName=morvantis
//   ServerName=(local)
//
// Lines end with CR LF. Both programs read it with read_ini_value; the
// setup window writes ServerName with write_ini_value.
#include <string>

namespace morvantis::session {

inline constexpr const char* kIniFileName = "morvantis.ini";
inline constexpr const char* kIniSection = "DataBase";

// The only server type this version runs on is "SQLSERVER".
inline constexpr const char* kWrongServerTypeMessage =
    "该版本为SQL SERVER 版本,请确认ini系统文件中该版本的服务器类型为SQLSERVER.";

// The program folder followed by "/morvantis.ini".
std::string ini_path();

// The value of `key` in `section`, everything after the first "=" up to the
// line end, blanks kept. Names compare exactly. The key lines must follow the
// section line directly: a blank line, a comment or a blank after "]"
// before a key makes that key unreadable. A missing file shows "节点未找到"
// and reads as empty. A missing section or key shows "在文件中没有找到所要
// 查找的字段" with Abort, Retry and Ignore: Retry and Ignore read the file
// again and show the box again while the key is still not there; Abort ends
// the read with an empty value.
std::string read_ini_value(const std::string& path, const std::string& section, const std::string& key);

// Sets `key` in `section`: the first line after the section line that
// contains the key name is replaced by key=value (the key line is appended
// at the end when the section has none); a file without the section keeps
// its content. The new content is written in full to "xj.tmp" in the file's
// folder and then renamed over the file, so the file is never left empty or
// half-written. Throws std::runtime_error when the file cannot be read or
// written.
void write_ini_value(const std::string& path, const std::string& section, const std::string& key,
                     const std::string& value);

}  // namespace morvantis::session
