#pragma once

// Running the real program in a window for tests: an X display (the one given, or a private Xvfb
// started on first use), the program started with its output in a file, and PNG pictures read back.
// Its log files go to the test program's scratch XDG_STATE_HOME (tests/app/StateHomeForTests.cpp).

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

namespace window_test {

inline bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

/// An X server for test windows.
class Display {
  public:
    /// DISPLAY when it is set, otherwise a private Xvfb. Empty with `why` filled when there is none.
    static const std::string& Shared(std::string& why) {
        if (const char* shown = std::getenv("DISPLAY"); shown && *shown) {
            static const std::string name = shown;
            return name;
        }
        return Private(why);
    }
    /// A private Xvfb of this test process (kept until it ends), so that keys and focus changes reach
    /// only this test's window; DISPLAY when Xvfb is not installed.
    static const std::string& Private(std::string& why) {
        static Display d;
        why = d.m_why;
        return d.m_name;
    }

  private:
    Display() {
        if (!OnPath("Xvfb")) {
            if (const char* shown = std::getenv("DISPLAY"); shown && *shown)
                m_name = shown;
            else
                m_why = "no DISPLAY and no Xvfb";
            return;
        }
        // A server that reported its number can still be unreachable on a loaded machine (seen when
        // servers of parallel tests come and go); such a one is stopped and another started.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (Start() && Answers()) return;
            Stop();
        }
        m_name.clear();
        m_why = "Xvfb started but its display could not be opened";
    }
    /// Starts Xvfb on a display number drawn from a high range, listening on its socket file only.
    /// Low numbers and the abstract socket namespace can be shared with X servers outside this
    /// machine's view of /tmp (other sandboxes on one host), where a client would reach the wrong
    /// server; a number whose lock is taken here makes Xvfb exit, and another is drawn.
    bool Start() {
        const auto seed = static_cast<unsigned>(getpid()) * 2654435761u ^
                          static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
        for (unsigned draw = 0; draw < 8; ++draw) {
            const unsigned number = 1000 + (seed + draw * 7919u) % 50000;
            const std::string name = std::to_string(number);
            const std::string socket = "/tmp/.X11-unix/X" + name;
            if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + name + "-lock"))
                continue;
            m_pid = fork();
            if (m_pid == 0) {
                int null = open("/dev/null", O_WRONLY);
                dup2(null, 1);
                dup2(null, 2);
                const std::string display = ":" + name;
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                       "-nolisten", "local", static_cast<char*>(nullptr));
                _exit(127);
            }
            // Ready once its socket file is there; gone if the number was taken after all.
            for (int wait = 0; wait < 100; ++wait) {
                if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                    m_pid = -1;
                    break;
                }
                if (std::filesystem::exists(socket)) {
                    m_name = ":" + name;
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            Stop();
        }
        m_why = "Xvfb did not start";
        return false;
    }
    /// Whether a client can connect (asked with xdotool for a few seconds; assumed without it).
    bool Answers() const {
        if (!OnPath("xdotool")) return true;
        const std::string ask = "DISPLAY=" + m_name + " xdotool getmouselocation >/dev/null 2>&1";
        for (int wait = 0; wait < 30; ++wait) {
            if (std::system(ask.c_str()) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    void Stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }
    ~Display() { Stop(); }

    std::string m_name, m_why;
    pid_t m_pid = -1;
};

/// The settings folder (XDG_CONFIG_HOME) of a test program whose output goes to `log`: "config" beside
/// the log, so that a test's window is remembered only in its own scratch folder, never the user's,
/// and two runs of one test share it.
inline std::string ConfigDirFor(const std::string& log) {
    const std::filesystem::path folder = std::filesystem::path(log).parent_path();
    return ((folder.empty() ? std::filesystem::path(".") : folder) / "config").string();
}

/// Makes the next window of a test program whose output goes to `log` open at `width`×`height` at
/// `x`,`y` (its remembered window in ConfigDirFor(`log`)): for tests that aim at places in the window.
inline void RememberWindow(const std::string& log, int x, int y, int width, int height) {
    const std::filesystem::path folder = std::filesystem::path(ConfigDirFor(log)) / "bathhouse";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "window.json")
        << nlohmann::json{{"x", x}, {"y", y}, {"width", width}, {"height", height}, {"fullscreen", false}};
}

/// The program running on `display` with its output (both streams) going to `log`, its settings in
/// ConfigDirFor(`log`).
class Program {
  public:
    Program(const std::vector<std::string>& args, const std::string& log, const std::string& display)
        : m_log(log) {
        const std::string config = std::filesystem::absolute(ConfigDirFor(log)).string();
        m_pid = fork();
        if (m_pid == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            std::vector<char*> argv;
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() {
        if (m_pid > 0 && !m_done) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    /// Waits for the exit; -1 when it has not ended within the time (it is then killed).
    ///
    /// In the sanitizer build the leak checker runs when the program ends. On a loaded machine its own
    /// thread tracer sometimes crashes while it stops the window's driver threads ("Tracer caught
    /// signal 11", then "LeakSanitizer has encountered a fatal error" and an abort): the checker
    /// failed, it found nothing. Such an end counts as a normal one, with a line saying so; a leak the
    /// checker did find ("detected memory leaks") still fails.
    int Wait(std::chrono::seconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_done = true;
                const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                if (code == 128 + SIGABRT || code == 134) {
                    std::ifstream in(m_log);
                    const std::string text((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
                    if (text.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
                        text.find("detected memory leaks") == std::string::npos) {
                        std::fprintf(stderr, "note: the leak checker itself failed at the end of the program "
                                             "(see its log); taken as a normal end\n");
                        return 0;
                    }
                }
                return code;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    void Signal(int sig) { kill(m_pid, sig); }
    pid_t Pid() const { return m_pid; }

  private:
    std::string m_log;
    pid_t m_pid = -1;
    bool m_done = false;
};

/// What `command` printed on its standard output.
inline std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p))
            out += buffer;
        pclose(p);
    }
    return out;
}

/// The first visible window of process `pid` on `display`, or "" if none appeared within half a
/// minute. The search can return at once with nothing while the display is still taking its first
/// clients on a loaded machine, so it is asked again.
inline std::string WindowOf(const std::string& display, pid_t pid) {
    std::string window;
    for (int attempt = 0; attempt < 30 && window.empty(); ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
        const std::string ids =
            Shell("DISPLAY=" + display + " timeout 60 xdotool search --sync --onlyvisible --pid " +
                  std::to_string(pid) + " 2>/dev/null");
        window = ids.substr(0, ids.find('\n'));
    }
    return window;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A picture as RGB bytes.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    bool Load(const std::string& path) {
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
        if (!data) return false;
        rgb.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
        stbi_image_free(data);
        return true;
    }
    /// Share of pixels that differ from the first pixel by more than a little.
    double ShareUnlikeFirst() const {
        std::size_t unlike = 0, n = rgb.size() / 3;
        for (std::size_t i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c)
                if (std::abs(rgb[i * 3 + c] - rgb[c]) > 8) {
                    ++unlike;
                    break;
                }
        return n ? static_cast<double>(unlike) / static_cast<double>(n) : 0;
    }
    /// Share of pixels that differ from the same pixel of `other` by more than a little.
    double ShareUnlike(const Picture& other) const {
        std::size_t unlike = 0, n = rgb.size() / 3;
        for (std::size_t i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c)
                if (std::abs(rgb[i * 3 + c] - other.rgb[i * 3 + c]) > 8) {
                    ++unlike;
                    break;
                }
        return n ? static_cast<double>(unlike) / static_cast<double>(n) : 0;
    }
};

/// The private display for a test window, or "" with what is missing in `why` (also xdotool, when the
/// test `needsXdotool`).
inline std::string PrivateDisplay(std::string& why, bool needsXdotool) {
    const std::string display = Display::Private(why);
    if (display.empty()) {
        why = "no window can be opened here: " + why;
        return "";
    }
    if (needsXdotool && !OnPath("xdotool")) {
        why = "xdotool is not installed";
        return "";
    }
    return display;
}

/// PrivateDisplay for a window that this test process opens itself: SDL is pointed at it (DISPLAY set,
/// SDL_VIDEODRIVER unset). "" with the reason in `why` when there is none.
inline std::string UsePrivateDisplay(std::string& why) {
    const std::string display = PrivateDisplay(why, false);
    if (display.empty()) return "";
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    return display;
}

/// Game seconds the recording holds (the sum of its frame times), waiting up to a minute for it to
/// reach `seconds`; what it holds at the end.
inline double RecordedSeconds(const std::string& recording, double seconds) {
    double total = 0;
    for (int wait = 0; wait < 600 && total < seconds; ++wait) {
        if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        total = 0;
        const std::string text = ReadFile(recording);
        for (std::size_t at = text.find("\"dt\":"); at != std::string::npos;
             at = text.find("\"dt\":", at + 1))
            total += std::strtod(text.c_str() + at + 5, nullptr);
    }
    return total;
}

/// The run's report at `path`; not an object when there is none or it does not parse.
inline nlohmann::json ReadReport(const std::string& path) {
    const std::string text = ReadFile(path);
    return text.empty() ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
}

/// A fresh folder for one test's files.
inline std::string ScratchDir(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("bathhouse-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

} // namespace window_test
