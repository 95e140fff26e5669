#pragma once
// What the program knows of an installed LibreOffice before it starts one:
// where it is, and how a new profile is made ready so that its first start
// is as quick as a later one.
#include <optional>
#include <string>
#include <vector>

namespace morvantis::excel {

struct OfficeInstallation {
    std::string program;         // the program as found or configured ("soffice")
    std::string program_folder;  // the folder of soffice.bin, its links resolved
    std::string version;         // "7.4"; empty when the installation does not say
    std::string build_id;        // "40(Build:2)"; empty when it does not say
};

// The installation `program` belongs to; nullopt when it is no program of a
// LibreOffice installation (no soffice.bin beside it), for instance a
// stand-in script.
std::optional<OfficeInstallation> office_installation(const std::string& program);

// Makes `profile_folder` a profile as the installation leaves it after its
// first start. Left alone, every start of a new profile (and, run headless,
// of any profile) runs the suite's graphics self-test, seconds of drawing,
// because no start records the version it last saw, and the first start
// restarts the suite once to set up its extension cache. The profile
// records the installation's version and build, so neither happens; what
// the installation does not say is left out and costs that time.
void prepare_office_profile(const std::string& profile_folder, const OfficeInstallation& installation);

// The profile's -env:UserInstallation URL.
std::string office_profile_url(const std::string& profile_folder);

// The sockets an office started with this profile and accepting on
// `accept_pipe` (empty: none) makes in /tmp: the pipe by which a second
// start hands its command line over, named after the profile, and the
// accepted pipe. An office that is killed leaves them behind.
std::vector<std::string> office_socket_paths(const std::string& profile_url, const std::string& accept_pipe);

}  // namespace morvantis::excel
