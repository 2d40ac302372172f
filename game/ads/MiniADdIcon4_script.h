#pragma once

#include <string>
#include <string_view>

#include "game/ads/MiniAdIcon.h"

/// The cross-promotion icon of the configuration's "PackageD" entry.
class MiniADdIcon4_script : public MiniAdIcon<MiniADdIcon4_script> {
  public:
    static constexpr std::string_view kTypeName = "MiniADdIcon4_script";

    /// VeyAdSdk::OmbrexAds::getaddsurlpackage4(): "" until the remote configuration is read.
    static std::string Slot();
};

extern template class MiniAdIcon<MiniADdIcon4_script>;
