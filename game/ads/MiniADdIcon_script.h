#pragma once

#include <string>
#include <string_view>

#include "game/ads/MiniAdIcon.h"

/// The cross-promotion icon of the configuration's "PackageA" entry.
class MiniADdIcon_script : public MiniAdIcon<MiniADdIcon_script> {
  public:
    static constexpr std::string_view kTypeName = "MiniADdIcon_script";

    /// VeyAdSdk::OmbrexAds::getaddsurlpackage(): "" until the remote configuration is read.
    static std::string Slot();
};

extern template class MiniAdIcon<MiniADdIcon_script>;
