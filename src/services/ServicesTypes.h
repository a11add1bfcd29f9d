#pragma once
// Registers the services layer's types that data may name.
namespace Vantor::AppSDK::Services {
void RegisterServicesTypes();
}
