/*
 * Decides what the shell is told once a run has ended, and carries it out. ResultOf only chooses
 * folder, status and message from the RunEnd; ReportEnd then acts on that choice: message, folder
 * on standard output, history, hint. The order matters, as a pick is recorded only after its
 * folder has been written and flushed.
 */
#include "host/shell/result.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/history/history_use.hpp"
#include "host/shell/shell_init.hpp"
#include "view/program_view.hpp"

namespace host {

Result ResultOf(const RunEnd &end) {
  const bool breakKey = end.Code == ExitBreak;
  if (end.Picked && end.Code == 0 && !end.PickedFolder.empty())
    return {end.PickedFolder, 0, {}};
  if (end.Picked) {
    // The picked folder went away before it could be entered: the shell
    // stays where it is, and is told so.
    if (end.WorkingFolder.empty())
      return {{},
              NoFolderStatus,
              "the folder picked could no longer be entered, and the folder "
              "dirpick was started in is gone too"};
    return {end.WorkingFolder, NoFolderStatus,
            "the folder picked could no longer be entered; you stay where "
            "you were"};
  }
  if (end.WorkingFolder.empty())
    return {{},
            breakKey ? end.Code : NoFolderStatus,
            "the folder dirpick was started in is gone, so no folder is "
            "printed"};
  // No pick, and the start folder still has a name: the break key keeps its own exit code, while
  // other ends count as success whatever their code.
  return {end.WorkingFolder, breakKey ? end.Code : 0, {}};
}

std::string WorkingFolder() {
  // Without a buffer, getcwd names paths longer than PATH_MAX too.
  char *path = getcwd(nullptr, 0);
  // getcwd allocated the buffer, so it is freed below once copied; on failure there is nothing to
  // free.
  if (!path) return {};
  std::string folder = path;
  std::free(path);
  return folder;
}

std::string StillAFolder(const std::string &folder) {
  struct stat st {};
  // stat follows symbolic links, so a link to a folder counts as a folder and is returned under
  // the link's own name.
  if (folder.empty() || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return {};
  return folder;
}

Done WriteFolder(const std::string &folder, bool null) {
  // Cleared first so that an old error is not reported as the reason for this one. The flush
  // belongs to the check: output is buffered, and a full disk may only show when it is written
  // out.
  errno = 0;
  bool ok =
      std::fwrite(folder.data(), 1, folder.size(), stdout) == folder.size() &&
      std::fputc(null ? '\0' : '\n', stdout) != EOF && std::fflush(stdout) == 0;
  if (ok) return {};
  return Fail(errno ? std::strerror(errno) : "the write failed");
}

int ReportEnd(const RunEnd &end, bool null, bool noHistory, const Say &say) {
  Result result = ResultOf(end);
  if (!result.Message.empty()) say("dirpick: " + result.Message);
  if (result.Folder.empty()) return result.Status;
  if (Done written = WriteFolder(result.Folder, null); !written) {
    say("dirpick: cannot write the folder to standard output: " +
        written.Error());
    return NoFolderStatus;
  }
  // Status 0 with Picked means the folder printed is the one picked; when it could not be entered,
  // the status is NoFolderStatus and nothing is recorded.
  if (end.Picked && result.Status == 0)
    RecordPick(HistoryFromEnvironment(noHistory), result.Folder);
  if (isatty(STDOUT_FILENO)) {
    const char *shell = std::getenv("SHELL");
    const char *path = std::getenv("PATH");
    say(ShellFunctionHint(shell ? shell : "", ProgramPath(), path ? path : ""));
  }
  return result.Status;
}

} // namespace host
