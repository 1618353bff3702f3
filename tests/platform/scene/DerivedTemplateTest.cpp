// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/scene/TemplateStore.h"

// Templates that build on a base template, and references relative to a template's root.
namespace engine::test
{
namespace
{
// The position in this list is the index passed to LoadSceneNow: 0 loads a.json and 1 loads
// bad.json. Neither scene exists yet when the list is written; each test writes the one it needs
// before loading it.
const char* kScenes = R"({"format": "repairshift-scenes", "version": 1, "scenes": ["a.json", "bad.json"]})";

// Takes the members that follow the header, without outer braces, because the closing brace is
// added here. For example, "root": {"name": "O"} becomes a complete template document.
std::string TemplateJson(const std::string& rest)
{
    return R"({"format": "repairshift-template", "version": 1, )" + rest + "}";
}

// A machine with a lid; every reference is relative to the template's root, so each copy wires itself.
const char* kMachine = R"("root": {
    "name": "Machine", "tag": "Machine",
    "components": [{"type": "Holder", "count": 7, "target": "@./Lid", "peer": "@.:Holder", "onDone": ["@.:Holder.Ping"]}],
    "children": [
        {"name": "Lid", "position": [0, 0.5], "components": [{"type": "Holder", "target": "@.", "text": "lid"}]},
        {"name": "Base"}
    ]})";

// A red machine: the machine with a field changed, a knob on the lid and a lamp of its own.
const char* kRedMachine = R"("base": "machine", "root": {
    "name": "Red Machine",
    "components": [{"type": "Holder", "speed": 4.0, "many": ["@./Lid/Knob", "@./Lamp", "@./Base"]}],
    "overrides": {"Lid": {"position": [0, 0.75],
                          "children": [{"name": "Knob", "components": [{"type": "Holder", "target": "@."}]}]}},
    "children": [{"name": "Lamp", "components": [{"type": "Holder", "peer": "@.:Holder", "text": "lamp"}]}]})";

// Two levels of bases: the big red machine keeps what both below it set.
const char* kBigRedMachine = R"("base": "red_machine", "root": {
    "name": "Big Red Machine", "scale": [2, 2, 1],
    "overrides": {"Lid/Knob": {"components": [{"type": "Holder", "count": 9}]}}})";

// A fresh data folder with three templates chained by their bases (machine, red_machine,
// big_red_machine) and an engine reading from it. Tests add their own scenes and templates to the
// folder afterwards, before they ask the engine for them.
struct World
{
    // Declared before the engine so that it is destroyed after it: members go in reverse order,
    // and the folder has to outlive the engine that reads from it.
    TempData data;
    // Held by pointer so that it can be made in the constructor body, once the files are in place.
    std::unique_ptr<Engine> engine;

    World()
    {
        data.Write("scenes/scenes.json", kScenes);
        data.Write("templates/machine.json", TemplateJson(kMachine));
        data.Write("templates/red_machine.json", TemplateJson(kRedMachine));
        data.Write("templates/big_red_machine.json", TemplateJson(kBigRedMachine));
        engine = std::make_unique<Engine>(data.Path());
        RegisterTestTypes(*engine);
    }
};

// Gives null both when the path finds no object and when the object has no Holder, so a test
// checks the result before using it where a missing copy should be a plain failure rather than a
// crash.
Holder* HolderAt(Engine& e, const std::string& path)
{
    GameObject* o = e.FindByPath(path);
    return o != nullptr ? o->GetComponent<Holder>() : nullptr;
}

// Lists direct children, not deeper descendants, in the order the transform holds them, so
// comparing the result checks sibling order as well as names.
std::vector<std::string> ChildNames(const GameObject& o)
{
    std::vector<std::string> names;
    for (const Transform* c : o.transform().GetChildren())
    {
        names.push_back(c->gameObject().name);
    }
    return names;
}
} // namespace

// Runs the same checks on a copy one base deep and a copy two bases deep. They hold for both
// because the big red machine changes nothing but its name, its scale and the knob's count.
TEST(DerivedTemplate, KeepsTheBaseAndAppliesItsOwnChanges)
{
    World w;
    Engine& e = *w.engine;
    w.data.Write("scenes/a.json", SceneJson(R"([
        {"name": "Hall", "children": [
            {"name": "Left", "template": "red_machine", "position": [-3, 0]},
            {"name": "Right", "template": "big_red_machine", "position": [3, 0]}
        ]}])"));
    ASSERT_TRUE(e.LoadSceneNow(0).Ok());
    for (const std::string root : {"Hall/Left", "Hall/Right"})
    {
        SCOPED_TRACE(root);
        Holder* h = HolderAt(e, root);
        ASSERT_NE(h, nullptr);
        // The derived template lists a Holder with just a speed. Finding 7 and 4.0 on the same
        // component shows that its fields are merged into the base's Holder instead of replacing
        // it.
        EXPECT_EQ(h->count, 7) << "the base's value stays";
        EXPECT_FLOAT_EQ(h->speed, 4.0f) << "the derived template's value";
        EXPECT_EQ(h->gameObject().tag, "Machine");
        EXPECT_EQ(ChildNames(h->gameObject()), (std::vector<std::string>{"Lid", "Base", "Lamp"}))
            << "the base's children first, then the derived template's";
        // The knob comes from the "children" inside the override of Lid, so an override can add
        // objects below a base's child as well as change its fields.
        EXPECT_EQ(ChildNames(*e.FindByPath(root + "/Lid")), std::vector<std::string>{"Knob"});
        EXPECT_NEAR(e.FindByPath(root + "/Lid")->transform().GetLocalPosition().y, 0.75f, 1e-6f);
        // Every reference points into this copy, whether the base or the derived template wrote it.
        EXPECT_EQ(h->target.Get(), e.FindByPath(root + "/Lid"));
        EXPECT_EQ(h->peer.Get(), h);
        // The lid and the knob both write "@.", yet neither points at itself: the path starts at
        // the root of the template, not at the object holding the component.
        EXPECT_EQ(HolderAt(e, root + "/Lid")->target.Get(), &h->gameObject());
        EXPECT_EQ(HolderAt(e, root + "/Lid/Knob")->target.Get(), &h->gameObject());
        EXPECT_EQ(HolderAt(e, root + "/Lamp")->peer.Get(), h) << "\"@.\" is the root, wherever it is written";
        ASSERT_EQ(h->many.size(), 3u);
        EXPECT_EQ(h->many[0].Get(), e.FindByPath(root + "/Lid/Knob"));
        EXPECT_EQ(h->many[1].Get(), e.FindByPath(root + "/Lamp"));
        EXPECT_EQ(h->many[2].Get(), e.FindByPath(root + "/Base"));
        // The base wires onDone to "@.:Holder.Ping". If both copies shared one target, one of the
        // two would still have 0 pings here.
        h->onDone.Invoke();
        EXPECT_EQ(h->pings, 1);
    }
    // No template sets a count on the red machine's knob, so this is the value a Holder starts
    // with. The big red machine's 9 must not leak into this copy.
    EXPECT_EQ(HolderAt(e, "Hall/Left/Lid/Knob")->count, 3);
    EXPECT_EQ(HolderAt(e, "Hall/Right/Lid/Knob")->count, 9) << "a change two bases down";
    EXPECT_FLOAT_EQ(e.FindByPath("Hall/Right")->transform().GetLocalScale().x, 2.0f);
    EXPECT_EQ(e.FindByPath("Hall/Right")->name, "Right") << "the scene names its copy";
    // Naming the copy "Right" must leave the stored template as it was, since later copies are
    // made from it.
    EXPECT_EQ(e.Templates().Get("big_red_machine").Value()->name, "Big Red Machine");
}

// Relative references written in a scene start at the copy they are written in (its overrides and added
// children too), or at the top-level object when no copy is around them.
TEST(DerivedTemplate, RelativeReferencesInAScene)
{
    World w;
    Engine& e = *w.engine;
    // Inside One, "." is One itself, so "../Two" goes up to Row and down to Two, and "../.." goes
    // up through Row to Hall. Hall has no copy around it, so its own "." is Hall.
    w.data.Write("scenes/a.json", SceneJson(R"([
        {"name": "Hall", "components": [{"type": "Holder", "target": "@./Row/One/Lid", "many": ["@.", "@./Row"]}],
         "children": [{"name": "Row", "children": [
            {"name": "One", "template": "machine",
             "components": [{"type": "Holder", "many": ["@./Lid", "@../Two", "@../..", "@Hall/Row/Two/Lid"]}],
             "overrides": {"Lid": {"components": [{"type": "Holder", "peer": "@./Tag:Holder"}]}},
             "children": [{"name": "Tag", "components": [{"type": "Holder", "target": "@."}]}]},
            {"name": "Two", "template": "machine"}
         ]}]}])"));
    Status s = e.LoadSceneNow(0);
    ASSERT_TRUE(s.Ok()) << s.GetError().Message();
    Holder* hall = HolderAt(e, "Hall");
    Holder* one = HolderAt(e, "Hall/Row/One");
    ASSERT_NE(hall, nullptr);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(hall->target.Get(), e.FindByPath("Hall/Row/One/Lid"));
    ASSERT_EQ(hall->many.size(), 2u);
    EXPECT_EQ(hall->many[0].Get(), &hall->gameObject());
    EXPECT_EQ(hall->many[1].Get(), e.FindByPath("Hall/Row"));
    ASSERT_EQ(one->many.size(), 4u);
    EXPECT_EQ(one->many[0].Get(), e.FindByPath("Hall/Row/One/Lid"));
    EXPECT_EQ(one->many[1].Get(), e.FindByPath("Hall/Row/Two"));
    EXPECT_EQ(one->many[2].Get(), &hall->gameObject());
    EXPECT_EQ(one->many[3].Get(), e.FindByPath("Hall/Row/Two/Lid")) << "absolute paths still work";
    // The override is written on Lid, but "./Tag" is looked up from One. Starting at Lid would
    // find nothing, because Tag is a sibling of Lid.
    EXPECT_EQ(HolderAt(e, "Hall/Row/One/Lid")->peer.Get(), HolderAt(e, "Hall/Row/One/Tag"));
    EXPECT_EQ(HolderAt(e, "Hall/Row/One/Tag")->target.Get(), &one->gameObject())
        << "a child added to a copy is inside the copy";
    // Two's references come from the template alone and must stay within Two, even though One
    // beside it has a Lid at the same relative path.
    EXPECT_EQ(HolderAt(e, "Hall/Row/Two")->target.Get(), e.FindByPath("Hall/Row/Two/Lid"));
}

// Checks each broken template twice: asked for directly, where the error names the template's
// file, and placed in a scene, where it names the placing object and carries the template's file
// in the reason.
TEST(DerivedTemplate, ErrorsNameFilePointerAndReason)
{
    // The name is both the file's stem and the name the template is asked for by. File and pointer
    // must match exactly, while the reason need only contain the given text.
    struct Case
    {
        const char* name;
        const char* text;
        const char* file;
        const char* where;
        const char* reason;
    };
    // The pointers are JSON Pointers, in which a slash inside a key is written ~1, so the override
    // key "Lid/Knob" appears as "Lid~1Knob". In the ping case the loop runs through a second file
    // and the reason spells out the whole chain; a missing base is reported at "/base" of the
    // template that asked for it.
    const std::vector<Case> cases = {
        {"orphan", R"("base": "nowhere", "root": {"name": "O"})", "templates/orphan.json", "/base",
         "templates/nowhere.json: no such template"},
        {"self", R"("base": "self", "root": {"name": "S"})", "templates/self.json", "/base", "self -> self"},
        {"ping", R"("base": "pong", "root": {"name": "P"})", "templates/ping.json", "/base",
         "ping -> pong -> ping"},
        {"numbered", R"("base": 3, "root": {"name": "N"})", "templates/numbered.json", "/base",
         "expected the name of the base template"},
        {"twice", R"("base": "machine", "root": {"template": "machine"})", "templates/twice.json",
         "/root/template", "already a copy"},
        {"escape", R"("root": {"name": "E", "components": [{"type": "Holder", "target": "@../Other"}]})",
         "templates/escape.json", "/root/components/0/target", "'../Other' climbs out of the template"},
        {"deep_escape",
         R"("base": "machine", "root": {"overrides": {"Lid": {"components": [{"type": "Holder", "peer": "@./../..:Holder"}]}}})",
         "templates/deep_escape.json", "/root/overrides/Lid/components/0/peer", "climbs out of the template"},
        {"no_knob", R"("base": "machine", "root": {"overrides": {"Lid/Knob": {"active": false}}})",
         "templates/no_knob.json", "/root/overrides/Lid~1Knob", "the template has no child 'Lid/Knob'"},
        {"missing_child", R"("root": {"name": "M", "components": [{"type": "Holder", "target": "@./Lid"}]})",
         "templates/missing_child.json", "/root/components/0/target", "no object at './Lid'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new world for each case, so no file or loaded template carries over from the case
        // before.
        World w;
        // The other half of the ping loop; the remaining cases do not refer to it.
        w.data.Write("templates/pong.json", TemplateJson(R"("base": "ping", "root": {"name": "Q"})"));
        w.data.Write(std::string("templates/") + c.name + ".json", TemplateJson(c.text));
        Result<const GameObject*> t = w.engine->Templates().Get(c.name);
        ASSERT_FALSE(t.Ok());
        EXPECT_EQ(t.GetError().file, c.file);
        EXPECT_EQ(t.GetError().where, c.where);
        EXPECT_NE(t.GetError().reason.find(c.reason), std::string::npos) << t.GetError().Message();
        // A scene that places the broken template says which object placed it.
        w.data.Write("scenes/bad.json",
                     SceneJson(std::string(R"([{"name": "X", "template": ")") + c.name + "\"}]"));
        // The template has already failed once through Get, so this also checks that a second
        // request reports the failure again.
        Status s = w.engine->LoadSceneNow(1);
        ASSERT_FALSE(s.Ok());
        EXPECT_EQ(s.GetError().where, "/objects/0/template");
        EXPECT_NE(s.GetError().reason.find(c.file), std::string::npos) << s.GetError().Message();
    }
}

// From M, ".." reaches A and "../.." would leave it. The reference is refused although an object
// named Other does exist at the top level, so the error is about the climb and not about a missing
// object.
TEST(DerivedTemplate, RelativeReferencesInASceneStayInsideTheirTopObject)
{
    World w;
    w.data.Write("scenes/bad.json", SceneJson(R"([
        {"name": "Other"},
        {"name": "A", "children": [{"name": "M", "template": "machine",
                                    "components": [{"type": "Holder", "target": "@../../Other"}]}]}])"));
    Status s = w.engine->LoadSceneNow(1);
    ASSERT_FALSE(s.Ok());
    EXPECT_EQ(s.GetError().file, "scenes/bad.json");
    // Indices count from zero: the second top-level object, its first child, that child's first
    // component.
    EXPECT_EQ(s.GetError().where, "/objects/1/children/0/components/0/target");
    EXPECT_NE(s.GetError().reason.find("'../../Other' climbs out of 'A'"), std::string::npos)
        << s.GetError().Message();
}

} // namespace engine::test
