#pragma once

#include <string>
#include <string_view>

#include "game/ads/MiniAdIcon.h"

/// The cross-promotion icon of the configuration's "PackageB" entry.
class MiniADdIcon2_script : public MiniAdIcon<MiniADdIcon2_script> {
  public:
    static constexpr std::string_view kTypeName = "MiniADdIcon2_script";

    /// VeyAdSdk::OmbrexAds::getaddsurlpackage2(): "" until the remote configuration is read.
    static std::string Slot();
};

extern template class MiniAdIcon<MiniADdIcon2_script>;
