// Starts a program of this build (the game binary, an example) as a child process, with no shell in
// between, and collects its exit code and output. The child runs without a display or an audio device
// whatever the caller's environment is, and writes its output only into its own scratch folder.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "ScratchDir.h"

extern char** environ;

struct ProgramRun {
  int code = -1;    // the exit code; -1 when the program did not start or was killed by a signal
  std::string out;  // standard output
  std::string err;  // standard error
};

// `input` is fed to the program's standard input. The program runs in `cwd`, by default a scratch
// folder of its own, so a relative path it writes to lands in no shared place.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::string& input = "", const std::string& cwd = "") {
  ScratchDir io;
  const std::string in = io.Write("stdin.txt", input), out = io.File("stdout.txt"), err = io.File("stderr.txt");

  std::vector<std::string> env;
  for (char** e = environ; *e; e++)
    if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 && std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0) env.emplace_back(*e);
  env.emplace_back("SDL_VIDEODRIVER=dummy");
  env.emplace_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> envp, argv;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string workDir = cwd.empty() ? io.File("cwd") : cwd;
  if (cwd.empty()) io.Write("cwd/.keep", "");
  posix_spawn_file_actions_addchdir_np(&files, workDir.c_str());
  ProgramRun run;
  pid_t pid = 0;
  int started = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (started != 0) {
    run.err = program + ": cannot start: " + std::strerror(started);
    return run;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = io.Read("stdout.txt");
  run.err = io.Read("stderr.txt");
  return run;
}

// The game binary of this build.
inline ProgramRun RunDouse(const std::vector<std::string>& args, const std::string& input = "") {
  return RunProgram(DOUSE_BINARY, args, input);
}

// An example program of this build: `name` is the folder under examples/.
inline ProgramRun RunExample(const std::string& name, const std::vector<std::string>& args,
                             const std::string& cwd = "") {
  return RunProgram(std::string(DOUSE_EXAMPLES_DIR) + "/example_" + name, args, "", cwd);
}
