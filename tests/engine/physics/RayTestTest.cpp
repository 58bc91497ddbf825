// The closed-form ray tests, against sphere tracing of each shape's distance function.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/detail/RayTest.h"

namespace {

using engine::physics_detail::rayShape;
using engine::physics_detail::RayShapeHit;

using Sdf = std::function<float(const btVector3&)>;  // signed distance, local space

// Keeps just the component along one axis. Subtracting it from p leaves the radial part that
// cylinderSdf measures.
btVector3 axisOnly(const btVector3& p, int axis) {
    btVector3 a(0, 0, 0);
    a[axis] = p[axis];
    return a;
}

// h holds half extents. The length term is the distance outside and the min term the negative
// depth inside; one of them is always zero. With h = (0.3, 0.8, 0.5), the point (0.6, 1.2, 0)
// gives q = (0.3, 0.4, -0.5) and distance 0.5, while the centre gives -0.3.
Sdf boxSdf(btVector3 h) {
    return [h](const btVector3& p) {
        const btVector3 q = p.absolute() - h;
        const btVector3 out(std::max(q.x(), 0.0f), std::max(q.y(), 0.0f), std::max(q.z(), 0.0f));
        return out.length() + std::min(std::max({q.x(), q.y(), q.z()}), 0.0f);
    };
}

// hh is half the inner segment, without the round caps. Clamping finds the nearest segment point,
// so with r 0.3 and hh 0.5 the surface ends at 0.8 along the axis.
Sdf capsuleSdf(int axis, float r, float hh) {
    return [=](const btVector3& p) {
        btVector3 c(0, 0, 0);
        c[axis] = std::clamp(p[axis], -hh, hh);
        return (p - c).length() - r;
    };
}

// dr is the distance past the side and da the distance past the flat end. When both are positive
// the rim is nearest, so they combine as a right triangle: 0.3 and 0.4 give 0.5.
Sdf cylinderSdf(int axis, float r, float hh) {
    return [=](const btVector3& p) {
        const float dr = (p - axisOnly(p, axis)).length() - r;
        const float da = std::abs(p[axis]) - hh;
        return std::min(std::max(dr, da), 0.0f) +
               std::sqrt(std::max(dr, 0.0f) * std::max(dr, 0.0f) +
                         std::max(da, 0.0f) * std::max(da, 0.0f));
    };
}

TEST(RayTest, MeetsEachShapeWhereItsDistanceFunctionIsZero) {
    struct Shape {
        std::string name;
        std::unique_ptr<btCollisionShape> shape;
        Sdf sdf;
    };
    std::vector<Shape> shapes;
    shapes.push_back({"box", std::make_unique<btBoxShape>(btVector3(0.3f, 0.8f, 0.5f)),
                      boxSdf({0.3f, 0.8f, 0.5f})});
    shapes.push_back({"sphere", std::make_unique<btSphereShape>(0.6f),
                      [](const btVector3& p) { return p.length() - 0.6f; }});
    // Bullet takes the full height between the cap centres, so 1.0 here matches a half height of
    // 0.5 in the distance function.
    shapes.push_back(
        {"capsule y", std::make_unique<btCapsuleShape>(0.3f, 1.0f), capsuleSdf(1, 0.3f, 0.5f)});
    shapes.push_back(
        {"capsule x", std::make_unique<btCapsuleShapeX>(0.3f, 1.0f), capsuleSdf(0, 0.3f, 0.5f)});
    shapes.push_back(
        {"capsule z", std::make_unique<btCapsuleShapeZ>(0.3f, 1.0f), capsuleSdf(2, 0.3f, 0.5f)});
    shapes.push_back({"cylinder y", std::make_unique<btCylinderShape>(btVector3(0.4f, 0.7f, 0.4f)),
                      cylinderSdf(1, 0.4f, 0.7f)});
    // Bullet's cylinder takes half extents in x, y, z order, so the 0.7 half height moves to the
    // component of the shape's axis.
    shapes.push_back({"cylinder x", std::make_unique<btCylinderShapeX>(btVector3(0.7f, 0.4f, 0.4f)),
                      cylinderSdf(0, 0.4f, 0.7f)});
    shapes.push_back({"cylinder z", std::make_unique<btCylinderShapeZ>(btVector3(0.4f, 0.4f, 0.7f)),
                      cylinderSdf(2, 0.4f, 0.7f)});

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (const Shape& s : shapes) {
        btCollisionObject co;
        co.setCollisionShape(s.shape.get());
        int hits = 0;
        int misses = 0;
        for (int i = 0; i < 400; ++i) {
            const btTransform xf(
                btQuaternion(btVector3(u(rng), u(rng), u(rng)).normalized(), u(rng) * 3),
                btVector3(u(rng), u(rng), u(rng)));
            co.setWorldTransform(xf);
            // From a few units away towards a point near the shape: about half of them hit.
            const btVector3 aim = xf.getOrigin() + btVector3(u(rng), u(rng), u(rng)) * 0.9f;
            const bool fromInside = i % 20 == 0;
            // The aim is at most 0.9 * sqrt(3), about 1.56, from the centre, so a start 4 away
            // from it stays outside every shape here.
            const btVector3 from =
                fromInside ? xf.getOrigin()
                           : aim + btVector3(u(rng), u(rng), u(rng)).normalized() * 4.0f;
            const btVector3 dir =
                fromInside ? btVector3(u(rng), u(rng), 1).normalized() : (aim - from).normalized();
            const float length = 8.0f;

            // March in local space; rays that pass within a hair of the surface are ambiguous.
            const btVector3 o = xf.invXform(from);
            // A row vector times the basis applies its transpose, which undoes the rotation.
            // Directions take no translation.
            const btVector3 d = dir * xf.getBasis();
            bool expected = false;
            float t = 0.0f;
            float closest = 1e9f;
            // A ray starting inside keeps expected false: rayShape must report a miss for it.
            if (s.sdf(o) > 0.0f) {
                for (int step = 0; step < 5000 && t < length; ++step) {
                    const float dist = s.sdf(o + d * t);
                    closest = std::min(closest, dist);
                    if (dist < 1e-6f) {
                        expected = true;
                        break;
                    }
                    // No surface is nearer than dist, so this step cannot jump over one.
                    t += dist;
                }
                if (!expected && closest < 1e-3f) continue;
            }

            RayShapeHit ours;
            const bool got = rayShape(&co, s.shape.get(), xf, from, dir * length, 1.0f, ours);
            ASSERT_EQ(got, expected) << s.name << " ray " << i;
            if (!got) {
                ++misses;
                continue;
            }
            ++hits;
            // dir has unit length, so the fraction times length is comparable with the marched t.
            EXPECT_NEAR(ours.fraction * length, t, 1e-4f) << s.name << " ray " << i;
            // Along the true normal the distance grows at unit rate; along any other direction
            // it grows slower (at an edge both faces' normals qualify).
            const btVector3 n = ours.normal * xf.getBasis();
            EXPECT_NEAR(n.length(), 1.0f, 1e-4f) << s.name << " ray " << i;
            // A normal 60 degrees off a flat face would read about 0.005 here instead of 0.01.
            EXPECT_NEAR(s.sdf(o + d * t + n * 0.01f), 0.01f, 2e-4f) << s.name << " ray " << i;
        }
        // Keeps agreement from being hollow, as it would be if nearly all rays hit or missed.
        EXPECT_GT(hits, 50) << s.name;
        EXPECT_GT(misses, 50) << s.name;
    }
}

}  // namespace
