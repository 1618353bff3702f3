// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/anim/PropertyBinding.h"

#include <array>

#include "platform/anim/AnimatorController.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

namespace engine
{
namespace
{

template <class T>
Component* FindOn(GameObject& target)
{
    return target.GetComponent<T>();
}

Component* NoComponent(GameObject&) { return nullptr; }

// Property names are "<Type>.<field>", so the same field name on two component kinds never clashes.
const std::array kBindings = {
    PropertyBinding{"SpriteRenderer.sprite", AnimValueKind::Sprite, &FindOn<SpriteRenderer>, true,
                    [](GameObject&, Component* c, const AnimValue& v) {
                        static_cast<SpriteRenderer*>(c)->sprite = v.sprite;
                    }},
    PropertyBinding{"SpriteRenderer.color", AnimValueKind::Color, &FindOn<SpriteRenderer>, true,
                    [](GameObject&, Component* c, const AnimValue& v) {
                        static_cast<SpriteRenderer*>(c)->color = v.color;
                    }},
    PropertyBinding{"SpriteRenderer.alpha", AnimValueKind::Number, &FindOn<SpriteRenderer>, true,
                    [](GameObject&, Component* c, const AnimValue& v) {
                        static_cast<SpriteRenderer*>(c)->color.a = v.number;
                    }},
    PropertyBinding{"Transform.localPosition", AnimValueKind::Vector, &NoComponent, false,
                    [](GameObject& o, Component*, const AnimValue& v) { o.transform().SetLocalPosition(v.vector); }},
    PropertyBinding{"Transform.localScale", AnimValueKind::Vector, &NoComponent, false,
                    [](GameObject& o, Component*, const AnimValue& v) { o.transform().SetLocalScale(v.vector); }},
    PropertyBinding{"Transform.localRotation", AnimValueKind::Number, &NoComponent, false,
                    [](GameObject& o, Component*, const AnimValue& v) { o.transform().SetLocalRotation(v.number); }},
    PropertyBinding{"GameObject.active", AnimValueKind::Flag, &NoComponent, false,
                    [](GameObject& o, Component*, const AnimValue& v) { o.SetActive(v.flag); }},
};

} // namespace

const PropertyBinding* FindPropertyBinding(std::string_view name)
{
    for (const PropertyBinding& b : kBindings)
    {
        if (b.name == name)
        {
            return &b;
        }
    }
    return nullptr;
}

std::span<const PropertyBinding> AllPropertyBindings() { return kBindings; }

} // namespace engine
