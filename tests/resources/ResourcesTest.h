#pragma once

#include <string>

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/TextRenderer.h"
#include "resources/GameResources.h"

namespace quillmere {

// A scene at 60 frames a second with every resource registered.
class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() { GameResources::RegisterAll(resources); }

    // A copy of a resource at the scene's root; a failure, and an empty
    // stand-in, when nothing has that name.
    platform::SceneObject& Make(const std::string& name) {
        platform::SceneObject* object = resources.Instantiate(name, scene);
        EXPECT_NE(object, nullptr) << name;
        return object != nullptr ? *object : scene.CreateObject("missing");
    }

    // The text of `object`'s child at `path`, checked to be bold and white
    // as the game's counts are; null (and a failure) when there is none.
    static const platform::TextRenderer* BoldWhiteText(const platform::SceneObject& object, const char* path) {
        const platform::SceneObject* child = object.Find(path);
        const auto* text = child != nullptr ? child->GetComponent<platform::TextRenderer>() : nullptr;
        EXPECT_NE(text, nullptr) << path;
        if (text == nullptr) return nullptr;
        EXPECT_EQ(text->weight, platform::FontWeight::Bold) << path;
        EXPECT_EQ(text->color, glm::vec4(1.0f)) << path;
        return text;
    }

    platform::Resources resources;
    platform::HeadlessBackend backend{1.0f / 60.0f};
    platform::FrameLoop loop{backend};
    platform::Scene& scene = loop.GetScene();
};

}  // namespace quillmere
