// The nearest-polygon search that tries a close box before the wide one must find what the
// wide search alone finds, wherever the point is: on the floor, beside a wall, off the
// mesh, over or under a second floor.

#include <gtest/gtest.h>

#include "engine/NavMesh.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/nav/NavFixtures.h"
#include "nav/NavProbe.h"

using namespace Engine;

TEST(NearestSearchTest, TheCloseBoxFirstFindsWhatTheWideBoxFinds) {
    NavMeshBakeInput in = NavFixtures::Rooms20();
    // A plate 2.4 m above the rooms' floor, walkable on top and underneath.
    const int base = int(in.floorVertices.size());
    in.floorVertices.insert(in.floorVertices.end(),
                            {{2, 2.4f, 2}, {2, 2.4f, 8}, {8, 2.4f, 8}, {8, 2.4f, 2}});
    in.floorTriangles.insert(in.floorTriangles.end(),
                             {base, base + 1, base + 2, base, base + 2, base + 3});
    Runtime::Reset();
    Scene& scene = SceneManager::CreateScene("Nearest");
    NavMesh::Bake(scene, in);
    int searched = 0, found = 0, far = 0;
    for (float horizontal : {0.5f, 1.5f, 2.0f, 5.0f})
        for (float y : {-0.6f, 0.0f, 0.5f, 1.3f, 2.4f, 3.6f})
            for (float x = -3.13f; x < 24; x += 0.71f)
                for (float z = -3.07f; z < 24; z += 0.67f) {
                    const Vec3 p{x, y, z};
                    const Nav::NearestProbe wide = Nav::NearestWide(scene, p, horizontal);
                    const Nav::NearestProbe within = Nav::NearestWithin(scene, p, horizontal);
                    ++searched;
                    ASSERT_EQ(within.poly, wide.poly)
                        << "at " << x << ", " << y << ", " << z << " within " << horizontal;
                    if (!wide.poly) continue;
                    ++found;
                    far += (wide.point - p).SqrLength() >= 1 ? 1 : 0;
                    EXPECT_TRUE(within.point == wide.point);
                    EXPECT_EQ(within.horizontalDistance, wide.horizontalDistance);
                }
    // Both kinds of answer came up: close by, and far enough for the wide search alone.
    EXPECT_GT(found, searched / 2);
    EXPECT_GT(far, found / 10);
    Runtime::Reset();
}
