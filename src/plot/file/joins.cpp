#include "plot/file/joins.h"

#include <cmath>

namespace zub {
namespace {

Point unit(Point step) { return (1 / length(step)) * step; }

}  // namespace

void PathCorners::move(Point point) {
  start_ = point;
  pen_ = point;
  first_departure_.reset();
  last_arrival_.reset();
}

void PathCorners::line(Point point) {
  if (!start_) return move(point);
  add_segment(point);
}

void PathCorners::add_segment(Point point) {
  const Point step = point - pen_;
  if (step == Point{} || !is_finite(step)) {
    pen_ = point;
    return;  // PostScript leaves out a segment without length where it joins the others
  }
  const Point direction = unit(step);
  if (last_arrival_) join(pen_, *last_arrival_, direction);
  if (!first_departure_) first_departure_ = direction;
  last_arrival_ = direction;
  pen_ = point;
}

void PathCorners::curve(Point start, Point departure, Point end, Point arrival) {
  if (start_) {
    add_segment(start);
  } else {
    move(start);
  }
  if (departure == Point{} || arrival == Point{}) return add_segment(end);
  if (last_arrival_) join(start, *last_arrival_, unit(departure));
  if (!first_departure_) first_departure_ = unit(departure);
  last_arrival_ = unit(arrival);
  pen_ = end;
}

void PathCorners::close() {
  if (!start_) return;
  add_segment(*start_);
  if (last_arrival_ && first_departure_) join(*start_, *last_arrival_, *first_departure_);
  move(*start_);  // what follows begins a new subpath there
}

void PathCorners::join(Point corner, Point arrival, Point departure) {
  // With unit directions a and d, |a + d| = 2 sin(φ/2), and a - d points out of the corner.
  const double twice_sine = length(arrival + departure);
  const Point outward = arrival - departure;
  if (outward == Point{} || twice_sine * mitre_limit < 2) return;  // straight on, or bevelled
  const Point tip = (2 / twice_sine) * unit(outward);
  if (std::abs(tip.x) > 1 || std::abs(tip.y) > 1) mitres_.push_back({corner, tip});
}

InkBox PathCorners::mitres(double half_width) const {
  InkBox box;
  for (const Mitre& mitre : mitres_) box.include(mitre.corner + half_width * mitre.tip);
  return box;
}

}  // namespace zub
