#include "engine/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

Vec2 Vec2::Normalized() const {
    float len = Length();
    return len > 1e-5f ? *this / len : Vec2{};
}

Vec3 Vec3::Normalized() const {
    float len = Length();
    return len > 1e-5f ? *this / len : Vec3{};
}

Quaternion Quaternion::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vec3 d) {
    // A turn about one axis alone (a heading) is common: a factor of +0 degrees is the
    // identity, bit for bit, without its sine and cosine. -0 is not: its sine keeps the sign.
    const auto about = [](float degrees, Vec3 axis) {
        return degrees == 0 && !std::signbit(degrees) ? Identity() : AngleAxis(degrees, axis);
    };
    Quaternion qx = about(d.x, {1, 0, 0});
    Quaternion qy = about(d.y, {0, 1, 0});
    Quaternion qz = about(d.z, {0, 0, 1});
    // z first, then x, then y: the rightmost factor applies first.
    return qy * qx * qz;
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    // Values a hair below 0 round up to 360 in float; keep the range half-open.
    if (r > 359.9995f) r = 0;
    return r;
}

Vec3 Quaternion::EulerAngles() const {
    Quaternion q = Normalized();
    Vec3 f = q * Vec3{0, 0, 1};
    Vec3 r = q * Vec3{1, 0, 0};
    Vec3 u = q * Vec3{0, 1, 0};
    float sx = std::clamp(-f.y, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(f.x, f.z);
        ez = std::atan2(r.y, u.y);
    } else {
        // Looking straight up or down: fold z into y.
        ez = 0;
        ey = std::atan2(-r.z, r.x);
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    d = std::min(d, 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = bIn;
    float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (cosom < 0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0, s1;
    if (cosom > 0.9995f) {
        s0 = 1 - t;
        s1 = t;
    } else {
        float om = std::acos(cosom);
        float so = std::sin(om);
        s0 = std::sin((1 - t) * om) / so;
        s1 = std::sin(t * om) / so;
    }
    return Quaternion{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z,
                      s0 * a.w + s1 * b.w}
        .Normalized();
}

namespace Mathf {
bool Approximately(float a, float b) {
    const float floor = 8 * std::numeric_limits<float>::denorm_min();
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), floor);
}
float Repeat(float t, float length) {
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}
}  // namespace Mathf

}  // namespace Engine

namespace Engine {

Matrix4x4 Matrix4x4::TRS(Vec3 t, const Quaternion& r, Vec3 s) {
    Matrix4x4 out;
    // The rotated axes of a unit quaternion, scaled: the same as r * axis, without three
    // rotations of a vector.
    const float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
    const float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
    const float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
    const Vec3 cx = Vec3{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)} * s.x;
    const Vec3 cy = Vec3{2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)} * s.y;
    const Vec3 cz = Vec3{2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)} * s.z;
    const Vec3 columns[4] = {cx, cy, cz, t};
    for (int c = 0; c < 4; ++c) {
        out.m[c][0] = columns[c].x;
        out.m[c][1] = columns[c].y;
        out.m[c][2] = columns[c].z;
        out.m[c][3] = c == 3 ? 1.0f : 0.0f;
    }
    return out;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k)
                v += m[k][row] * o.m[c][k];
            r.m[c][row] = v;
        }
    return r;
}

Matrix4x4 Matrix4x4::InverseAffine() const {
    // Invert the 3x3 part by cofactors, then the translation.
    float a = m[0][0], b = m[1][0], c = m[2][0];
    float d = m[0][1], e = m[1][1], f = m[2][1];
    float g = m[0][2], h = m[1][2], i = m[2][2];
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    Matrix4x4 r;
    if (std::fabs(det) < 1e-12f) return r;
    float inv = 1.0f / det;
    float n00 = A * inv, n01 = -(b * i - c * h) * inv, n02 = (b * f - c * e) * inv;
    float n10 = B * inv, n11 = (a * i - c * g) * inv, n12 = -(a * f - c * d) * inv;
    float n20 = C * inv, n21 = -(a * h - b * g) * inv, n22 = (a * e - b * d) * inv;
    // n_rc: row r, column c of the inverse.
    r.m[0][0] = n00;
    r.m[1][0] = n01;
    r.m[2][0] = n02;
    r.m[0][1] = n10;
    r.m[1][1] = n11;
    r.m[2][1] = n12;
    r.m[0][2] = n20;
    r.m[1][2] = n21;
    r.m[2][2] = n22;
    Vec3 t{m[3][0], m[3][1], m[3][2]};
    r.m[3][0] = -(n00 * t.x + n01 * t.y + n02 * t.z);
    r.m[3][1] = -(n10 * t.x + n11 * t.y + n12 * t.z);
    r.m[3][2] = -(n20 * t.x + n21 * t.y + n22 * t.z);
    return r;
}

}  // namespace Engine
