#pragma once

// Runs a check in a child process under an account that file permissions apply to.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace startup_test {

/// What a check run in a child found; `status` is 0 when every expectation held.
struct ChildResult {
    int status = -1;
    std::string failures; // one line per failed expectation
    bool skipped = false; // the account could not be switched
};

/// Collects the failed expectations of a check that runs in a child, where gtest cannot see them.
class ChildChecks {
  public:
    explicit ChildChecks(int out) : m_out(out) {}
    bool Expect(bool ok, const std::string& what) {
        if (!ok) {
            const std::string line = what + "\n";
            m_failed = true;
            const ssize_t written = write(m_out, line.data(), line.size());
            (void)written;
        }
        return ok;
    }
    int Status() const { return m_failed ? 1 : 0; }

  private:
    int m_out;
    bool m_failed = false;
};

/// Runs `check` in a child process. Root is not stopped by file permissions, so a root test process
/// runs the child as the "nobody" account (65534); any other user runs it as itself. The folders the
/// child uses must be open to that account.
inline ChildResult RunUnprivileged(const std::function<int(ChildChecks&)>& check) {
    constexpr int kCannotSwitch = 77;
    int pipeFds[2];
    ChildResult result;
    if (pipe(pipeFds) != 0) return result;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(kCannotSwitch);
        ChildChecks checks(pipeFds[1]);
        const int status = check(checks);
        _exit(status != 0 ? status : checks.Status());
    }
    close(pipeFds[1]);
    char buf[512];
    for (ssize_t got; (got = read(pipeFds[0], buf, sizeof buf)) > 0;)
        result.failures.append(buf, static_cast<std::size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.skipped = result.status == kCannotSwitch;
    return result;
}

} // namespace startup_test
