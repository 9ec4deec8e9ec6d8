// The panel picture: what the simulated cockpit shows (driver.h's Cockpit),
// drawn as round instruments, the yoke and pedals, the control surfaces, the
// flap handle against the aircraft's detents, the gear, the lights and the
// engines with their reversers.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "raster.h"
#include "simhost/render.h"

namespace simhost::render {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr int kGaugeRadius = 88;
// The lower sections hang from this row: Paint puts their top at 418 - 88 - 30 = 300, just under
// the gauge titles at 418 - 88 - 18 = 312. Changing the radius or the row moves both.
constexpr int kGaugeRowY = 418;
constexpr int kLabelSize = 13, kValueSize = 15, kTitleSize = 17;

const Color kPanel{46, 50, 54}, kBezel{20, 22, 24}, kFace{12, 12, 14}, kMarking{235, 235, 235};
const Color kNeedle{250, 250, 250}, kDim{150, 155, 160}, kSky{60, 130, 205}, kGround{140, 95, 55};
const Color kGreen{60, 210, 90}, kAmber{240, 170, 40}, kRed{230, 60, 50}, kOff{70, 74, 78};

// Coordinates stay fractional through the trigonometry and are rounded only when handed to the
// raster, so errors do not add up along a chain of points.
struct Point {
    double x, y;
};

// A point at a clockwise angle from twelve o'clock (degrees), r from the centre.
Point AtAngle(Point centre, double degrees, double r) {
    // Sine goes to x and cosine to y because the angle starts at twelve o'clock and y grows
    // upward: 0 gives (0, r), 90 gives (r, 0) at three o'clock, and -90 gives nine o'clock.
    return {centre.x + r * std::sin(degrees * kRadiansPerDegree), centre.y + r * std::cos(degrees * kRadiansPerDegree)};
}

int Round(double value) { return static_cast<int>(std::lround(value)); }

// The format must hold exactly one floating-point conversion, as just one double is passed. Longer
// lines are joined from several calls. Output beyond 63 characters is cut, still terminated.
std::string Text(const char *format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Keeps references only, so the raster and the cockpit must outlive the painter. Nothing is
// remembered between the methods: the picture depends on the order of the calls, later shapes
// covering earlier ones.
class PanelPainter {
public:
    PanelPainter(Raster &raster, const Cockpit &cockpit) : raster_(raster), c_(cockpit) {}
    void Paint();

private:
    void Disc(Point centre, double r, Color color);
    void Ring(Point centre, double r, Color color);
    void ThickLine(Point from, Point to, Color color, int width);
    void Centred(Face face, int size, Point at, const std::string &text, Color color);
    void Left(int size, int x, int y, const std::string &text, Color color);
    void Lamp(int x, int y, const char *label, Color lit, bool on);
    void Dial(Point centre, const char *title);
    void Needle(Point centre, double degrees, double length, int width = 3);
    void Ticks(Point centre, double from, double to, int count, double inner);

    void Airspeed(Point centre);
    void Attitude(Point centre);
    void Altimeter(Point centre);
    void VerticalSpeed(Point centre);
    void Heading(Point centre);
    void YokeAndPedals(const Box &box);
    void Surfaces(const Box &box);
    void FlapHandle(const Box &box);
    void GearAndLights(const Box &box);
    void Engines(const Box &box);
    void Section(const Box &box, const char *title);

    Raster &raster_;
    const Cockpit &c_;
};

// Approximates the circle by a polygon with 72 corners, 5 degrees apart, each rounded to a whole
// pixel.
void PanelPainter::Disc(Point centre, double r, Color color) {
    std::vector<int> xy;
    for (int i = 0; i < 72; ++i) {
        const Point p = AtAngle(centre, i * 5.0, r);
        xy.push_back(Round(p.x));
        xy.push_back(Round(p.y));
    }
    raster_.Polygon(xy, color, 1.0f);
}

// Joins the same 72 corners by lines; the last segment ends at 360 degrees, which closes the ring
// on its starting point.
void PanelPainter::Ring(Point centre, double r, Color color) {
    for (int i = 0; i < 72; ++i) {
        const Point a = AtAngle(centre, i * 5.0, r), b = AtAngle(centre, (i + 1) * 5.0, r);
        raster_.Line(Round(a.x), Round(a.y), Round(b.x), Round(b.y), color);
    }
}

// Builds width from parallel single lines, spread evenly about the true one along its unit normal.
// Width 3 gives offsets -1, 0, 1; width 4 gives -1.5 to 1.5, so a level line at y 418 covers rows
// 417 to 420, as halves round up there.
void PanelPainter::ThickLine(Point from, Point to, Color color, int width) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    // Coinciding ends have no direction, and the normal below would divide by zero; nothing is
    // drawn for them.
    if (length <= 0) return;
    const double nx = -dy / length, ny = dx / length;
    for (int w = 0; w < width; ++w) {
        const double off = w - (width - 1) / 2.0;
        raster_.Line(Round(from.x + nx * off), Round(from.y + ny * off), Round(to.x + nx * off), Round(to.y + ny * off),
                     color);
    }
}

// The width is measured with the same face and size that are drawn, otherwise the text would sit
// off centre. Vertically it is lowered by a third of the size, 5 pixels for size 15.
void PanelPainter::Centred(Face face, int size, Point at, const std::string &text, Color color) {
    const int width = Fonts::Shared().TextWidth(face, size, text);
    raster_.Text(face, size, Round(at.x) - width / 2, Round(at.y) - size / 3, text, color, raster_.Screen());
}

void PanelPainter::Left(int size, int x, int y, const std::string &text, Color color) {
    raster_.Text(Face::Sans, size, x, y, text, color, raster_.Screen());
}

// The x and y are the lamp's centre. An unlit lamp ignores its lit colour and dims its label too,
// so the state can be read from either.
void PanelPainter::Lamp(int x, int y, const char *label, Color lit, bool on) {
    Disc({static_cast<double>(x), static_cast<double>(y)}, 8, on ? lit : kOff);
    Ring({static_cast<double>(x), static_cast<double>(y)}, 9, kBezel);
    Left(kLabelSize, x + 14, y - 5, label, on ? kMarking : kDim);
}

// Has to be the first call of a gauge, since the face covers whatever lies beneath it. The bezel
// disc is 6 pixels larger and shows as a rim around the face.
void PanelPainter::Dial(Point centre, const char *title) {
    Disc(centre, kGaugeRadius + 6, kBezel);
    Disc(centre, kGaugeRadius, kFace);
    Centred(Face::SansBold, kLabelSize, {centre.x, centre.y - kGaugeRadius - 18}, title, kMarking);
}

// The hub is drawn after the pointer to cover its blunt inner end; with two needles on one dial,
// the later hub lies on top.
void PanelPainter::Needle(Point centre, double degrees, double length, int width) {
    ThickLine(centre, AtAngle(centre, degrees, length), kNeedle, width);
    Disc(centre, 5, kDim);
}

// Draws count + 1 marks, both ends included, so count is the number of gaps and must be at least
// 1. The inner radius sets their length: kGaugeRadius - 14 makes them 12 pixels long.
void PanelPainter::Ticks(Point centre, double from, double to, int count, double inner) {
    for (int i = 0; i <= count; ++i) {
        const double angle = from + (to - from) * i / count;
        ThickLine(AtAngle(centre, angle, inner), AtAngle(centre, angle, kGaugeRadius - 2), kMarking, 2);
    }
}

// 0 to 200 knots over 300 degrees from the bottom left.
void PanelPainter::Airspeed(Point centre) {
    Dial(centre, "AIRSPEED");
    // Ten gaps over 300 degrees make a mark every 20 knots, with a number at every second one. 120
    // knots lies at -150 + 300 * 120 / 200 = 30 degrees.
    constexpr double kStart = -150, kSweep = 300, kMost = 200;
    Ticks(centre, kStart, kStart + kSweep, 10, kGaugeRadius - 14);
    for (int knots = 0; knots <= 200; knots += 40)
        Centred(Face::Sans, kLabelSize, AtAngle(centre, kStart + kSweep * knots / kMost, kGaugeRadius - 30),
                std::to_string(knots), kMarking);
    // Only the needle is held to the scale; the digits below show the raw value. At 230 knots the
    // needle rests on 200 while the text reads 230 kt.
    const double knots = std::fmax(0.0, std::fmin(c_.IndicatedAirspeed, kMost));
    Needle(centre, kStart + kSweep * knots / kMost, kGaugeRadius - 10);
    Centred(Face::Mono, kValueSize, {centre.x, centre.y - 32}, Text("%.0f kt", c_.IndicatedAirspeed), kMarking);
    Centred(Face::Mono, kLabelSize, {centre.x, centre.y + 30}, Text("TAS %.0f m/s", c_.TrueAirspeed), kDim);
}

// The horizon turns with the roll and moves down as the nose comes up.
void PanelPainter::Attitude(Point centre) {
    Dial(centre, "ATTITUDE");
    constexpr double kPixelsPerDegree = 2.5;
    const double roll = c_.Roll * kRadiansPerDegree;
    // Distance of the horizon from the centre along the tilted vertical, in pixels. Ten degrees
    // nose up gives -25, which is below the centre.
    const double shift = -c_.Pitch * kPixelsPerDegree;
    const int r = kGaugeRadius - 2;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            if (dx * dx + dy * dy > r * r) continue;
            // Projects the pixel onto the horizon's own up direction, (-sin roll, cos roll). With
            // 30 degrees of right roll and no pitch, a pixel 40 to the right has height -20 and
            // becomes ground, so the ground rises on the right.
            const double height = -dx * std::sin(roll) + dy * std::cos(roll);
            raster_.Plot(Round(centre.x) + dx, Round(centre.y) + dy, height < shift ? kGround : kSky);
        }
    }
    // The ladder skips 0 because the horizon line below marks it, longer and thicker. A rung sits
    // where that pitch would be: at 10 degrees nose up, the +10 rung has h = 0 and passes through
    // the aircraft symbol.
    for (int pitch = -20; pitch <= 20; pitch += 10) {
        if (pitch == 0) continue;
        const double h = shift + pitch * kPixelsPerDegree;
        const double half = 22;
        // Steps h along the same up direction as the sky test above; a different sign here would
        // make the rungs drift away from the horizon as the aircraft rolls.
        const Point mid{centre.x - h * std::sin(roll), centre.y + h * std::cos(roll)};
        ThickLine({mid.x - half * std::cos(roll), mid.y - half * std::sin(roll)},
                  {mid.x + half * std::cos(roll), mid.y + half * std::sin(roll)}, kMarking, 1);
    }
    const Point horizon{centre.x - shift * std::sin(roll), centre.y + shift * std::cos(roll)};
    ThickLine({horizon.x - r * std::cos(roll), horizon.y - r * std::sin(roll)},
              {horizon.x + r * std::cos(roll), horizon.y + r * std::sin(roll)}, kMarking, 2);
    // The aircraft symbol stays level.
    ThickLine({centre.x - 45, centre.y}, {centre.x - 12, centre.y}, kAmber, 4);
    ThickLine({centre.x + 12, centre.y}, {centre.x + 45, centre.y}, kAmber, 4);
    // The symbol comes after the sky, ladder and horizon so that it stays visible over them.
    Disc(centre, 4, kAmber);
    Centred(Face::Mono, kLabelSize, {centre.x, centre.y - 62}, Text("%+.1f", c_.Pitch) + Text(" / %+.1f", c_.Roll),
            kMarking);
}

// A thousand feet a turn, the thousands on a short needle.
void PanelPainter::Altimeter(Point centre) {
    Dial(centre, "ALTITUDE");
    // Stops at 324 because a mark at 360 would fall on the one at 0: nine gaps of 36 degrees give
    // ten marks, one for each digit.
    Ticks(centre, 0, 324, 9, kGaugeRadius - 14);
    for (int digit = 0; digit <= 9; ++digit)
        Centred(Face::Sans, kLabelSize, AtAngle(centre, digit * 36.0, kGaugeRadius - 28), std::to_string(digit),
                kMarking);
    const double feet = c_.AltitudeFeet;
    // This short needle makes one turn in 10000 feet, the long one in 1000. At 12500 feet they
    // stand at 90 and 180 degrees, so only the text shows the ten thousands. Below zero fmod keeps
    // the sign, and -100 feet turns the long needle back 36 degrees to the 9.
    Needle(centre, std::fmod(feet, 10000.0) / 10000.0 * 360.0, kGaugeRadius * 0.5, 5);
    Needle(centre, std::fmod(feet, 1000.0) / 1000.0 * 360.0, kGaugeRadius - 12);
    Centred(Face::Mono, kValueSize, {centre.x, centre.y - 30}, Text("%.0f ft", feet), kMarking);
}

// -2000 to 2000 feet a minute, 0 at nine o'clock.
void PanelPainter::VerticalSpeed(Point centre) {
    Dial(centre, "VERTICAL SPEED");
    // A sweep of 170 degrees to each side, not 180, keeps +2000 and -2000 apart: they end at 80
    // and -260 degrees, leaving a 20 degree gap at three o'clock. Eight gaps make a mark every 500
    // ft/min.
    constexpr double kZero = -90, kSweep = 170, kMost = 2000;
    Ticks(centre, kZero - kSweep, kZero + kSweep, 8, kGaugeRadius - 14);
    // Numbers are thousands without a sign, the upper half being climb and the lower descent: -20
    // hundreds is labelled 2.
    for (int hundreds = -20; hundreds <= 20; hundreds += 10)
        Centred(Face::Sans, kLabelSize, AtAngle(centre, kZero + kSweep * hundreds * 100.0 / kMost, kGaugeRadius - 30),
                std::to_string(std::abs(hundreds) / 10), kMarking);
    const double fpm = std::fmax(-kMost, std::fmin(c_.VerticalSpeedFpm, kMost));
    Needle(centre, kZero + kSweep * fpm / kMost, kGaugeRadius - 10);
    Centred(Face::Mono, kValueSize, {centre.x + 8, centre.y + 34}, Text("%+.0f", c_.VerticalSpeedFpm), kMarking);
    Centred(Face::Sans, kLabelSize, {centre.x + 8, centre.y + 18}, "ft/min", kDim);
}

// The card turns under a fixed mark at the top.
void PanelPainter::Heading(Point centre) {
    Dial(centre, "HEADING");
    const char *const labels[] = {"N", "3", "6", "E", "12", "15", "S", "21", "24", "W", "30", "33"};
    for (int i = 0; i < 36; ++i) {
        // Subtracting the heading turns the card the opposite way to the aircraft. On heading 90
        // the mark i = 9 comes to angle 0, and its label, index 9 / 3 = 3, is E.
        const double angle = i * 10.0 - c_.Heading;
        const double inner = i % 3 == 0 ? kGaugeRadius - 16 : kGaugeRadius - 9;
        ThickLine(AtAngle(centre, angle, inner), AtAngle(centre, angle, kGaugeRadius - 2), kMarking, 2);
        // Every 30 degrees carries a label, so i / 3 runs from 0 to 11 and matches the twelve
        // entries; the four cardinal points, 90 degrees apart, are bold.
        if (i % 3 == 0)
            Centred(i % 9 == 0 ? Face::SansBold : Face::Sans, kLabelSize, AtAngle(centre, angle, kGaugeRadius - 30),
                    labels[i / 3], kMarking);
    }
    ThickLine({centre.x, centre.y + kGaugeRadius - 2}, {centre.x, centre.y + kGaugeRadius - 24}, kAmber, 4);
    ThickLine({centre.x, centre.y + 25}, {centre.x, centre.y - 25}, kAmber, 3);
    ThickLine({centre.x - 20, centre.y + 8}, {centre.x + 20, centre.y + 8}, kAmber, 3);
    // Pads with zeros to five characters, so a heading of 7.5 reads 007.5.
    Centred(Face::Mono, kValueSize, {centre.x, centre.y - 45}, Text("%05.1f", c_.Heading), kMarking);
}

// Fills the whole box, so a section calls it before drawing anything of its own.
void PanelPainter::Section(const Box &box, const char *title) {
    raster_.Fill(box, {36, 40, 44});
    raster_.Bevel(box, {70, 76, 82}, {20, 22, 24}, true);
    Left(kLabelSize, box.left + 8, box.top - 17, title, kMarking);
}

// The yoke as a point in its travel (right: roll right, up: pulled back),
// the pedals as a mark on a bar (right: yaw right).
void PanelPainter::YokeAndPedals(const Box &box) {
    Section(box, "YOKE AND PEDALS");
    const int size = 150;
    const Box travel{box.left + (box.Width() - size) / 2, box.top - 30 - size, box.left + (box.Width() + size) / 2,
                     box.top - 30};
    raster_.Fill(travel, kFace);
    raster_.Frame(travel, kDim);
    const double cx = (travel.left + travel.right) / 2.0, cy = (travel.bottom + travel.top) / 2.0;
    raster_.Line(travel.left, Round(cy), travel.right, Round(cy), kOff);
    raster_.Line(Round(cx), travel.bottom, Round(cx), travel.top, kOff);
    // A ratio of 1 moves the mark 75 pixels, exactly to the edge of the travel square. There is no
    // clamp here: the marks for yoke and pedals rely on the -1 to 1 range that Cockpit states.
    const Point yoke{cx + c_.YokeRoll * size / 2.0, cy + c_.YokePitch * size / 2.0};
    Disc(yoke, 7, kAmber);
    const Box pedals{travel.left, box.bottom + 40, travel.right, box.bottom + 52};
    raster_.Fill(pedals, kFace);
    raster_.Frame(pedals, kDim);
    const int mark = Round(cx + c_.YokeHeading * size / 2.0);
    raster_.Fill({mark - 3, pedals.bottom - 4, mark + 4, pedals.top + 4}, kAmber);
    Left(kLabelSize, box.left + 8, box.bottom + 14,
         Text("roll %+.2f", c_.YokeRoll) + Text("  pitch %+.2f", c_.YokePitch) + Text("  yaw %+.2f", c_.YokeHeading),
         kMarking);
}

// Each surface's deflection in degrees, as a bar from the middle.
void PanelPainter::Surfaces(const Box &box) {
    Section(box, "CONTROL SURFACES, degrees");
    const struct {
        const char *name;
        float degrees;
    } rows[] = {
        {"Left aileron", c_.LeftAileron},     {"Right aileron", c_.RightAileron}, {"Left elevator", c_.LeftElevator},
        {"Right elevator", c_.RightElevator}, {"Left rudder", c_.LeftRudder},     {"Right rudder", c_.RightRudder},
        {"Left spoiler", c_.LeftSpoiler},     {"Right spoiler", c_.RightSpoiler},
    };
    // Bars are full at 40 degrees either way. In the 320 pixel box Paint gives, the bar is 130
    // wide, so 10 degrees reaches 16 pixels from the middle; larger angles stop at the end while
    // the number goes on.
    constexpr double kMostDegrees = 40;
    const int barLeft = box.left + 120, barRight = box.right - 70;
    const int middle = (barLeft + barRight) / 2;
    int y = box.top - 44;
    for (const auto &row : rows) {
        Left(kLabelSize, box.left + 10, y, row.name, kMarking);
        raster_.Fill({barLeft, y - 3, barRight, y + 9}, kFace);
        const double part = std::fmax(-1.0, std::fmin(row.degrees / kMostDegrees, 1.0));
        const int end = Round(middle + part * (barRight - barLeft) / 2.0);
        // A negative deflection puts its end left of the middle, so the two are ordered before
        // filling. The extra 1 keeps the rectangle from having zero width at 0 degrees.
        raster_.Fill({std::min(middle, end), y - 1, std::max(middle, end) + 1, y + 7}, kGreen);
        raster_.Line(middle, y - 4, middle, y + 10, kDim);
        Left(kLabelSize, barRight + 8, y, Text("%+.1f", row.degrees), kMarking);
        y -= 26;
    }
}

// The slot from up (top) to full (bottom) with the aircraft's detents.
void PanelPainter::FlapHandle(const Box &box) {
    Section(box, "FLAPS");
    const int top = box.top - 40, bottom = box.bottom + 60;
    const int x = box.left + 30;
    raster_.Fill({x - 4, bottom, x + 5, top}, kFace);
    const int detents = c_.FlapDetents;
    // Maps a handle ratio to a height, inverted because y grows upward: 0 gives the top of the
    // slot, 1 the bottom. Detent marks and handle share it, so they line up when the handle is in
    // a detent.
    const auto place = [&](double ratio) { return Round(top - ratio * (top - bottom)); };
    // The count leaves out the up position, so 4 detents give five marks at 0, 0.25, 0.5, 0.75 and
    // 1. The second bound keeps k within the ten entries of FlapDetentAngles, and with no detents
    // the single pass draws the up mark without dividing by zero.
    for (int k = 0; k <= detents && k <= kMostFlapDetents; ++k) {
        const int y = place(detents > 0 ? static_cast<double>(k) / detents : 0.0);
        raster_.Line(x - 12, y, x + 12, y, kMarking);
        Left(kLabelSize, x + 18, y - 5, Text("%.0f", c_.FlapDetentAngles[k]), kMarking);
    }
    if (detents <= 0) Left(kLabelSize, box.left + 8, bottom - 24, "no detents published", kDim);
    // Drawn after the marks, so the handle covers the detent it rests in. The position is clamped
    // to the slot, the text below it is not.
    const int handle = place(std::fmax(0.0, std::fmin(c_.FlapHandle, 1.0)));
    raster_.Fill({x - 16, handle - 5, x + 17, handle + 6}, kAmber);
    Left(kLabelSize, box.left + 8, box.bottom + 14, Text("handle %.3f", c_.FlapHandle), kMarking);
    Left(kLabelSize, box.left + 8, box.bottom + 28, Text("deployed %.3f", c_.FlapsDeployed), kDim);
}

void PanelPainter::GearAndLights(const Box &box) {
    Section(box, "GEAR, LIGHTS");
    const bool down = c_.GearHandleDown != 0;
    Left(kValueSize, box.left + 10, box.top - 44, down ? "Handle DOWN" : "Handle UP", kMarking);
    // Green means fully down, amber in transit, grey up: 0.4 gives amber. All three lamps use this
    // one colour, since Cockpit carries the deployment of the first gear only.
    const Color gear = c_.GearDeployed >= 1.0f ? kGreen : (c_.GearDeployed > 0.0f ? kAmber : kOff);
    const bool any = c_.GearDeployed > 0.0f;
    Lamp(box.left + 30, box.top - 72, "nose", gear, any);
    Lamp(box.left + 30, box.top - 94, "left", gear, any);
    Lamp(box.left + 30, box.top - 116, "right", gear, any);
    const struct {
        const char *name;
        bool on;
    } lights[] = {{"landing", c_.LandingLights},
                  {"taxi", c_.TaxiLight},
                  {"beacon", c_.BeaconLights},
                  {"nav", c_.NavLights},
                  {"strobe", c_.StrobeLights}};
    int y = box.top - 146;
    for (const auto &light : lights) {
        Lamp(box.left + 30, y, light.name, kAmber, light.on);
        y -= 22;
    }
}

// N1 as a bar, the throttle the engine uses beside it, the reverser's lamp.
void PanelPainter::Engines(const Box &box) {
    Section(box, "ENGINES");
    // Each engine gets an equal column, and the offsets below count from its left edge; the
    // rounded-down remainder stays unused at the right.
    const int width = (box.Width() - 20) / kCockpitEngines;
    for (int e = 0; e < kCockpitEngines; ++e) {
        const int left = box.left + 10 + e * width;
        const Box bar{left + 6, box.bottom + 70, left + 22, box.top - 40};
        raster_.Fill(bar, kFace);
        // The bar is full at 110 percent, which leaves room above 100: an N1 of 100 fills about 91
        // percent of it.
        const double part = std::fmax(0.0, std::fmin(c_.N1[e] / 110.0, 1.0));
        raster_.Fill({bar.left, bar.bottom, bar.right, Round(bar.bottom + part * bar.Height())}, kGreen);
        const Box lever{left + 30, box.bottom + 70, left + 38, box.top - 40};
        raster_.Fill(lever, kFace);
        // The lever shows the size of the throttle without its sign, so -0.6 stands as high as
        // 0.6; reverse is told by the lamp below, which follows the propeller mode.
        const double throttle = std::fmax(0.0, std::fmin(std::fabs(c_.Throttle[e]), 1.0));
        raster_.Fill({lever.left - 2, Round(lever.bottom + throttle * lever.Height()) - 3, lever.right + 2,
                      Round(lever.bottom + throttle * lever.Height()) + 3},
                     kMarking);
        Left(kLabelSize, left + 4, box.bottom + 52, Text("%.0f%%", c_.N1[e]), kMarking);
        const bool reverse = c_.PropMode[e] == 3;
        raster_.Fill({left + 2, box.bottom + 12, left + width - 6, box.bottom + 34}, reverse ? kAmber : kOff);
        const char *const modes[] = {"FTHR", "FWD", "BETA", "REV"};
        const int mode = c_.PropMode[e];
        // The range test comes before the look-up because the mode is whatever the dataref held; a
        // value outside the table shows as a question mark.
        Left(kLabelSize, left + 6, box.bottom + 18, mode >= 0 && mode <= 3 ? modes[mode] : "?",
             reverse ? kBezel : kDim);
    }
}

// The background goes first, as it would wipe anything drawn before it. Gauges and sections follow
// in separate areas, so their order among themselves does not matter.
void PanelPainter::Paint() {
    const Box screen = raster_.Screen();
    raster_.Fill(screen, kPanel);
    Left(kTitleSize, screen.left + 14, screen.top - 24, "Tarnwick: the cockpit as the simulator shows it", kMarking);
    // Five equal columns with a gauge in the middle of each. A bezel is 2 * (88 + 6) = 188 pixels
    // across, so the panel must be at least 940 wide for neighbours not to overlap.
    const double spacing = screen.Width() / 5.0;
    const auto centre = [&](int i) {
        return Point{screen.left + spacing * (i + 0.5), static_cast<double>(kGaugeRowY)};
    };
    Airspeed(centre(0));
    Attitude(centre(1));
    Altimeter(centre(2));
    VerticalSpeed(centre(3));
    Heading(centre(4));
    const int top = kGaugeRowY - kGaugeRadius - 30, bottom = screen.bottom + 10;
    YokeAndPedals({screen.left + 10, bottom, screen.left + 210, top});
    Surfaces({screen.left + 220, bottom, screen.left + 540, top});
    FlapHandle({screen.left + 550, bottom, screen.left + 650, top});
    GearAndLights({screen.left + 660, bottom, screen.left + 790, top});
    // The other sections have fixed widths with 10 pixels between them; this one runs to the right
    // edge and takes up any change of the panel's width.
    Engines({screen.left + 800, bottom, screen.right - 10, top});
}

}  // namespace

// The area has the size of the image and starts at 0, 0, so a unit in the painter is one pixel.
// The raster draws into the local image, which must therefore exist before it; the cockpit is only
// read during the call.
Image RenderCockpit(const Cockpit &cockpit) {
    const ScreenArea area{0, 0, kPanelWidth, kPanelHeight};
    Image image(kPanelWidth, kPanelHeight, kPanel);
    Raster raster(image, area);
    PanelPainter(raster, cockpit).Paint();
    return image;
}

}  // namespace simhost::render
