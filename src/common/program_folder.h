#pragma once
#include <string>

namespace morvantis {

// The folder of the running program: its configuration file, its template
// backup under maindata/ and the embedded data folder live here.
std::string program_folder();
// The template backup every database is made from, in the program folder.
std::string template_backup_path();
// Tests point the program folder at a folder of their own.
void set_program_folder(const std::string& folder);

}  // namespace morvantis
