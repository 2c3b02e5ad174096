/*
 * Stateless conversions for display: money to short text by cutting its decimal digits, world and
 * screen points to canvas space, and two directions to a full-circle angle.
 */
#include "game/presentation/Function.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

using engine::Vector2;
using engine::Vector3;

std::string Function::GetMoneyString(std::int64_t money) {
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, money);
    const auto n = static_cast<int>(end - digits);
    // From 16 digits on, the unit index would run past the four entries of kUnits.
    if (money < 1000 || n >= 16) return std::string(digits, end);

    // n is 4..15 here: one unit per three digits, and 1 to 3 whole digits before the point.
    static constexpr char kUnits[] = {'k', 'M', 'B', 'T'};
    // For 1234567, n is 7: one whole digit, two decimals and unit index 1 give "1.23M".
    const int whole = (n - 4) % 3 + 1;
    const int fraction = whole < 3 ? 2 : 1;
    char text[8];
    char* out = std::copy(digits, digits + whole, text);
    *out++ = '.';
    out = std::copy(digits + whole, digits + whole + fraction, out);
    *out++ = kUnits[(n - 4) / 3];
    return std::string(text, out);
}

Vector2 Function::WorldToUISpace(const engine::Camera& cam, const engine::Canvas& parentCanvas,
                                 Vector3 worldPos) {
    const engine::Transform& t = cam.GetTransform();
    Vector3 c = t.Position();
    Vector3 f = t.Forward();
    Vector3 d = worldPos - c;
    Vector3 u = d.Normalized();
    Vector3 p = worldPos;
    // Takes away slightly more than the depth along f: a point 10 units behind ends up 0.1 in
    // front, with its sideways offset unchanged.
    if (Vector3::Dot(f, u) <= 0) p = c + d - f * Vector3::Dot(f, d) * 1.01f;
    Vector3 screen = cam.WorldToScreenPoint(p);
    return ScreenToUISpace(parentCanvas, {screen.x, screen.y});
}

Vector2 Function::ScreenToUISpace(const engine::Canvas& canvas, Vector2 screenPos) {
    Vector2 local;
    if (canvas.ScreenPointToLocalPointInRectangle(canvas, screenPos, local)) return local;
    return {};
}

float Function::GetAngle(Vector2 from, Vector2 to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    float angle = 0.0f;
    if (denominator >= 1e-15f) {
        // Rounding can push the quotient just past 1, where acos would return NaN.
        float cosine = std::clamp(Vector2::Dot(from, to) / denominator, -1.0f, 1.0f);
        angle = std::acos(cosine) * 57.29578f;
    }
    // The cross product gives the turning direction: from (1, 0) to (0, -1) it is -1, so 90
    // degrees becomes -90 and then 270.
    float sign = from.x * to.y - from.y * to.x >= 0 ? 1.0f : -1.0f;
    float signedAngle = angle * sign;
    if (signedAngle < 0) signedAngle += 360.0f;
    return signedAngle == 0 ? 0.0f : signedAngle; // no "-0"
}
