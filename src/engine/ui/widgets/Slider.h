#pragma once

#include "engine/ui/widgets/Selectable.h"

namespace engine {

/// A number picked along its rectangle's width.
class Slider : public Selectable,
               public PotentialDragHandler,
               public DragHandler,
               public SelectHandler {
public:
    static void Describe(TypeBuilder<Slider>& type);

    float GetValue() const { return _value; }
    void SetValue(float value);
    /// The limits may cross for a moment, as when both are moved; the value then waits.
    void SetMin(float min);
    void SetMax(float max);

    void OnPointerDown(PointerEvent& event) override;
    void OnPotentialDrag(PointerEvent& event) override { event.usesDragThreshold = false; }
    void OnDrag(PointerEvent& event) override;
    void OnSelect(UiEvent&) override {}

    /// At every real change, whoever made it.
    Signal<float> ValueChanged;

private:
    void OnActivated() override;
    void ShowValue();

    float _min = 0.0f;
    float _max = 1.0f;
    float _value = 0.0f;
    bool _usesWholeNumbers = false;
    /// Stretched from the left edge to the value, and anchored at the value.
    Ref<Rectangle> _fill;
    Ref<Rectangle> _handle;
};

} // namespace engine
