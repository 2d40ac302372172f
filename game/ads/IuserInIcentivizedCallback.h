#pragma once

namespace VeyAdSdk {

/// Receives the reward once a rewarded video has been watched.
class IuserInIcentivizedCallback {
  public:
    virtual ~IuserInIcentivizedCallback() = default;
    virtual void incentivizeUsers() = 0;
};

}  // namespace VeyAdSdk
