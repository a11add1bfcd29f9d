#include "utilities/EquationOfLine.h"

#include "engine/platform/Log.h"

namespace Vantor::Casual::SDK {

EquationOfLine::EquationOfLine(float minX, float maxX, float minY, float maxY)
    : _minY(minY), _minX(minX) {
  if (maxX == minX) {
    // A zero-width range has no slope; a flat line keeps callers finite.
    engine::Log::Warning("EquationOfLine: minX equals maxX (" + std::to_string(minX) +
                         "); the line stays at minY");
    _tempKoef = 0.f;
    return;
  }
  _tempKoef = (maxY - minY) / (maxX - minX);
}

float EquationOfLine::GetValue(float x) const { return _minY + (x - _minX) * _tempKoef; }

}  // namespace Vantor::Casual::SDK
