/*
 * Collects named factories in one list and registers them together with sprites that are painted
 * on demand. The Add functions append entries whose factories build an object under a given parent
 * when called; AllEntries runs them once and keeps the list, which RegisterAll and Names both
 * read. The flower and avatar pictures take another path: each is registered as a deferred future
 * which, when first waited for, makes its PictureBatch start all of its pictures on threads. The
 * list and the batches are statics, so what the registered functions refer to lasts until the
 * program ends.
 */
#include "resources/meta/MetaResources.h"

#include <cmath>
#include <functional>
#include <future>
#include <mutex>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "board/Tile.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Scene.h"
#include "resources/ResourceKit.h"
#include "resources/meta/FlowerModels.h"
#include "resources/meta/MetaModels.h"
#include "resources/meta/MetaPictures.h"

namespace quillmere {
namespace {

using platform::Image;
using platform::Mesh;
using platform::MeshRenderer;
using platform::ParticleSystem;
using platform::Scene;
using platform::SceneObject;

constexpr int FLOWER_PICTURE = 160;  // pixels, for a picker card
constexpr int AVATAR_PICTURE = 192;
// Indices 0 to 9 are passed to Tiles::Gem, so each needs a gem there; the sprite names count from
// 1.
constexpr int AVATARS = 10;

using kit::Entry;

SceneObject& Model(Scene& scene, SceneObject* parent, const std::string& name, std::shared_ptr<const Mesh> mesh,
                   float gloss) {
    return kit::Model(scene, parent, name, std::move(mesh), kit::WHITE, gloss);
}

// `at` is relative to the parent, and a smaller z is nearer the camera. The callers keep z and
// `order` in step: what is drawn later also lies nearer.
SceneObject& Picture(Scene& scene, SceneObject* parent, const std::string& name, std::shared_ptr<const Image> image,
                     glm::vec2 size, glm::vec3 at, int order) {
    SceneObject& object = kit::Sprite(scene, parent, name, std::move(image), size, kit::WHITE, order);
    object.localPosition = at;
    return object;
}

void AddChests(std::vector<Entry>& entries) {
    struct Chest {
        const char* name;
        float gloss;
    };
    const Chest chests[] = {{"LevelChest", 0.45f}, {"DailyChest", 0.5f}, {"AdChest", 0.6f}, {"GoldenChest", 0.85f}};
    for (const Chest& chest : chests) {
        // Each name in the table must be one ChestLookOf knows, as the look is taken straight from
        // the optional.
        const MetaModels::ChestLook look = *MetaModels::ChestLookOf(chest.name);
        // The makers and the factory below capture by value, since the factory runs after this
        // loop and its table are gone.
        auto body = kit::Once<Mesh>([look] { return std::shared_ptr<const Mesh>(MetaModels::ChestBody(look)); });
        auto lid = kit::Once<Mesh>([look] { return std::shared_ptr<const Mesh>(MetaModels::ChestLid(look)); });
        const std::string name = chest.name;
        const float gloss = chest.gloss;
        entries.push_back({"_Chests/" + name, [body, lid, name, gloss](Scene& s, SceneObject* p) -> SceneObject& {
                               SceneObject& object = Model(s, p, name, body(), gloss);
                               // As a child of the body the lid follows the chest wherever it
                               // goes, and an opening swing needs to turn only this object.
                               SceneObject& top = Model(s, &object, "Top", lid(), gloss);
                               top.localPosition = MetaModels::ChestHinge();
                               top.localRotation =
                                   glm::angleAxis(MetaModels::CHEST_LID_CLOSED, glm::vec3(1.0f, 0.0f, 0.0f));
                               return object;
                           }});
    }
}

void AddFlowers(std::vector<Entry>& entries) {
    // Families count from 0 but levels from 1, and the level goes into the name as it is, as in
    // "Daisy1".
    for (int family = 0; family < FlowerDesigns::FAMILIES; ++family) {
        for (int level = 1; level <= FlowerDesigns::LEVELS; ++level) {
            auto mesh = kit::Once<Mesh>([family, level] {
                return std::shared_ptr<const Mesh>(FlowerModels::Model(FlowerDesigns::Design(family, level)));
            });
            const std::string name = std::string(FlowerDesigns::FamilyNames()[family]) + std::to_string(level);
            entries.push_back({"_Flowers/" + name, [mesh, name](Scene& s, SceneObject* p) -> SceneObject& {
                                   return Model(s, p, name, mesh(), 0.35f);
                               }});
        }
    }
}

// Adds a particle system showing `sprite` and returns it for the caller to tune; settings the
// caller leaves alone keep the component's own defaults.
ParticleSystem& Particles(SceneObject& object, std::shared_ptr<const Image> sprite) {
    ParticleSystem& particles = object.AddComponent<ParticleSystem>();
    particles.sprite = std::move(sprite);
    return particles;
}

void AddEffects(std::vector<Entry>& entries) {
    // A chest or a new flower bursting open: gold twinkles flung out, fading to pink.
    entries.push_back({"_Effects/Burst", [](Scene& s, SceneObject* p) -> SceneObject& {
                           SceneObject& object = s.CreateObject("Burst", p);
                           ParticleSystem& burst = Particles(object, MetaPictures::Twinkle());
                           burst.burst = 40;
                           // With no steady emission, the burst of 40 is the only source of
                           // particles.
                           burst.emissionRate = 0.0f;
                           burst.duration = 0.1f;
                           burst.startLifetime = 0.9f;
                           burst.startSpeed = 5.0f;
                           burst.startSize = 0.35f;
                           // A twinkle shrinks from 0.35 to 0.035 while its alpha falls to 0, so
                           // it does not vanish with a visible pop.
                           burst.endSizeFactor = 0.1f;
                           burst.startColor = {1.0f, 0.93f, 0.55f, 1.0f};
                           burst.endColor = {1.0f, 0.55f, 0.8f, 0.0f};
                           burst.gravity = {0.0f, -2.0f, 0.0f};
                           burst.damping = 2.5f;
                           burst.shapeRadius = 0.2f;
                           // Above the bubbles, whose parts use 29 to 32; the two effects below
                           // use 20 and stay under them.
                           burst.sortingOrder = 40;
                           return object;
                       }});
    // A flower growing in: green-gold twinkles rising; the garden sets how long and how many.
    entries.push_back({"_Effects/Spawn", [](Scene& s, SceneObject* p) -> SceneObject& {
                           SceneObject& object = s.CreateObject("Spawn", p);
                           ParticleSystem& spawn = Particles(object, MetaPictures::Twinkle());
                           spawn.emissionRate = 20.0f;
                           spawn.startLifetime = 1.1f;
                           spawn.startSpeed = 1.2f;
                           spawn.startSize = 0.22f;
                           spawn.endSizeFactor = 0.2f;
                           spawn.startColor = {0.75f, 1.0f, 0.55f, 1.0f};
                           spawn.endColor = {1.0f, 0.95f, 0.5f, 0.0f};
                           // Upward, unlike the burst's, so the twinkles are driven up instead of
                           // falling back.
                           spawn.gravity = {0.0f, 2.5f, 0.0f};
                           spawn.shapeRadius = 0.45f;
                           spawn.sortingOrder = 20;
                           return object;
                       }});
    // A flower that could be changed for a new kind: slow gold sparkles drifting up round it.
    entries.push_back({"_Effects/FlowerToBeUnlocked", [](Scene& s, SceneObject* p) -> SceneObject& {
                           SceneObject& object = s.CreateObject("FlowerToBeUnlocked", p);
                           ParticleSystem& sparkles = Particles(object, MetaPictures::Twinkle());
                           sparkles.loop = true;
                           // About ten are alive at a time: 5 a second, each lasting 2 seconds.
                           sparkles.emissionRate = 5.0f;
                           sparkles.startLifetime = 2.0f;
                           sparkles.startSpeed = 0.3f;
                           sparkles.startSize = 0.18f;
                           sparkles.endSizeFactor = 0.4f;
                           sparkles.startColor = {1.0f, 0.9f, 0.4f, 1.0f};
                           sparkles.endColor = {1.0f, 1.0f, 0.8f, 0.0f};
                           sparkles.gravity = {0.0f, 0.9f, 0.0f};
                           sparkles.damping = 0.5f;
                           sparkles.shapeRadius = 0.55f;
                           sparkles.sortingOrder = 20;
                           return object;
                       }});
}

void AddNightSky(std::vector<Entry>& entries) {
    entries.push_back(
        {"_NightSky/NightSky", [](Scene& s, SceneObject* p) -> SceneObject& {
             // Far behind the scene but over the day's sky; 16 × 28, more than a screen.
             SceneObject& sky = Picture(s, p, "NightSky", MetaPictures::NightSky(), {16.0f, 28.0f}, {}, -95);
             // One step above the sky in order and slightly nearer the camera, so it is not lost
             // behind the picture it belongs to. Being a child, it moves with the sky.
             Picture(s, &sky, "Moon", MetaPictures::Moon(), {2.0f, 2.0f}, {1.5f, 3.3f, -0.1f}, -94);
             // Twinkles coming and going among the still stars.
             ParticleSystem& twinkles = Particles(s.CreateObject("Twinkles", &sky), MetaPictures::Twinkle());
             twinkles.loop = true;
             // 3 a second for 2.2 seconds keeps six or seven alive. With no speed and no gravity
             // each stays where it appeared and shrinks to nothing as it fades.
             twinkles.emissionRate = 3.0f;
             twinkles.startLifetime = 2.2f;
             twinkles.startSpeed = 0.0f;
             twinkles.startSize = 0.3f;
             twinkles.endSizeFactor = 0.0f;
             twinkles.startColor = {1.0f, 1.0f, 1.0f, 1.0f};
             twinkles.endColor = {0.8f, 0.85f, 1.0f, 0.0f};
             twinkles.gravity = glm::vec3(0.0f);
             // The sky measures 8 from its middle to a side and 14 to its top or bottom, so this
             // radius passes the sides but not the upper and lower ends.
             twinkles.shapeRadius = 8.5f;
             twinkles.sortingOrder = -94;
             twinkles.playOnAwake = true;
             twinkles.Play();
             return sky;
         }});
}

// Gives the object a box to hit, as wide and high as its picture. The depth of 0.3 is large beside
// the children's z offsets, which are 0.02 at most.
platform::BoxCollider& Tappable(SceneObject& object, glm::vec2 size) {
    platform::BoxCollider& box = object.AddComponent<platform::BoxCollider>();
    box.size = {size.x, size.y, 0.3f};
    return box;
}

void AddBubbles(std::vector<Entry>& entries) {
    // Drawn over the garden; the tail sits under the bubble's edge, at the
    // height the garden puts its point.
    constexpr int ORDER = 30;
    entries.push_back(
        {"_Bubbles/TimeBubble", [](Scene& s, SceneObject* p) -> SceneObject& {
             // Twice as wide as high, like the 256 × 128 pill picture, so its round ends are not
             // stretched.
             const glm::vec2 size(1.7f, 0.85f);
             SceneObject& bubble = Picture(s, p, "TimeBubble", MetaPictures::BubblePill(), size, {}, ORDER);
             Tappable(bubble, size);
             // Measured from the picture's middle, the tail's ink begins at -0.442 + 0.9 × 0.15 =
             // -0.307, above the pill's lower edge at -0.92 × 0.425 = -0.391. The lower order then
             // hides the join under the bubble.
             Picture(s, &bubble, "Pointer", MetaPictures::BubbleTail(), {0.3f, 0.3f}, {0.0f, -0.442f, 0.01f},
                     ORDER - 1);
             Picture(s, &bubble, "Icon", MetaPictures::Clock(), {0.4f, 0.4f}, {-0.5f, 0.0f, -0.01f}, ORDER + 1);
             // "29min 59s" at the most, right of the clock.
             SceneObject& label = s.CreateObject("Text", &bubble);
             // The clock ends at x = -0.5 + 0.2 = -0.3, and a label 0.9 wide centred on 0.18
             // begins at -0.27, so the two just clear each other. Moving or widening either one
             // needs this sum again.
             label.localPosition = {0.18f, -0.01f, -0.02f};
             platform::TextRenderer& text = label.AddComponent<platform::TextRenderer>();
             text.fontSize = 0.27f;
             text.maxWidth = 0.9f;
             text.weight = platform::FontWeight::Bold;
             // The same numbers as INK in MetaPictures.cpp, so the text matches the rim and the
             // clock; change both together.
             text.color = {0.22f, 0.32f, 0.6f, 1.0f};
             text.sortingOrder = ORDER + 2;
             return bubble;
         }});
    entries.push_back(
        {"_Bubbles/NewBubble", [](Scene& s, SceneObject* p) -> SceneObject& {
             // Made when the first such bubble is built, not at registration, and shared by the
             // later ones.
             static const std::shared_ptr<const Image> icon = FlowerModels::Picture(FlowerDesigns::Design(0, 3), 96);
             const glm::vec2 size(0.8f, 0.8f);
             SceneObject& bubble = Picture(s, p, "NewBubble", MetaPictures::BubbleDisc(), size, {}, ORDER);
             Tappable(bubble, size);
             Picture(s, &bubble, "Pointer", MetaPictures::BubbleTail(), {0.26f, 0.26f}, {0.0f, -0.45f, 0.01f},
                     ORDER - 1);
             Picture(s, &bubble, "Icon", icon, {0.62f, 0.62f}, {0.0f, 0.02f, -0.01f}, ORDER + 1);
             // Sits on the disc's upper right rim: its middle is 0.41 from the bubble's centre,
             // where the rim ends at 0.96 × 0.4 = 0.384. The highest order keeps it over the icon.
             Picture(s, &bubble, "Plus", MetaPictures::PlusBadge(), {0.3f, 0.3f}, {0.29f, 0.29f, -0.02f}, ORDER + 2);
             return bubble;
         }});
}

void AddStarAndLogo(std::vector<Entry>& entries) {
    auto star = kit::Once<Mesh>([] { return std::shared_ptr<const Mesh>(MetaModels::Star()); });
    entries.push_back(
        {"_Star/Star", [star](Scene& s, SceneObject* p) -> SceneObject& {
             SceneObject& object = Model(s, p, "Star", star(), 0.9f);
             // The object must already have its MeshRenderer from kit::Model, as the component is
             // used straight away. The faint gold is added to this star's material.
             object.GetComponent<MeshRenderer>()->material.SetColor("_EmissionColor", {0.12f, 0.08f, 0.0f, 0.0f});
             return object;
         }});
    // The letters are made when the first logo is built. The list is held through a shared pointer
    // so that copies of the factory fill and reuse the same one.
    auto letters = std::make_shared<std::vector<MetaModels::Letter>>();
    entries.push_back({"_Logo/Logo", [letters](Scene& s, SceneObject* p) -> SceneObject& {
                           if (letters->empty()) *letters = MetaModels::Logo();
                           SceneObject& logo = s.CreateObject("Logo", p);
                           // The word is centred on 0, so the first letter's distance is half its
                           // length and `across` runs from -1 to 1. This needs at least one
                           // letter, and the first one away from 0.
                           const float half = std::fabs(letters->front().x);
                           for (const MetaModels::Letter& letter : *letters) {
                               // The word smiles: its middle a little higher, the letters leaning out.
                               const float across = letter.x / half;
                               // L and E occur twice in the word, so child names repeat; the
                               // children's order is what tells the letters apart.
                               SceneObject& object = Model(s, &logo, std::string(1, letter.letter), letter.mesh, 0.85f);
                               // The end letters sit 0.14 lower than the middle, while one halfway
                               // out drops only 0.035.
                               object.localPosition = {letter.x, -0.14f * across * across, 0.0f};
                               // At most 0.08 radians, about 4.6°, with opposite signs at the two
                               // ends.
                               object.localRotation = glm::angleAxis(-0.08f * across, glm::vec3(0.0f, 0.0f, 1.0f));
                           }
                           return logo;
                       }});
}

const std::vector<Entry>& AllEntries() {
    // Built on the first call and unchanged afterwards. The order of the calls below is the order
    // Names gives, so moving one reorders that list.
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> list;
        AddChests(list);
        AddStarAndLogo(list);
        AddBubbles(list);
        AddNightSky(list);
        AddEffects(list);
        AddFlowers(list);
        return list;
    }();
    return entries;
}

// Pictures painted together: nothing is painted until one of them is asked
// for (a game that never opens the flower picker paints none of its fifty),
// then all of them at once, side by side on the machine's cores, since a
// screen that shows one shows the others too.
class PictureBatch {
public:
    using Painter = std::function<std::shared_ptr<const Image>()>;

    // Only for use before the first Get: the jobs are made once from the painters present then,
    // and a picture added later would have none. Painters run at the same time on different
    // threads, so they must not change shared data.
    void Add(std::string name, Painter painter) {
        names_.push_back(std::move(name));
        painters_.push_back(std::move(painter));
    }
    // Waits for picture `index`, starting the whole batch on the first call.
    std::shared_ptr<const Image> Get(std::size_t index) {
        // Threads that arrive together wait here until all jobs are started. After that jobs_ no
        // longer changes, so reading it needs no lock.
        std::call_once(started_, [this] {
            for (const Painter& painter : painters_) jobs_.push_back(std::async(std::launch::async, painter).share());
        });
        // Waits for this one picture only; the others may still be in work. If its painter threw,
        // the exception comes out here, for every caller that asks.
        return jobs_[index].get();
    }
    // The registered functions keep `this`, so the batch must stay at its address for as long as
    // they can be called.
    void RegisterAll(platform::Resources& resources) {
        for (std::size_t i = 0; i < names_.size(); ++i) {
            // A deferred task runs in the thread that first waits for it, so registering starts no
            // painting.
            resources.RegisterSprite(names_[i],
                                     std::async(std::launch::deferred, [this, i] { return Get(i); }).share());
        }
    }

private:
    std::vector<std::string> names_;
    std::vector<Painter> painters_;
    std::once_flag started_;
    // Shared futures, so the same picture can be fetched many times. Letting go of the last one to
    // a running job waits for that job to end.
    std::vector<std::shared_future<std::shared_ptr<const Image>>> jobs_;
};

// The flowers' pictures for the picker's cards, and the avatars.
std::vector<PictureBatch>& Pictures() {
    static std::vector<PictureBatch> batches = [] {
        // Sized up front, because a once_flag can be neither copied nor moved and so the vector
        // cannot grow. Two batches keep the avatars from setting off the flowers, and the other
        // way round.
        std::vector<PictureBatch> made(2);
        for (int family = 0; family < FlowerDesigns::FAMILIES; ++family) {
            for (int level = 1; level <= FlowerDesigns::LEVELS; ++level) {
                const FlowerDesign design = FlowerDesigns::Design(family, level);
                // The painter holds its own copy of the design, as it runs long after this loop.
                made[0].Add("_FlowerRenders/" + design.name,
                            [design] { return FlowerModels::Picture(design, FLOWER_PICTURE); });
            }
        }
        for (int avatar = 0; avatar < AVATARS; ++avatar) {
            // The dragon of the avatar's gem (avatar 0 the first gem), in its colour.
            const Color c = Tiles::GetTileColor(Tiles::Gem(avatar));
            // Index 0 becomes "1_dragon_avatar". The colour is looked up now, while the batches
            // are set up, and only the painting waits.
            made[1].Add("_Avatars/" + std::to_string(avatar + 1) + "_dragon_avatar", [c] {
                return MetaPictures::DragonAvatar({c.r, c.g, c.b}, AVATAR_PICTURE);
            });
        }
        return made;
    }();
    return batches;
}

}  // namespace

// Neither loop paints the batches' pictures. The sprites do not go through AllEntries, because
// they are handed over as futures and not as object factories.
void MetaResources::RegisterAll(platform::Resources& resources) {
    for (const Entry& entry : AllEntries()) resources.Register(entry.name, entry.factory);
    for (PictureBatch& batch : Pictures()) batch.RegisterAll(resources);
}

const std::vector<std::string>& MetaResources::Names() {
    // Copied from AllEntries on the first call and then kept, so the returned reference stays
    // valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Entry& entry : AllEntries()) list.push_back(entry.name);
        return list;
    }();
    return names;
}

}  // namespace quillmere
