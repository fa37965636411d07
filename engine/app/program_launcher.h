// Starting other programs and opening documents, web addresses and folders
// on the user's desktop. Programs start through an argument vector, never a
// shell; documents, folders and addresses go to "xdg-open" as one argument.
// Any program but the installed player (given a file of the application's
// own) is started only after the user agreed to it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The message dialogue the launchers ask and warn through: the title, the
// buttons ("@Yes, @No") and the text in the message markup (a name in it
// escaped); answers the index of the chosen
// button, -1 when none was chosen. The dialogue subsystem installs its own;
// until then the WYM_DIALOG_ANSWER test hook answers, and without it no
// question is answered, so nothing starts unasked.
using LaunchMessageDialogue = int (*)(const char* title, const char* buttons, const char* text);
void SetLaunchMessageDialogue(LaunchMessageDialogue dialogue);
int StartLaunchMessage(const char* title, const char* buttons, const char* text);

// Asks the user whether `program` may be started; true for the first
// button.
bool ConfirmProgramStart(const std::string& program);
// True when `program` is the installed player: the running program itself
// or "bin/wym" (or "wym") of the engine's system folder.
bool IsInstalledPlayer(const std::string& program);

// A command line cut into arguments at blanks; double quotes group blanks
// into one argument and are dropped. Nothing else is interpreted.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
// True for an address of one of the schemes a web browser is given:
// "http:", "https:", "ftp:" and "file:" (any case).
bool IsBrowserAddress(std::string_view address);

// Starts `file` with the arguments of the command line `parameters`
// without asking; the player starts itself again with it.
bool LauchApp(const char* file, const char* parameters);
// True when `program` is the installed player and `parameters` hand it at
// most one file of the application's places and no option: such a start
// runs nothing the application could not run itself.
bool IsOwnPlayerCommand(const char* program, const char* parameters);
// Starts `program` with the command line `parameters`; unless it is an own
// player command (see IsOwnPlayerCommand), the user is asked first when
// `confirm` is set.
bool LaunchAppWithConfirmation(const char* program, const char* parameters, bool confirm);
// Opens a document with the desktop's program for it (a browser address in
// the web browser); with `warning` the user is asked first. Programs and
// desktop entries are not documents: they are refused.
bool OpenWithAssociatedProgram(const char* file, bool warning);
// Opens a web address (see IsBrowserAddress) in the default browser; false
// for other addresses and when no browser can be started.
bool OpenInDefaultBrowser(const char* address);
// Shows a folder in the desktop's file manager; nothing without a path.
void ExploreFolder(const char* path);

// Editing tools: the program the user chose for a kind of file, by key
// ("image_tool"), kept in "corlund/tools" of the user's configuration
// folder and never in an application's own folders.
std::optional<std::string> StoredTool(const std::string& key);
// Stores the user's own choice; it then starts without a question in
// this run. False when it could not be kept.
bool StoreTool(const std::string& key, const std::string& program);
// The user chose `program` as a tool in this run (in a dialogue of the
// engine, not by a script): it then starts without a question.
void AgreeToTool(const std::string& program);
// Starts a tool with `file` as its one argument. A tool the user chose in
// this run starts at once; any other, stored ones too, only after the user
// agreed.
bool StartTool(const std::string& program, const std::string& file);
