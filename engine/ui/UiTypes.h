#pragma once
// Registers every UI type, so data can name them before code has touched them.
namespace engine {
void RegisterUiTypes();
}
