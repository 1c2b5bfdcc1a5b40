/*
 * Turns a parsed level file into scene objects: floor, walls, navigation mesh, units, coins, doors
 * and, at the end, the LevelView. FloorMesh and WallBoxes merge neighbouring cells into larger
 * pieces, and the same geometry feeds both the visible meshes and the navigation bake.
 * BuildLevelScene reads the text at the scene's path and hands BuildLevel a playability check,
 * which runs once everything but the view is in place.
 */
#include "game/level/LevelBuilder.h"

#include <memory>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/CapsuleCollider.h"
#include "engine/Content.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/NavMesh.h"
#include "engine/Scene.h"
#include "engine/SkinnedMeshRenderer.h"
#include "game/level/LevelLook.h"
#include "game/level/LevelValidator.h"
#include "game/level/UnitBuilder.h"
#include "game/model/LevelView.h"
#include "units/UnitView.h"
#include "world/CoinView.h"
#include "world/DoorView.h"

namespace Game::Level {
namespace {
using Engine::Vec2;
using Engine::Vec3;

// A wall piece by its middle and its full extents; the navigation obstacle needs half of size.
struct Box {
    Vec3 center;
    Vec3 size;
};

// Runs of wall cells along each row; the cells no run of two or more takes join the ones
// above and below them into columns. Fewer, longer boxes: one per wall, not one per cell of
// a wall that runs down the map.
std::vector<Box> WallBoxes(const LevelFile& level) {
    // In a row "##.#" the first two cells become one box two cells wide, while the last is only
    // flagged and left to the column pass.
    std::vector<Box> boxes;
    const float cs = level.cellSize;
    const int rows = level.Rows(), columns = level.Columns();
    // One flag per cell, stored row by row: with 10 columns, column 3 of row 2 is entry 23.
    std::vector<char> single(size_t(rows) * size_t(columns), 0);
    for (int r = 0; r < rows; ++r) {
        int c = 0;
        while (c < columns) {
            if (level.At(c, r) != '#') {
                ++c;
                continue;
            }
            int start = c;
            while (c < columns && level.At(c, r) == '#')
                ++c;
            if (c - start == 1) {
                single[size_t(r) * size_t(columns) + size_t(start)] = 1;
                continue;
            }
            // c now stands one past the run. For cells 2 to 4 it is 5, so the box is 5 - 2 = 3
            // cells long and its middle, the mean of the two end centres, falls on cell 3.
            Vec3 a = level.CellCentre(start, r), b = level.CellCentre(c - 1, r);
            Vec3 mid = (a + b) * 0.5f;
            boxes.push_back(
                {{mid.x, kWallHeight * 0.5f, mid.z}, {(c - start) * cs, kWallHeight, cs}});
        }
    }
    // Joins flagged cells down each column. A flagged cell without flagged neighbours still gets a
    // box of one cell here, so each wall cell is covered exactly once.
    for (int c = 0; c < columns; ++c) {
        int r = 0;
        while (r < rows) {
            if (!single[size_t(r) * size_t(columns) + size_t(c)]) {
                ++r;
                continue;
            }
            int start = r;
            while (r < rows && single[size_t(r) * size_t(columns) + size_t(c)])
                ++r;
            Vec3 a = level.CellCentre(c, start), b = level.CellCentre(c, r - 1);
            Vec3 mid = (a + b) * 0.5f;
            boxes.push_back(
                {{mid.x, kWallHeight * 0.5f, mid.z}, {cs, kWallHeight, (r - start) * cs}});
        }
    }
    return boxes;
}

// One quad per run of floor cells along a row; its texture coordinates run on with the
// cells, so the checker shows one square per cell as it would with a quad per cell.
std::shared_ptr<Engine::Mesh> FloorMesh(const LevelFile& level, Engine::NavMeshBakeInput& nav) {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<int> triangles;
    // Half a cell: cell centres are known, but the quad must reach the outer edges of its first
    // and last cell.
    float h = level.cellSize * 0.5f;
    for (int r = 0; r < level.Rows(); ++r) {
        int c = 0;
        while (c < level.Columns()) {
            if (level.At(c, r) != '.') {
                ++c;
                continue;
            }
            const int first = c;
            while (c < level.Columns() && level.At(c, r) == '.')
                ++c;
            const int last = c - 1;
            Vec3 a = level.CellCentre(first, r), b = level.CellCentre(last, r);
            // Index of this quad's first vertex; its triangles count from there because all quads
            // share one vertex list.
            int base = int(vertices.size());
            vertices.insert(vertices.end(), {{a.x - h, 0, a.z - h},
                                             {a.x - h, 0, a.z + h},
                                             {b.x + h, 0, b.z + h},
                                             {b.x + h, 0, b.z - h}});
            normals.insert(normals.end(), 4, Vec3::Up());
            // The checker texture has 8 squares per unit: one square per cell.
            float u0 = (first - 0.5f) / 8, u1 = (last + 0.5f) / 8, v0 = (r - 0.5f) / 8,
                  v1 = (r + 0.5f) / 8;
            // For cells 2 to 4, u runs from 1.5/8 to 4.5/8, which is three squares of 1/8. The
            // edge at z - h takes v1, so v grows as z falls; the order here must follow the
            // vertices above.
            uv.insert(uv.end(), {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}});
            // Clockwise seen from above in a left-handed frame faces up.
            triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    // The bake gets the very vertices and triangles that are drawn, so the walkable floor cannot
    // differ from the visible one.
    nav.floorVertices = vertices;
    nav.floorTriangles = triangles;
    auto mesh = std::make_shared<Engine::Mesh>("Floor");
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetUv(uv);
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
    return mesh;
}

Engine::GameObject* Child(const char* name, Engine::Transform& parent) {
    return Engine::GameObject::Create(name, parent);
}

void AddMesh(Engine::GameObject& go, std::shared_ptr<Engine::Mesh> mesh,
             std::shared_ptr<Engine::Material> material) {
    go.AddComponent<Engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    go.AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
}
}  // namespace

void BuildLevel(const LevelFile& level, Engine::Scene& scene, const std::function<void()>& check) {
    const LevelLook& look = LevelLook::Default();
    Engine::GameObject* root = Engine::GameObject::Create("Level", &scene);
    Engine::Transform& rt = root->GetTransform();

    Engine::NavMeshBakeInput nav;
    // The mesh is baked for the size of a unit, so these constants decide which gaps between walls
    // count as passable.
    nav.agentRadius = kUnitRadius;
    nav.agentHeight = kUnitHeight;
    Engine::GameObject* floor = Child("Floor", rt);
    AddMesh(*floor, FloorMesh(level, nav), look.floor);

    Engine::GameObject* walls = Child("Walls", rt);
    for (const Box& b : WallBoxes(level)) {
        Engine::GameObject* wall = Child("Wall", walls->GetTransform());
        wall->GetTransform().SetPosition(b.center);
        wall->AddComponent<Engine::BoxCollider>()->SetSize(b.size);
        AddMesh(*wall, Engine::Mesh::Box(b.size), look.wall);
        // Collider, mesh and obstacle come from the same box; the obstacle takes half extents,
        // hence the factor 0.5.
        nav.obstacles.push_back({b.center, b.size * 0.5f, 0});
    }
    // Needs the floor geometry that FloorMesh stored and all wall obstacles, so it follows both.
    // Doors are built later and never added to the input, so they do not count as obstacles in the
    // bake.
    Engine::NavMesh::Bake(scene, nav);

    Engine::GameObject* units = Child("Units", rt);
    const size_t seeker = level.SeekerIndex();
    for (size_t i = 0; i < level.units.size(); ++i)
        BuildUnit(level, i, units->GetTransform(), seeker);

    Engine::GameObject* coins = Child("Coins", rt);
    for (const CoinSpec& entry : level.coins) {
        Engine::GameObject* coin = Child("Coin", coins->GetTransform());
        Vec3 at = level.CellToWorld(entry.cell);
        coin->GetTransform().SetPosition({at.x, 0.5f, at.z});
        coin->AddComponent<CoinView>()->Setup({.value = entry.value,
                                               .shakeScaleDuration = entry.shakeScaleDuration,
                                               .hideScaleDuration = entry.hideScaleDuration});
        // A coin worth more than 1 is drawn larger so that it can be told apart.
        float size = entry.value > 1 ? 0.42f : 0.34f;
        AddMesh(*coin, Engine::Mesh::Cylinder(size, 0.06f, 20), look.coin);
    }

    Engine::GameObject* doors = Child("Doors", rt);
    for (const DoorSpec& entry : level.doors) {
        Engine::GameObject* door = Child("Door", doors->GetTransform());
        door->SetLayer(Engine::Layers::NameToLayer("Default"));
        door->GetTransform().SetPosition(level.CellToWorld(entry.cell));
        door->GetTransform().SetLocalEulerAngles({0, entry.heading, 0});
        // The pivot is the hinge: the leaf runs along local +x from it.
        float width = entry.width * level.cellSize;
        Vec3 size{width, kWallHeight * 0.9f, 0.2f};
        auto* box = door->AddComponent<Engine::BoxCollider>();
        // Half the width along x makes the leaf span from 0 at the hinge to its full width: a leaf
        // 3 wide has its centre at 1.5. Half the height puts its foot level with the pivot.
        box->SetCenter({width * 0.5f, size.y * 0.5f, 0});
        box->SetSize(size);
        door->AddComponent<DoorView>()->Setup({.box = box,
                                               .angleOffset = entry.angleOffset,
                                               .lerpFactor = entry.lerpFactor,
                                               .speedFading = entry.speedFading});
        // The mesh sits on a child moved to the collider's centre, so the door's own origin can
        // stay at the hinge and turning the door swings the leaf.
        Engine::GameObject* leaf = Child("Leaf", door->GetTransform());
        leaf->GetTransform().SetLocalPosition(box->Center());
        AddMesh(*leaf, Engine::Mesh::Box(size), look.door);
    }

    // The check is optional. If it throws, the objects built so far remain in the scene but no
    // LevelView has been added.
    if (check) check();
    // Last: the view lists the units, coins and doors when it wakes, which is at once when
    // the scene is already running (tests and tools build levels that way).
    LevelView* view = root->AddComponent<LevelView>();
    // Set after the component is added, so in a running scene the view's waking code does not see
    // this value yet.
    view->Duration = level.duration;
}

void BuildLevelScene(Engine::Scene& scene) {
    const std::string text = Engine::Content::ReadText(scene.Path());
    const LevelFile level = LevelFile::Parse(text, scene.Path());
    // The check borrows level and scene by reference; BuildLevel calls it before returning, while
    // both still exist.
    BuildLevel(level, scene, [&] { RequirePlayable(level, scene); });
}

}  // namespace Game::Level
