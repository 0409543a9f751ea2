#include <cstdlib>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "platform/resources/Resources.h"
#include "resources/GameResources.h"
#include "views/GameViews.h"

namespace quillmere {
namespace {

// The screens' table names every view once, with a class, and every layout
// it loads is there (a file under assets/layouts/ or made in code): a screen added to View.h without its row, or a row
// naming a layout that does not exist, fails here rather than when the
// screen is first opened.
TEST(GameViewsTest, EveryViewHasOneRowWithAClassAndItsLayout) {
    const char* assets = std::getenv("QUILLMERE_ASSETS");
    ASSERT_NE(assets, nullptr);
    platform::Resources resources;  // the layouts made in code
    GameResources::RegisterAll(resources);
    const ViewTable table = GameViews();
    std::set<View> seen;
    for (const ViewRow& row : table) {
        SCOPED_TRACE(std::string(ViewName(row.view)));
        EXPECT_TRUE(seen.insert(row.view).second) << "a second row";
        EXPECT_TRUE(row.make != nullptr);
        const bool loaded = row.creation == ViewCreation::Loaded || row.creation == ViewCreation::LazyLoaded;
        if (loaded) {
            const auto file = std::filesystem::path(assets) / "layouts" / (row.resource + ".json");
            EXPECT_TRUE(resources.Exists(row.resource) || std::filesystem::exists(file)) << row.resource;
        } else {
            EXPECT_TRUE(row.parent.empty());
        }
    }
    for (int i = 1; i < VIEW_COUNT; ++i) {
        EXPECT_TRUE(table.Contains(static_cast<View>(i))) << ViewName(static_cast<View>(i)) << " has no row";
    }
}

}  // namespace
}  // namespace quillmere
