/*
 * Turns bound values into the height, size or scale of the binding's own object. Most bindings
 * here set the result at once and ignore a value they cannot convert, whereas `ScaleBinding` falls
 * back to 1. `LerpRectHeightExpansionBinding` instead starts a routine that moves the height a
 * little each frame.
 */
#include "game/velagui/bindings/SizeBindings.h"

#include "engine/scene/reflection/TypeBuilder.h"

namespace Zelkova {

using namespace engine;

namespace {

void SetHeight(const SceneObject& object, float height) {
    if (auto* rectangle = object.Find<Rectangle>())
        rectangle->SetSizeOffset({rectangle->SizeOffset().x, height});
}

} // namespace

void LerpRectHeightExpansionBinding::Describe(TypeBuilder<LerpRectHeightExpansionBinding>& type) {
    type.Extends<PropertyBinding>()
        .Setting("contractedHeight", &LerpRectHeightExpansionBinding::_contractedHeight)
        .Setting("expandedHeight", &LerpRectHeightExpansionBinding::_expandedHeight)
        .Setting("sequeTime", &LerpRectHeightExpansionBinding::_sequeTime)
        .Setting("_isExpanded", &LerpRectHeightExpansionBinding::_isExpanded);
}

void LerpRectHeightExpansionBinding::OnFirstFrame() {
    // Full progress is the resting height for the configured `_isExpanded`, shown here without
    // easing.
    ShowProgress(1.0f);
    PropertyBinding::OnFirstFrame();
}

void LerpRectHeightExpansionBinding::ReceiveValue(const Value& value) {
    const std::optional<bool> isExpanded = ToBool(value);
    if (!isExpanded) return;
    _isExpanded = *isExpanded;
    // Two easings running together would both write the height, so the old one ends first.
    StopAllRoutines();
    StartRoutine(Ease());
}

Routine LerpRectHeightExpansionBinding::Ease() {
    for (float progress = 0.0f; progress < 1.0f;) {
        progress += _sequeTime > 0.0f ? Time::Delta() / _sequeTime : 1.0f;
        ShowProgress(progress);
        co_await NextFrame();
    }
}

// Contracting runs the same line backwards. Between 40 and 200, a progress of 0.25 gives 80 when
// expanding and 160 when contracting.
void LerpRectHeightExpansionBinding::ShowProgress(float progress) {
    SetHeight(Object(),
              Lerp(_contractedHeight, _expandedHeight, _isExpanded ? progress : 1.0f - progress));
}

void HeightBinding::Describe(TypeBuilder<HeightBinding>& type) {
    type.Extends<PropertyBinding>()
        .Setting("fixedPadding", &HeightBinding::_fixedPadding)
        .Setting("scaleFactor", &HeightBinding::_scaleFactor);
}

void HeightBinding::ReceiveValue(const Value& value) {
    // The padding is added after scaling: 3 with a factor of 20 and a padding of 8 gives 68.
    if (const auto number = ToNumber(value))
        SetHeight(Object(), *number * _scaleFactor + _fixedPadding);
}

void RectSizePercentageBinding::Describe(TypeBuilder<RectSizePercentageBinding>& type) {
    type.Extends<PropertyBinding>()
        .Setting("minSize", &RectSizePercentageBinding::_minSize)
        .Setting("maxSize", &RectSizePercentageBinding::_maxSize)
        .Setting("axis", &RectSizePercentageBinding::_axis);
}

void RectSizePercentageBinding::ReceiveValue(const Value& value) {
    const std::optional<float> share = ToNumber(value);
    if (share) Rectangle::Of(Object()).SetSize(_axis, LerpUnclamped(_minSize, _maxSize, *share));
}

void ScaleBinding::Describe(TypeBuilder<ScaleBinding>& type) {
    type.Extends<PropertyBinding>()
        .Setting("scaleHorizontal", &ScaleBinding::_scaleHorizontal)
        .Setting("scaleVertical", &ScaleBinding::_scaleVertical);
}

// A number serves both axes. An axis that is not enabled is set to 1 rather than left alone, so
// 0.5 with only the horizontal one enabled gives (0.5, 1, 1).
void ScaleBinding::ReceiveValue(const Value& value) {
    const Vec2 scale =
        value.Exactly<Vec2>().value_or(Vec2(value.IsNumber() ? *value.To<float>() : 1.0f));
    Object().SetLocalScale(
        {_scaleHorizontal ? scale.x : 1.0f, _scaleVertical ? scale.y : 1.0f, 1.0f});
}

} // namespace Zelkova
