/*
 * Moves and ages particles each frame and works out their colour and size from their age. Update
 * advances the particles already out before it spawns those now due, so new ones first move a
 * frame later. Play and Emit check for reduced motion before calling Spawn, which does not check,
 * so a looping effect keeps its steady emission.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"

namespace quillmere::platform {

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

bool ParticleSystem::Calm() const { return GetInput().ReducedMotion(); }

void ParticleSystem::Play() {
    // With less motion asked for, a one-off effect is skipped; a looping
    // one (ambient, not a burst) plays on without its opening burst.
    if (Calm() && !loop) return;
    // A restart resets the clock and the owed fraction but keeps the particles already out.
    emitting_ = true;
    elapsed_ = 0.0f;
    owed_ = 0.0f;
    if (burst > 0 && !Calm()) Spawn(burst);
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    if (!Calm()) Spawn(count);
}

void ParticleSystem::Spawn(int count) {
    const glm::vec3 origin = Object().Position();
    // Particles over the limit are dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        const float angle = random_.Range(0.0f, 6.2831853f);
        glm::vec3 direction(std::cos(angle), std::sin(angle), 0.0f);
        if (!flat) {
            // An even draw of z with a circle of radius √(1 − z²) spreads directions evenly over
            // the sphere; two random angles would crowd them at the poles.
            const float z = random_.Range(-1.0f, 1.0f);
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = {r * direction.x, r * direction.y, z};
        }
        const float speed = startSpeed * random_.Range(0.5f, 1.5f);
        // The square root spreads the starts evenly over the area: a draw of 0.25 lands at half of
        // shapeRadius.
        const float offset = shapeRadius * std::sqrt(random_.Range(0.0f, 1.0f));
        Particle particle{origin + direction * offset, direction * speed, 0.0f,
                          startLifetime * random_.Range(0.8f, 1.2f), startSize * random_.Range(0.7f, 1.3f)};
        // A draw only with a palette, so effects without one keep their sequence.
        if (!palette.empty())
            particle.tint = palette[static_cast<std::size_t>(random_.Range(0, static_cast<int>(palette.size())))];
        particles_.push_back(particle);
    }
}

glm::vec4 ParticleSystem::ColorOf(const Particle& particle) const {
    // A lifetime of zero counts as already over, which avoids dividing by zero.
    const float t = particle.lifetime > 0.0f ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
    return (startColor + (endColor - startColor) * t) * particle.tint;
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    const float t = particle.lifetime > 0.0f ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
    // With a size of 0.2 and an endSizeFactor of 0.2, half a life gives 0.2 × 0.6 = 0.12.
    return particle.size * (1.0f + (endSizeFactor - 1.0f) * t);
}

void ParticleSystem::Update() {
    const float dt = GetTime().frameTime * std::max(simulationSpeed, 0.0f);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        // Without the lower bound a long step would reverse the motion: damping 1.5 over one
        // second gives a factor of −0.5.
        p.velocity *= std::max(0.0f, 1.0f - damping * dt);
        p.position += p.velocity * dt;
    }
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        particles_.end());
    if (!emitting_) return;
    elapsed_ += dt;
    // At 20 per second and 60 frames per second about 0.33 is owed per frame, so roughly every
    // third frame spawns one and the remainder carries over.
    owed_ += emissionRate * dt;
    const int count = static_cast<int>(owed_);
    owed_ -= static_cast<float>(count);
    Spawn(count);
    if (!loop && elapsed_ >= duration) emitting_ = false;
}

}  // namespace quillmere::platform
