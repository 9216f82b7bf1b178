#pragma once

/// How the play field is drawn, as the player chose it on the host's options screen. Only drawing reads
/// it: the game's rules, timings and saved data are the same whatever it holds.
struct DrawingOptions {
    /// Marks every creature that could bite the player.
    bool dangerCue = false;
    /// The field is not drawn shaking on a bite.
    bool reducedMotion = false;
};

/// The one set the host writes and the field's drawing reads; starts as the game is drawn without it.
DrawingOptions& drawingOptions();
