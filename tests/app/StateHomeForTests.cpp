// Every program a test starts writes its log files (LogFiles) into a scratch folder of the test
// process, never into the user's ~/.local/state: XDG_STATE_HOME is set for the whole test program
// before the first test, and the programs it starts inherit it. A test that reads a program's log
// files gives that program an XDG_STATE_HOME of its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

class StateHomeForTests : public ::testing::Environment {
  public:
    void SetUp() override {
        m_path = std::filesystem::temp_directory_path() / ("bathhouse-state-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::create_directories(m_path, ec);
        ::setenv("XDG_STATE_HOME", m_path.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

  private:
    std::filesystem::path m_path;
};

[[maybe_unused]] const ::testing::Environment* const kStateHome =
    ::testing::AddGlobalTestEnvironment(new StateHomeForTests);

} // namespace
