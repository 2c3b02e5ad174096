#pragma once

// Running the real program for tests: its two output streams in files of a scratch folder, a chosen
// environment, signals, and a wait that gives up (and kills it) after a time limit. Its log files go
// to the test program's scratch XDG_STATE_HOME (StateHomeForTests.cpp) unless the environment sets
// another.

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace program_test {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

/// A fresh folder for one test, removed at the end.
class Scratch {
  public:
    explicit Scratch(const std::string& name)
        : m_path(std::filesystem::temp_directory_path() /
                 ("bathhouse-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    std::string Path() const { return m_path.string(); }

  private:
    std::filesystem::path m_path;
};

/// What changes in the program's environment: names to remove, and names to set.
struct Environment {
    std::vector<std::string> unset;
    std::map<std::string, std::string> set;
};

/// The program (BATHHOUSE_BINARY) started with `args`, its output going to `out` and `err`.
class Program {
  public:
    Program(const std::vector<std::string>& args, const std::string& out, const std::string& err,
            const Environment& env = {})
        : m_out(out), m_err(err) {
        m_pid = ::fork();
        if (m_pid == 0) {
            for (const std::string& name : env.unset)
                ::unsetenv(name.c_str());
            for (const auto& [name, value] : env.set)
                ::setenv(name.c_str(), value.c_str(), 1);
            int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(o, 1);
            ::dup2(e, 2);
            std::vector<std::string> all = {BATHHOUSE_BINARY};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& a : all)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() {
        if (m_pid > 0 && !m_done) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    /// The exit status; 128 + the signal when a signal ended it; -1 when it had not ended within
    /// `limit` (it is then killed).
    int Wait(std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_done = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_done = true;
        return -1;
    }
    void Signal(int sig) { ::kill(m_pid, sig); }
    std::string Out() const { return ReadFile(m_out); }
    std::string Err() const { return ReadFile(m_err); }

  private:
    pid_t m_pid = -1;
    bool m_done = false;
    std::string m_out, m_err;
};

} // namespace program_test
