// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/anim/PropertyBinding.h"

#include <array>

#include "platform/anim/AnimatorController.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UIImage.h"
#include "platform/scene/GameObject.h"

namespace engine
{
namespace
{

// Looks up a T on the object and returns it as a plain Component*, so that one function signature
// fits each row of the table whatever the component type. The type is lost here and the row's
// setter casts it back with static_cast, which checks nothing: the T given to FindOn and the T in
// the setter of the same row must match. Those setters also dereference the pointer without a
// test, so a null result must not reach them.
template <class T> Component* FindOn(GameObject& target)
{
    return target.GetComponent<T>();
}

// Finder for the Transform and GameObject rows, whose setters work on the GameObject itself and
// ignore the component argument. For these rows null is the normal result and not a failed lookup;
// the bool after the finder is false on them and true on the rows that use FindOn.
Component* NoComponent(GameObject&)
{
    return nullptr;
}

// Property names are "<Type>.<field>", so the same field name on two component kinds never clashes.
const std::array kBindings = {
    PropertyBinding{"SpriteRenderer.sprite", AnimValueKind::Sprite, &FindOn<SpriteRenderer>, true,
                    [](GameObject&, Component* c, const AnimValue& v)
                    { static_cast<SpriteRenderer*>(c)->sprite = v.sprite; }},
    PropertyBinding{"SpriteRenderer.color", AnimValueKind::Color, &FindOn<SpriteRenderer>, true,
                    [](GameObject&, Component* c, const AnimValue& v)
                    { static_cast<SpriteRenderer*>(c)->color = v.color; }},
    PropertyBinding{"SpriteRenderer.alpha", AnimValueKind::Number, &FindOn<SpriteRenderer>, true,
                    [](GameObject&, Component* c, const AnimValue& v)
                    { static_cast<SpriteRenderer*>(c)->color.a = v.number; }},
    PropertyBinding{"SpriteRenderer.flipX", AnimValueKind::Flag, &FindOn<SpriteRenderer>, true,
                    [](GameObject&, Component* c, const AnimValue& v)
                    { static_cast<SpriteRenderer*>(c)->flipX = v.flag; }},
    PropertyBinding{"UIImage.sprite", AnimValueKind::Sprite, &FindOn<UIImage>, true,
                    [](GameObject&, Component* c, const AnimValue& v)
                    { static_cast<UIImage*>(c)->sprite = v.sprite; }},
    PropertyBinding{"UIImage.color", AnimValueKind::Color, &FindOn<UIImage>, true,
                    [](GameObject&, Component* c, const AnimValue& v)
                    { static_cast<UIImage*>(c)->color = v.color; }},
    PropertyBinding{"UIImage.alpha", AnimValueKind::Number, &FindOn<UIImage>, true,
                    [](GameObject&, Component* c, const AnimValue& v)
                    { static_cast<UIImage*>(c)->color.a = v.number; }},
    PropertyBinding{"UIImage.fillAmount", AnimValueKind::Number, &FindOn<UIImage>, true,
                    [](GameObject&, Component* c, const AnimValue& v)
                    { static_cast<UIImage*>(c)->fillAmount = v.number; }},
    PropertyBinding{"TextLabel.color", AnimValueKind::Color, &FindOn<TextLabel>, true,
                    [](GameObject&, Component* c, const AnimValue& v)
                    { static_cast<TextLabel*>(c)->color = v.color; }},
    PropertyBinding{"TextLabel.alpha", AnimValueKind::Number, &FindOn<TextLabel>, true,
                    [](GameObject&, Component* c, const AnimValue& v)
                    { static_cast<TextLabel*>(c)->color.a = v.number; }},
    PropertyBinding{"Transform.localPosition", AnimValueKind::Vector, &NoComponent, false,
                    [](GameObject& o, Component*, const AnimValue& v)
                    { o.transform().SetLocalPosition(v.vector); }},
    PropertyBinding{"Transform.localScale", AnimValueKind::Vector, &NoComponent, false,
                    [](GameObject& o, Component*, const AnimValue& v)
                    { o.transform().SetLocalScale(v.vector); }},
    PropertyBinding{"Transform.localRotation", AnimValueKind::Number, &NoComponent, false,
                    [](GameObject& o, Component*, const AnimValue& v)
                    { o.transform().SetLocalRotation(v.number); }},
    PropertyBinding{"GameObject.active", AnimValueKind::Flag, &NoComponent, false,
                    [](GameObject& o, Component*, const AnimValue& v) { o.SetActive(v.flag); }},
};

} // namespace

// Scans the table for an exact, case-sensitive match of the full name: "SpriteRenderer.alpha" is
// found at the third row, while "alpha" alone gives null. The result points into a table with
// static storage, so callers can keep it, as AnimTrack::binding can, and must not delete it.
const PropertyBinding* FindPropertyBinding(std::string_view name)
{
    // Iterates by reference because the address of b is returned; with a copy it would dangle.
    for (const PropertyBinding& b : kBindings)
    {
        if (b.name == name)
        {
            return &b;
        }
    }
    return nullptr;
}

// A view of the same rows in table order, without copying, so element addresses equal the pointers
// FindPropertyBinding returns.
std::span<const PropertyBinding> AllPropertyBindings()
{
    return kBindings;
}

} // namespace engine
