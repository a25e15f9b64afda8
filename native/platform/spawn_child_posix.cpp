#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "platform/child_process_posix.h"
#include "platform/system_message.h"

#if defined(__linux__)
#include <sys/syscall.h>
#endif

#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
#define ORVEXA_HAS_SPAWN_CLOSEFROM 1
#endif

extern char** environ;

namespace orvexa::platform {

namespace {

using SpawnOutcome = Result<SpawnedChild, ProcessFailure>;

struct Pipe {
  UniqueFd read_end;
  UniqueFd write_end;
};

ProcessFailure os_failure(int code) { return {code, system_message(code)}; }

// Keeps a descriptor clear of 0, 1 and 2, which are free for a pipe only when the caller has
// closed its own standard streams: a write end already on its target slot would then depend on
// the C library clearing close-on-exec for a dup2 onto itself.
int move_above_standard(UniqueFd& fd) {
  if (fd.get() > STDERR_FILENO) return 0;
  const int moved = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (moved < 0) return errno;
  fd = UniqueFd(moved);
  return 0;
}

// A close-on-exec pipe whose read end does not block; the write end stays blocking because
// the child inherits it.
Result<Pipe, ProcessFailure> make_pipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0)
    return Result<Pipe, ProcessFailure>::failure(os_failure(errno));
  Pipe pipe{UniqueFd(ends[0]), UniqueFd(ends[1])};
  int error = move_above_standard(pipe.read_end);
  if (error == 0) error = move_above_standard(pipe.write_end);
  if (error == 0 && ::fcntl(pipe.read_end.get(), F_SETFL, O_NONBLOCK) != 0) error = errno;
  if (error != 0) return Result<Pipe, ProcessFailure>::failure(os_failure(error));
  return Result<Pipe, ProcessFailure>::success(std::move(pipe));
}

class SpawnFileActions {
 public:
  SpawnFileActions() {
    error_ = posix_spawn_file_actions_init(&actions_);
    initialised_ = error_ == 0;
  }
  ~SpawnFileActions() {
    if (initialised_) posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnFileActions(const SpawnFileActions&) = delete;
  SpawnFileActions& operator=(const SpawnFileActions&) = delete;

  // Records the first failure; later steps are skipped once one has failed.
  void add(int status) {
    if (error_ == 0) error_ = status;
  }
  int error() const { return error_; }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  int error_ = 0;
  bool initialised_ = false;
};

class SpawnAttributes {
 public:
  SpawnAttributes() {
    error_ = posix_spawnattr_init(&attributes_);
    initialised_ = error_ == 0;
  }
  ~SpawnAttributes() {
    if (initialised_) posix_spawnattr_destroy(&attributes_);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  void add(int status) {
    if (error_ == 0) error_ = status;
  }
  int error() const { return error_; }
  posix_spawnattr_t* get() { return &attributes_; }

 private:
  posix_spawnattr_t attributes_{};
  int error_ = 0;
  bool initialised_ = false;
};

}  // namespace

Result<SpawnedChild, ProcessFailure> spawn_child(const ProcessLaunch& launch) {
  auto output = make_pipe();
  if (!output) return SpawnOutcome::failure(output.error());
  auto error = make_pipe();
  if (!error) return SpawnOutcome::failure(error.error());

  SpawnFileActions actions;
  actions.add(
      posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0));
  actions.add(posix_spawn_file_actions_adddup2(actions.get(), output.value().write_end.get(),
                                               STDOUT_FILENO));
  actions.add(posix_spawn_file_actions_adddup2(actions.get(), error.value().write_end.get(),
                                               STDERR_FILENO));
#ifdef ORVEXA_HAS_SPAWN_CLOSEFROM
  // Descriptors another thread opened without close-on-exec must not reach the child either.
  actions.add(posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1));
#endif
  if (actions.error() != 0) return SpawnOutcome::failure(os_failure(actions.error()));

  // A group of its own lets a timeout end the child and everything it started. Signals the
  // caller ignores or blocks (SIGPIPE above all) are back to normal in the child.
  SpawnAttributes attributes;
  sigset_t all_signals;
  sigset_t no_signals;
  sigfillset(&all_signals);
  sigemptyset(&no_signals);
  attributes.add(posix_spawnattr_setflags(
      attributes.get(), POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK));
  attributes.add(posix_spawnattr_setpgroup(attributes.get(), 0));
  attributes.add(posix_spawnattr_setsigdefault(attributes.get(), &all_signals));
  attributes.add(posix_spawnattr_setsigmask(attributes.get(), &no_signals));
  if (attributes.error() != 0) return SpawnOutcome::failure(os_failure(attributes.error()));

  // posix_spawn wants writable strings; these copies live until the call returns.
  std::vector<std::string> words;
  words.reserve(launch.arguments.size() + 1);
  words.push_back(launch.program);
  words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  // posix_spawn, unlike posix_spawnp, never searches PATH.
  const int status = ::posix_spawn(&pid, launch.program.c_str(), actions.get(), attributes.get(),
                                   argv.data(), environ);
  if (status != 0) return SpawnOutcome::failure(os_failure(status));

  UniqueFd pidfd;
#ifdef SYS_pidfd_open
  // Called through syscall(): some C libraries declare pidfd_open without C linkage. Without a
  // process descriptor (a kernel before 5.3) the wait falls back to polling the exit.
  pidfd = UniqueFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
#endif
  return SpawnOutcome::success(SpawnedChild{ChildProcess(pid, std::move(pidfd)),
                                            std::move(output.value().read_end),
                                            std::move(error.value().read_end)});
}

}  // namespace orvexa::platform
