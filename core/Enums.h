#pragma once

/// Shared enumerations; plain enums so their values read and store as the ints they are saved as.
namespace Enums {

/// Saved per enemy kind. The values are bits so that readers may test several at once.
enum EnemyDiscoveryStatus : int {
    Undiscovered = 1, ///< never eaten; also what nothing saved reads as
    NewDiscovery = 2, ///< eaten, not yet shown in the picture book
    Discovered = 4,   ///< eaten and shown in the picture book
};

/// The player's body state, one bit per state.
enum PlayerAnimationType : int {
    Initial = 1,
    Stop = 2,
    Move = 4,
    Eat = 8,
    EatEnd = 16,
    Eaten = 32,
    EatenEnd = 64,
    Laugh = 128,
    LaughEnd = 256,
};

/// How fast the player's noses pulse.
enum NoseAnimationType : int {
    Calm = 0,
    Excited = 1,
};

} // namespace Enums
