// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/core/Json.h"
#include "platform/scene/TemplateStore.h"

namespace engine::test
{
namespace
{
// Runs scene loading end to end, from JSON files in a throwaway folder to objects in an engine. A
// World writes the scene list, one template and two scenes, then builds an Engine over that
// folder; the tests load scenes by their number in the list and look objects up by path. Success
// is judged by field values and by where references point, failure by what the returned error
// carries. Files may be rewritten after the World is built, because a load reads them afresh.
const char* kScenes =
    R"({"format": "repairshift-scenes", "version": 1, "scenes": ["a.json", "b.json", "bad.json"]})";

// In a template, "@." means the template's root even when it is written on a child: the Lid's
// target is expected to be the crate, not the Lid. Paths such as "@Lid" also start from that root.
// The speed is left unset, so a plain copy keeps Holder's own 1.5.
const char* kCrate = R"({"format": "repairshift-template", "version": 1, "root": {
    "name": "Crate", "tag": "Pickup",
    "components": [{"type": "Holder", "count": 7, "target": "@Lid", "peer": "@.:Holder", "onDone": ["@.:Holder.Ping"]}],
    "children": [{"name": "Lid", "position": [0, 0.5], "components": [{"type": "Holder", "target": "@."}]}]
}})";

struct World
{
    // Declared before the engine so that it is destroyed after it, and the folder outlives the
    // engine that reads from it.
    TempData data;
    std::unique_ptr<Engine> engine;

    World()
    {
        data.Write("scenes/scenes.json", kScenes);
        data.Write("templates/crate.json", kCrate);
        // Crate 1 refers to Crate 2, which comes later in the same file, so a reference cannot be
        // resolved the moment it is read. Crate 2 overrides no component field, which makes it the
        // control for what the template alone gives.
        data.Write("scenes/a.json", SceneJson(R"([
            {"name": "Manager", "components": [{"type": "Holder", "text": "survivor"}]},
            {"name": "Level", "children": [
                {"name": "Crate 1", "template": "crate", "position": [2, 1],
                 "components": [{"type": "Holder", "speed": 4.0, "many": ["@Level/Crate 2", "@Manager"]}],
                 "overrides": {"Lid": {"active": false}}},
                {"name": "Crate 2", "template": "crate", "position": [-2, 1]}
            ]},
            {"name": "Pointer", "components": [{"type": "Holder", "peer": "@Level/Crate 2:Holder", "tint": "#ff800080"}]}
        ])"));
        data.Write("scenes/b.json", SceneJson(R"([{"name": "Only"}])"));
        engine = std::make_unique<Engine>(data.Path());
        RegisterTestTypes(*engine);
    }
};

Holder* HolderAt(Engine& e, const char* path)
{
    GameObject* o = e.FindByPath(path);
    return o != nullptr ? o->GetComponent<Holder>() : nullptr;
}
} // namespace

TEST(Loader, SceneWithTemplatesAndReferencesLoadsRunsAndReloads)
{
    World w;
    Engine& e = *w.engine;
    ASSERT_TRUE(e.LoadSceneNow(0).Ok());
    EXPECT_EQ(e.GetActiveScene(), 0);
    Holder* c1 = HolderAt(e, "Level/Crate 1");
    Holder* c2 = HolderAt(e, "Level/Crate 2");
    ASSERT_NE(c1, nullptr);
    ASSERT_NE(c2, nullptr);
    // The scene's Holder entry on Crate 1 is merged into the template's Holder: speed changes to 4
    // while count stays at the template's 7 instead of going back to the class default of 3.
    EXPECT_EQ(c1->count, 7) << "template value kept";
    EXPECT_FLOAT_EQ(c1->speed, 4.0f) << "scene override applied";
    EXPECT_FLOAT_EQ(c2->speed, 1.5f);
    EXPECT_EQ(c1->gameObject().tag, "Pickup");
    // References inside each copy point into that copy, not into the template or the other copy.
    EXPECT_EQ(c1->target.Get(), e.FindByPath("Level/Crate 1/Lid"));
    EXPECT_EQ(c1->peer.Get(), c1);
    EXPECT_EQ(c2->target.Get(), e.FindByPath("Level/Crate 2/Lid"));
    EXPECT_EQ(HolderAt(e, "Level/Crate 2/Lid")->target.Get(), &c2->gameObject());
    ASSERT_EQ(c1->many.size(), 2u);
    EXPECT_EQ(c1->many[0].Get(), &c2->gameObject());
    EXPECT_FALSE(e.FindByPath("Level/Crate 1/Lid")->activeSelf()) << "child override applied";
    EXPECT_EQ(HolderAt(e, "Pointer")->peer.Get(), c2);
    EXPECT_NEAR(HolderAt(e, "Pointer")->tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(e.FindByPath("Level/Crate 2/Lid")->transform().GetPosition().x, -2.0f, 1e-6f);

    c1->onDone.Invoke();
    EXPECT_EQ(c1->pings, 1) << "hooks bound in a template call the copy's operation";
    EXPECT_EQ(c2->pings, 0);

    e.RunFrames(3);
    e.DontDestroyOnLoad(*e.FindByPath("Manager"));
    // After the scene change c1 and c2 point to destroyed objects and must not be used; a Ref can
    // still be asked and reads false once its object is gone.
    Ref<Holder> manager(HolderAt(e, "Manager"));
    Ref<Holder> crate(c1);
    e.LoadScene(1);
    EXPECT_EQ(e.GetActiveScene(), 0) << "a load waits for the end of the frame";
    e.RunFrames(1);
    EXPECT_EQ(e.GetActiveScene(), 1);
    EXPECT_TRUE(manager) << "survivor kept";
    EXPECT_FALSE(crate);
    EXPECT_NE(e.Find("Only"), nullptr);
    // Scene 0 brings a Manager of its own, so this reload meets the survivor under the same name;
    // the last check expects the path to lead to the survivor.
    e.LoadScene(0);
    e.RunFrames(2);
    ASSERT_NE(HolderAt(e, "Level/Crate 1"), nullptr) << "reload builds the scene again";
    EXPECT_EQ(e.FindByPath("Manager"), &manager->gameObject());
}

TEST(Loader, InstantiateCopiesAndRemapsReferences)
{
    World w;
    Engine& e = *w.engine;
    Result<const GameObject*> proto = e.Templates().Get("crate");
    ASSERT_TRUE(proto.Ok()) << proto.GetError().Message();
    GameObject& a = e.Instantiate(*proto.Value(), {5, 5, 0});
    // The second copy is made from a live object, not from the template, so references already
    // pointing into a have to be turned to the matching parts of b.
    GameObject& b = e.Instantiate(a, {0, 0, 0});
    Holder* ha = a.GetComponent<Holder>();
    Holder* hb = b.GetComponent<Holder>();
    EXPECT_EQ(hb->target.Get(), &b.transform().Find("Lid")->gameObject());
    EXPECT_EQ(hb->peer.Get(), hb);
    EXPECT_EQ(ha->peer.Get(), ha);
    EXPECT_NEAR(b.transform().Find("Lid")->gameObject().transform().GetPosition().y, 0.5f, 1e-6f);
    EXPECT_FALSE(proto.Value()->IsLive()) << "the template itself never joins the scene";
}

TEST(Loader, ErrorsNameFileObjectAndField)
{
    struct Case
    {
        const char* objects;
        const char* where;
        const char* reason;
    };
    // An unknown field is reported at the field's own path, an unknown object key at the object
    // that holds it. The reason is matched as a substring, the file and place exactly.
    const std::vector<Case> cases = {
        {R"([{"name": "A", "components": [{"type": "Holder", "speeed": 2}]}])",
         "/objects/0/components/0/speeed", "Holder has no field 'speeed'"},
        {R"([{"name": "A", "components": [{"type": "Holder", "count": "many"}]}])",
         "/objects/0/components/0/count", "expected an integer"},
        {R"([{"name": "A", "components": [{"type": "Holder", "target": "@Nowhere"}]}])",
         "/objects/0/components/0/target", "no object at 'Nowhere'"},
        {R"([{"name": "A", "components": [{"type": "Holder", "onDone": ["@A:Holder.Pong"]}]}])",
         "/objects/0/components/0/onDone/0", "Holder has no operation 'Pong'"},
        {R"([{"name": "A", "components": [{"type": "Nope"}]}])", "/objects/0/components/0/type",
         "unknown component type 'Nope'"},
        {R"([{"name": "A", "template": "missing"}])", "/objects/0/template", "no such template"},
        {R"([{"name": "A", "template": "../secrets"}])", "/objects/0/template",
         "must stay inside data/templates"},
        {R"([{"name": "A", "colour": 1}])", "/objects/0", "unknown object key 'colour'"},
    };
    for (const Case& c : cases)
    {
        World w;
        w.data.Write("scenes/bad.json", SceneJson(c.objects));
        Status s = w.engine->LoadSceneNow(2);
        ASSERT_FALSE(s.Ok()) << c.objects;
        EXPECT_EQ(s.GetError().file, "scenes/bad.json");
        EXPECT_EQ(s.GetError().where, c.where) << c.objects;
        EXPECT_NE(s.GetError().reason.find(c.reason), std::string::npos) << s.GetError().Message();
    }
    World w;
    w.data.Write("scenes/bad.json", "{\"format\": ");
    EXPECT_FALSE(w.engine->LoadSceneNow(2).Ok());
    EXPECT_FALSE(w.engine->LoadSceneNow(7).Ok()) << "a number outside the scene list";
}

// From issue 12: a number beyond a double in a scene or a template ended the game instead of failing the
// load, and the scene list could name a file anywhere.
TEST(Loader, NumberBeyondADoubleIsALoadErrorNamingTheFile)
{
    World w;
    w.data.Write("scenes/bad.json", SceneJson(R"([{"name": "A", "position": [-1e999, 0]}])"));
    Status s = w.engine->LoadSceneNow(2);
    ASSERT_FALSE(s.Ok());
    EXPECT_EQ(s.GetError().file, "scenes/bad.json");
    EXPECT_NE(s.GetError().reason.find("number overflow"), std::string::npos) << s.GetError().Message();

    // 1e309 is just past the largest double, about 1.8e308. The scene itself is well formed here,
    // so the error has to name the template's file instead.
    w.data.Write("templates/huge.json", R"({"format": "repairshift-template", "version": 1, "root": {
        "name": "Huge", "components": [{"type": "Holder", "speed": 1e309}]}})");
    w.data.Write("scenes/bad.json", SceneJson(R"([{"name": "A", "template": "huge"}])"));
    s = w.engine->LoadSceneNow(2);
    ASSERT_FALSE(s.Ok());
    EXPECT_NE(s.GetError().Message().find("templates/huge.json"), std::string::npos)
        << s.GetError().Message();
}

TEST(Loader, SceneListFilesStayInsideTheSceneFolder)
{
    // Some of these, such as "./a.json", would still resolve to a file inside the folder, so the
    // check is on the form of the name and not just on where it leads.
    const char* bad[] = {
        "../outside.json",
        "../../elsewhere/x.json",
        "sub/../../outside.json",
        "/etc/hostname",
        "",
        "./a.json",
        "a//b.json",
        "..\\outside.json",
    };
    for (const char* name : bad)
    {
        World w;
        // A loadable scene just outside scenes/: without the check the list would reach it.
        w.data.Write("outside.json", SceneJson(R"([{"name": "Outside"}])"));
        // The object form of the list is used, with scene numbers as keys; dump escapes the
        // backslash in the last name, which pasted text would not.
        w.data.Write(
            "scenes/scenes.json",
            Json{{"format", "repairshift-scenes"}, {"version", 1}, {"scenes", {{"0", "a.json"}, {"1", name}}}}
                .dump());
        Status s = w.engine->LoadSceneNow(1);
        ASSERT_FALSE(s.Ok()) << name;
        EXPECT_EQ(s.GetError().file, "scenes/scenes.json") << name;
        EXPECT_EQ(s.GetError().where, "/scenes/1") << name;
        EXPECT_EQ(w.engine->FindByPath("Outside"), nullptr) << name;
    }
    World w;
    // The keyed list may skip numbers, here from 0 to 3, and it is accepted without format and
    // version.
    w.data.Write("scenes/scenes.json", R"({"scenes": {"0": "a.json", "3": "chapters/b.json"}})");
    w.data.Write("scenes/chapters/b.json", SceneJson(R"([{"name": "Deep"}])"));
    ASSERT_TRUE(w.engine->LoadSceneNow(3).Ok()) << "a sub-folder of scenes/ is still inside";
    EXPECT_NE(w.engine->FindByPath("Deep"), nullptr);
}

} // namespace engine::test
