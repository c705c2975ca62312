#pragma once

// Bindings that size or scale their own object.

#include "engine/ui/Rectangle.h"
#include "game/velagui/bindings/Binding.h"

namespace Zelkova {

/// Eases its height between two values. Each change starts from the far end.
class LerpRectHeightExpansionBinding : public PropertyBinding {
public:
    static void Describe(engine::TypeBuilder<LerpRectHeightExpansionBinding>& type);

private:
    void OnFirstFrame() override;
    void OnDeactivated() override { ShowProgress(1.0f); }
    void ReceiveValue(const engine::Value& value) override;
    engine::Routine Ease();
    void ShowProgress(float progress);

    float _contractedHeight = 0.0f;
    float _expandedHeight = 0.0f;
    float _sequeTime = 0.0f;
    bool _isExpanded = false;
};

class HeightBinding : public PropertyBinding {
public:
    static void Describe(engine::TypeBuilder<HeightBinding>& type);

private:
    void ReceiveValue(const engine::Value& value) override;

    float _fixedPadding = 0.0f;
    float _scaleFactor = 1.0f;
};

/// 0 gives the least size and 1 the greatest; the value is not clamped.
class RectSizePercentageBinding : public PropertyBinding {
public:
    static void Describe(engine::TypeBuilder<RectSizePercentageBinding>& type);

private:
    void ReceiveValue(const engine::Value& value) override;

    float _minSize = 0.0f;
    float _maxSize = 0.0f;
    engine::UiAxis _axis = engine::HorizontalAxis;
};

/// Takes a number or a 2D vector; anything else counts as 1.
class ScaleBinding : public PropertyBinding {
public:
    static void Describe(engine::TypeBuilder<ScaleBinding>& type);

private:
    void ReceiveValue(const engine::Value& value) override;

    bool _scaleHorizontal = false;
    bool _scaleVertical = false;
};

} // namespace Zelkova
