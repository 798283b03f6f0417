// The four racers in their four running frames: three colours each, white ground, black legs and lines.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "pictures.h"

namespace artgen {

namespace {

const Rgb kWhite = rgb(255, 255, 255);
const Rgb kBlack = rgb(0, 0, 0);

Rgb bodyColour(int racer) {
  switch (racer) {
    case 1: return rgb(255, 0, 0);
    case 2: return rgb(0, 0, 255);
    case 3: return rgb(0, 255, 0);
    case 4: return rgb(128, 0, 255);
    default: throw std::invalid_argument("racer number must be 1..4");
  }
}

constexpr double kGround = 39.6;

// Knee of a two-part leg from hip to foot, bent upward (an insect's leg stands above its foot).
Pt knee(Pt hip, Pt foot, double thigh, double shin) {
  const double dx = foot.x - hip.x, dy = foot.y - hip.y;
  double d = std::sqrt(dx * dx + dy * dy);
  d = std::min(d, thigh + shin - 0.01);
  const double a = (thigh * thigh - shin * shin + d * d) / (2 * d);
  const double h = std::sqrt(std::max(0.0, thigh * thigh - a * a));
  const double ux = dx / d, uy = dy / d;
  const Pt p1{hip.x + a * ux - h * uy, hip.y + a * uy + h * ux};
  const Pt p2{hip.x + a * ux + h * uy, hip.y + a * uy - h * ux};
  return p1.y < p2.y ? p1 : p2;
}

// Legs for one frame. Two tripods alternate: each foot pushes back on the ground, then swings forward
// lifted; the four frames sample that cycle a quarter apart.
std::vector<std::vector<Pt>> legs(int frame) {
  struct Leg {
    double hipX, hipY, reach;  // reach: where the foot rests relative to the hip at mid-stride
    bool tripodB;
  };
  static const Leg kLegs[] = {
      {45.0, 25.5, 8.0, false}, {33.5, 27.0, 1.0, true}, {21.0, 26.0, -8.0, false},  // near side
      {47.5, 25.0, 10.5, true}, {36.5, 26.5, 3.5, false}, {24.5, 25.5, -5.5, true},  // far side
  };
  std::vector<std::vector<Pt>> out;
  for (const Leg& leg : kLegs) {
    const double phase = 45.0 + 90.0 * (frame - 1) + (leg.tripodB ? 180.0 : 0.0);
    const double along = cosDeg(phase);                     // +1 forward .. -1 back
    const double lift = sinDeg(phase) > 0 ? 0.0 : 4.2 * -sinDeg(phase);  // airborne half of the cycle
    const Pt hip{leg.hipX, leg.hipY};
    const Pt foot{leg.hipX + leg.reach + 6.0 * along, kGround - lift};
    const Pt k = knee(hip, foot, 8.5, 9.5);
    // A short foot hooks forward, as a running insect's does.
    out.push_back({hip, k, foot, {foot.x + 1.6, foot.y + 0.2}});
  }
  return out;
}

}  // namespace

Image paintRacer(int racer, int frame) {
  if (frame < 1 || frame > 4) throw std::invalid_argument("frame must be 1..4");
  const Rgb colour = bodyColour(racer);
  Image img(78, 41, kWhite);

  // Legs first: the body covers their roots, so the body is the same in every frame.
  fillHard(img, strokes(legs(frame), 0.62), kBlack);

  const Shape body = ellipse(31.5, 17.5, 22.5, 10.4);
  const Shape head = ellipse(58.5, 15.0, 8.4, 8.4);
  // Antennae reach forward from the head: thin lines ahead of the racer.
  fillHard(img, strokes({{{62.0, 8.5}, {66.0, 4.4}, {71.0, 1.9}, {77.4, 1.0}},
                         {{64.5, 10.0}, {69.0, 7.6}, {73.5, 6.7}, {77.4, 6.9}}},
                        0.58),
           kBlack);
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
