/*
 * Ties the objects built in a scene back to the entries of the level file and words the places
 * that findings quote. FindBuilt lines units up by name and doors by order, so a check can use one
 * index for both the file and the built lists. Findings drops repeats as they come in.
 */
#include "game/level/LevelChecks.h"

#include <cstdio>
#include <map>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "units/UnitView.h"
#include "world/DoorView.h"

namespace Game::Level::Checks {
using Engine::Vec2;

std::string Num(float f) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(f));
    return text;
}

std::string CellText(Vec2 cell) {
    return "column " + Num(cell.x) + ", row " + Num(cell.y);
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

void Findings::Add(bool error, std::string where, std::string what) {
    // The key leaves out the severity, so a warning worded like an earlier error at the same place
    // is dropped too. It is built before the moves below empty the strings.
    if (!seen_.insert(where + "\n" + what).second) return;
    list_.push_back({error, std::move(where), std::move(what)});
}

Built FindBuilt(const LevelFile& level, Engine::Scene& scene) {
    std::map<std::string, UnitView*, std::less<>> byName;
    Built built;
    for (Engine::GameObject* root : scene.RootObjects()) {
        for (UnitView* u : root->GetComponentsInChildren<UnitView>(true))
            byName.emplace(u->GetGameObject().Name(), u);
        // Door entries have no name, so they are paired by the order of this walk, which must
        // match the file's.
        for (DoorView* d : root->GetComponentsInChildren<DoorView>(true))
            built.doors.push_back(&d->GetGameObject());
    }
    for (const UnitSpec& u : level.units) {
        auto found = byName.find(u.name);
        // A null keeps later units at their file index.
        built.units.push_back(found == byName.end() ? nullptr : found->second);
    }
    return built;
}

std::string BuiltLevel::UnitPlace(size_t i) const {
    const UnitSpec& u = file.units[i];
    return u.where + " (unit " + Quoted(u.name) + ", " + CellText(u.cell) + ")";
}

std::string BuiltLevel::CoinPlace(size_t i) const {
    return file.source + ": at /coins/" + std::to_string(i) + " (" + CellText(file.coins[i].cell) +
           ")";
}

std::string BuiltLevel::DoorPlace(size_t i) const {
    return file.source + ": at /doors/" + std::to_string(i) + " (hinge at " +
           CellText(file.doors[i].cell) + ")";
}

std::string BuiltLevel::SeekerName() const {
    return Quoted(file.units[seeker].name);
}

}  // namespace Game::Level::Checks
