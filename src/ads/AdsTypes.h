#pragma once
// Registers the ads and purchases types that data may name.
namespace Vantor::AppSDK::Services::Ads {
void RegisterAdsTypes();
}
