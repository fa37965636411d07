// wym: the player. It makes the application context and the application
// object, finds the application file (on the command line, else beside the
// player under the player's own name) and hands it to the engine, which
// loads it and runs it until it quits.
//
//   wym [-p] [<application file>]
//
// "-p" starts the installed player again once the application has ended.
// A package (".ypkg") is unpacked as its archive comment says instead, and
// the player ends.
// Exit status: 0 after a normal quit; 1 when the application could not be
// loaded or a run-time error report was shown during its run (the run went
// on as the report's answer said); 2 when no application file was given
// (the usage was shown); 124 when the WYM_TIMEOUT_MS limit ran out.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <memory>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/app/engine_dialogues.h"
#include "engine/app/player_command_line.h"
#include "engine/app/run_time_limit.h"
#include "engine/modules/engine_modules.h"

extern char** environ;

namespace {

// The size of the global name table the player asks for.
constexpr long kPlayerNameTableSize = 17387;
// The exit status of a command line without an application.
constexpr int kUsageStatus = 2;

// The player's context: the engine's own, deleted by the player.
class PlayerContext : public AppContext {
 public:
  using AppContext::AppContext;
};

bool IsFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Starts the installed player of the system folder, without waiting for it.
void StartPlayerAgain(const std::string& systemPath) {
  std::string program = systemPath + "/bin/wym";
  char* arguments[] = {program.data(), nullptr};
  pid_t child = 0;
  posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ);
}

int ExitStatus(const AppContext& context, const AppModel& application) {
  if (application.loadFailed || context.runTimeErrorReported) return 1;
  if (application.fileRequested) return kUsageStatus;
  if (application.TimedOut()) return kTimedOutStatus;
  return context.postedQuitCode.value_or(0);
}

}  // namespace

int main(int argc, char** argv) {
  const PlayerCommand command =
      ParsePlayerCommandLine(JoinArguments(argc, argv), argc > 0 && argv[0] ? argv[0] : "", IsFile);
  RegisterEngineModules();
  auto context = std::make_unique<PlayerContext>(kPlayerNameTableSize);
  // The launcher, packages and printing ask the user through the player's
  // own dialogues.
  InstallEngineDialogues();
  context->appMode = 0;
  auto* application = new AppModel("WYM");
  // The object writer never writes the application object itself.
  application->flags |= kObjInternal;
  application->runTimeLimitMs = RunTimeLimitFromEnvironment();
  application->AppInitialize(command.file.c_str());
  application->StartApplication();
  const int status = ExitStatus(*context, *application);
  if (command.restart && !context->systemPath.empty()) StartPlayerAgain(context->systemPath);
  // The context frees the application object and everything the engine holds.
  context.reset();
  return status;
}
