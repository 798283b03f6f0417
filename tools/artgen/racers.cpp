// The four racers in their four running frames: three colours each, white ground, black legs and lines.
#include <stdexcept>

#include "pictures.h"

namespace artgen {

namespace {

const Rgb kWhite = rgb(255, 255, 255);
const Rgb kBlack = rgb(0, 0, 0);

Rgb bodyColour(int racer) {
  switch (racer) {
    case 1:
      return rgb(255, 0, 0);
    case 2:
      return rgb(0, 0, 255);
    case 3:
      return rgb(0, 255, 0);
    case 4:
      return rgb(128, 0, 255);
    default:
      throw std::invalid_argument("racer number must be 1..4");
  }
}

constexpr double kGround = 39.6;

// Knee of a leg: just below the body, a third of the way to the foot and pushed outward (+1 ahead,
// -1 behind), so front legs bend forward and hind legs backward; a lifted foot raises the knee too.
Pt knee(Pt hip, Pt foot, double out, double lift) {
  return {hip.x + (foot.x - hip.x) * 0.3 + out * 3.4, 30.6 - lift * 0.6 - (kGround - foot.y - lift) * 0.5};
}

// Legs for one frame. Two tripods alternate: each foot reaches forward, pushes back along the ground,
// then swings forward lifted; the four frames sample that cycle a quarter apart. The far legs stand a
// little higher, as seen from the side.
std::vector<std::vector<Pt>> legs(int frame) {
  struct Leg {
    double hipX, hipY, reach, out, ground;
    bool tripodB;
  };
  static const Leg kLegs[] = {
      {46.0, 25.0, 7.0, 1, kGround, false},     {34.0, 27.0, 0.0, 1, kGround, true},
      {21.0, 26.0, -7.5, -1, kGround, false},   {50.0, 24.0, 8.5, 1, kGround - 3, true},
      {38.5, 26.0, 2.5, 1, kGround - 3, false}, {26.0, 25.0, -5.0, -1, kGround - 3, true},
  };
  // Foot offset along the stride and height above the ground, per quarter of the cycle.
  static const double kStride[4] = {6.0, 0.0, -6.0, 0.0};
  static const double kLift[4] = {0.0, 0.0, 0.0, 4.5};
  std::vector<std::vector<Pt>> out;
  for (const Leg& leg : kLegs) {
    const int quarter = (frame - 1 + (leg.tripodB ? 2 : 0)) % 4;
    const Pt hip{leg.hipX, leg.hipY};
    const Pt foot{leg.hipX + leg.reach + kStride[quarter], leg.ground - kLift[quarter]};
    const Pt k = knee(hip, foot, leg.out, kLift[quarter]);
    // A short foot trails behind, pressed to the ground or hanging from a lifted leg.
    out.push_back({hip, k, foot, {foot.x - 2.0, foot.y + (kLift[quarter] > 0 ? 0.8 : 0.0)}});
  }
  return out;
}

}  // namespace

Image paintRacer(int racer, int frame) {
  if (frame < 1 || frame > 4) throw std::invalid_argument("frame must be 1..4");
  const Rgb colour = bodyColour(racer);
  Image img(78, 41, kWhite);

  // Legs first: the body covers their roots, so the body is the same in every frame.
  for (const auto& leg : legs(frame)) polyline1px(img, leg, kBlack);

  const Shape body = ellipse(31.5, 17.5, 22.5, 10.4);
  const Shape head = ellipse(58.5, 15.0, 8.4, 8.4);
  // Antennae reach forward from the head: thin lines ahead of the racer.
  polyline1px(img, {{62.5, 8.5}, {66.0, 4.6}, {71.0, 2.2}, {77.5, 1.5}}, kBlack);
  polyline1px(img, {{65.0, 10.5}, {69.0, 7.8}, {73.5, 6.9}, {77.5, 7.2}}, kBlack);
  fillHard(img, ellipse(31.5, 17.5, 23.6, 11.5), kBlack);  // outlines
  fillHard(img, ellipse(58.5, 15.0, 9.5, 9.5), kBlack);
  fillHard(img, body, colour);
  fillHard(img, head, colour);

  // Line details in black: the neck, the wing case edge, belly rings, the eye and the mouth.
  fillHard(img, intersect(stroke(arc(58.5, 15.0, 9.0, 9.0, 120, 235), 0.6), body), kBlack);
  fillHard(img, intersect(stroke(arc(33.0, 24.0, 19.0, 12.5, -165, -60), 0.55), body), kBlack);
  fillHard(img, ellipse(61.8, 12.9, 1.9, 2.1), kBlack);
  fillHard(img, intersect(stroke(arc(62.0, 15.5, 4.0, 3.6, 30, 85), 0.55), head), kBlack);
  return img;
}

}  // namespace artgen
