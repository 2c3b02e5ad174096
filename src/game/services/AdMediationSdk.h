#pragma once

#include <functional>
#include <string>
#include <vector>

/// One shown advert as the ad-mediation service reports it, for revenue reporting.
struct AdImpression {
    std::string networkName;
    std::string adUnit;
    std::string placement;
    std::string format;
    double revenue = 0;
};

/// Our ad-mediation layer. The game shows no adverts; it only starts the service. The start completes
/// asynchronously: the service reports that it has initialised a number of frames after
/// InitializeSdk (one by default), counted by Tick, which the owner calls once per frame.
class AdMediationSdk {
  public:
    using InitializedHandler = std::function<void()>;
    using ImpressionHandler = std::function<void(const AdImpression&)>;

    void SubscribeSdkInitialized(InitializedHandler handler) { m_initialized.push_back(std::move(handler)); }
    void SubscribeAdRevenuePaid(ImpressionHandler handler) { m_revenue.push_back(std::move(handler)); }
    std::size_t AdRevenueSubscriberCount() const { return m_revenue.size(); }

    void SetSdkKey(std::string key) { m_sdkKey = std::move(key); }
    bool HasSdkKey() const { return !m_sdkKey.empty(); }
    /// Frames between InitializeSdk and the report (at least 1: never within the calling frame).
    void SetStartDelayFrames(int frames) { m_delayFrames = frames < 1 ? 1 : frames; }
    int StartDelayFrames() const { return m_delayFrames; }

    /// Starts the service (with no ad units). Without a key it does not start (logged) and never reports.
    void InitializeSdk();
    /// One frame has passed: reports the start when its time has come.
    void Tick();
    bool IsInitialized() const { return m_state == State::Initialized; }
    bool IsStarting() const { return m_state == State::Starting; }

    /// The service reports a shown advert (for revenue reporting).
    void ReportImpression(const AdImpression& impression);

  private:
    enum class State { Idle, Starting, Initialized };

    std::string m_sdkKey;
    std::vector<InitializedHandler> m_initialized;
    std::vector<ImpressionHandler> m_revenue;
    State m_state = State::Idle;
    int m_delayFrames = 1;
    int m_framesLeft = 0;
};
