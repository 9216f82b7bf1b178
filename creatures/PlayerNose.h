#pragma once

#include "engine/ui/ImageView.h"

/// One of the player's two noses: its picture and a round body that eats what it touches. The body
/// starts disabled and is enabled only while the noses are shot out.
class PlayerNose : public engine::ImageView {
public:
    static engine::Ref<PlayerNose> create() { return engine::createInitialized<PlayerNose>(); }

    void setPlayerNoseBody(bool enabled);
    bool isPlayerNoseBodyEnabled() const;

protected:
    PlayerNose() = default;
    ~PlayerNose() override = default;
    bool init() override;
};
