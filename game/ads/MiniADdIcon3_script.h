#pragma once

#include <string>
#include <string_view>

#include "game/ads/MiniAdIcon.h"

/// The cross-promotion icon of the configuration's "PackageC" entry.
class MiniADdIcon3_script : public MiniAdIcon<MiniADdIcon3_script> {
  public:
    static constexpr std::string_view kTypeName = "MiniADdIcon3_script";

    /// VeyAdSdk::OmbrexAds::getaddsurlpackage3(): "" until the remote configuration is read.
    static std::string Slot();
};

extern template class MiniAdIcon<MiniADdIcon3_script>;
