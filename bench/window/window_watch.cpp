#include "window_watch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "contender_memory.h"
#include "orphan_reaper.h"
#include "x11_probe/x11_probe.h"

extern char** environ;

namespace orvexa::bench {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::optional<pid_t> start_program(const std::string& program,
                                   const std::vector<std::string>& arguments) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return std::nullopt;
  return pid;
}

std::optional<int> wait_for_exit(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  int status = 0;
  while (Clock::now() < deadline) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (ended < 0) return std::nullopt;
    std::this_thread::sleep_for(10ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return std::nullopt;
}

std::optional<WindowPicture> capture(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  WindowPicture picture;
  picture.width = image->width;
  picture.height = image->height;
  picture.rgb.reserve(static_cast<std::size_t>(picture.width) * picture.height * 3);
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the pixels, not the padding
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const std::uint8_t channels[] = {static_cast<std::uint8_t>(pixel >> 16),
                                       static_cast<std::uint8_t>(pixel >> 8),
                                       static_cast<std::uint8_t>(pixel)};
      for (std::uint8_t channel : channels) {
        picture.rgb.push_back(channel);
        hash = (hash ^ channel) * 1099511628211ull;
      }
    }
  }
  picture.hash = hash;
  XDestroyImage(image);
  return picture;
}

// Waits up to `limit` for the X server's next event; true when one arrived.
bool wait_for_event(Display* display, std::chrono::milliseconds limit) {
  if (XPending(display) > 0) return true;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  return poll(&connection, 1, static_cast<int>(limit.count())) > 0 && XPending(display) > 0;
}

}  // namespace

WatchedRun watch_program(Display* display, const WatchPlan& plan) {
  WatchedRun run;
  int damage_event = 0, damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    run.error = "the X server has no DAMAGE extension";
    return run;
  }

  const auto started = Clock::now();
  const std::optional<pid_t> pid = start_program(plan.program, plan.arguments);
  if (!pid) {
    run.error = "cannot start " + plan.program;
    return run;
  }
  const auto deadline = started + plan.limit;

  std::optional<Window> window;
  while (!window && Clock::now() < deadline) {
    window = x11::mapped_window_of(display, *pid);
    if (!window) std::this_thread::sleep_for(2ms);
  }
  if (!window) {
    run.error = "no window appeared";
    kill(*pid, SIGKILL);
    wait_for_exit(*pid, 5s);
    run.killed_after_exit = end_remaining_children(5s);
    return run;
  }

  const Damage damage = XDamageCreate(display, *window, XDamageReportNonEmpty);
  XSync(display, False);
  std::optional<std::uint64_t> last_hash;
  auto last_change = Clock::now();
  bool done = false;
  bool fresh_damage = true;  // capture once right away: the window may already show something
  while (!done && Clock::now() < deadline) {
    if (fresh_damage) {
      XDamageSubtract(display, damage, None, None);
      const auto seen_at = Clock::now();
      if (auto picture = capture(display, *window); picture && picture->hash != last_hash) {
        last_hash = picture->hash;
        last_change = seen_at;
        ++run.distinct_pictures;
        if (plan.target == picture->hash) {
          run.final_content_at = seen_at - started;
          done = true;
        }
        run.final_picture = std::move(*picture);
      }
    }
    fresh_damage = false;
    if (done) break;
    if (!plan.target && Clock::now() - last_change >= plan.quiet) {
      run.final_content_at = last_change - started;
      done = true;
      break;
    }
    if (wait_for_event(display, 50ms)) {
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == damage_event + XDamageNotify) fresh_damage = true;
      }
    }
  }
  XDamageDestroy(display, damage);
  if (!done) run.error = plan.target ? "the window never showed its final content" : "timed out";

  std::this_thread::sleep_for(plan.idle);
  if (const std::optional<ContenderMemory> memory = contender_memory(*pid)) {
    run.idle_pss_kib = memory->pss_kib;
    run.idle_private_dirty_kib = memory->private_dirty_kib;
    run.idle_processes = memory->processes;
  }
  x11::close_like_window_manager(display, *window);
  run.exit_status = wait_for_exit(*pid, 15s);
  run.killed_after_exit = end_remaining_children(5s);
  return run;
}

}  // namespace orvexa::bench
