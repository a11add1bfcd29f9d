#pragma once
// Registers the audio types (sources, clip assets) so data can name them.
namespace engine {
void RegisterAudioTypes();
}
