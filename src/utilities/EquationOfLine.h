#pragma once
// A straight line through (minX, minY) and (maxX, maxY), evaluated without clamping:
// an x outside the range extrapolates.
namespace Vantor::Casual::SDK {

class EquationOfLine {
 public:
  EquationOfLine() : EquationOfLine(0.f, 1.f, 0.f, 1.f) {}
  /// With minX equal to maxX the line is flat at minY (there is no slope to take).
  EquationOfLine(float minX, float maxX, float minY, float maxY);

  float GetValue(float x) const;

  float Slope() const { return _tempKoef; }

 private:
  // The line is its slope through (minX, minY); the far end is not needed after that.
  float _tempKoef = 0.f;
  float _minY = 0.f;
  float _minX = 0.f;
};

}  // namespace Vantor::Casual::SDK
