#pragma once

namespace VeyAdSdk {

/// Part of the SDK's surface; it holds nothing in this build.
class DataPrefs {};

}  // namespace VeyAdSdk
