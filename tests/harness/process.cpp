/*
 * Starts the engine and its tools as child processes with a prepared environment, feeds them
 * standard input, collects their output and stops them at a time limit. RunProgram merges the
 * inherited environment with the harness's fixed settings, the display, the audio back end and the
 * caller's pairs, in that order, then forks into a process group of its own and polls the output
 * pipes while checking the clock and the child's exit. VirtualDisplay settles the display once per
 * process, starting a private Xvfb if none is set and stopping it at exit. LogMessages and
 * LogMessagesOf strip time stamps from engine log lines.
 */
#include "tests/harness/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace kestrum::test {

namespace {

// Time between SIGTERM and SIGKILL, and also how long to wait for pipes once the program has gone
// after a timeout.
constexpr double kGraceSeconds = 3.0;

// Entries without '=' are skipped; a name that appears twice keeps its last value.
std::map<std::string, std::string> InheritedEnvironment() {
  std::map<std::string, std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const char* eq = std::strchr(*entry, '=');
    if (eq != nullptr) env[std::string(*entry, static_cast<std::size_t>(eq - *entry))] = eq + 1;
  }
  return env;
}

std::string WaveConfig(const std::string& wav_file) {
  // For "out.wav" this writes "out.wav.alsoft.conf", which chooses the wave driver and names the
  // file it records into.
  std::string conf = wav_file + ".alsoft.conf";
  FILE* f = std::fopen(conf.c_str(), "w");
  if (f == nullptr) throw std::runtime_error("cannot write " + conf);
  std::fprintf(f, "[general]\ndrivers=wave\n[wave]\nfile=%s\n", wav_file.c_str());
  std::fclose(f);
  return conf;
}

// Pid of the private Xvfb, 0 while none was started, so StopXvfb then does nothing.
pid_t g_xvfb = 0;

void StopXvfb() {
  if (g_xvfb > 0) {
    kill(g_xvfb, SIGTERM);
    waitpid(g_xvfb, nullptr, 0);
  }
}

// Starts a private Xvfb and returns its display number, or -1.
int StartPrivateXvfb() {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    // The read end may itself be descriptor 3: closing it after the dup2
    // would close the descriptor Xvfb is to write to.
    if (fds[0] != 3) close(fds[0]);
    // Xvfb's -displayfd 3 makes it write its display number to descriptor 3 once it accepts
    // connections.
    dup2(fds[1], 3);
    if (fds[1] != 3) close(fds[1]);
    // Xvfb's own messages go to /dev/null so they do not mix with the test's output.
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    // Reached only when exec fails; the write end then closes with the child, the parent reads end
    // of file and reports -1.
    _exit(127);
  }
  close(fds[1]);
  char buffer[32] = {};
  // The read blocks until Xvfb reports its number, so the display is ready on return; a failed
  // fork skips it with -1.
  ssize_t n = pid > 0 ? read(fds[0], buffer, sizeof buffer - 1) : -1;
  close(fds[0]);
  if (n <= 0) return -1;
  g_xvfb = pid;
  std::atexit(StopXvfb);
  // buffer is zero-filled and at most 31 bytes are read, so it stays terminated; "99\n" gives 99
  // and the display ":99".
  return std::atoi(buffer);
}

}  // namespace

std::string BinDir() { return KESTRUM_BIN_DIR; }
std::string SourceDir() { return KESTRUM_SOURCE_DIR; }
std::string KestrumPath() { return BinDir() + "/kestrum"; }
std::string RespackPath() { return BinDir() + "/respack"; }

std::string VirtualDisplay() {
  static std::once_flag once;
  static std::string display;
  // If the lambda throws, call_once leaves the flag unset and a later call tries again.
  std::call_once(once, [] {
    // The test command starts one virtual display for the whole run; a test
    // program started by hand without one gets its own.
    const char* existing = std::getenv("DISPLAY");
    if (existing != nullptr && *existing != '\0') {
      display = existing;
      return;
    }
    int number = StartPrivateXvfb();
    if (number < 0) throw std::runtime_error("could not start Xvfb");
    display = ":" + std::to_string(number);
  });
  return display;
}

RunResult RunProgram(const std::string& program, const std::string& working_directory,
                     const RunOptions& options) {
  std::map<std::string, std::string> env = InheritedEnvironment();
  // Later assignments win: the fixed settings, then display and audio, then options.env, so a test
  // can replace any of them.
  env["KESTRUM_NONINTERACTIVE"] = "1";
  env["LIBGL_ALWAYS_SOFTWARE"] = "1";
  if (options.display) env["DISPLAY"] = VirtualDisplay();
  // With no wave file sound goes to the null back end, and an inherited ALSOFT_CONF is dropped so
  // it cannot choose another.
  if (options.wav_file.empty()) {
    env["ALSOFT_DRIVERS"] = "null";
    env.erase("ALSOFT_CONF");
  } else {
    env.erase("ALSOFT_DRIVERS");
    env["ALSOFT_CONF"] = WaveConfig(options.wav_file);
  }
  for (const auto& [key, value] : options.env) env[key] = value;

  // envp and argv point into these strings, which are not changed again, so the pointers stay good
  // until execve.
  std::vector<std::string> env_strings;
  for (const auto& [key, value] : env) env_strings.push_back(key + "=" + value);
  std::vector<char*> envp;
  for (std::string& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> arg_strings{program};
  arg_strings.insert(arg_strings.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (std::string& s : arg_strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  int out_pipe[2], err_pipe[2], in_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0 || pipe(in_pipe) != 0)
    throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // A process group of its own lets kill(-pid, ...) below reach the program and any children it
    // starts.
    setpgid(0, 0);
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // The child must not keep the write end of its own standard input, or the program would never
    // see end of file on it; the other copies are closed for the same reason.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
    // Exit code 126 marks a working directory that could not be entered; 127 marks a failed exec.
    if (chdir(working_directory.c_str()) != 0) _exit(126);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (!options.input.empty()) {
    // All input is written before any output is read, in one write whose result is ignored.
    ssize_t ignored = write(in_pipe[1], options.input.data(), options.input.size());
    (void)ignored;
  }
  // Closing the write end gives the program end of file on its standard input.
  close(in_pipe[1]);

  RunResult result;
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  bool term_sent = false, kill_sent = false;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_pipes = 2;
  int status = 0;
  bool exited = false;
  // The loop ends only once the child is reaped and both pipes have reached end of file, or
  // through the break below.
  while (!exited || open_pipes > 0) {
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (!term_sent && elapsed > options.timeout_seconds) {
      result.timed_out = true;
      // The negative pid sends the signal to the whole process group.
      kill(-pid, SIGTERM);
      term_sent = true;
    }
    if (term_sent && !kill_sent && elapsed > options.timeout_seconds + kGraceSeconds) {
      kill(-pid, SIGKILL);
      kill_sent = true;
    }
    if (open_pipes > 0) {
      // The 50 ms limit keeps the clock checks running while the program prints nothing.
      poll(fds, 2, 50);
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0) continue;
        char buffer[4096];
        // A read of 0 (end of file, also after POLLHUP) or an error retires that pipe.
        ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          sinks[i]->append(buffer, static_cast<std::size_t>(n));
        } else {
          close(fds[i].fd);
          fds[i].fd = -1;
          --open_pipes;
        }
      }
    } else {
      // With both pipes closed the loop only waits for the exit, every 20 ms.
      usleep(20000);
    }
    // WNOHANG keeps the loop from blocking on a program that is still running.
    if (!exited && waitpid(pid, &status, WNOHANG) == pid) exited = true;
    // Children the program left behind may hold the pipes open; stop waiting
    // for them once the program itself is gone and the time is up.
    if (exited && term_sent && elapsed > options.timeout_seconds + kGraceSeconds) break;
  }
  for (pollfd& fd : fds)
    if (fd.fd >= 0) close(fd.fd);
  // The loop ends only after waitpid filled status; a signal leaves exit_status at -1.
  if (WIFEXITED(status)) {
    result.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

RunResult RunKestrum(const GameFolder& folder, const RunOptions& options) {
  // The program runs inside the folder, and the log is read only after it has ended.
  RunResult result = RunProgram(KestrumPath(), folder.path(), options);
  result.log = folder.Read("kestrum.log");
  return result;
}

std::vector<std::string> LogMessages(const std::string& log) {
  std::vector<std::string> messages;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    // "[Www Mmm dd hh:mm:ss yyyy]---> [CATEGORY] message"
    std::size_t open = line.find("]---> [");
    if (open == std::string::npos) continue;
    // 7 is the length of "]---> ["; "[...]---> [MAIN] Loading..." becomes "MAIN Loading...", and
    // lines without both markers are skipped.
    std::size_t close = line.find("] ", open + 7);
    if (close == std::string::npos) continue;
    messages.push_back(line.substr(open + 7, close - open - 7) + " " + line.substr(close + 2));
  }
  return messages;
}

std::vector<std::string> LogMessagesOf(const std::string& log, const std::string& category) {
  std::vector<std::string> selected;
  // The trailing space in the prefix keeps "MAIN" from matching a longer category; the prefix is
  // removed from each selected message.
  for (const std::string& message : LogMessages(log))
    if (message.compare(0, category.size() + 1, category + " ") == 0)
      selected.push_back(message.substr(category.size() + 1));
  return selected;
}

}  // namespace kestrum::test
