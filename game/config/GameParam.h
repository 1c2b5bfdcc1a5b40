/*
 * Numbers the tuning parameters and declares the conversions between a parameter and its text.
 */
#pragma once

#include <optional>
#include <string_view>

namespace Game::Config {

// The values index the name table and are accepted as config keys, so they must run from 0 without
// gaps.
enum class GameParam : int {
    Speed = 0,
    AngleLerpFactor = 1,
    UnitRotateSpeed = 2,
    EnemySpeed = 3,
    GameStartDelayDuration = 4,
    CoinRadius = 5,
    CameraGameZoom = 6,
    CameraMenuZoom = 7,
    CameraSeekZoom = 8,
    CoinsByRescue = 9,
    AudibilityRadius = 10,
    MinDistanceToEnemy = 11,
    RescueReloadDuration = 12,
};

std::string_view ToString(GameParam param);
// By name ("EnemySpeed") or by number ("3").
std::optional<GameParam> ParseGameParam(std::string_view text);

}  // namespace Game::Config
