#pragma once
// One raised ad event: what kind of ad, where, with what result, and whether the
// device was online. Plain value; each listener gets its own copy.
#include "ads/AdsEnums.h"
#include "core/ObjectMap.h"
#include "engine/reflect/TypeBuilder.h"

namespace Vantor::AppSDK::Services::Ads {

struct AdsEventParams {
  static constexpr const char* AD_TYPE = "ad_type";
  static constexpr const char* PLACEMENT = "placement";
  static constexpr const char* RESULT = "result";
  static constexpr const char* CONNECTION = "connection";

  AdsType AdType = AdsType::rewarded;
  AdsPlacement Placement = AdsPlacement::none;
  AdsStatus Result = AdsStatus::success;
  bool Connection = false;

  /// The analytics parameter set: "ad_type", "placement", "result" as text forms,
  /// then "connection" as a boolean, in that order.
  Core::ObjectMap GetFields() const;

  static void Describe(engine::TypeBuilder<AdsEventParams>& t);
};

}  // namespace Vantor::AppSDK::Services::Ads
