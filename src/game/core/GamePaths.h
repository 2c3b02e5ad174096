#pragma once

#include <string>

/// Where the running game finds its content and keeps its data. Set once at launch.
class GamePaths {
public:
    static const std::string& ContentDir() { return s_content; }
    static const std::string& SaveDir() { return s_save; }
    static std::string Content(const std::string& relative) { return s_content + "/" + relative; }
    static std::string Save(const std::string& relative) { return s_save + "/" + relative; }
    static void Set(std::string contentDir, std::string saveDir) {
        s_content = std::move(contentDir);
        s_save = std::move(saveDir);
    }

private:
    static inline std::string s_content = BATHHOUSE_CONTENT_DIR;
    static inline std::string s_save = ".";
};
