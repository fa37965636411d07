// A recorded path: figures of lines and cubic Bezier curves, as a canvas
// collects them between beginning and ending a path.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/os/scan_convert.h"

namespace os {

class Path {
 public:
  enum class Op : uint8_t { Move, Line, Bezier, Close };
  struct Element {
    Op op;
    PointD p[3];  // Move, Line: p[0]; Bezier: two controls and the end
  };
  struct Figure {
    std::vector<PointD> points;  // flattened
    bool closed = false;
  };

  void MoveTo(PointD p);
  void LineTo(PointD p);  // starts a figure at the last point when none is open
  void BezierTo(PointD c1, PointD c2, PointD end);
  void Close();
  void CloseFigures();  // closes every open figure
  void Clear();

  bool IsEmpty() const { return elements_.empty(); }
  bool HasOpenFigure() const { return open_; }
  const std::vector<Element>& Elements() const { return elements_; }
  // Curves become lines no farther than a tenth of a pixel from the curve.
  std::vector<Figure> Flatten() const;
  // The flattened figures as closed contours, for filling.
  std::vector<Contour> Contours() const;

 private:
  std::vector<Element> elements_;
  PointD last_{};
  PointD figureStart_{};
  bool open_ = false;
};

}  // namespace os
