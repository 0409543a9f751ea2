#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Random.h"
#include "platform/render/Image.h"
#include "platform/scene/Component.h"

namespace quillmere::platform {

// A simple particle effect: particles leave the object's position in random
// directions, slow down, fall with gravity, fade from the start to the end
// colour and shrink. Times in seconds, distances in world units. It draws
// from a generator of its own, so effects never disturb the game's draws.
// When the player asked for less motion (Input::ReducedMotion), bursts
// (Emit, a Play's burst) and one-off effects are skipped; looping ones play.
class ParticleSystem final : public Component {
public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
        glm::vec4 tint{1.0f};  // its colour from the palette
    };

    float duration = 1.0f;  // how long it emits after Play
    bool loop = false;  // emits for ever
    bool playOnAwake = false;
    float emissionRate = 20.0f;  // particles per second while emitting
    int burst = 0;  // particles emitted at once by Play
    float startLifetime = 0.8f;
    float startSpeed = 2.0f;  // ± 50 %
    float startSize = 0.2f;
    float endSizeFactor = 0.2f;  // size at the end of its life, as a fraction
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    // Each particle takes one of these at random, times its start-to-end
    // colour (confetti, two-coloured bursts); empty: all white.
    std::vector<glm::vec4> palette;
    glm::vec3 gravity{0.0f, -4.0f, 0.0f};
    float damping = 1.5f;  // per second
    float simulationSpeed = 1.0f;  // particles and emission run at frame time × this
    float shapeRadius = 0.1f;  // particles start within this radius
    bool flat = true;  // directions in the XY plane only
    int maxParticles = 500;
    int sortingOrder = 5;
    std::shared_ptr<const Image> sprite;

    void Play();
    // Stops emitting; particles already out live on.
    void Stop();
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return emitting_; }
    // Emitting or with particles still alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    void Seed(std::int32_t seed) { random_.InitState(seed); }

    glm::vec4 ColorOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool Calm() const;
    void Spawn(int count);

    std::vector<Particle> particles_;
    Random random_{1234567};
    bool emitting_ = false;
    float elapsed_ = 0.0f;
    float owed_ = 0.0f;  // fractional particles carried to the next frame
};

}  // namespace quillmere::platform
