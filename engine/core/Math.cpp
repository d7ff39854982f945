/*
 * Builds unit quaternions from Euler angles in degrees, reads the angles back, and rotates and
 * compares with them. EulerAngles inverts the factor order set in Euler, so the two must change
 * together.
 */
#include "engine/core/Math.h"

namespace engine {

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    auto axis = [](float deg, float ax, float ay, float az) {
        float h = deg * kDegToRad * 0.5f;
        float s = std::sin(h);
        return Quat{ax * s, ay * s, az * s, std::cos(h)};
    };
    return axis(yDeg, 0, 1, 0) * axis(xDeg, 1, 0, 0) * axis(zDeg, 0, 0, 1);
}

Vec3 Quat::Rotate(Vec3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): rotation order z, x, y.
    float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    // Near x = ±90 degrees the y and z turns share one axis, so z is fixed at 0 and y takes both:
    // Euler(90, 30, 10) reads back as about (90, 20, 0).
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(kPi / 2, sinX);
        ey = 2.0f * std::atan2(y, w);
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    }
    auto wrap = [](float rad) {
        float d = std::fmod(rad * kRadToDeg, 360.0f);
        return d < 0 ? d + 360.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

bool Quat::ApproxEquals(Quat o, float eps) const {
    float dot = x * o.x + y * o.y + z * o.z + w * o.w;
    // For unit quaternions, q and -q are the same rotation, hence the inner fabs.
    return std::fabs(std::fabs(dot) - 1.0f) < eps;
}

}  // namespace engine
