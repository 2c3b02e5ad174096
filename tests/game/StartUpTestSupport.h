/*
 * Gives tests a log they can read, folders that clean up after themselves and a scene stepped by
 * hand. LogCapture and TempDir work by scope: the constructor takes hold and the destructor lets
 * go. ManualScene feeds its loop times derived from the engine's clock, so results depend on the
 * number of frames and not on the machine's speed.
 */
#pragma once

// Helpers shared by the start-up, data, save, screen and analytics tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace startup_test {

/// Collects every log line while alive and keeps them off the console.
class LogCapture {
  public:
    struct Line {
        std::string text;
        engine::LogLevel level;
    };
    LogCapture() {
        engine::Log::SetConsole(false);
        // The hook keeps `this`, so a capture must stay where it was built. The text is copied
        // because a view does not own it.
        m_hook = engine::Log::AddHook([this](std::string_view m, std::string_view, engine::LogLevel l) {
            m_lines.push_back({std::string(m), l});
        });
    }
    ~LogCapture() {
        engine::Log::RemoveHook(m_hook);
        // Turns the console on whatever it was before, so captures should not be nested.
        engine::Log::SetConsole(true);
    }
    const std::vector<Line>& Lines() const { return m_lines; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (auto& l : m_lines)
            t.push_back(l.text);
        return t;
    }
    int Count(std::string_view text) const {
        int n = 0;
        for (auto& l : m_lines)
            n += l.text == text;
        return n;
    }
    int CountContaining(std::string_view part, engine::LogLevel level) const {
        int n = 0;
        for (auto& l : m_lines)
            n += l.level == level && l.text.find(part) != std::string::npos;
        return n;
    }
    int Errors() const {
        int n = 0;
        for (auto& l : m_lines)
            n += l.level == engine::LogLevel::Error;
        return n;
    }
    void Clear() { m_lines.clear(); }

  private:
    int m_hook = 0;
    std::vector<Line> m_lines;
};

/// A fresh folder, removed with everything in it at the end.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bathhouse-test-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in a
        // zero.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        const char* made = mkdtemp(buf.data());
        // ASSERT returns from its function and cannot be used in a constructor.
        EXPECT_NE(made, nullptr);
        m_path = made ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        // The error code keeps the destructor from throwing.
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

  private:
    std::string m_path;
};

inline std::string ReadFile(const std::string& path) {
    // A file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

/// A scene built in code with the loop that drives it at 60 frames a second.
struct ManualScene {
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    // Refers to the scene, which must therefore be declared first.
    engine::Loop loop{*scene};

    template <class T> T* Add(const char* name, engine::Transform* parent = nullptr) {
        return scene->CreateObject(name, parent)->AddComponent<T>();
    }
    void Frame(float dt = 1.0f / 60.0f) { loop.RunFrame(dt, engine::Time::RealTime() + dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    /// Runs frames until `seconds` of game time have passed since now.
    void RunFor(double seconds) {
        // The 1e-9 stops rounding in the summed clock from costing an extra frame.
        const double end = engine::Time::GameTime() + seconds - 1e-9;
        while (engine::Time::GameTime() < end)
            Frame();
    }
};

} // namespace startup_test
