#pragma once
// This process's own folder for the temporary files it makes (the office
// suite's profile, the pages of a printout): one folder under the system's
// temporary folder, made at first use, held by a lock for the process's
// life and removed at its end, together with the processes started from it
// and the files it lists as its own. A process that was killed cannot
// remove its folder; the next program that starts does
// (clear_abandoned_temp_folders): a folder whose lock nobody holds any more.
// A process started from the folder is one whose command line names it,
// but for the files the process hands out to the desktop's programs.
#include <functional>
#include <string>

namespace morvantis {

// The folder, made at first use. Throws std::runtime_error when no folder
// can be made.
std::string own_temp_folder();

// The folder, in the own folder, of the files this process hands to the
// desktop's programs (a printout opened in the spreadsheet program). Its
// files go with the own folder, but a program whose command line names
// one of them is the desktop's, not started from the folder, and is never
// ended with it. Throws std::runtime_error when it cannot be made.
std::string own_handout_folder();

// A file outside the folder (a socket the office suite makes in /tmp) that
// goes with it: removed at the process's end, or with the folder when the
// process was killed.
void remove_with_own_temp_folder(const std::string& path);

// Runs `step` at the process's end before the folder goes, the step
// registered last first: what still works in the folder stops there.
void before_own_temp_folder_goes(std::function<void()> step);

// The process's end for the folder: the registered steps, then the
// processes still running from it are ended and it is removed with the
// files it lists. Runs by itself at the end (Qt's post routines and
// atexit); after the first call later ones do nothing.
void remove_own_temp_folder();

// Ends the processes whose command line names `folder` (this process
// aside; naming files of its handout folder alone does not count) and
// waits, at most two seconds, until they are gone. Returns how many there
// were.
int end_processes_started_from(const std::string& folder);

// The folders that processes which ended without removing them left
// behind: the processes still running from such a folder are ended, the
// folder removed with the files it lists. Returns how many folders went.
int clear_abandoned_temp_folders();

}  // namespace morvantis
