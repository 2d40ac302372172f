#pragma once

#include <string>
#include <string_view>

#include "game/ads/MiniAdIcon.h"

/// The cross-promotion icon of the configuration's "PackageE" entry.
class MiniADdIcon5_script : public MiniAdIcon<MiniADdIcon5_script> {
  public:
    static constexpr std::string_view kTypeName = "MiniADdIcon5_script";

    /// VeyAdSdk::OmbrexAds::getaddsurlpackage5(): "" until the remote configuration is read.
    static std::string Slot();
};

extern template class MiniAdIcon<MiniADdIcon5_script>;
