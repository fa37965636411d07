// The player's command line: which application file to start and whether
// to start the player again once the application has ended.
#pragma once

#include <string>
#include <string_view>

struct PlayerCommand {
  std::string file;
  bool restart = false;
};

// The arguments after the program's own path, joined with single blanks.
std::string JoinArguments(int argc, const char* const* argv);

// Reads the joined command line. Leading blanks are skipped; a leading "-p"
// (either case) sets the restart flag and is cut off with the blanks after
// it; the rest is the file, passed on unchanged. Without a command line the
// file beside the player named like it (cut at its first '.') is taken,
// ".yexe" before ".yobj", as far as `exists` finds it; else the file stays
// empty.
PlayerCommand ParsePlayerCommandLine(std::string_view commandLine, const std::string& programPath,
                                     bool (*exists)(const std::string& path));
