#pragma once

// Bindings for the label of their own object. A rich label is a label too, so each "Rich" binding
// is its plain twin under the name that goes with it.

#include "game/velagui/bindings/Binding.h"

namespace Zelkova {

/// Shows any value as text: formatted, cut at a terminator, and truncated.
class TextBinding : public PropertyBinding {
public:
    static void Describe(engine::TypeBuilder<TextBinding>& type);

protected:
    void ReceiveValue(const engine::Value& value) override;

private:
    std::string TextOf(const engine::Value& value) const;

    /// A whole format such as "{0:n0} XP", or only a specifier such as "n0".
    std::string _format;
    std::string _terminator;
    /// In characters, the suffix included; 0 for no limit.
    int _truncateLength = 0;
    std::string _truncateSuffix;
};

class RichTextBinding : public TextBinding {};

/// Fades its canvas group out and in again around each new text. While its object is active, it
/// takes only texts.
class TextFadeBinding : public TextBinding {
public:
    static void Describe(engine::TypeBuilder<TextFadeBinding>& type);

protected:
    void ReceiveValue(const engine::Value& value) override;

private:
    void OnActivated() override { SetAlpha(1.0f); }
    void OnDeactivated() override { StopAllRoutines(); }
    engine::Routine Swap(std::string text);
    engine::Routine Fade(float from, float to);
    void SetAlpha(float alpha);

    float _fadeAnimationTime = 1.0f;
};

class RichTextFadeBinding : public TextFadeBinding {
public:
    /// A value by which a view model says whether this text is to fade.
    struct FadeTextOptional : engine::Reflected {
        FadeTextOptional(std::string newText, bool fadeText)
            : NewText(std::move(newText)), FadeText(fadeText) {}

        std::string NewText;
        bool FadeText;
    };

private:
    void ReceiveValue(const engine::Value& value) override;
};

/// One preset of a `RichTextFontSizeStateBinding`.
struct FontSizeState {
    static void Describe(engine::TypeBuilder<FontSizeState>& type);

    std::string stateName;
    float fontSize = 0.0f;
    bool canAutoSize = false;
    float minimumFontSize = 0.0f;
    float maximumFontSize = 0.0f;
};

/// Picks among two or more presets, by name or by index.
class RichTextFontSizeStateBinding : public PropertyBinding {
public:
    static void Describe(engine::TypeBuilder<RichTextFontSizeStateBinding>& type);

private:
    void ReceiveValue(const engine::Value& value) override;

    std::vector<FontSizeState> _fontSizeStates;
};

} // namespace Zelkova
