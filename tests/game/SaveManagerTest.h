#pragma once

// A save manager in a scene of its own (with the tuning, StartMoney 77), on a save folder of its own
// that the game's paths point at for the test; the log is captured.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "StartUpTestSupport.h"
#include "game/core/GamePaths.h"
#include "game/core/VariableManager.h"
#include "game/data/UserDataManager.h"

class SaveManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_oldContent = GamePaths::ContentDir();
        m_oldSave = GamePaths::SaveDir();
        GamePaths::Set(m_oldContent, dir.Path());
    }
    void TearDown() override {
        s.reset();
        GamePaths::Set(m_oldContent, m_oldSave);
    }
    /// The scene: the tuning (StartMoney 77) and the save manager, started.
    UserDataManager* Start() {
        s = std::make_unique<startup_test::ManualScene>();
        s->Add<VariableManager>("Variables")->StartMoney = 77;
        UserDataManager* m = s->Add<UserDataManager>("UserData");
        s->scene->Begin();
        return m;
    }
    /// Start(), then the load step, which must complete.
    UserDataManager* StartAndLoad() {
        UserDataManager* m = Start();
        bool completed = false;
        m->Load([&] { completed = true; });
        EXPECT_TRUE(completed);
        return m;
    }

    startup_test::TempDir dir;
    startup_test::LogCapture log;
    std::unique_ptr<startup_test::ManualScene> s;

  private:
    std::string m_oldContent, m_oldSave;
};
